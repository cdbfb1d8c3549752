// Steps of the decoder's keys of the servers, Iridium, options, second SIM,
// CAN tuning and camera blocks that the shared kinds do not say.
#pragma once

#include "config/decoderapply_form.h"

#include <functional>
#include <string>
#include <string_view>

class QObject;
class TGpsConfForm;

using TDecoderHandler = void (TGpsConfForm::*)(QObject* sender);

// Unwritten terminal memory: the raw first byte is 0xFF.
bool ErasedText(std::string_view bytes);

// The value read as one decimal number ("%d"); false when it is none.
bool ValueInt(const TFoundRecord& record, int& number);

// Cuts the text of an edit to its length limit (the given limit when the
// edit sets none).
void CutControlText(TGpsConfForm& form, const char* name, int fallbackLimit);
// Every item of a check list from a predicate over the item number; runs no
// handler.
void SetListChecks(TGpsConfForm& form, const char* name, const std::function<bool(int item)>& ticked);
// A cell of a string grid.
void SetGridCell(TGpsConfForm& form, const char* grid, int col, int row, const QString& text);

// The three quoted texts of an APN record, each cut to its limit.
struct TQuotedApn {
    std::string Apn;
    std::string User;
    std::string Password;
};
TQuotedApn ScanQuotedApn(std::string_view record, size_t apnLimit, size_t userLimit, size_t passwordLimit);
// Sets the three edits ("(null)" user and password give empty texts) and
// chooses in the operator list the first preset equal to the three texts,
// else the item "other".
void ApplyQuotedApn(TGpsConfForm& form, const TQuotedApn& apn, const char* apnEdit, const char* userEdit,
                    const char* passwordEdit, const char* operatorList);

// A port: "-1" gives an empty text.
template <TName Control>
bool PortKey(TGpsConfForm& form, const TFoundRecord& record)
{
    return SetControlText(form, Control.Text, record.Value() == "-1" ? QString() : ValueText(record));
}

// A key's apply, then a page handler with no sender when the value applied.
template <TKeyApply Apply, TDecoderHandler Handler, TName HandlerName>
bool ThenKey(TGpsConfForm& form, const TFoundRecord& record)
{
    if (!Apply(form, record))
        return false;
    RunHandler(form, Handler, HandlerName.Text);
    return true;
}

// Phone numbers and host names are checked after every read and before every
// write, so the terminal is never given a placeholder or a malformed one.
#include "core/frame/gpsconfform.h"
#include "pages/fields_form.h"
#include "transfer/contactcheck.h"

namespace {

struct TPhoneField {
    QString field;
    QStringList boxes; // unticked with the field
};

// Builds the table of 18 phone fields by name; for n = 2 the event row ties EVENT_TELNUM2 to
// SEND_SMS2 and SEND_GOLOS2. Fields with an empty list have no boxes to untick.
std::vector<TPhoneField> PhoneFields()
{
    std::vector<TPhoneField> fields{{QStringLiteral("TelNum"), {}}};
    for (int n = 1; n <= 8; ++n)
        fields.push_back({QStringLiteral("TelNum%1").arg(n), {QStringLiteral("SMS%1").arg(n), QStringLiteral("Golos%1").arg(n)}});
    for (int n = 1; n <= 2; ++n)
        fields.push_back({QStringLiteral("EVENT_TELNUM%1").arg(n),
                          {QStringLiteral("SEND_SMS%1").arg(n), QStringLiteral("SEND_GOLOS%1").arg(n)}});
    fields.push_back({QStringLiteral("AkkNumber"), {}});
    for (int n = 1; n <= 3; ++n)
        fields.push_back({QStringLiteral("Point%1Tel").arg(n),
                          {QStringLiteral("Point%1InSMS").arg(n), QStringLiteral("Point%1OutSMS").arg(n)}});
    for (int n = 1; n <= 3; ++n)
        fields.push_back({QStringLiteral("DPointTel%1").arg(n),
                          {QStringLiteral("DPointInSMS%1").arg(n), QStringLiteral("DPointOutSMS%1").arg(n)}});
    return fields;
}

} // namespace

bool TGpsConfForm::SanitizeContactFields()
{
    // Comes before the loop because the placeholder is a well-formed number and would pass
    // IsPhoneNumber there.
    if (IsPlaceholderNumber(ToAnsi(FieldText(*this, QStringLiteral("AkkNumber")))))
        SetFieldText(*this, QStringLiteral("AkkNumber"), QString());
    for (const TPhoneField& phone : PhoneFields()) {
        // An empty field fails too, being shorter than 3 characters, so a blank number also loses
        // its ticks.
        if (IsPhoneNumber(ToAnsi(FieldText(*this, phone.field))))
            continue;
        SetFieldText(*this, phone.field, QString());
        for (const QString& box : phone.boxes)
            SetFieldChecked(*this, box, false);
    }
    // One foreign character, such as a blank or '_', empties the whole name; an already empty one
    // passes.
    for (const char* host : {"DOMAIN", "RESDOMAIN", "Alias"})
        if (!IsHostNameText(ToAnsi(FieldText(*this, host))))
            SetFieldText(*this, host, QString());
    // Bad fields are emptied, not reported: the result is true whatever was changed.
    return true;
}

// "Контрольные точки" and "Динамические контрольные точки": the reset of all
// six points. Their key filters are rows of the key filter table.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <initializer_list>

namespace {

// Puts n in place of %1 and looks the control up by that name: "Point%1NS" with 2 finds Point2NS.
// Callers test the result for null before using it.
template <class T>
T* Control(const TGpsConfForm& form, const char* pattern, int n)
{
    return form.FindControl<T>(QString::fromLatin1(pattern).arg(n));
}

// The fields are of two edit classes, so the control is found untyped and each class is tried in
// turn. qobject_cast gives null for a null pointer, so a name that finds no control is skipped.
void SetText(const TGpsConfForm& form, const char* pattern, int n, const QString& text)
{
    QObject* c = form.FindControl(QString::fromLatin1(pattern).arg(n));
    if (auto* edit = qobject_cast<TEdit*>(c))
        edit->SetText(text);
    else if (auto* labeled = qobject_cast<TLabeledEdit*>(c))
        labeled->SetText(text);
}

void Untick(const TGpsConfForm& form, std::initializer_list<const char*> patterns, int n)
{
    for (const char* pattern : patterns)
        if (auto* box = Control<TCheckBox>(form, pattern, n))
            box->SetChecked(false);
}

// Index 0 is the first entry of a list, which serves here as its reset value.
void SelectFirst(const TGpsConfForm& form, std::initializer_list<const char*> patterns, int n)
{
    for (const char* pattern : patterns)
        if (auto* list = Control<TComboBox>(form, pattern, n))
            list->SetItemIndex(0);
}

}   // namespace

// The virtual-input lists keep their choices.
void TGpsConfForm::PointsResetClick(TObject*)
{
    for (int n = 1; n <= 3; ++n) {
        // A null QString clears the edit.
        for (const char* field : {"Point%1Latd", "Point%1Latm", "Point%1Latmm"})
            SetText(*this, field, n, QString());
        SelectFirst(*this, {"Point%1NS", "Point%1EW"}, n);
        for (const char* field : {"Point%1Lond", "Point%1Lonm", "Point%1Lonmm"})
            SetText(*this, field, n, QString());
        SetText(*this, "Point%1Rad", n, QStringLiteral("50"));
        SetText(*this, "Point%1Tel", n, QString());
        Untick(*this,
               {"Point%1InOut", "Point%1OutOut", "Point%1InOut2", "Point%1OutOut2", "Point%1InGPRS",
                "Point%1OutGPRS", "Point%1InSMS", "Point%1OutSMS"},
               n);
    }
    for (int n = 1; n <= 3; ++n) {
        // Here the number goes into the text as well as the name: Point2Name becomes "Point 2".
        SetText(*this, "Point%1Name", n, QStringLiteral("Point %1").arg(n));
        SetText(*this, "PointTime%1", n, QStringLiteral("0"));
    }
    // The dynamic points carry their number at the end of most names, as in DPointRad1, where the
    // fixed points have it in the middle, as in Point1Rad. The two sets therefore need patterns of
    // their own.
    for (int n = 1; n <= 3; ++n) {
        SetText(*this, "DPointRad%1", n, QStringLiteral("50"));
        SetText(*this, "DPointTel%1", n, QString());
        Untick(*this,
               {"DPointInOut%1", "DPointOutOut%1", "DPointInOut2%1", "DPointOutOut2%1", "DPointInGPRS%1",
                "DPointOutGPRS%1", "DPointInSMS%1", "DPointOutSMS%1"},
               n);
    }
    for (int n = 1; n <= 3; ++n) {
        SetText(*this, "DPointName%1", n, QStringLiteral("DPoint %1").arg(n));
        SetText(*this, "DPointTime%1", n, QStringLiteral("0"));
    }
    for (int n = 1; n <= 3; ++n)
        SelectFirst(*this, {"DPointset%1", "DPointclr%1"}, n);
}

constexpr TEventBinding ControlPointsRows[] = {
    {"PointsReset", TEventKind::Click, &TGpsConfForm::PointsResetClick},
};
// Declared extern so that the const table can be linked to from other source files.
extern const TEventTable ControlPointsEvents = ControlPointsRows;

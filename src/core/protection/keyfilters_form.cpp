// The key filters bound to the fields of the pages: one table (keyfilters.cpp)
// says which field takes which filter; here the filters become the fields'
// key-press handlers.
#include "core/frame/gpsconfform.h"
#include "core/protection/keyfilters.h"
#include "vcl/grids.h"
#include "vcl/spin.h"

#include <QGuiApplication>
#include <QInputMethod>

// The input locale of the keyboard, as the window system reports it.
uint32_t InputLocaleId()
{
    // QGuiApplication::inputMethod() needs a GUI application object. The cast gives null when
    // there is no application yet or only a plain QCoreApplication, and then the input method is
    // not touched at all.
    const QInputMethod* method = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                     ? QGuiApplication::inputMethod()
                                     : nullptr;
    // Without an input method the system locale stands in, so callers always get an identifier and
    // need no failure case. A language LayoutIdForLocale does not know still yields 0x10001000.
    return LayoutIdForLocale(method ? method->locale() : QLocale::system());
}

namespace {

// What an accepted key sets off before it reaches its field.
void AfterAcceptedKey(TGpsConfForm& form, TKeyFilter filter, TObject* field)
{
    // Runs only for keys that JudgeKey passed, and before the field takes the character, so the
    // field's text does not hold the new key yet. A filter added to TKeyFilter lands in the
    // default branch and has no side effect until it gets a case here.
    switch (filter) {
    // SelectOtherOperator is given the named field the key was typed into, which is why the
    // handlers of these two filters must hand their sender on to FilterKey.
    case TKeyFilter::Apn:
    case TKeyFilter::Free:
        form.SelectOtherOperator(field);
        break;
    // These filters run the EVENT_PLUS7Click handler as if it had been clicked, with a null
    // sender. Digits-only filters such as Number and Coordinate do not come here, nor do Password,
    // Address, WifiKey and Ssid.
    case TKeyFilter::Phone:
    case TKeyFilter::Name:
        form.EVENT_PLUS7Click(nullptr);
        break;
    default:
        break;
    }
}

// Common path of every key-press handler below: judge the character, then either run its side
// effect or blank it. The key is changed in place through the reference, so the caller learns the
// outcome from the character itself and nothing is returned. The field may stay null for filters
// whose side effect does not use it.
void FilterKey(TGpsConfForm& form, TKeyFilter filter, QChar& key, TObject* field = nullptr)
{
    switch (JudgeKey(filter, key.unicode())) {
    // The key is left as typed, so the field receives the same character the filter judged.
    case TKeyVerdict::Pass:
        AfterAcceptedKey(form, filter, field);
        return;
    // A null QChar tells the caller that nothing is to be typed. An ordinary wrong character, such
    // as a letter in an IP field, is dropped without a log line.
    case TKeyVerdict::Drop:
        key = QChar();
        return;
    case TKeyVerdict::IllegalLayout:
        // The layout cannot be switched for the user here: the key is dropped
        // and the log says which input locale typed it.
        form.LogText(1, "Illegal layout %X", InputLocaleId());
        // The character is blanked exactly as in a plain drop; the log line is the only difference
        // between the two verdicts.
        key = QChar();
        return;
    }
}

} // namespace

// The handlers share one signature so that BindKeyFilters can hold them in a single table of
// member pointers. Each one does nothing but choose its filter, so a field's behaviour is changed
// by changing the filter here or the handler name in its KeyFilterTable row.
void TGpsConfForm::EditKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Number, key); }
void TGpsConfForm::ipKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Ip, key); }
void TGpsConfForm::Point1TelKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Phone, key, sender); }
void TGpsConfForm::PassEdit(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Password, key); }
// From here to ApnKeyPress the handlers differ in name only: all use the Apn filter and pass the
// sender, because SelectOtherOperator has to know which field was edited.
void TGpsConfForm::UserKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::PasswordKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::RoamUserKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::RoamPasswordKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::SIM2UserKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::SIM2PasswordKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::SIM2RoamUserKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::SIM2RoamPasswordKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
void TGpsConfForm::ApnKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key, sender); }
// Free accepts any character yet still goes through FilterKey, since the call to
// SelectOtherOperator depends on it.
void TGpsConfForm::USSDKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Free, key, sender); }
void TGpsConfForm::INALIAS1KeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Name, key, sender); }
void TGpsConfForm::TRKADDRKeyPress(TObject* sender, QChar& key) { FilterKey(*this, TKeyFilter::Address, key, sender); }
// Point 1 uses Coordinate, which refuses Ctrl+C, unlike the fields of points 2 and 3 below.
// Merging the two groups would change which keys copy.
void TGpsConfForm::Point1LatdKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1LatmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1LatmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1LondKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1LonmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1LonmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
void TGpsConfForm::Point1RadKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Coordinate, key); }
// CoordinateCopy lets Ctrl+C (3) through besides the digits; otherwise these fields are filtered
// like those of point 1.
void TGpsConfForm::Point2LatdKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2LatmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2LatmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2LondKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2LonmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2LonmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point2RadKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LatdKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LatmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LatmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LondKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LonmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3LonmmKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::Point3RadKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::CoordinateCopy, key); }
void TGpsConfForm::WiFiKeyKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::WifiKey, key); }
void TGpsConfForm::SSIDKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Ssid, key); }

// Joins three things by name for each row of KeyFilterTable: the handler, the control and the
// control's key-press event. The controls must already exist, because fields are looked up while
// this runs. The result lists the fields that could not be bound, so a caller can report a renamed
// or missing control.
QStringList TGpsConfForm::BindKeyFilters()
{
    using Handler = void (TGpsConfForm::*)(TObject*, QChar&);
    // The strings must equal the Handler names in KeyFilterTable to the letter, because qstrcmp is
    // case-sensitive. A new handler therefore needs its member function, an entry here and a table
    // row. The array is built once, on the first call.
    static const std::pair<const char*, Handler> handlers[] = {
        {"EditKeyPress", &TGpsConfForm::EditKeyPress},
        {"ipKeyPress", &TGpsConfForm::ipKeyPress},
        {"Point1TelKeyPress", &TGpsConfForm::Point1TelKeyPress},
        {"PassEdit", &TGpsConfForm::PassEdit},
        {"UserKeyPress", &TGpsConfForm::UserKeyPress},
        {"PasswordKeyPress", &TGpsConfForm::PasswordKeyPress},
        {"RoamUserKeyPress", &TGpsConfForm::RoamUserKeyPress},
        {"RoamPasswordKeyPress", &TGpsConfForm::RoamPasswordKeyPress},
        {"SIM2UserKeyPress", &TGpsConfForm::SIM2UserKeyPress},
        {"SIM2PasswordKeyPress", &TGpsConfForm::SIM2PasswordKeyPress},
        {"SIM2RoamUserKeyPress", &TGpsConfForm::SIM2RoamUserKeyPress},
        {"SIM2RoamPasswordKeyPress", &TGpsConfForm::SIM2RoamPasswordKeyPress},
        {"ApnKeyPress", &TGpsConfForm::ApnKeyPress},
        {"USSDKeyPress", &TGpsConfForm::USSDKeyPress},
        {"INALIAS1KeyPress", &TGpsConfForm::INALIAS1KeyPress},
        {"TRKADDRKeyPress", &TGpsConfForm::TRKADDRKeyPress},
        {"Point1LatdKeyPress", &TGpsConfForm::Point1LatdKeyPress},
        {"Point1LatmKeyPress", &TGpsConfForm::Point1LatmKeyPress},
        {"Point1LatmmKeyPress", &TGpsConfForm::Point1LatmmKeyPress},
        {"Point1LondKeyPress", &TGpsConfForm::Point1LondKeyPress},
        {"Point1LonmKeyPress", &TGpsConfForm::Point1LonmKeyPress},
        {"Point1LonmmKeyPress", &TGpsConfForm::Point1LonmmKeyPress},
        {"Point1RadKeyPress", &TGpsConfForm::Point1RadKeyPress},
        {"Point2LatdKeyPress", &TGpsConfForm::Point2LatdKeyPress},
        {"Point2LatmKeyPress", &TGpsConfForm::Point2LatmKeyPress},
        {"Point2LatmmKeyPress", &TGpsConfForm::Point2LatmmKeyPress},
        {"Point2LondKeyPress", &TGpsConfForm::Point2LondKeyPress},
        {"Point2LonmKeyPress", &TGpsConfForm::Point2LonmKeyPress},
        {"Point2LonmmKeyPress", &TGpsConfForm::Point2LonmmKeyPress},
        {"Point2RadKeyPress", &TGpsConfForm::Point2RadKeyPress},
        {"Point3LatdKeyPress", &TGpsConfForm::Point3LatdKeyPress},
        {"Point3LatmKeyPress", &TGpsConfForm::Point3LatmKeyPress},
        {"Point3LatmmKeyPress", &TGpsConfForm::Point3LatmmKeyPress},
        {"Point3LondKeyPress", &TGpsConfForm::Point3LondKeyPress},
        {"Point3LonmKeyPress", &TGpsConfForm::Point3LonmKeyPress},
        {"Point3LonmmKeyPress", &TGpsConfForm::Point3LonmmKeyPress},
        {"Point3RadKeyPress", &TGpsConfForm::Point3RadKeyPress},
        {"WiFiKeyKeyPress", &TGpsConfForm::WiFiKeyKeyPress},
        {"SSIDKeyPress", &TGpsConfForm::SSIDKeyPress},
    };
    QStringList unbound;
    for (const TKeyFilterRow& row : KeyFilterTable()) {
        Handler member = nullptr;
        // A plain scan is enough for a table this small that is read only while binding. Names
        // have to stay unique, as a later entry with the same name would win.
        for (const auto& [name, h] : handlers)
            if (qstrcmp(name, row.Handler) == 0)
                member = h;
        QObject* field = FindControl(QLatin1String(row.Field));
        // The handler is told the named field, not the edit inside it.
        const TKeyPressEvent handler = [this, member, field](TObject*, QChar& key) { (this->*member)(field, key); };
        // Each control class has its own place for the event, hence the chain of casts. A labeled
        // edit hands the event to the edit inside it, while the handler still reports the labeled
        // edit as the field. The assignment replaces whatever OnKeyPress held, and a later
        // assignment elsewhere would remove the filter. A null field fails every cast and so ends
        // up in the unbound list.
        if (auto* edit = qobject_cast<TEdit*>(field))
            edit->OnKeyPress = handler;
        else if (auto* labeled = qobject_cast<TLabeledEdit*>(field))
            labeled->Edit()->OnKeyPress = handler;
        else if (auto* spin = qobject_cast<TSpinEdit*>(field))
            spin->OnKeyPress = handler;
        else if (auto* combo = qobject_cast<TComboBox*>(field))
            combo->OnKeyPress = handler;
        else if (auto* grid = qobject_cast<TStringGrid*>(field))
            grid->OnKeyPress = handler;
        else
            unbound.append(QLatin1String(row.Field));
    }
    // Empty when every row's field was found and is of one of the classes above.
    return unbound;
}

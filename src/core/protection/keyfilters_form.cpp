// The key filters bound to the fields of the pages: one table (keyfilters.cpp)
// says which field takes which filter; here the filters become the fields'
// key-press handlers.
#include "core/frame/gpsconfform.h"
#include "core/protection/keyfilters.h"
#include "vcl/spin.h"

#include <QGuiApplication>
#include <QInputMethod>

// The input locale of the keyboard, as the window system reports it.
uint32_t InputLocaleId()
{
    const QInputMethod* method = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                     ? QGuiApplication::inputMethod()
                                     : nullptr;
    return LayoutIdForLocale(method ? method->locale() : QLocale::system());
}

namespace {

void FilterKey(TGpsConfForm& form, TKeyFilter filter, QChar& key)
{
    switch (JudgeKey(filter, key.unicode())) {
    case TKeyVerdict::Pass:
        return;
    case TKeyVerdict::Drop:
        key = QChar();
        return;
    case TKeyVerdict::IllegalLayout:
        // The layout cannot be switched for the user here: the key is dropped
        // and the log says which input locale typed it.
        form.LogText(1, "Illegal layout %X", InputLocaleId());
        key = QChar();
        return;
    }
}

} // namespace

void TGpsConfForm::EditKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Number, key); }
void TGpsConfForm::ipKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Ip, key); }
void TGpsConfForm::Point1TelKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Phone, key); }
void TGpsConfForm::PassEdit(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Password, key); }
void TGpsConfForm::UserKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::PasswordKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::RoamUserKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::RoamPasswordKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::SIM2UserKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::SIM2PasswordKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::SIM2RoamUserKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::SIM2RoamPasswordKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Apn, key); }
void TGpsConfForm::WiFiKeyKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::WifiKey, key); }
void TGpsConfForm::SSIDKeyPress(TObject*, QChar& key) { FilterKey(*this, TKeyFilter::Ssid, key); }

QStringList TGpsConfForm::BindKeyFilters()
{
    using Handler = void (TGpsConfForm::*)(TObject*, QChar&);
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
        {"WiFiKeyKeyPress", &TGpsConfForm::WiFiKeyKeyPress},
        {"SSIDKeyPress", &TGpsConfForm::SSIDKeyPress},
    };
    QStringList unbound;
    for (const TKeyFilterRow& row : KeyFilterTable()) {
        Handler member = nullptr;
        for (const auto& [name, h] : handlers)
            if (qstrcmp(name, row.Handler) == 0)
                member = h;
        const TKeyPressEvent handler = [this, member](TObject* sender, QChar& key) { (this->*member)(sender, key); };
        QObject* field = FindControl(QLatin1String(row.Field));
        if (auto* edit = qobject_cast<TEdit*>(field))
            edit->OnKeyPress = handler;
        else if (auto* labeled = qobject_cast<TLabeledEdit*>(field))
            labeled->Edit()->OnKeyPress = handler;
        else if (auto* spin = qobject_cast<TSpinEdit*>(field))
            spin->OnKeyPress = handler;
        else if (auto* combo = qobject_cast<TComboBox*>(field))
            combo->OnKeyPress = handler;
        else
            unbound.append(QLatin1String(row.Field));
    }
    return unbound;
}

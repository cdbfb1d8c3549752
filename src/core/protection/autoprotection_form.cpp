// The auto-protection option's four views (AutoSecure, AutoSecure1, the menu
// item N16 and CheckBox12 under the pages) and the masking of the password field.
#include "core/frame/gpsconfform.h"
#include "vcl/dialogs.h"

namespace {

// Switching automatic protection off is confirmed; true keeps it off.
bool ConfirmProtectionOff(const TGpsConfForm& form)
{
    const int answer = Dialogs()->MessageBox(
        form.TranslateText(QStringLiteral("Если в приборе не установлена защита, его настройки сможет изменить кто "
                                          "угодно.\nВы точно хотите отключить автоматическую установку защиты?")),
        form.TranslateText(QStringLiteral("Защита")), MB_YESNO | MB_ICONWARNING);
    return answer == IDYES;
}

} // namespace

void TGpsConfForm::AutoSecureClick(TObject*)
{
    // Also when start-up gives back a stored "off": the box acts as clicked.
    if (!AutoSecure->Checked() && AutoSecure1->Checked() && !ConfirmProtectionOff(*this))
        AutoSecure->SetChecked(true);
    AutoSecure1->SetChecked(AutoSecure->Checked());
    N16->SetChecked(AutoSecure->Checked());
    TNotifyEvent own = std::move(CheckBox12->OnClick);
    CheckBox12->OnClick = [this](TObject* s) { DumpClick(s); };
    CheckBox12->SetChecked(AutoSecure->Checked());
    CheckBox12->OnClick = std::move(own);
}

void TGpsConfForm::AutoSecure1Click(TObject*)
{
    if (!AutoSecure1->Checked() && AutoSecure->Checked() && !ConfirmProtectionOff(*this))
        AutoSecure1->SetChecked(true);
    AutoSecure->SetChecked(AutoSecure1->Checked());
}

void TGpsConfForm::PassHideClick(TObject*)
{
    qwbnmzpk->SetPasswordChar(PassHide->Checked() ? QChar('*') : QChar());
}

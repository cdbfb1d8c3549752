// The write command (Button5 "Установить", Ctrl+Enter, menu N4): checks and
// corrects the fields, writes them to the terminal with the writer its
// firmware needs, and sets the terminal's protection afterwards when the
// auto-protection option is on.
#include "core/frame/gpsconfform.h"
#include "config/decoderapply_form.h"
#include "core/protection/protection.h"
#include "pages/composer.h"
#include "transfer/progress_form.h"
#include "transfer/writeguard_form.h"
#include "vcl/dialogs.h"

namespace {

void RefusalBox(TGpsConfForm& form, const char* text)
{
    Dialogs()->MessageBox(form.TranslateText(QString::fromUtf8(text)),
                          form.TranslateText(QStringLiteral("ZD.Paramix")), MB_OK | MB_ICONERROR);
}

// A list names an operator when its first line (or the cell) is an integer.
bool HasIdentifier(const QString& text)
{
    const QString first = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return IntField(first, 0) == IntField(first, 1);
}

bool MemoHasIdentifier(const TGpsConfForm& form, const char* memo)
{
    return HasIdentifier(ControlText(form, memo));
}

bool GridHasIdentifier(const TGpsConfForm& form, int col, int row)
{
    const auto* grid = form.FindControl<TStringGrid>(QStringLiteral("PriorityGrid"));
    return grid && HasIdentifier(grid->Cells(col, row));
}

// Steps 3 and 4: the protection password and the roaming lists; false refused.
bool ProtectionAndRoamingSound(TGpsConfForm& form)
{
    if (form.AutoSecure->Checked() && !form.RandomPassword->Checked() && form.TabSheet14->TabVisible()) {
        const std::string password = ToAnsi(form.qwbnmzpk->Text());
        if (password.size() != 8) {
            form.SwitchToPanel(QStringLiteral("Безопасность"));
            RefusalBox(form, "Внимание! Настроена автоматическая установка защиты на прибор!\r\nДлина пароля для "
                             "защиты меньше 8 символов!\r\nПожалуйста, введите корректный пароль.");
            return false;
        }
        if (!IsPasswordText(password.c_str(), 8)) {
            form.SwitchToPanel(QStringLiteral("Безопасность"));
            RefusalBox(form, "Внимание! Настроена автоматическая установка защиты на прибор!\r\nПароль содержит "
                             "некорректные символы!\r\nПожалуйста, введите корректный пароль.");
            return false;
        }
    }
    if (form.FFirmwareNumber < 951)
        return true;
    const bool twoSim = (form.FHardwareMask & 16u) != 0;
    const bool sim1 = MemoHasIdentifier(form, "SIM1Operators");
    const bool sim2 = MemoHasIdentifier(form, "SIM2Operators");
    if (ControlChecked(form, "RadioButton10") &&
        (!twoSim || !(sim1 || sim2 || GridHasIdentifier(form, 1, 1) || GridHasIdentifier(form, 2, 1)))) {
        form.SwitchToPanel(QStringLiteral("Приоритеты в роуминге"));
        RefusalBox(form, "Внимание! Вы выбрали опцию \"Подключаться только к операторам из списка\",\r\nно при этом "
                         "не указали ни одного идентификатора оператора!");
        return false;
    }
    if (ControlChecked(form, "RadioButton11") && !sim1 && (!sim2 || !twoSim)) {
        form.SwitchToPanel(QStringLiteral("Приоритеты в роуминге"));
        RefusalBox(form, "Внимание! Вы выбрали опцию \"Подключаться только к операторам из родных сетей\",\r\nно "
                         "при этом не указали ни одного идентификатора оператора!");
        return false;
    }
    return true;
}

// Step 5: the PIN and the terminal password; false refused (the write button
// stays disabled until one of the two fields changes).
bool PinAndPasswordSound(TGpsConfForm& form)
{
    const QString pin = ControlText(form, "PIN");
    const QString password = ControlText(form, "Edit6");
    if (pin.size() < 4) {
        form.Button5->SetEnabled(false);
        if (password.isEmpty())
            form.LogBilingual("Пожалуйста, введите PIN-код и пароль", "Please enter the PIN-code and password");
        else
            form.LogBilingual("Пожалуйста, введите PIN-код", "Please enter the PIN-code");
        return false;
    }
    if (password.size() != 8) {
        form.Button5->SetEnabled(false);
        form.LogBilingual("Пароль должен иметь 8 символов", "Password must be 8 characters long");
        return false;
    }
    return true;
}

// Step 6: the analog period within 10 to 3600 s, the thresholds at most 1023.
void ClampPeriods(TGpsConfForm& form)
{
    if (IntField(ControlText(form, "AnalogTime"), 0) < 10)
        SetControlText(form, "AnalogTime", QStringLiteral("10"));
    if (IntField(ControlText(form, "AnalogTime"), 0) > 3600)
        SetControlText(form, "AnalogTime", QStringLiteral("3600"));
    for (const char* name : {"Ain1", "Ain2"})
        if (IntField(ControlText(form, name), 2000) > 1023)
            SetControlText(form, name, QStringLiteral("1023"));
}

// Step 7: a terminal still on the factory password gets a random one.
bool ReplaceFactoryPassword(TGpsConfForm& form)
{
    if (!form.ChangeDefaultPassword1->Checked() || ControlText(form, "Edit6") != form.FSettings.FactoryPassword)
        return true;
    const std::string password = RandomPasswordCode();
    if (password.empty()) {
        form.LogBilingual("Не удалось создать случайный пароль", "A random password could not be made");
        return false;
    }
    SetControlText(form, "Edit6", QString::fromLatin1(password));
    return true;
}

} // namespace

void TGpsConfForm::Button5Click(TObject* sender)
{
    if (!ConfirmWriteAfterUnfinishedRead(*this))
        return;
    Button5->setProperty("ImageIndex", -1);
    SanitizeContactFields();
    if (!ProtectionAndRoamingSound(*this) || !PinAndPasswordSound(*this))
        return;
    ClampPeriods(*this);
    if (!ReplaceFactoryPassword(*this))
        return;
    TTransferProgress progress(*this, TTransferProgress::TKind::Write);
    if (!OpenDevice(FCurrentDevice)) {
        LogBilingual("Ошибка при открытии USB", "Error opening USB");
        return;
    }
    if (FFirmwareNumber >= 50) {
        WriteDeviceConfig(0);
    } else if (!WriteLegacyConfig()) {
        // A fatal error of the old protocol: no protection is set.
        CloseDevice(FCurrentDevice);
        return;
    }
    CloseDevice(FCurrentDevice);
    if (FFirmwareNumber >= 42 && AutoSecure->Checked()) {
        if (SuperBox->ItemIndex() == 0)
            SuperBox->SetItemIndex(1);
        SetSuperClick(sender);
    }
}

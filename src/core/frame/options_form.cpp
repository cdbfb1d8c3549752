// Program options and the menu: each option has a master box (read into from
// the settings file and written from it), twin boxes and a menu item that all
// show one state; and the device and help menu commands.
#include "core/frame/gpsconfform.h"
#include "server/serverwindows_form.h"
#include "server/updates.h"
#include "server/updatesettings.h"

#include <QDesktopServices>
#include <QUrl>

void TGpsConfForm::UnReadBox1Click(TObject*)
{
    UnReadBox->SetChecked(UnReadBox1->Checked());
    NotAsk->SetChecked(NotAsk1->Checked());
    N14->SetChecked(UnReadBox->Checked());
    zdb1->SetChecked(ClearWhileRead->Checked());
    zdb2->SetChecked(NotAsk->Checked());
    N15->SetChecked(DeleteRecordsNotAsk->Checked());
}

void TGpsConfForm::UnReadBoxClick(TObject*)
{
    UnReadBox1->SetChecked(UnReadBox->Checked());
    NotAsk1->SetChecked(NotAsk->Checked());
    N14->SetChecked(UnReadBox->Checked());
    zdb1->SetChecked(ClearWhileRead->Checked());
    zdb2->SetChecked(NotAsk->Checked());
    N15->SetChecked(DeleteRecordsNotAsk->Checked());
}

// Menu items without a state of their own: flip the page box (its handler
// runs), then run that handler once more.
void TGpsConfForm::N14Click(TObject* sender)
{
    UnReadBox1->SetChecked(!UnReadBox1->Checked());
    UnReadBox1Click(sender);
}

void TGpsConfForm::zdb1Click(TObject* sender)
{
    ClearWhileRead->SetChecked(!ClearWhileRead->Checked());
    UnReadBox1Click(sender);
}

void TGpsConfForm::zdb2Click(TObject* sender)
{
    NotAsk1->SetChecked(!NotAsk1->Checked());
    UnReadBox1Click(sender);
}

void TGpsConfForm::N15Click(TObject* sender)
{
    DeleteRecordsNotAsk->SetChecked(!DeleteRecordsNotAsk->Checked());
    UnReadBox1Click(sender);
}

void TGpsConfForm::N16Click(TObject* sender)
{
    AutoSecure->SetChecked(!AutoSecure->Checked());
    AutoSecureClick(sender);
}

void TGpsConfForm::CheckBox12Click(TObject* sender)
{
    AutoSecure->SetChecked(!AutoSecure->Checked());
    AutoSecureClick(sender);
}

void TGpsConfForm::N17Click(TObject* sender)
{
    HideTree->SetChecked(!HideTree->Checked());
    HideTreeClick(sender);
}

void TGpsConfForm::CheckUpdateClick(TObject*)
{
    N7->SetChecked(CheckUpdate->Checked());
}

void TGpsConfForm::CheckFirmwareClick(TObject*)
{
    N9->SetChecked(CheckFirmware->Checked());
}

void TGpsConfForm::AutoCheckUpdatesCheckboxClick(TObject*)
{
    AutoCheckUpdates->SetChecked(AutoCheckUpdatesCheckbox->Checked());
}

// Menu items with a mark of their own: flip it and give it to the box.
void TGpsConfForm::N7Click(TObject*)
{
    N7->SetChecked(!N7->Checked());
    CheckUpdate->SetChecked(N7->Checked());
}

void TGpsConfForm::N9Click(TObject*)
{
    N9->SetChecked(!N9->Checked());
    CheckFirmware->SetChecked(N9->Checked());
}

void TGpsConfForm::AutoCheckUpdatesClick(TObject*)
{
    AutoCheckUpdates->SetChecked(!AutoCheckUpdates->Checked());
    AutoCheckUpdatesCheckbox->SetChecked(AutoCheckUpdates->Checked());
}

void TGpsConfForm::ChangeDefaultPassword2Click(TObject* sender)
{
    bool state;
    if (sender == ChangeDefaultPassword4)
        state = !ChangeDefaultPassword4->Checked();
    else if (auto* box = qobject_cast<TCheckBox*>(sender))
        state = box->Checked();
    else
        state = ChangeDefaultPassword1->Checked();
    ChangeDefaultPassword1->SetChecked(state);
    ChangeDefaultPassword2->SetChecked(state);
    ChangeDefaultPassword3->SetChecked(state);
    ChangeDefaultPassword4->SetChecked(state);
}

void TGpsConfForm::ConfigClick(TObject* sender)
{
    SerNumClick(sender);
}

void TGpsConfForm::SerNumClick(TObject*)
{
    if (LoadFromServer) {
        LoadFromServer->show();
        LoadFromServer->raise();
    }
}

void TGpsConfForm::CheckUpdateButtonClick(TObject*)
{
    if (FFirmwareNumber <= 700)
        return;
    bool ok = false;
    const int serial = SerNum->Caption().toInt(&ok);
    StartUpdateFirmware(this, 24873, 4, PanelFirmware->Caption(), ok ? serial : 0);
}

void TGpsConfForm::ReadAllFWClick(TObject*)
{
    // With no update server set, one line in place of four connection errors;
    // the loader comes from the information server, which says so on its own.
    if (ReadUpdateSettings().ServerSet()) {
        for (const char* family : {"CORV-1.0", "GORT-1.0", "HEXL-1.0", "JUNT-1.0"})
            StartUpdateFirmware(this, 24873, 10, QString::fromLatin1(family), 1);
    } else {
        LogBilingual(kUpdateServerNotSetRu, kUpdateServerNotSetEn);
    }
    StartUpdateFirmware(this, 24873, 11, QStringLiteral("PROG-1.0"), 1);
}

void TGpsConfForm::LinkClick(TObject*)
{
    QDesktopServices::openUrl(QUrl(Label89->Caption()));
}

void TGpsConfForm::Label90Click(TObject*)
{
    QUrl mail(QStringLiteral("mailto:") + Label90->Caption());
    mail.setQuery(QStringLiteral("subject=") + windowTitle());
    QDesktopServices::openUrl(mail);
}

void TGpsConfForm::DumpClick(TObject*) {}

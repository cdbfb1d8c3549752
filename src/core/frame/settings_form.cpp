// The main window's settings file: each group is read into the controls that
// hold the setting while the program runs, and every key is written back from
// those controls when the window is destroyed.
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "vcl/dialogs.h"
#include "vcl/stdctrls.h"

#include <QSplitter>

namespace {

// Both directions below share this test, so what counts as out of range is the same on reading and
// on storing.
bool Offers(const TComboBox* box, int index)
{
    return index >= 0 && index < box->count();
}

} // namespace

// A number that the list doesn't offer shows as no selection instead of a wrong item.
void TGpsConfForm::SetStoredItemIndex(TComboBox* box, int stored)
{
    box->SetItemIndex(Offers(box, stored) ? stored : -1);
}

// Keeps a stored number that the list couldn't show. With three items and 5 stored, the box shows
// nothing and 5 is stored again; once the user picks item 2, 2 is stored. If nothing is shown
// though the stored number is on offer, -1 is stored.
int TGpsConfForm::ItemIndexToStore(const TComboBox* box, int stored)
{
    const int shown = box->ItemIndex();
    return shown < 0 && !Offers(box, stored) ? stored : shown;
}

void TGpsConfForm::ApplyMiscSettings(const TIniFile& ini)
{
    ReadSettingsMisc(ini, FSettings);
    const TProgramSettings& s = FSettings;
    UnReadBox->SetChecked(s.UnRead);
    ClearWhileRead->SetChecked(s.ClearWhileRead);
    NotAsk->SetChecked(s.NotAsk);
    DeleteRecordsNotAsk->SetChecked(s.DeleteRecordsNotAsk);
    AutoSecure->SetChecked(s.AutoSecure);
    CheckUpdate->SetChecked(s.CheckUpdate);
    CheckFirmware->SetChecked(s.CheckFirmware);
    ChangeDefaultPassword1->SetChecked(s.ChangeDefaultPassword);
    Trace("14 ChangeDefaultPassword2Click");
    // The handler takes its state from this box and copies it to all four controls, so the box
    // must be set first.
    ChangeDefaultPassword2Click(ChangeDefaultPassword1);
    AutoCheckUpdates->SetChecked(s.AutoCheckUpdates);
    AutoCheckUpdatesCheckbox->SetChecked(s.AutoCheckUpdates);
    // With the option on, reading the settings already starts the firmware requests.
    if (AutoCheckUpdates->Checked()) {
        Trace("14 ReadAllFWClick");
        ReadAllFWClick(AutoCheckUpdates);
    }
    Trace("14 CheckUpdateClick");
    CheckUpdateClick(nullptr);
    sms->SetText(s.GSMCommand);
    CANConstScan->SetChecked(s.CANConstScan);
    LLSScanContinuos->SetChecked(s.LLSScanContinuos);
}

void TGpsConfForm::ApplySecureSettings(const TIniFile& ini)
{
    ReadSettingsSecure(ini, FSettings);
    const TProgramSettings& s = FSettings;
    SetStoredItemIndex(SuperBox, s.SecureLevel);
    PassHide->SetChecked(s.PassHide);
    CheckBox55->SetChecked(s.MakeLog);
    qwbnmzpk->SetText(s.SuperPass);
    RandomPassword->SetChecked(s.RandomPassword);
    Installer->SetText(s.Installer);
}

// The window is resized before the splitters, because their shares are worked out from the sizes
// they have at that moment.
void TGpsConfForm::ApplyGeometrySettings(const TIniFile& ini)
{
    ReadSettingsGeometry(ini, FSettings, ParameterBox->height());
    const TProgramSettings& s = FSettings;
    resize(s.ClientWidth, s.ClientHeight);
    move(s.Left, s.Top);
    FTreeWidth = s.TreePanel;
    const QList<int> outer = Splitter2->sizes();
    // The tree gets its stored width and the other side the rest, at least 1. Of 1000 in total, a
    // stored 250 leaves 750, while a stored 1200 leaves 1.
    Splitter2->setSizes({s.TreePanel, qMax(1, outer.value(0) + outer.value(1) - s.TreePanel)});
    Panel30->resize(s.TreePanel, Panel30->height());
    DirectoryListBox1->setFixedWidth(qMax(0, s.DirectoryListBox));
    const QList<int> right = Splitter1->sizes();
    Splitter1->setSizes({s.DownPanel, qMax(1, right.value(0) + right.value(1) - s.DownPanel)});
    Panel80->resize(Panel80->width(), s.DownPanel);
    HideTree->SetChecked(s.HideTree);
    Trace("19 HideTreeClick");
    HideTreeClick(HideTree);
    SetParameterBoxHeight(s.ParameterBox);
}

// Writes into FSettings itself, so a field without a line here keeps the value it had.
void TGpsConfForm::CollectSettingsFromControls()
{
    TProgramSettings& s = FSettings;
    s.LastVornDB = DatabasePath;
    s.ItemIndex = List->ItemIndex();

    s.UnRead = UnReadBox->Checked();
    s.ClearWhileRead = ClearWhileRead->Checked();
    s.NotAsk = NotAsk->Checked();
    s.DeleteRecordsNotAsk = DeleteRecordsNotAsk->Checked();
    s.AutoSecure = AutoSecure->Checked();
    s.CheckUpdate = CheckUpdate->Checked();
    s.CheckFirmware = CheckFirmware->Checked();
    // One box speaks for all four, since ChangeDefaultPassword2Click gives them the same state.
    s.ChangeDefaultPassword = ChangeDefaultPassword1->Checked();
    s.AutoCheckUpdates = AutoCheckUpdates->Checked();
    s.CANConstScan = CANConstScan->Checked();
    s.LLSScanContinuos = LLSScanContinuos->Checked();
    s.GSMCommand = sms->Text();

    s.SecureLevel = ItemIndexToStore(SuperBox, s.SecureLevel);
    s.PassHide = PassHide->Checked();
    s.MakeLog = CheckBox55->Checked();
    s.SuperPass = qwbnmzpk->Text();
    s.RandomPassword = RandomPassword->Checked();
    s.Installer = Installer->Text();

    // width() and height() leave out the window frame, as resize() does; x() and y() include it,
    // as move() does. Mixing the pairs would shift or grow the window at each start.
    s.ClientWidth = width();
    s.ClientHeight = height();
    // While the panel is hidden the remembered width is stored, so hiding the tree doesn't lose
    // it.
    s.TreePanel = Panel30->Visible() ? Panel30->width() : FTreeWidth;
    s.ParameterBox = ParameterBox->height();
    s.DirectoryListBox = DirectoryListBox1->width();
    s.DownPanel = Panel80->height();
    s.Left = x();
    s.Top = y();
    s.Language = ItemIndexToStore(LanguageBox, s.Language);
    s.HideTree = HideTree->Checked();
    // Without an active page the caption stored earlier stays.
    if (TTabSheet* page = PageControl1->ActivePage())
        s.ActivePage = page->Caption();
}

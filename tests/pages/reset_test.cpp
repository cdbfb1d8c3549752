// The whole-form reset and the CAN clear: whatever was changed before, by
// hand or by loading values into every page, the reset leaves the same window
// as a freshly started one that was reset; and the pictures of the record
// options and door matrix pages.
#include "core/services/programdir.h"
#include "common/pageshot.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/snapshot_form.h"
#include "core/link/exchange.h"
#include "frame/frame_fixture.h"
#include "pages/reset_form.h"
#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

namespace {

// Only the settings pages are changed here: the protection page, the
// program's options, the device's identity and the live checks hold no setting
// of a terminal and the reset leaves them alone.
bool OnSettingsPage(const QObject* o)
{
    static const QStringList options = {"sms", "CANConstScan", "ChangeDefaultPassword1", "LLSScanContinuos",
                                        "OperatorsComboBox"};
    if (options.contains(o->objectName()))
        return false;
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (qobject_cast<const TTabSheet*>(p))
            return SettingsPages().contains(p->objectName());
    return false;
}

class Reset : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        // The very first start writes the operator presets beside the program
        // and says so; the windows compared here start as every later one does.
        Started();
    }

    // A window as it starts without a configuration saved at an earlier exit.
    static std::unique_ptr<TGpsConfForm> Started()
    {
        QFile::remove(ProgramFileName() + ".zqc");
        auto form = std::make_unique<TGpsConfForm>();
        form->show();
        form->LanguageBoxChange(form.get());
        return form;
    }

    static void Choose(TComboBox* list, int item)
    {
        list->SetItemIndex(item);
        if (list->OnChange)
            list->OnChange(list);
    }

    // A value unlike the built one in every edit, box, list, group, number and
    // grid cell of the settings pages, each set as the user sets it.
    static void ChangeEverything(TGpsConfForm& form)
    {
        QList<QObject*> controls = form.Controls().Objects();
        std::sort(controls.begin(), controls.end(),
                  [](const QObject* a, const QObject* b) { return a->objectName() < b->objectName(); });
        for (QObject* o : controls) {
            if (!OnSettingsPage(o))
                continue;
            if (auto* c = qobject_cast<TEdit*>(o))
                c->SetText(c->Text() + QStringLiteral("7"));
            else if (auto* c = qobject_cast<TLabeledEdit*>(o))
                c->SetText(c->Text() + QStringLiteral("7"));
            else if (auto* c = qobject_cast<TCheckBox*>(o))
                c->SetChecked(!c->Checked());
            else if (auto* c = qobject_cast<TRadioButton*>(o))
                c->SetChecked(true);
            else if (auto* c = qobject_cast<TComboBox*>(o)) {
                if (c->Items().Count() > 0)
                    Choose(c, c->ItemIndex() == c->Items().Count() - 1 ? 0 : c->Items().Count() - 1);
            } else if (auto* c = qobject_cast<TRadioGroup*>(o)) {
                if (c->Items().Count() > 0)
                    c->SetItemIndex(c->ItemIndex() == c->Items().Count() - 1 ? 0 : c->Items().Count() - 1);
            } else if (auto* c = qobject_cast<TSpinEdit*>(o))
                c->SetValue(c->Value() == c->MaxValue() ? c->MinValue() : c->MaxValue());
            else if (auto* c = qobject_cast<TCheckListBox*>(o)) {
                for (int i = 0; i < c->count(); ++i)
                    c->SetChecked(i, !c->Checked(i));
            } else if (auto* c = qobject_cast<TStringGrid*>(o)) {
                // Every empty cell: the filled ones are headings or defaults.
                for (int row = c->FixedRows(); row < c->RowCount(); ++row)
                    for (int col = c->FixedCols(); col < c->ColCount(); ++col)
                        if (c->Cells(col, row).isEmpty())
                            c->SetCells(col, row, QStringLiteral("9"));
            }
        }
    }

    TScopedDialogs dialogs;
};

// A started window differs from a reset one only in the defaults the reset
// and its page clearers set and in what follows from them: the record
// method's captions, the composed records of the MODBUS STRUNA+, frequency
// input and second modem pages, the chosen-kind count, the simple view's
// copies, the voice track bars and threshold gauges, and the fields and pages
// that follow the Wi-Fi, parallel-server, reserve-server, roaming, CAN and
// port settings, whose handlers a started window has not run yet. A second
// reset changes nothing.
TEST_F(Reset, AStartedWindowTakesTheDefaultsOfTheReset)
{
    auto form = Started();
    const QStringList started = FormSnapshot(*form);
    form->ButtonResetClick(nullptr);
    const QStringList once = FormSnapshot(*form);
    QSet<QString> changed;
    for (const QString& line : SnapshotDiff(started, once).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        changed << line.mid(2).section(QLatin1Char('.'), 0, 0);
    const QSet<QString> expected = {
        "AnalogMethod", "Edit1", "Edit2", "DynAmp", "MicAmp", "GLONASSPrior", "GPSOnly", "RadioButton1",
        "RadioButton2", "RadioButton3", "RadioButton4", "SIM2Edit2", "ip", "port", "PARALLELIP", "PARALLELPORT",
        "PARALLELDOMAIN", "WriteMethod", "Label17", "Label256", "LabelNDIST", "NumberSelected", "STRUNACONF",
        "STRUNAP", "TID", "WiFiKey", "DevIp", "Netmask", "DefGW", "DNS", "CANMODE", "PanelCanSimple", "TabSheet23", "TabSheet29", "TabSheet31", "TabSheet33",
        "TabSheet54", "TabSheet55", "TabSheet56", "TabSheet57", "TreeView1",
        // The operator list's last item, "other".
        "OperatorList",
        // The defaults of the frequency input page and its composed records.
        "VOA", "VOPERIOD", "EVENT_ALIAS6", "FreqPorog1", "FreqPorog2", "AdaptivePorog", "Coeff", "FreqUsr",
        "FreqPeriod", "ListBoxRPM",
        // The defaults of inputs 5 to 8: analog inputs 5 and 6, simple 7 and 8.
        "AnalogWrite5", "AnalogWrite6", "InMode5", "InMode6", "Label315", "Label316", "RadioButton7", "RadioButton8",
        // The sixteen MODBUS sensors back to "no sensor".
        "MODBUSSENSOR",
        // The temperature period copied to its twin.
        "TEMPERPERIOD1",
        // What follows the amplifications and the analog thresholds.
        "TrackBar3", "TrackBar4", "Porog1Volt", "Porog2Volt", "PorogAin1", "PorogAin2",
        // The simple view's copies of the detailed pages; its second SIM
        // follows the emptied SIM2 PIN.
        "Edit11", "Edit21", "ip1", "port1", "WriteMethod1", "OperatorList1", "SIM2Edit21", "GSMIPText",
        "GSMPortText", "EnableSim2", "SIM2OperatorList1", "SIM2PIN1", "SIM2TelNum_1",
        // Fields that follow the reserve-server, roaming and second-modem
        // reserve boxes, and the second modem's composed list.
        "RESIP", "RESPORT", "RESDOMAIN", "Edit3", "SIM2Edit3", "SIM2RoamApn", "SIM2RoamUser", "SIM2RoamPassword",
        "MODEM2RESIP", "MODEM2RESPORT", "MODEM2RESDOMAIN", "ListBox2Modem"};
    QStringList unexpected;
    for (const QString& name : changed)
        if (!expected.contains(name))
            unexpected << name;
    unexpected.sort();
    EXPECT_EQ(unexpected.join(QLatin1Char(' ')).toStdString(), "") << SnapshotDiff(started, once).toStdString();
    EXPECT_EQ(form->TID->Text(), "Number");
    form->Button11->Click();
    EXPECT_EQ(SnapshotDiff(once, FormSnapshot(*form)).toStdString(), "");
}

TEST_F(Reset, ADirtiedWindowComesBackToTheStartedOne)
{
    auto fresh = Started();
    fresh->ButtonResetClick(nullptr);
    const QStringList expected = FormSnapshot(*fresh);

    // By hand: one change on each page the Parts name, several running chains.
    auto byHand = Started();
    TGpsConfForm& f = *byHand;
    f.RS485MODE2->SetItemIndex(2);
    f.TACHOMODE->SetItemIndex(3);
    f.TACHOMODE->OnChange(f.TACHOMODE);
    f.MAINTRANSPORT->SetItemIndex(3);
    f.PARALLELSERV->SetChecked(true);
    f.PARALLELIP->SetText(QStringLiteral("10.1.1.1"));
    f.CheckBoxTN1->SetChecked(true);
    f.FullOnline->SetChecked(true);
    f.CheckBoxIRMA->SetChecked(true);
    f.CanIrmaCheck->SetChecked(true);
    f.FindControl<TComboBox>(QStringLiteral("ComboBoxFA2"))->SetItemIndex(5);
    f.ComboBoxFA2Change(nullptr);
    Choose(f.speed485, 7);
    Choose(f.EncryptMode, 3);
    f.FindControl<TCheckBox>(QStringLiteral("LLS4"))->SetChecked(true);
    f.FindControl<TEdit>(QStringLiteral("BLEADDR3"))->SetText(QStringLiteral("A4C13801"));
    f.FuelGrid->SetCells(1, 2, QStringLiteral("45"));
    f.AxisGrid->SetCells(0, 0, QStringLiteral("3"));
    f.CAN1->SetText(QStringLiteral("1500"));
    f.CanShape3->SetBrushColor(Qt::green);
    f.ActiveCan->SetChecked(true);
    Choose(f.StopDetectBox, 3);
    f.StopSendMult1->SetValue(5);
    f.WriteMethod->SetItemIndex(0);
    f.Edit1->SetText(QStringLiteral("30"));
    f.ip->SetText(QStringLiteral("10.0.0.1"));
    f.INALIAS1->SetText(QStringLiteral("Door"));
    f.InputBox1->SetItemIndex(1);
    f.SIM2Edit2->SetText(QStringLiteral("60"));
    f.PIN1Protect->SetChecked(true);
    f.UnReadBox->SetChecked(true);
    f.Porog1->SetValue(100);
    f.GPSOnly->SetChecked(true);
    f.Button11->Click();
    EXPECT_EQ(SnapshotDiff(expected, FormSnapshot(f)).toStdString(), "");
    EXPECT_EQ(f.RS485MODE2->ItemIndex(), 0);
    EXPECT_FALSE(VclOwnVisible(f.GroupBoxGonets));
    EXPECT_TRUE(f.FindPage(QStringLiteral("Фотокамеры"))->TabVisible());

    // By loading: a configuration text, then a new value in every control of
    // every settings page.
    auto loaded = Started();
    EXPECT_TRUE(loaded->ApplyConfigText("IP=10.20.30.40;\r\nMODEM2IP=10.9.8.7;\r\n"));
    ChangeEverything(*loaded);
    ASSERT_NE(SnapshotDiff(expected, FormSnapshot(*loaded)).toStdString(), "");
    loaded->N19->Click();
    // What no reset can bring back: the passenger-car mode box is freed once
    // its mode was left and stays free (a started window has it locked until
    // then); and the mode buttons of inputs 5 to 8 form an exclusive group,
    // which cannot return to having no button chosen.
    const QStringList declared = {"CANCAREnable", "RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8"};
    QStringList left;
    for (const QString& line : SnapshotDiff(expected, FormSnapshot(*loaded)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!declared.contains(line.mid(2).section(QLatin1Char('.'), 0, 0)))
            left << line;
    EXPECT_EQ(left.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(Reset, TheTerminalIdentifierIsTheShownSerialNumber)
{
    auto form = Started();
    for (const char* shown : {"1234567", "Number"}) {
        form->SerNum->SetCaption(QLatin1String(shown));
        form->TID->SetText(QStringLiteral("7654321"));
        form->ButtonResetClick(nullptr);
        EXPECT_EQ(form->TID->Text(), shown);
    }
}

// The firmware rule disables the protocol lists on old terminals; the reset
// still chooses their first item and leaves them as the rule set them.
TEST_F(Reset, DisabledProtocolListsStillEndOnTheirFirstItem)
{
    auto form = Started();
    for (TComboBox* list : {form->MAINTRANSPORT, form->PARALLELTRANSPORT}) {
        list->SetItemIndex(3);
        list->SetEnabled(false);
    }
    form->ButtonResetClick(nullptr);
    for (TComboBox* list : {form->MAINTRANSPORT, form->PARALLELTRANSPORT}) {
        EXPECT_EQ(list->ItemIndex(), 0) << list->objectName().toStdString();
        EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
    }
}

// The transports a locked terminal allows are set back without the lock's
// refusal: the reset chooses, it does not ask.
TEST_F(Reset, ALockedTerminalsTransportsAreClearedSilently)
{
    auto form = Started();
    ParameterLockMask = 1;
    form->MAINTRANSPORT->SetItemIndex(3);
    form->PARALLELTRANSPORT->SetItemIndex(2);
    const int lines = form->HistoryMemo->Lines().Count();
    form->ButtonResetClick(nullptr);
    ParameterLockMask = 0;
    EXPECT_EQ(form->MAINTRANSPORT->ItemIndex(), 0);
    EXPECT_EQ(form->PARALLELTRANSPORT->ItemIndex(), 0);
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), lines);
}

TEST_F(Reset, ClearingTheCanPageKeepsTheHeadings)
{
    auto form = Started();
    const QStringList fuelHeadings = [&] {
        QStringList h;
        for (int col = 0; col < form->FuelGrid->ColCount(); ++col)
            h << form->FuelGrid->Cells(col, 0);
        return h;
    }();
    for (TStringGrid* grid : {form->FuelGrid, form->CANGrid, form->AxisGrid})
        for (int row = grid == form->AxisGrid ? 0 : 1; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                grid->SetCells(col, row, QStringLiteral("5"));
    form->FindControl<TLabeledEdit>(QStringLiteral("CANADD1"))->SetText(QStringLiteral("x"));
    form->CAN104->SetText(QStringLiteral("12"));
    form->CanShape104->SetBrushColor(Qt::red);
    form->TYREPRESSShape->SetBrushColor(Qt::red);
    form->CanPeriod->SetText(QStringLiteral("10"));
    form->FULLCAN->SetChecked(true);
    form->ClearCAN->Click();

    QStringList headings;
    for (int col = 0; col < form->FuelGrid->ColCount(); ++col)
        headings << form->FuelGrid->Cells(col, 0);
    EXPECT_EQ(headings, fuelHeadings);
    EXPECT_FALSE(form->CANGrid->Cells(0, 0).isEmpty());
    for (TStringGrid* grid : {form->FuelGrid, form->CANGrid, form->AxisGrid})
        for (int row = grid == form->AxisGrid ? 0 : 1; row < grid->RowCount(); ++row)
            for (int col = 0; col < grid->ColCount(); ++col)
                EXPECT_EQ(grid->Cells(col, row), "") << grid->objectName().toStdString() << col << "," << row;
    EXPECT_EQ(form->FindControl<TLabeledEdit>(QStringLiteral("CANADD1"))->Text(), "");
    EXPECT_EQ(form->CAN104->Text(), "");
    EXPECT_EQ(form->CanShape104->BrushColor(), QColor(Qt::white));
    EXPECT_EQ(form->TYREPRESSShape->BrushColor(), QColor(Qt::white));
    EXPECT_EQ(form->CanPeriod->Text(), "0");
    EXPECT_FALSE(form->FULLCAN->Checked());
}

// Pictures of the record options and the door matrix (scripts/screenshots).
TEST_F(Reset, RecordAndDoorPagesScreenshots)
{
    const QString folder = PageShotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no picture folder named";
    auto form = Started();
    form->CheckBoxTN1->SetChecked(true);
    form->StopDetectBox->SetItemIndex(3);
    form->StopDetectBox->OnChange(form->StopDetectBox);
    form->CanIrmaCheck->SetChecked(true);
    for (int door : {2, 3}) {
        auto* input = form->FindControl<TComboBox>(QStringLiteral("ComboBoxFA%1").arg(door));
        input->SetItemIndex(door == 2 ? 5 : 2);
        input->OnChange(input);
    }
    for (bool english : {false, true}) {
        // The menu as clicked: the record-kind lists follow a switch with a sender.
        english ? form->English1Click(form.get()) : form->N5Click(form.get());
        const QString tag = english ? QStringLiteral("_en") : QStringLiteral("_ru");
        for (const char* sheet : {"group", "TabSheet4", "TabSheet24", "TabSheet33"})
            EXPECT_TRUE(SavePageShot(*form, QLatin1String(sheet), folder,
                                     QLatin1String(sheet) + QStringLiteral("_records") + tag));
    }
}

} // namespace

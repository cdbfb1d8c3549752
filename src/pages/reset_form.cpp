// The whole-form reset: every setting of the window back to its default, so
// that nothing of the previous terminal survives where the next one is silent;
// and the CAN part of it, the clear button of the CAN J1939 page.
//
// The reset first brings every value control of the settings pages back to
// the value it had when the window was built, each change running its handler
// as a user's would (a list's choice runs none), then runs the page clearers
// and sets the defaults that differ from the built form, and ends by bringing
// what follows the settings, and the simple view, in line.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "pages/fields_form.h"
#include "pages/reset_form.h"
#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The data server a cleared window proposes.
constexpr const char* DefaultDataServer = "127.0.0.1";

} // namespace

// The protection page, the program's own options, the device's identity and
// the live checks are no settings of a terminal and keep their state.
const QStringList& SettingsPages()
{
    static const QStringList pages = {
        QStringLiteral("TabSheet10"), QStringLiteral("TabSheet1"),  QStringLiteral("TabSheet2"),
        QStringLiteral("TabSheet64"), QStringLiteral("TabSheet36"), QStringLiteral("TabSheet4"),
        QStringLiteral("group"),      QStringLiteral("MinTrans"),   QStringLiteral("TabSheet3"),
        QStringLiteral("TabSheet24"), QStringLiteral("TabSheet53"), QStringLiteral("TabSheet6"),
        QStringLiteral("TabSheet21"), QStringLiteral("TabSheet17"), QStringLiteral("TabSheet13"),
        QStringLiteral("TabSheet7"),  QStringLiteral("TabSheet51"), QStringLiteral("Events"),
        QStringLiteral("TabSheet19"), QStringLiteral("TabSheet8"),  QStringLiteral("TabSheet25"),
        QStringLiteral("TabSheet9"),  QStringLiteral("TabSheet15"), QStringLiteral("TabSheet20"),
        QStringLiteral("TabSheet26"), QStringLiteral("TabSheet28"), QStringLiteral("TabSheet34"),
        QStringLiteral("TabSheet44"), QStringLiteral("TabSheet52"), QStringLiteral("Bluetooth"),
        QStringLiteral("TabSheet65"), QStringLiteral("TabSheet37"), QStringLiteral("TabSheet35"),
        QStringLiteral("TabSheet57"), QStringLiteral("TabSheet54"), QStringLiteral("TabSheetCAN"),
        QStringLiteral("TabSheet27"), QStringLiteral("TabSheet12"), QStringLiteral("TabSheet23"),
        QStringLiteral("TabSheet31"), QStringLiteral("TabSheet29"), QStringLiteral("TabSheet55"),
        QStringLiteral("TabSheet30"), QStringLiteral("TabSheet66"), QStringLiteral("TabSheet56"),
        QStringLiteral("TabSheet33"), QStringLiteral("TabSheet18"), QStringLiteral("TabSheet47"),
    };
    return pages;
}

namespace {

// Controls of the settings pages that hold no setting of the terminal: program
// options the settings file keeps, and the operator picker of the roaming page,
// whose text is a prompt.
bool HoldsNoSetting(const QObject* o)
{
    static const QStringList names = {QStringLiteral("sms"), QStringLiteral("CANConstScan"),
                                      QStringLiteral("ChangeDefaultPassword1"), QStringLiteral("LLSScanContinuos"),
                                      QStringLiteral("OperatorsComboBox")};
    return names.contains(o->objectName());
}

bool OnSettingsPage(const QObject* o)
{
    if (HoldsNoSetting(o))
        return false;
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (qobject_cast<const TTabSheet*>(p))
            return SettingsPages().contains(p->objectName());
    return false;
}

} // namespace

// One value of one control: its text, choice, tick, number or cells.
struct TStoredValue {
    QPointer<QObject> Control;
    QString Text;
    int Number = 0;
    QStringList Cells;
};

struct TStoredValues {
    std::vector<TStoredValue> Values;
};

namespace {

// Start-up and the language switch write headings into the first row (and
// column) of these grids: captions, not settings.
int FirstValueRow(const TStringGrid* g)
{
    static const QStringList headed = {
        QStringLiteral("TRKADDR"),  QStringLiteral("MVAMADDR"),  QStringLiteral("MVKZADDR"),
        QStringLiteral("PriorityGrid"), QStringLiteral("FuelGrid"), QStringLiteral("CANGrid"),
        QStringLiteral("CANSCAN"),  QStringLiteral("CANCOMMON"), QStringLiteral("CANDISCR"),
        QStringLiteral("CANOTHER"), QStringLiteral("CANCGRID"),  QStringLiteral("WeightGrid"),
        QStringLiteral("TYREPRESSGrid"),
    };
    return std::max(g->FixedRows(), headed.contains(g->objectName()) ? 1 : 0);
}

int FirstValueCol(const TStringGrid* g)
{
    static const QStringList headed = {QStringLiteral("PriorityGrid"), QStringLiteral("WeightGrid"),
                                       QStringLiteral("TYREPRESSGrid")};
    return std::max(g->FixedCols(), headed.contains(g->objectName()) ? 1 : 0);
}

// Cells outside the headings, row by row.
QStringList GridCells(const TStringGrid* g)
{
    QStringList cells;
    for (int row = FirstValueRow(g); row < g->RowCount(); ++row)
        for (int col = FirstValueCol(g); col < g->ColCount(); ++col)
            cells.append(g->Cells(col, row));
    return cells;
}

std::optional<TStoredValue> ValueOf(QObject* o)
{
    TStoredValue v{o, {}, 0, {}};
    if (auto* c = qobject_cast<TEdit*>(o))
        v.Text = c->Text();
    else if (auto* c = qobject_cast<TLabeledEdit*>(o))
        v.Text = c->Text();
    else if (auto* c = qobject_cast<TMemo*>(o))
        v.Text = c->Text();
    else if (auto* c = qobject_cast<TCheckBox*>(o))
        v.Number = c->Checked();
    else if (auto* c = qobject_cast<TRadioButton*>(o))
        v.Number = c->Checked();
    else if (auto* c = qobject_cast<TComboBox*>(o)) {
        v.Number = c->ItemIndex();
        // A typed text that is no item is a value; with an item chosen the
        // text is the item's.
        if (c->Style() == csDropDown && v.Number < 0)
            v.Text = c->Text();
    } else if (auto* c = qobject_cast<TRadioGroup*>(o))
        v.Number = c->ItemIndex();
    else if (auto* c = qobject_cast<TSpinEdit*>(o))
        v.Number = c->Value();
    else if (auto* c = qobject_cast<TTrackBar*>(o))
        v.Number = c->Position();
    else if (auto* c = qobject_cast<TStringGrid*>(o))
        v.Cells = GridCells(c);
    else if (auto* c = qobject_cast<TCheckListBox*>(o)) {
        for (int i = 0; i < c->count(); ++i)
            v.Cells.append(c->Checked(i) ? QStringLiteral("1") : QString());
    } else
        return std::nullopt;
    return v;
}

bool SameValue(const TStoredValue& a, const TStoredValue& b)
{
    return a.Text == b.Text && a.Number == b.Number && a.Cells == b.Cells;
}

void PutValue(const TStoredValue& v)
{
    QObject* o = v.Control;
    if (auto* c = qobject_cast<TEdit*>(o))
        c->SetText(v.Text);
    else if (auto* c = qobject_cast<TLabeledEdit*>(o))
        c->SetText(v.Text);
    else if (auto* c = qobject_cast<TMemo*>(o))
        c->SetText(v.Text);
    else if (auto* c = qobject_cast<TCheckBox*>(o))
        c->SetChecked(v.Number != 0);
    else if (auto* c = qobject_cast<TRadioButton*>(o))
        c->SetChecked(v.Number != 0);
    else if (auto* c = qobject_cast<TComboBox*>(o)) {
        // The choice: the items' texts, and the text of a list with no item
        // chosen, are captions that follow the language. As any choice made
        // from code it runs no handler; the reset's last step brings what
        // follows the lists in line.
        if (v.Number < c->Items().Count())
            c->SetItemIndex(v.Number);
        if (v.Number < 0 && c->Style() == csDropDown)
            c->SetText(v.Text);
    } else if (auto* c = qobject_cast<TRadioGroup*>(o))
        c->SetItemIndex(v.Number);
    else if (auto* c = qobject_cast<TSpinEdit*>(o))
        c->SetValue(v.Number);
    else if (auto* c = qobject_cast<TTrackBar*>(o))
        c->SetPosition(v.Number);
    else if (auto* c = qobject_cast<TCheckListBox*>(o)) {
        for (int i = 0; i < c->count() && i < v.Cells.size(); ++i)
            c->SetChecked(i, !v.Cells[i].isEmpty());
    } else if (auto* c = qobject_cast<TStringGrid*>(o)) {
        // Only the cells both the built and the present grid have.
        const int cols = c->ColCount() - FirstValueCol(c);
        for (qsizetype i = 0; i < v.Cells.size() && cols > 0; ++i) {
            const int row = FirstValueRow(c) + int(i / cols);
            const int col = FirstValueCol(c) + int(i % cols);
            if (row < c->RowCount() && c->Cells(col, row) != v.Cells[i])
                c->SetCells(col, row, v.Cells[i]);
        }
    }
}

// A value's handler may change values restored before it; the built form is
// consistent, so a few rounds bring every value back.
void RestoreStoredValues(const TStoredValues& stored)
{
    for (int round = 0; round < 3; ++round) {
        bool changed = false;
        for (const TStoredValue& v : stored.Values) {
            if (!v.Control)
                continue;
            const std::optional<TStoredValue> now = ValueOf(v.Control);
            if (now && !SameValue(*now, v)) {
                PutValue(v);
                changed = true;
            }
        }
        if (!changed)
            return;
    }
}

void PaintWhite(TGpsConfForm& form, const QString& name)
{
    if (auto* shape = form.FindControl<TShape>(name))
        shape->SetBrushColor(Qt::white);
}

void EmptyCells(TStringGrid* grid, int firstRow)
{
    for (int row = firstRow; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
            if (!grid->Cells(col, row).isEmpty())
                grid->SetCells(col, row, QString());
}

QString Numbered(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

} // namespace

std::shared_ptr<const TStoredValues> StoreSettingValues(const TGpsConfForm& form)
{
    auto stored = std::make_shared<TStoredValues>();
    QList<QObject*> controls = form.Controls().Objects();
    std::sort(controls.begin(), controls.end(),
              [](const QObject* a, const QObject* b) { return a->objectName() < b->objectName(); });
    for (QObject* o : controls)
        if (OnSettingsPage(o))
            if (std::optional<TStoredValue> v = ValueOf(o))
                stored->Values.push_back(*v);
    return stored;
}

void TGpsConfForm::ButtonResetClick(TObject* sender)
{
    if (FStoredValues)
        RestoreStoredValues(*FStoredValues);

    Button40Click(sender);
    Button79Click(sender);
    Button83Click(sender);
    PIN1Protect->SetChecked(false);
    PIN2Protect->SetChecked(false);
    TID->SetText(SerNum->Caption());
    FullOnline->SetChecked(false);
    StopLLSMult->SetValue(1);
    StopSendMult->SetValue(1);
    for (TCheckBox* box : {CheckBoxTN1, WideWrite, DISTANCE, P285, ROAMINGMODE})
        box->SetChecked(false);
    Button40Click(sender);

    SIM2TelNum->SetText(QString());
    SIM2Edit2->SetText(QStringLiteral("3600"));
    MAINTRANSPORT->SetItemIndex(0);
    PARALLELTRANSPORT->SetItemIndex(0);
    SIM2PIN->SetText(QString());
    SetFieldText(*this, QStringLiteral("Comment"), QString());
    Button39Click(sender);
    Button49Click(sender);
    TelNum->SetText(QString());
    PIN->SetText(QString());
    Clean485Click(sender);

    for (TLabeledEdit* field : {Apn, User, Password})
        field->SetText(QString());
    Edit6->SetText(QString());
    ip->SetText(QLatin1String(DefaultDataServer));
    port->SetText(QStringLiteral("2225"));
    Edit2->SetText(QStringLiteral("120"));
    Edit1->SetText(QStringLiteral("5"));

    for (int n = 1; n <= 4; ++n) {
        SetFieldChecked(*this, Numbered("SMS", n), false);
        SetFieldText(*this, Numbered("INALIAS", n), QStringLiteral("Input %1").arg(n));
        SetFieldChecked(*this, Numbered("Golos", n), false);
    }
    for (TRadioButton* counter : {CheckBox1, CheckBox2, TempBox1, TempBox2})
        counter->SetChecked(false);
    StaticBox->SetChecked(false);
    WideWrite->SetChecked(false);
    for (int n = 1; n <= 4; ++n) {
        SetFieldChecked(*this, Numbered("RadioButton", n), true);
        SetFieldChecked(*this, Numbered("GPRS", n), false);
        if (auto* input = FindControl<TComboBox>(Numbered("InputBox", n)))
            input->SetItemIndex(0);
        SetFieldText(*this, Numbered("TelNum", n), QString());
    }
    DOMAIN->SetText(QString());
    RESDOMAIN->SetText(QString());
    CounterTime->SetText(QStringLiteral("3600"));
    CounterTime34->SetText(QStringLiteral("0"));

    AnalogWrite1->SetChecked(false);
    AnalogWrite2->SetChecked(false);
    Ain1->SetText(QStringLiteral("1023"));
    Ain2->SetText(QStringLiteral("1023"));
    Usr1->SetText(QStringLiteral("16"));
    Usr2->SetText(QStringLiteral("16"));
    Porog1->SetValue(732);
    Porog2->SetValue(257);
    AnalogMethod->SetItemIndex(1);
    AnalogTime->SetText(QStringLiteral("3600"));
    UnReadBox->SetChecked(false);
    AkkNumber->SetText(QString());
    TelUp1->SetText(QString());
    TelUp2->SetText(QString());
    PointsResetClick(sender);
    Button82Click(sender);
    GLONASSPrior->SetChecked(true);
    RingOut->SetChecked(false);
    // The last item is "other": no operator preset.
    OperatorList->SetItemIndex(OperatorList->Items().Count() - 1);

    Alias->SetText(QString());
    WideWrite->SetChecked(false);
    MicAmp->SetValue(1);
    DynAmp->SetValue(1);
    RESSERV->SetChecked(false);
    WriteMethod->SetItemIndex(1);
    for (TCheckBox* box : {iButtonCheck, DISTANCE, LLSWIDE, P285, SSL})
        box->SetChecked(false);
    PARALLELIP->SetText(QStringLiteral("255.255.255.255"));
    PARALLELPORT->SetText(QStringLiteral("-1"));
    PARALLELDOMAIN->SetText(QString());
    PARALLELSERV->SetChecked(false);
    StopSendMult->SetValue(1);
    StopDetectBox->SetItemIndex(0);
    SPEEDOUT1->SetChecked(false);
    SPEEDOUT2->SetChecked(false);

    Clear1WireClick(sender);
    Clear1Wire_Click(sender);
    ClearCANClick(sender);
    Button9Click(sender);
    Clean485Click(sender);
    RecordsCleanClick(sender);

    // Whatever the window went through before, the states that follow a
    // setting are brought in line with it, as start-up and the reader do.
    temper1chClick(sender);
    iButton1chClick(sender);
    OnlyTempClick(sender);
    LLS1Click(sender);
    RoamApnBoxClick(sender);
    SIM2RoamApnBoxClick(sender);
    ROAMINGMODEClick(sender);
    SIM2ROAMINGMODEClick(sender);
    RESSERVClick(sender);
    CheckBox14Click(sender);
    Porog1Change(sender);
    Porog2Change(sender);
    CheckListBoxCam1Click(sender);
    ComboBoxFA1Change(sender);
    ComboBoxFA2Change(sender);
    ComboBoxFA3Change(sender);
    ComboBoxFA4Change(sender);
    ComboBoxFA5Change(sender);
    ComboBoxFA6Change(sender);
    ComboBoxFA7Change(sender);
    ComboBoxFA8Change(sender);
    PARALLELSERVClick(sender);
    EncryptModeChange(sender);
    rbDHCPIpClick(sender);
    CheckBoxIRMAClick(sender);
    if (CanSimpleCheck->Checked())
        CanSimpleCheckClick(sender);
    CANMODEClick(sender);
    RS232MODEClick(sender);
    RS485MODE2Click(sender);

    // The operator and record method were chosen without their handlers: the
    // simple view is brought in line once, so its next edit copies nothing stale.
    Edit1Change(sender);
}

void TGpsConfForm::ClearCANClick(TObject*)
{
    for (TLabeledEdit* field : {CAN1, CAN2, CAN3, CAN4, CAN5, CAN6, CAN7, CAN8, TYREPRESSID, CANEC, CANTACHOGRAPH})
        field->SetText(QString());
    // Row 0 of these two holds the headings.
    EmptyCells(FuelGrid, 1);
    EmptyCells(CANGrid, 1);
    for (int n = 1; n <= 4; ++n)
        SetFieldText(*this, Numbered("CANADD", n), QString());
    EmptyCells(AxisGrid, 0);
    CanPeriod->SetText(QStringLiteral("0"));
    for (const char* shape : {"CanShape1", "CanShape2", "CanShape3", "CanShape5", "CanShape7", "CanShape8", "CanShape9",
                              "CanShape4", "CanShape6", "CanShape10", "CanShapeEc"})
        PaintWhite(*this, QLatin1String(shape));
    for (int n = 102; n <= 106; ++n) {
        SetFieldText(*this, Numbered("CAN", n), QString());
        PaintWhite(*this, Numbered("CanShape", n));
    }
    for (const char* shape : {"CanShapePALESSE", "CanShapeTACHOGRAPH", "TYREPRESSShape"})
        PaintWhite(*this, QLatin1String(shape));
    ActiveCan->SetChecked(false);
    FULLCAN->SetChecked(false);
}

constexpr TEventBinding ResetRows[] = {
    {"ClearCAN", TEventKind::Click, &TGpsConfForm::ClearCANClick},
};
extern const TEventTable ResetEvents = ResetRows;

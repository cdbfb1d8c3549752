/*
 * Turns rows of control name, event and handler into handlers set on the window's controls.
 * BindEvents finds the control by name, wraps the member function with the window and passes it to
 * SetEvent, which picks by event kind the control classes to try; the first class that matches
 * takes the handler. A row without a taker is reported as text and the remaining rows are still
 * bound. PageEventTables gathers the page tables for a caller to bind, and BindPageExtras runs the
 * set-up kept outside them.
 */
#include "pages/bindings_form.h"
#include "core/frame/gpsconfform.h"
#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/menus.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

namespace {

// C is deduced from the member pointer, so it is the class that declares the member, and the cast
// also accepts classes derived from it. A null object fails the cast and gives false.
template <class C>
bool SetOn(QObject* object, TNotifyEvent C::*member, const TNotifyEvent& handler)
{
    auto* control = qobject_cast<C*>(object);
    if (!control)
        return false;
    control->*member = handler;
    return true;
}

// Each link both tests and assigns, and || stops at the first class that matches, so one row sets
// one slot. A class missing from the chain, such as TEdit, leaves its Click rows unbound.
bool SetClick(QObject* o, const TNotifyEvent& h)
{
    return SetOn(o, &TButton::OnClick, h) || SetOn(o, &TCheckBox::OnClick, h) ||
           SetOn(o, &TRadioButton::OnClick, h) || SetOn(o, &TRadioGroup::OnClick, h) ||
           SetOn(o, &TPanel::OnClick, h) || SetOn(o, &TLabel::OnClick, h) || SetOn(o, &TImage::OnClick, h) ||
           SetOn(o, &TListBox::OnClick, h) || SetOn(o, &TTreeView::OnClick, h) || SetOn(o, &TMenuItem::OnClick, h) ||
           SetOn(o, &TStringGrid::OnClick, h);
}

// Works like SetClick; a further control class with OnChange needs its own link here before table
// rows can use it.
bool SetChange(QObject* o, const TNotifyEvent& h)
{
    return SetOn(o, &TEdit::OnChange, h) || SetOn(o, &TLabeledEdit::OnChange, h) ||
           SetOn(o, &TComboBox::OnChange, h) || SetOn(o, &TMemo::OnChange, h) ||
           SetOn(o, &TSpinEdit::OnChange, h) || SetOn(o, &TPageControl::OnChange, h) ||
           SetOn(o, &TTrackBar::OnChange, h) || SetOn(o, &TDateTimePicker::OnChange, h);
}

// The pointer, focus and double-click events every control has; the labels,
// panels, grids, lists and edits use them.
template <class C>
bool SetControlEvent(QObject* o, TEventKind kind, const TNotifyEvent& h)
{
    auto* control = qobject_cast<C*>(o);
    if (!control)
        return false;
    // Every kind but the three named ends in OnDblClick, so callers must pass only pointer, focus
    // or double-click kinds; a Click passed here would overwrite the double-click handler.
    switch (kind) {
    case TEventKind::MouseEnter: control->OnMouseEnter = h; break;
    case TEventKind::MouseLeave: control->OnMouseLeave = h; break;
    case TEventKind::Exit: control->OnExit = h; break;
    default: control->OnDblClick = h; break;
    }
    return true;
}

bool SetEvent(QObject* o, TEventKind kind, const TNotifyEvent& h)
{
    switch (kind) {
    case TEventKind::Click: return SetClick(o, h);
    case TEventKind::Change: return SetChange(o, h);
    case TEventKind::ClickCheck: return SetOn(o, &TCheckListBox::OnClickCheck, h);
    case TEventKind::Timer: return SetOn(o, &TTimer::OnTimer, h);
    // The classes tried limit what a row may ask for: MouseEnter on a string grid comes back
    // unbound, although Exit on the same grid is set.
    case TEventKind::MouseEnter:
    case TEventKind::MouseLeave:
        return SetControlEvent<TLabel>(o, kind, h) || SetControlEvent<TPanel>(o, kind, h) ||
               SetControlEvent<TImage>(o, kind, h);
    case TEventKind::Exit:
    case TEventKind::DblClick:
        return SetControlEvent<TStringGrid>(o, kind, h) || SetControlEvent<TListBox>(o, kind, h) ||
               SetControlEvent<TEdit>(o, kind, h);
    }
    // Every enumerator returns above, so only a value outside the enum gets here. A new kind needs
    // a case here and in EventName.
    return false;
}

// Used for the report of unbound rows, not for finding the member.
const char* EventName(TEventKind kind)
{
    switch (kind) {
    case TEventKind::Click: return "OnClick";
    case TEventKind::Change: return "OnChange";
    case TEventKind::ClickCheck: return "OnClickCheck";
    case TEventKind::DblClick: return "OnDblClick";
    case TEventKind::Timer: return "OnTimer";
    case TEventKind::MouseEnter: return "OnMouseEnter";
    case TEventKind::MouseLeave: return "OnMouseLeave";
    case TEventKind::Exit: return "OnExit";
    }
    return "?";
}

} // namespace

QStringList BindEvents(TGpsConfForm& form, TEventTable table)
{
    QStringList unbound;
    for (const TEventBinding& row : table) {
        QObject* control = form.FindControl(QLatin1String(row.Control));
        const TFormHandler handler = row.Handler;
        TGpsConfForm* self = &form;
        // The window pointer and the handler are captured by value because the event outlives this
        // loop; the window itself must still exist whenever the control fires.
        const TNotifyEvent event = [self, handler](TObject* sender) { (self->*handler)(sender); };
        // A missing control and an unsupported event give the same report: a failed MouseLeave row
        // for Label90 reads "Label90.OnMouseLeave".
        if (!control || !SetEvent(control, row.Event, event))
            unbound.append(QStringLiteral("%1.%2").arg(QLatin1String(row.Control), QLatin1String(EventName(row.Event))));
    }
    return unbound;
}

std::span<const TEventTable* const> PageEventTables()
{
    // Holds addresses, so building the list reads none of the tables defined in other files; being
    // static, it outlives the returned span. A new page table must be added here as well as
    // declared in the header. ReprogrammingEvents is absent because the reprogramming buttons have
    // their own binder, called below.
    static const TEventTable* const tables[] = {
        &SimpleViewEvents, &GsmSim2Events,    &RecordingEvents, &GroupingEvents, &InterlockEvents, &CanIrmaEvents, &ResetEvents,       &ServerEvents,      &Inputs14Events,
        &Inputs58Events,   &AnalogInputsEvents, &RpmHighzInputEvents, &RpmHighzComposerEvents, &VoiceEvents, &OneWireKeysEvents,
        &OneWireTemperatureEvents, &ModbusTemperatureEvents, &ComplexEventsEvents, &BluetoothEvents,
        &Rs485Events,      &ModbusEvents,     &ModbusStrunaEvents, &Rs232Events, &Rs232IglaEvents, &Rs232IridiumEvents, &Rs4852GonetsEvents, &DrivingEvents, &ModesEvents,      &SecurityEvents,   &ProgramSettingsEvents, &CheckIoEvents, &CheckIoRpmLinkEvents, &CheckGsmEvents,     &CheckGpsEvents, &IoChecksEvents,
        &AccelerometerEvents, &AboutEvents, &GsmSim1Events, &RoamingEvents, &ControlPointsEvents, &MiscEvents,
        &CanSetupMainEvents, &CanStatesEvents, &CanCustomEvents, &CamerasEvents, &Modem2Events, &VehicleDataEvents,
        &DatabaseListEvents, &CanJ1939Events, &CanToolsEvents, &CanTuneEvents, &VehicleChecksEvents, &SensorCheckEvents,
        &FlashCardEvents,
    };
    return tables;
}

// Unlike BindEvents, this returns no list of failures.
void BindPageExtras(TGpsConfForm& form)
{
    BindRecordKindDrag(form);
    KeepIrmaCoverSized(form);
    BindDatabaseList(form);
    PrepareCanTestButtons(form);
    BindReprogrammingTools(form);
    BindSensorDrag(form);
    PrepareCardBrowser(form);
    PrepareGsmCheckPage(form);
    BindOutputLamps(form);
    BindScrollBoxWheels(form);
    BindDevicePasswordClick(form);
}

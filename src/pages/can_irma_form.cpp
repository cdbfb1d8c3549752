// The IRMA passenger-count door matrix: for each of eight doors the input that
// shows it and the input state in which it counts as closed; the jump to the
// inputs page of a door's input; the RS-485 IRMA system, which cannot share
// the line with the fuel sensors, the input expander and an external receiver;
// and the polling period shown on two pages.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QEvent>
#include <QPointer>

namespace {

// Item 8 of a door's input list, present from firmware 1218: the door counts
// as closed while the vehicle moves, so it needs no input state.
constexpr int VehicleMoving = 8;

struct TDoorRow {
    TComboBox* Input;
    TComboBox* State;
    TLabel* StateLabel;
    TButton* Button;
};

TDoorRow DoorRow(const TGpsConfForm& form, int door)
{
    return {form.FindControl<TComboBox>(QStringLiteral("ComboBoxFA%1").arg(door)),
            form.FindControl<TComboBox>(QStringLiteral("ComboBoxFAi%1").arg(door)),
            form.FindControl<TLabel>(QStringLiteral("Label%1").arg(373 + 2 * door)),
            form.FindControl<TButton>(QStringLiteral("ButtonFA%1").arg(door))};
}

// Inputs 1 to 4 close to ground, inputs 5 to 8 to the supply, so the two state
// texts of a door follow its input's group; the state's index keeps its meaning.
void DoorInputChanged(TGpsConfForm& form, int door)
{
    const TDoorRow row = DoorRow(form, door);
    if (!row.Input || !row.State || !row.StateLabel || !row.Button)
        return;
    const int input = row.Input->ItemIndex();
    row.Button->SetImageIndex(input);
    const bool moving = input == VehicleMoving;
    row.StateLabel->SetVisible(!moving);
    row.State->SetVisible(!moving);
    row.Button->SetVisible(!moving);
    if (moving)
        return;
    const char16_t* texts[2];
    if (input >= 0 && input <= 3) {
        texts[0] = u"Замкнут на -";
        texts[1] = u"Разомкнут или +";
    } else if (input >= 4 && input <= 7) {
        texts[0] = u"Разомкнут или -";
        texts[1] = u"Замкнут на +";
    } else {
        return;
    }
    row.State->SetEnabled(false);
    const int chosen = row.State->ItemIndex();
    for (int i = 0; i < 2 && i < row.State->Items().Count(); ++i)
        row.State->Items().SetStrings(i, form.TranslateText(QString::fromUtf16(texts[i])));
    row.State->SetItemIndex(chosen);
    row.State->SetEnabled(true);
}

} // namespace

void TGpsConfForm::ComboBoxFA1Change(TObject*) { DoorInputChanged(*this, 1); }
void TGpsConfForm::ComboBoxFA2Change(TObject*) { DoorInputChanged(*this, 2); }
void TGpsConfForm::ComboBoxFA3Change(TObject*) { DoorInputChanged(*this, 3); }
void TGpsConfForm::ComboBoxFA4Change(TObject*) { DoorInputChanged(*this, 4); }
void TGpsConfForm::ComboBoxFA5Change(TObject*) { DoorInputChanged(*this, 5); }
void TGpsConfForm::ComboBoxFA6Change(TObject*) { DoorInputChanged(*this, 6); }
void TGpsConfForm::ComboBoxFA7Change(TObject*) { DoorInputChanged(*this, 7); }
void TGpsConfForm::ComboBoxFA8Change(TObject*) { DoorInputChanged(*this, 8); }

// The button's picture is its door's input, so it tells which inputs page to open.
void TGpsConfForm::ButtonFA1Click(TObject* sender)
{
    const auto* button = qobject_cast<TButton*>(sender);
    const int input = button ? button->ImageIndex() : -1;
    if (input >= 4 && input <= 7)
        SwitchToPanel(QStringLiteral("Входы 5-8"));
    else
        SwitchToPanel(QStringLiteral("Входы 1-4"));
}

void TGpsConfForm::CheckBoxIRMAClick(TObject*)
{
    const bool free = !CheckBoxIRMA->Checked();
    GroupBox13->SetVisible(free);
    GroupBox12->SetVisible(free);
    GroupBox7->SetVisible(free);
}

void TGpsConfForm::PeriodWritePP1Change(TObject*)
{
    if (PeriodWritePP->Text() != PeriodWritePP1->Text())
        PeriodWritePP->SetText(PeriodWritePP1->Text());
}

void TGpsConfForm::PeriodWritePPChange(TObject*)
{
    if (PeriodWritePP1->Text() != PeriodWritePP->Text())
        PeriodWritePP1->SetText(PeriodWritePP->Text());
}

namespace {

// Follows the cover panel to whatever page it is put on (start-up moves it)
// and keeps it as large as that page.
class TCoverSize : public QObject {
public:
    explicit TCoverSize(QWidget* cover) : QObject(cover), m_cover(cover)
    {
        cover->installEventFilter(this);
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_cover && event->type() == QEvent::ParentChange)
            Follow();
        else if (watched == m_page && event->type() == QEvent::Resize)
            m_cover->setGeometry(m_page->rect());
        return false;
    }

private:
    void Follow()
    {
        if (m_page)
            m_page->removeEventFilter(this);
        m_page = m_cover->parentWidget();
        if (!m_page)
            return;
        m_page->installEventFilter(this);
        m_cover->setGeometry(m_page->rect());
        m_cover->raise();
    }

    QWidget* m_cover;
    QPointer<QWidget> m_page;
};

} // namespace

void KeepIrmaCoverSized(TGpsConfForm& form)
{
    if (form.PanelCANIRMA)
        new TCoverSize(form.PanelCANIRMA);
}

constexpr TEventBinding CanIrmaRows[] = {
    {"ComboBoxFA1",    TEventKind::Change, &TGpsConfForm::ComboBoxFA1Change},
    {"ComboBoxFA2",    TEventKind::Change, &TGpsConfForm::ComboBoxFA2Change},
    {"ComboBoxFA3",    TEventKind::Change, &TGpsConfForm::ComboBoxFA3Change},
    {"ComboBoxFA4",    TEventKind::Change, &TGpsConfForm::ComboBoxFA4Change},
    {"ComboBoxFA5",    TEventKind::Change, &TGpsConfForm::ComboBoxFA5Change},
    {"ComboBoxFA6",    TEventKind::Change, &TGpsConfForm::ComboBoxFA6Change},
    {"ComboBoxFA7",    TEventKind::Change, &TGpsConfForm::ComboBoxFA7Change},
    {"ComboBoxFA8",    TEventKind::Change, &TGpsConfForm::ComboBoxFA8Change},
    {"ButtonFA1",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA2",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA3",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA4",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA5",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA6",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA7",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"ButtonFA8",      TEventKind::Click,  &TGpsConfForm::ButtonFA1Click},
    {"CheckBoxIRMA",   TEventKind::Click,  &TGpsConfForm::CheckBoxIRMAClick},
    {"PeriodWritePP1", TEventKind::Change, &TGpsConfForm::PeriodWritePP1Change},
    {"PeriodWritePP",  TEventKind::Change, &TGpsConfForm::PeriodWritePPChange},
    {"MVAMPERIOD",     TEventKind::Change, &TGpsConfForm::PeriodWritePPChange},
    {"MVKZPERIOD",     TEventKind::Change, &TGpsConfForm::PeriodWritePPChange},
};
extern const TEventTable CanIrmaEvents = CanIrmaRows;

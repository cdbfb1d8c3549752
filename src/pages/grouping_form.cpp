// The data grouping page: record kinds not grouped (ListBox1) and grouped with
// the coordinate records (ListBox2), moved by buttons, double clicks and drag
// and drop; and the record options around it (the ТрансНавигация
// optimisation, full online, stop detection by an input, the stop multiplier).
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/dialogs.h"
#include "vcl/spin.h"
#include "vcl/stdctrls.h"

namespace {

// An item's text begins with its kind's number, blanks in front skipped; an
// item without one gives -1.
int KindNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int n = 0;
    bool any = false;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
        n = n * 10 + (text[i].unicode() - '0');
        any = true;
    }
    return any ? n : -1;
}

// Numbers below 10 carry a blank in front, so the plain text order is the
// order of the numbers.
void AddSorted(TListBox* list, const QString& text)
{
    TStrings& items = list->Items();
    int at = 0;
    while (at < items.Count() && QString::compare(items[at], text, Qt::CaseSensitive) <= 0)
        ++at;
    items.Insert(at, text);
}

void MoveItem(TListBox* from, int index, TListBox* to)
{
    AddSorted(to, from->Items()[index]);
    from->Items().Delete(index);
}

void ShowChosenCount(TGpsConfForm& form)
{
    form.NumberSelected->SetCaption(QString::number(form.ListBox2->Items().Count()));
}

void MoveSelected(TGpsConfForm& form, TListBox* from, TListBox* to)
{
    for (int i = 0; i < from->Items().Count();) {
        if (from->Selected(i))
            MoveItem(from, i, to);
        else
            ++i;
    }
    ShowChosenCount(form);
}

} // namespace

void TGpsConfForm::RecordsRightClick(TObject*)
{
    MoveSelected(*this, ListBox1, ListBox2);
}

void TGpsConfForm::ListBox1DblClick(TObject*)
{
    MoveSelected(*this, ListBox1, ListBox2);
}

void TGpsConfForm::RecordsLeftClick(TObject*)
{
    MoveSelected(*this, ListBox2, ListBox1);
}

void TGpsConfForm::ListBox2DblClick(TObject*)
{
    MoveSelected(*this, ListBox2, ListBox1);
}

void TGpsConfForm::RecordsCleanClick(TObject*)
{
    while (ListBox2->Items().Count() > 0)
        MoveItem(ListBox2, 0, ListBox1);
    ShowChosenCount(*this);
}

// Only the other list's items may be dropped: a drop back on the list they
// came from, or from any other control, is refused.
void TGpsConfForm::ComboBox10DragOver(TObject* sender, TObject* source, int, int, bool& accept)
{
    accept = (sender == ListBox1 && source == ListBox2) || (sender == ListBox2 && source == ListBox1);
}

void TGpsConfForm::ListBox1DragDrop(TObject* sender, TObject* source, int x, int y)
{
    bool accept = false;
    ComboBox10DragOver(sender, source, x, y, accept);
    if (accept)
        MoveSelected(*this, static_cast<TListBox*>(source), static_cast<TListBox*>(sender));
}

// The kinds of ListBox1 are distinct numbers from 1 up in ascending order, so
// kind n stands no further than position n - 1.
void TGpsConfForm::MoveRecordKind(int n)
{
    for (int i = 0; i < n && i < ListBox1->Items().Count(); ++i)
        if (KindNumber(ListBox1->Items()[i]) == n) {
            MoveItem(ListBox1, i, ListBox2);
            break;
        }
    ShowChosenCount(*this);
}

void TGpsConfForm::CheckBoxTNClick(TObject*)
{
    if (CheckBoxTN->Checked())
        WideWrite->SetChecked(true);
    CheckBoxTN1->SetChecked(CheckBoxTN->Checked());
}

// Also the click of DISTANCE: while the optimisation is on, the kinds it needs
// go back to the chosen list.
void TGpsConfForm::CheckBoxTN1Click(TObject*)
{
    if (CheckBoxTN1->Checked()) {
        WideWrite->SetChecked(true);
        for (int kind : {1, 8, 10, 42})
            MoveRecordKind(kind);
    }
    CheckBoxTN->SetChecked(CheckBoxTN1->Checked());
}

void TGpsConfForm::FullOnlineClick(TObject*)
{
    if (!FullOnline->Checked())
        return;
    const QString question = TranslateText(
        QStringLiteral("Включение режима \"Полный онлайн\" значительно увеличивает передаваемый прибором GPRS "
                       "траффик!\r\nВы точно хотите включить этот режим?"));
    if (Dialogs()->MessageBox(question, QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING) != IDYES)
        FullOnline->SetChecked(false);
}

void TGpsConfForm::StopDetectBoxChange(TObject*)
{
    const int input = StopDetectBox->ItemIndex();
    if (input == 0)
        StopDetectEvent->SetChecked(false);
    else if (input >= 1 && input <= 8)
        StopDetectEvent->SetChecked(true);
    else
        StopDetectBox->SetItemIndex(0);
}

void TGpsConfForm::StopDetectEventClick(TObject*)
{
    if (!StopDetectEvent->Checked())
        StopDetectBox->SetItemIndex(0);
}

void TGpsConfForm::StopSendMultChange(TObject*)
{
    StopSendMult1->SetValue(StopSendMult->Value());
}

void TGpsConfForm::StopSendMult1Change(TObject*)
{
    StopSendMult->SetValue(StopSendMult1->Value());
}

void BindRecordKindDrag(TGpsConfForm& form)
{
    for (TListBox* list : {form.ListBox1, form.ListBox2}) {
        list->SetDragAutomatic(true);
        list->OnDragOver = [&form](TObject* sender, TObject* source, int x, int y, bool& accept) {
            form.ComboBox10DragOver(sender, source, x, y, accept);
        };
        list->OnDragDrop = [&form](TObject* sender, TObject* source, int x, int y) {
            form.ListBox1DragDrop(sender, source, x, y);
        };
    }
}

constexpr TEventBinding GroupingRows[] = {
    {"RecordsRight",    TEventKind::Click,    &TGpsConfForm::RecordsRightClick},
    {"ListBox1",        TEventKind::DblClick, &TGpsConfForm::ListBox1DblClick},
    {"RecordsLeft",     TEventKind::Click,    &TGpsConfForm::RecordsLeftClick},
    {"ListBox2",        TEventKind::DblClick, &TGpsConfForm::ListBox2DblClick},
    {"RecordsClean",    TEventKind::Click,    &TGpsConfForm::RecordsCleanClick},
    {"CheckBoxTN",      TEventKind::Click,    &TGpsConfForm::CheckBoxTNClick},
    {"CheckBoxTN1",     TEventKind::Click,    &TGpsConfForm::CheckBoxTN1Click},
    {"DISTANCE",        TEventKind::Click,    &TGpsConfForm::CheckBoxTN1Click},
    {"FullOnline",      TEventKind::Click,    &TGpsConfForm::FullOnlineClick},
    {"StopDetectBox",   TEventKind::Change,   &TGpsConfForm::StopDetectBoxChange},
    {"StopDetectEvent", TEventKind::Click,    &TGpsConfForm::StopDetectEventClick},
    {"StopSendMult",    TEventKind::Change,   &TGpsConfForm::StopSendMultChange},
    {"StopLLSMult",     TEventKind::Change,   &TGpsConfForm::StopSendMultChange},
    {"StopSendMult1",   TEventKind::Change,   &TGpsConfForm::StopSendMult1Change},
};
extern const TEventTable GroupingEvents = GroupingRows;

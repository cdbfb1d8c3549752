// The device-record list beside the pages: one header line and one line per
// record of the sorted table; showing, deleting and applying a record.
#include "config/recordtable.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "pages/bindings_form.h"
#include "transfer/writeguard_form.h"
#include "vcl/dialogs.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {

// Serial at the start of a list line (blanks and TABs before it skipped).
bool SerialOfLine(const QString& line, int& serial)
{
    // Leading zeros do not disturb the decimal scan: "\t0012345: ..." gives 12345. The header line
    // fails at its first letter, so it never yields a serial.
    return ScanC(ToAnsi(line).c_str(), "%d ", &serial) == 1;
}

// Draws the list's lines through the window's draw handler, one fixed height
// each and wide enough for the longest record.
class TRecordLineDelegate : public QStyledItemDelegate {
public:
    TRecordLineDelegate(TGpsConfForm& form, QObject* parent) : QStyledItemDelegate(parent), FForm(form) {}

    // Passes only the row number on; ListDrawItem takes the text from FRecordLines, not from the
    // model index.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FForm.ListDrawItem(FForm.List, index.row(), option.rect, painter,
                           option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(15000, std::max(12, option.fontMetrics.height()));
    }

private:
    TGpsConfForm& FForm;
};

constexpr TEventBinding Rows[] = {
    {"List",          TEventKind::DblClick, &TGpsConfForm::ListDblClick},
    {"Delete",        TEventKind::Click,    &TGpsConfForm::DeleteClick},
    {"ReadZdbButton", TEventKind::Click,    &TGpsConfForm::ReadZdbButtonClick},
    {"FileListBox1",  TEventKind::DblClick, &TGpsConfForm::FileListBox1DblClick},
};

} // namespace

const TEventTable DatabaseListEvents = Rows;

void BindDatabaseList(TGpsConfForm& form)
{
    // The list is the delegate's parent and deletes it; setItemDelegate itself takes no ownership.
    form.List->setItemDelegate(new TRecordLineDelegate(form, form.List));
    // Holds because sizeHint ignores the index and returns one size for each row.
    form.List->setUniformItemSizes(true);
    form.List->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    form.List->OnKeyDown = [&form](TObject* sender, int& key, Qt::KeyboardModifiers shift) {
        form.ListKeyDown(sender, key, shift);
    };
}

// Sorts the table itself, not a copy, so that list line i + 1 shows the record Items[i].
// DeleteClick depends on this match when it turns a line into a table index.
void TGpsConfForm::ShowClick(TObject*)
{
    SortRecordsBySerial(*RecordTable);
    List->setUpdatesEnabled(false);
    FRecordLines.clear();
    FRecordLines.append(QStringLiteral("\tSerial number: Settings (%1 devices)").arg(RecordTable->Count));
    // The leading TAB moves the serial to the first tab stop set in ListDrawItem.
    for (int i = 0; i < RecordTable->Count; ++i)
        FRecordLines.append(QLatin1Char('\t') + FromAnsi(RecordTable->Items[size_t(i)]->Text));
    List->Items().Assign(FRecordLines);
    List->setUpdatesEnabled(true);
    ListClick(nullptr);
}

void TGpsConfForm::ListDrawItem(TObject*, int index, const QRect& rect, QPainter* canvas, bool selected)
{
    const QPalette& palette = List->palette();
    canvas->fillRect(rect, selected ? palette.highlight() : palette.base());
    // An index out of range still gets its background, just no text.
    if (index < 0 || index >= FRecordLines.size())
        return;
    canvas->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabArray({2, 100, 250, 400});
    canvas->drawText(QRectF(rect), FRecordLines.at(index), option);
}

void TGpsConfForm::ListClick(TObject*)
{
    Memo1->Lines().Clear();
    const int index = List->ItemIndex();
    // Index 0 is the header and -1 no selection; both go to the dashes below, with the serial set
    // to 0.
    if (index > 0 && index < FRecordLines.size() && SerialOfLine(FRecordLines.at(index), FSelectedRecordSerial)) {
        SerNumPanel->SetCaption(QString::fromStdString(Format("N %07d", FSelectedRecordSerial)));
        QString line = FRecordLines.at(index);
        // TABs and line ends become blanks so that the memo receives one line.
        for (QChar& c : line)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        Memo1->Lines().Add(line);
        return;
    }
    SerNumPanel->SetCaption(QStringLiteral("-----"));
    FSelectedRecordSerial = 0;
}

void TGpsConfForm::ListKeyDown(TObject* sender, int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Delete) {
        key = 0;
        DeleteClick(sender);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        ListDblClick(sender);
    }
}

void TGpsConfForm::ListDblClick(TObject* sender)
{
    const int answer = Dialogs()->MessageBox(
        TranslateText(QStringLiteral("Поля в программе будут заполнены данными из zdb файла.\r\nПри этом данные, "
                                     "находящиеся в настоящее время в полях программы, будут потеряны.\r\nВы точно "
                                     "хотите продолжить?")),
        QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING);
    if (answer == IDYES)
        ReadZdbButtonClick(sender);
}

void TGpsConfForm::ReadZdbButtonClick(TObject* sender)
{
    const int index = List->ItemIndex();
    // The button can be pressed without a selection or on the header, so the line is checked here
    // again; the scan also refreshes FSelectedRecordSerial.
    if (index < 1 || index >= FRecordLines.size() || !SerialOfLine(FRecordLines.at(index), FSelectedRecordSerial))
        return;
    // The reset has to come before ApplyConfigText, which then fills the fields from the line.
    if (ClearWhileRead->Checked())
        ButtonResetClick(sender);
    ApplyConfigText(ToAnsi(FRecordLines.at(index)));
    NoteFieldsTaken(*this);
}

// The record leaves the table first, ShowClick then rebuilds the lines from what is left, and
// SaveClick comes last, so that it works on the shortened table.
void TGpsConfForm::DeleteClick(TObject* sender)
{
    if (!NotAsk->Checked()) {
        const int answer = Dialogs()->MessageBox(
            TranslateText(QStringLiteral("Запись будет удалена из ZDB файла. Удаление записи нельзя будет "
                                         "отменить.\r\nВы точно хотите продолжить?")),
            QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING);
        if (answer != IDYES)
            return;
    }
    const int k = List->ItemIndex();
    if (k > 0)
        DeleteRecordAt(*RecordTable, k - 1);
    ShowClick(sender);
    List->SetItemIndex(k == List->count() ? k - 1 : k);
    ListClick(sender);
    SaveClick(sender);
}

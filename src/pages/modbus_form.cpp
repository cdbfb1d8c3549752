// The RS-485 and Modbus pages: the composer of the Modbus extension table, the
// clears, the port speed and frame format lists that four pages keep in step,
// the small interlocks, and the live Modbus check of "Проверка MODBUS".
#include "config/blocks.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/programdir.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "pages/families_form.h"
#include "pages/modbuscheck.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QBoxLayout>
#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// The first custom sensor row of the extension table; the rows before it are
// the sixteen sensors of MODBUSSENCONF.
constexpr int FirstExtRow = 17;
// This is the last row that still has a place in the block, however many rows the grid shows.
constexpr int LastExtRow = FirstExtRow + TModbusExtEntry::Capacity - 1;

TModbusExtEntry ExtEntry(const TStringGrid& grid, int row)
{
    TModbusExtEntry e;
    e.Address = uint8_t(HexField(grid.Cells(1, row), 0xFF));
    e.Register = uint16_t(HexField(grid.Cells(2, row), 0xFFFF));
    // The count goes to the low four bits and the command to the high four: count 2 with command 3
    // gives 0x32. The masks keep either from spilling into the other, so a count of 16 becomes 0.
    e.CountAndCommand =
        uint8_t((IntField(grid.Cells(3, row), 2) & 0x0F) | (IntField(grid.Cells(5, row), 3) & 0x0F) << 4);
    e.Level = uint16_t(IntField(grid.Cells(4, row), 0xFFFF));
    return e;
}

// The control is looked up by its object name, and a name that is not found is skipped without a
// message.
template <class T>
void SetTextOf(const TGpsConfForm& form, const QString& name, const QString& text)
{
    if (auto* c = form.FindControl<T>(name))
        c->SetText(text);
}

void SetCheckedOf(const TGpsConfForm& form, const QString& name, bool on)
{
    if (auto* box = form.FindControl<TCheckBox>(name))
        box->SetChecked(on);
}

// The list passed as except is the one the change came from; it already holds the text and is not
// written again.
void SetSpeedTexts(TGpsConfForm& form, const QString& text, const TComboBox* except)
{
    for (TComboBox* list : {form.speed485, form.speed4851, form.ComboBox9, form.ComboBox11})
        if (list != except)
            list->SetText(text);
}

// Only the index is copied, so the three lists must hold the same formats in the same order.
void SetFormatIndexes(TGpsConfForm& form, int index, const TComboBox* except)
{
    for (TComboBox* list : {form.MODBUSFORMAT, form.MODBUSFORMAT1, form.ComboBox12})
        if (list != except)
            list->SetItemIndex(index);
}

// Appends "<time> | <answer>" and CR LF to a log of the check; a file that
// cannot be opened is skipped.
void AppendCheckLog(const QString& path, const char* answer)
{
    // The file is opened without the Text flag, so the CR LF written below is not translated. It
    // closes when the object goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString when = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    file.write(QByteArray(ToAnsi(when).c_str()) + " | " + QByteArray(answer) + "\r\n");
}

}   // namespace

// MODBUSEXT=<Base64 of rows 17 to the last one in use>;
void TGpsConfForm::MODBUSSENSORClick(TObject*)
{
    const TStringGrid& grid = *MODBUSSENSOR;
    // Older firmware shows no extension rows: then there is nothing to compose.
    if (grid.RowCount() <= FirstExtRow)
        return;
    // The smaller of the grid's last row and the table's last row keeps the writes inside the
    // block.
    const int rows = std::min(grid.RowCount() - 1, LastExtRow);
    // The block starts uninitialised. That is sound because each row up to the last one in use is
    // written before the encoding, and nothing beyond it is read.
    uint8_t block[TModbusExtEntry::Capacity * TModbusExtEntry::Size];
    int used = 0;
    for (int r = FirstExtRow; r <= rows; ++r) {
        const TModbusExtEntry e = ExtEntry(grid, r);
        e.Write(block + (r - FirstExtRow) * TModbusExtEntry::Size);
        // This ends as the position after the last non-empty row, so gaps are kept and only
        // trailing empty rows are dropped. With rows 17 and 19 filled it is 3, and the empty row
        // 18 is sent too, which keeps row 19 in its place. With all rows empty it stays 0.
        if (!e.Empty())
            used = r - FirstExtRow + 1;
    }
    char text[780] = {};
    Base64Encode(block, used * TModbusExtEntry::Size, text, sizeof text);
    MODBUSEXT->SetText(QStringLiteral("MODBUSEXT=") + QLatin1String(text) + QLatin1Char(';'));
}

void TGpsConfForm::Button108Click(TObject*)
{
    DecodePreview(*this, *MODBUSEXT);
}

void TGpsConfForm::Button109Click(TObject*)
{
    CopyPreview(*MODBUSEXT);
}

// The sixteen sensors back to "no sensor", the extension rows emptied; the
// preview follows at the next composing.
void TGpsConfForm::Button49Click(TObject*)
{
    // Both loops also stop at the grid's row count, so a grid without extension rows is handled.
    // In the sensor rows column 5 keeps its text; in the extension rows columns 1 to 5 are
    // cleared.
    TStringGrid& grid = *MODBUSSENSOR;
    for (int r = 1; r < grid.RowCount() && r < FirstExtRow; ++r) {
        grid.SetCells(1, r, QStringLiteral("FF"));
        grid.SetCells(2, r, QStringLiteral("FFFF"));
        grid.SetCells(3, r, QStringLiteral("2"));
        grid.SetCells(4, r, QStringLiteral("65535"));
    }
    for (int r = FirstExtRow; r < grid.RowCount() && r <= LastExtRow; ++r)
        for (int c = 1; c <= 5; ++c)
            grid.SetCells(c, r, QString());
}

// This and the four handlers below pass on the choice of their own list and name that list as the
// exception. A list added to a group needs both a place in the helper's loop and a handler of its
// own.
void TGpsConfForm::ComboBox9Change(TObject*)
{
    SetSpeedTexts(*this, ComboBox9->Text(), ComboBox9);
}

void TGpsConfForm::ComboBox11Change(TObject*)
{
    SetSpeedTexts(*this, ComboBox11->Text(), ComboBox11);
}

void TGpsConfForm::MODBUSFORMATChange(TObject*)
{
    SetFormatIndexes(*this, MODBUSFORMAT->ItemIndex(), MODBUSFORMAT);
}

void TGpsConfForm::MODBUSFORMAT1Change(TObject*)
{
    SetFormatIndexes(*this, MODBUSFORMAT1->ItemIndex(), MODBUSFORMAT1);
}

void TGpsConfForm::ComboBox12Change(TObject*)
{
    SetFormatIndexes(*this, ComboBox12->ItemIndex(), ComboBox12);
}

void TGpsConfForm::Clean485Click(TObject*)
{
    // Unticking this box runs GLONASS485Click, which moves the receiver source from OUT485GPS to
    // INNERGPS if it was set to RS-485.
    GLONASS485->SetChecked(false);
    RASHIRWRITE->SetChecked(false);
    RASHIRPERIOD->SetText(QStringLiteral("0"));
    LLSPeriod1234->SetText(QStringLiteral("0"));
    LLSPeriod5678->SetText(QStringLiteral("0"));
    for (int n = 1; n <= 8; ++n)
        SetCheckedOf(*this, QStringLiteral("LLS%1").arg(n), false);
    speed485->SetItemIndex(4);
    // The handler is called directly, so its work is done without relying on the list to report a
    // choice made from code.
    speed485Change(speed485);
    // The box's own click handler then disables MODBUSID.
    MODBUSIDREAD->SetChecked(false);
}

// The temperature sensors and their period keep their texts.
void TGpsConfForm::Button39Click(TObject*)
{
    // Only boxes 5 to 8 are unticked; boxes 1 to 4 are left as they are.
    for (int n = 5; n <= 8; ++n)
        SetCheckedOf(*this, QStringLiteral("CheckBoxMB%1").arg(n), false);
    MODBUSIDREAD->SetChecked(false);
    MODBUSLSPERIOD->SetText(QStringLiteral("0"));
    // FF and FFFF are the same "no sensor" values that Button49Click puts in the grid.
    for (int n = 1; n <= 8; ++n) {
        SetTextOf<TLabeledEdit>(*this, QStringLiteral("MODBUSLLSA%1").arg(n), QStringLiteral("FF"));
        SetTextOf<TLabeledEdit>(*this, QStringLiteral("MODBUSLLSR%1").arg(n), QStringLiteral("FFFF"));
    }
}

// Two labels, Label133 and Label653, are bound to this handler, and a click on either one zeroes
// both periods.
void TGpsConfForm::Label133Click(TObject*)
{
    LLSPeriod1234->SetText(QStringLiteral("0"));
    LLSPeriod5678->SetText(QStringLiteral("0"));
}

// The label acts as a second click area for its box.
void TGpsConfForm::Label179Click(TObject*)
{
    RASHIRWRITE->SetChecked(!RASHIRWRITE->Checked());
}

// A hidden list of six unticked items under the wide-records box; only its
// item 5 means something, to the ZDHIP rule.
void BuildZdhipList(TGpsConfForm& form)
{
    // The result is null when there is no parent or its layout is not a box layout. The list is
    // then only given the parent, without a place in a layout.
    auto* layout = qobject_cast<QBoxLayout*>(form.LLSWIDE->parentWidget() ? form.LLSWIDE->parentWidget()->layout() : nullptr);
    auto* list = new TCheckListBox;
    // ZDHIPClick finds the list by this name; under another name its rule for item 5 would
    // silently stop working.
    list->setObjectName(QStringLiteral("CheckListBox1"));
    for (int i = 0; i < 6; ++i)
        list->Items().Add(QString());
    // An explicit hide makes Qt keep the list hidden when its parent is shown later.
    list->SetVisible(false);
    if (layout)
        layout->insertWidget(layout->indexOf(form.LLSWIDE) + 1, list);
    else
        list->setParent(form.LLSWIDE->parentWidget());
}

// Item 5 of CheckListBox1 asks for the ZDHIP protocol with the longest level
// recording period; the ZDHIP protocol carries the wide level records.
void TGpsConfForm::ZDHIPClick(TObject*)
{
    // While item 5 is ticked, ZDHIP cannot stay unticked: the click that clears it ends here and
    // sets it again. Without the list, only the second rule applies. Unticking ZDHIP leaves
    // LLSWIDE as it is, so the link works in one direction.
    auto* list = FindControl<TCheckListBox>(QStringLiteral("CheckListBox1"));
    if (list && list->Checked(5)) {
        ZDHIP->SetChecked(true);
        MODBUSLSPERIOD->SetText(QStringLiteral("65535"));
    }
    if (ZDHIP->Checked())
        LLSWIDE->SetChecked(true);
}

void TGpsConfForm::HISENSEClick(TObject*)
{
    HISENSE1->SetChecked(HISENSE->Checked());
}

void TGpsConfForm::MODBUSIDREADClick(TObject*)
{
    MODBUSID->SetEnabled(MODBUSIDREAD->Checked());
}

// The state is read before it is switched, and the caption names what the next click will do. No
// query is sent here; the work starts with the timer's first tick.
void TGpsConfForm::Button68Click(TObject*)
{
    const bool running = TimerModbus->Enabled();
    Button68->SetCaption(TranslateText(running ? QStringLiteral("Начать проверку")
                                               : QStringLiteral("Остановить проверку")));
    TimerModbus->SetEnabled(!running);
}

// One tick opens the device, sends the four queries in turn, fills the tables and closes the
// device again. If the device does not open, the check stops itself and the button gets its
// starting caption back, so the message is not repeated at every tick.
void TGpsConfForm::TimerModbusTimer(TObject*)
{
    if (!OpenCurrentDevice()) {
        TimerModbus->SetEnabled(false);
        Button68->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    const QString folder = ProgramPath(QStringLiteral("MODBUS"));
    QDir().mkpath(folder);
    for (const TModbusQueryInfo& query : ModbusQueries()) {
        SendTextCommand(query.Command);
        // The buffer is zeroed and the read is given one byte less, so the answer ends in a NUL
        // even when it fills the space.
        char answer[1000] = {};
        ReadAnswer(0, answer, sizeof answer - 1);
        // An answer that does not convert in full is passed over: its table keeps the values of an
        // earlier tick, and nothing is logged.
        const auto cells = ReadModbusAnswer(query.Kind, answer);
        if (!cells)
            continue;
        // The tables must stand in the order of cells->Tables. Only the Sensors answer gives two,
        // sensors 1 to 8 and then 9 to 16, so the second pointer stays null for the others and is
        // not reached by the loop below.
        TStringGrid* tables[2] = {nullptr, nullptr};
        switch (query.Kind) {
        case TModbusQuery::Temps: tables[0] = GTEMPS; break;
        case TModbusQuery::Levels: tables[0] = GMODBUSLSS; break;
        case TModbusQuery::Sensors: tables[0] = GMODBUSSENS18; tables[1] = GMODBUSSENS916; break;
        case TModbusQuery::Readers: tables[0] = GMODBUSDRVS; break;
        }
        // Row 0 and column 0 of each grid are left untouched, so cell [0][0] goes to column 1, row
        // 1.
        for (size_t t = 0; t < cells->Tables.size(); ++t)
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 8; ++c)
                    tables[t]->SetCells(c + 1, r + 1, cells->Tables[t][r][c]);
        // The raw answer is logged, not the cell texts, and each query has its own file for each
        // device caption.
        if (cells->AnyPresent)
            AppendCheckLog(folder + QLatin1Char('/') + SerNum->Caption() + QLatin1String(query.LogSuffix), answer);
    }
    // The button blinks while the check runs.
    QFont font = Button68->font();
    font.setBold(!font.bold());
    Button68->setFont(font);
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Button69Click(TObject*)
{
    SwitchToPanel(QStringLiteral("RS485 - MODBUS"));
}

void TGpsConfForm::Button70Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Проверка MODBUS"));
}

// MODBUSSENSOR composes on a click and also on leaving the grid, which picks up the cell edited
// last. Rows that share a handler work because the handlers ignore their sender. The names are
// plain strings, so the compiler does not notice a renamed control.
constexpr TEventBinding ModbusRows[] = {
    {"MODBUSSENSOR",  TEventKind::Click,  &TGpsConfForm::MODBUSSENSORClick},
    {"MODBUSSENSOR",  TEventKind::Exit,   &TGpsConfForm::MODBUSSENSORClick},
    {"Button108",     TEventKind::Click,  &TGpsConfForm::Button108Click},
    {"Button109",     TEventKind::Click,  &TGpsConfForm::Button109Click},
    {"Button49",      TEventKind::Click,  &TGpsConfForm::Button49Click},
    {"ComboBox9",     TEventKind::Change, &TGpsConfForm::ComboBox9Change},
    {"ComboBox11",    TEventKind::Change, &TGpsConfForm::ComboBox11Change},
    {"MODBUSFORMAT",  TEventKind::Change, &TGpsConfForm::MODBUSFORMATChange},
    {"MODBUSFORMAT1", TEventKind::Change, &TGpsConfForm::MODBUSFORMAT1Change},
    {"ComboBox12",    TEventKind::Change, &TGpsConfForm::ComboBox12Change},
    {"Clean485",      TEventKind::Click,  &TGpsConfForm::Clean485Click},
    {"Button39",      TEventKind::Click,  &TGpsConfForm::Button39Click},
    {"Label133",      TEventKind::Click,  &TGpsConfForm::Label133Click},
    {"Label653",      TEventKind::Click,  &TGpsConfForm::Label133Click},
    {"Label179",      TEventKind::Click,  &TGpsConfForm::Label179Click},
    {"ZDHIP",         TEventKind::Click,  &TGpsConfForm::ZDHIPClick},
    {"BLEADVMASK",    TEventKind::Click,  &TGpsConfForm::ZDHIPClick},
    {"HISENSE",       TEventKind::Click,  &TGpsConfForm::HISENSEClick},
    {"MODBUSIDREAD",  TEventKind::Click,  &TGpsConfForm::MODBUSIDREADClick},
    {"Button68",      TEventKind::Click,  &TGpsConfForm::Button68Click},
    {"TimerModbus",   TEventKind::Timer,  &TGpsConfForm::TimerModbusTimer},
    {"Button69",      TEventKind::Click,  &TGpsConfForm::Button69Click},
    {"Button70",      TEventKind::Click,  &TGpsConfForm::Button70Click},
    {"Button71",      TEventKind::Click,  &TGpsConfForm::Button70Click},
};
extern const TEventTable ModbusEvents = ModbusRows;

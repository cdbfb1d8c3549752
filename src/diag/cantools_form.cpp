// One-shot CAN tools: the bus requests and the snapshot file of the page
// "Расширения CAN", the terminal's J1939 tables of the page "CAN Control", the
// CAN-car profiles, and the CAN settings shown on several pages.
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "diag/canlive_form.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Describes one request for RunBusRequest. Expected is compared as the start of the answer only.
// SentRu and SentEn are logged just when Edit is null; AskRu and AskEn are logged before every
// request.
struct TBusRequest {
    const char* Query;
    int Attempt;
    const char* Expected;
    const char* Edit; // the edit that takes the rest of the answer, or null
    const char* SentRu;
    const char* SentEn;
    const char* AskRu;
    const char* AskEn;
};

// The terminal asks the vehicle's bus: the identities wait long for its
// answer; the other three only hand the request on.
void RunBusRequest(TGpsConfForm& form, const TBusRequest& r)
{
    // Two thresholds give two messages: firmware 909 is told that the function is not supported,
    // 969 that an update is needed, and from 970 on the request is made.
    if (form.FFirmwareNumber < 910) {
        form.LogBilingual("Функция не поддерживается", "Not supported");
        return;
    }
    if (form.FFirmwareNumber < 970) {
        form.LogBilingual("Обновите прошивку устройства", "Update firmware");
        return;
    }
    // Tried only after the version tests, so the returns above have nothing to close.
    if (!form.OpenCurrentDevice()) {
        form.LogBilingual("Ошибка при открытии USB", "Error opening USB");
        return;
    }
    form.LogBilingual(r.AskRu, r.AskEn);
    form.SendTextCommand(r.Query);
    char answer[200] = {};
    form.ReadAnswer(r.Attempt, answer, sizeof answer - 1);
    // Logged before it is judged, so an answer reported as unknown can still be read in the log.
    form.LogText(0, "Answer: %s", answer);
    const size_t n = std::strlen(r.Expected);
    // With "VIN=" expected, the answer "VIN=ABC;" puts ABC into the edit. Without an edit the
    // matching start alone counts as success.
    if (std::strncmp(answer, r.Expected, n) == 0) {
        if (r.Edit) {
            // The shown text ends before the record's end character or line end.
            const std::string rest(answer + n, std::strcspn(answer + n, ";\r\n"));
            SetControlText(form, r.Edit, FromAnsi(rest));
        } else {
            form.LogBilingual(r.SentRu, r.SentEn);
        }
    } else {
        form.LogBilingual("Неизвестный ответ от устройства", "Unknown answer");
    }
    // Once the terminal is open, every outcome runs through here.
    form.CloseDevice(form.FCurrentDevice);
}

// Passes through a C string, so the text ends at its first null character.
QByteArray Ansi(const QString& text) { return QByteArray(ToAnsi(text).c_str()); }

// Clears column 1 from row 1 on; row 0 and the names in column 0 stay. The grid must not be null.
void EmptyValues(TStringGrid* grid)
{
    for (int row = 1; row < grid->RowCount(); ++row)
        grid->SetCells(1, row, QString());
}

} // namespace

// The answer itself carries the value, so it goes to EditVIN, and the two empty texts are never
// logged.
void TGpsConfForm::ReadVINClick(TObject*)
{
    RunBusRequest(*this, {"GVIN;", 333, "VIN=", "EditVIN", "", "", "Запрос VIN с шины CAN", "Read VIN from CAN bus"});
}

// Works as ReadVINClick does, with the rest of the answer shown in EditCIN.
void TGpsConfForm::ReadCINClick(TObject*)
{
    RunBusRequest(*this, {"GCIN;", 333, "CIN=", "EditCIN", "", "", "Запрос номера двигателя с шины CAN",
                          "Read Component Identification from CAN bus"});
}

// "VCH=OK" only confirms that the request was passed on, so there is no edit to fill: the values
// arrive later in the terminal's records, as the logged text tells the user.
void TGpsConfForm::ReadVSHClick(TObject*)
{
    RunBusRequest(*this, {"GVCH;", 5, "VCH=OK", nullptr,
                          "Запрос ВСХ двигателя ушёл на шину. Параметры должны появиться в записях прибора.",
                          "Engine Configuration request is sent", "Запрос ВСХ двигателя с шины CAN",
                          "Read Engine Configuration from CAN bus"});
}

// The expected text includes OK, so an answer with the right name but another result counts as
// unknown.
void TGpsConfForm::ReadDM2Click(TObject*)
{
    RunBusRequest(*this, {"GCANDM2;", 5, "CANDM2=OK", nullptr,
                          "Запрос пассивных ошибок ушёл на шину. Параметры должны появиться в записях прибора.",
                          "DM2 request is sent", "Запрос пассивных ошибок с шины CAN", "Read DM2 from CAN bus"});
}

// Follows the same pattern as ReadDM2Click: a confirmation is logged and no value is shown.
void TGpsConfForm::ReadFFClick(TObject*)
{
    RunBusRequest(*this, {"GCANFF;", 5, "CANFF=OK", nullptr,
                          "Запрос Freeze Frame ушёл на шину. Параметры должны появиться в записях прибора.",
                          "Freeze Frame request is sent", "Запрос Freeze Frame с шины CAN",
                          "Read Freeze Frame from CAN bus"});
}

// The values and frames shown now, into CAN/<serial>-CAN.txt.
void TGpsConfForm::Button21Click(TObject*)
{
    const QString folder = ProgramPath(QStringLiteral("CAN"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + SerNum->Caption() + QStringLiteral("-CAN.txt");
    // Logged before the open, so the path is shown even when the file cannot be written.
    LogText(1, "%s", QDir::toNativeSeparators(path));
    // Truncate replaces the previous snapshot of the same serial number; the file is closed when
    // it goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Fetches a control's present text by name and recodes it, so the snapshot holds what the form
    // shows and nothing is asked of the terminal.
    const auto text = [this](const char* name) { return Ansi(ControlText(*this, name)); };
    QByteArray out = "CAN " + Ansi(SerNum->Caption()) + " (" + Ansi(Panel16->Caption()) + ") - " +
                     Ansi(DateTimeText(QDateTime::currentDateTime())) + "\r\n";
    // Each pair names the control with the identifier and the label to print for it.
    const std::pair<const char*, const char*> lines[] = {
        {"CAN1", "(speed)"},     {"CAN2", "(accelerator)"}, {"CAN3", "(consumption)"}, {"CAN4", "(RPM)"},
        {"CAN6", "(motohours)"}, {"CAN7", "(mileage)"},     {"CAN8", "(TO mileage)"},
    };
    // Runs parallel to lines and must keep its length and order: index 3 joins CAN4, "(RPM)" and
    // CanLabel5. An entry added to one needs its partner in the other.
    const char* values[] = {"CanLabel1", "CanLabel2", "CanLabel3", "CanLabel5", "CanLabel7", "CanLabel8", "CanLabel9"};
    for (size_t i = 0; i < std::size(lines); ++i)
        out += text(lines[i].first) + " | " + lines[i].second + " = " + text(values[i]) + "\r\n";
    // Written apart from the loop because one identifier has three values here.
    out += text("CAN5") + " | (temperature) = " + text("CanLabel10") + ' ' + text("CanLabel11") + ' ' +
           text("CanLabel12") + "\r\n";
    // Skips row 0 and rows without an identifier. The number after "fuel" is the grid row, so a
    // gap in the grid leaves a gap in the numbering.
    for (int r = 1; r < FuelGrid->RowCount(); ++r)
        if (!FuelGrid->Cells(0, r).isEmpty())
            out += Ansi(FuelGrid->Cells(0, r)) + " | fuel" + QByteArray::number(r) + ' ' + Ansi(FuelGrid->Cells(1, r)) +
                   " (" + Ansi(FuelGrid->Cells(2, r)) + ")\r\n";
    for (int r = 1; r < CANGrid->RowCount(); ++r)
        out += Ansi(CANGrid->Cells(0, r)) + " | " + Ansi(CANGrid->Cells(1, r)) + ' ' + Ansi(CANGrid->Cells(2, r)) + "\r\n";
    file.write(out);
}

// Starts or stops the repeated reading of the terminal's tables; TimerCC's enabled state says
// which is due.
void TGpsConfForm::Button102Click(TObject*)
{
    auto* button = FindControl<TButton>(QStringLiteral("Button102"));
    if (TimerCC->Enabled()) {
        button->SetCaption(StartCaption(*this));
        TimerCC->SetEnabled(false);
    } else {
        button->SetCaption(StopCaption(*this));
        TimerCC->SetEnabled(true);
    }
}

void TGpsConfForm::TimerCCTimer(TObject*)
{
    auto* button = FindControl<TButton>(QStringLiteral("Button102"));
    // A terminal that does not open ends the reading, and the caption goes back so that the next
    // click starts it again.
    if (!OpenCurrentDevice()) {
        TimerCC->SetEnabled(false);
        button->SetCaption(StartCaption(*this));
        LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    // Both tables are asked for within one opening of the terminal. An answer that cannot be
    // applied is logged, and the other query is still sent.
    for (const char* query : {"GCANPARAMS;", "GNEWCANPARAMS;"}) {
        SendTextCommand(query);
        // Declared inside the loop so that each answer starts from a zeroed buffer, with nothing
        // left from the query before.
        char answer[1001] = {};
        ReadAnswer(0, answer, 1000);
        if (!ApplyConfigText(answer))
            LogBilingual("Неизвестный ответ %s", "Wrong answer %s", answer);
    }
    // Switches between bold and normal on each tick, which shows that the reading is alive even
    // when no value changes.
    QFont font = button->font();
    font.setBold(!font.bold());
    button->setFont(font);
    CloseDevice(FCurrentDevice);
}

// The grids are emptied whatever the terminal answers; the answer is logged.
void TGpsConfForm::Button120Click(TObject*)
{
    // Without a terminal nothing happens at all: the grids keep their values.
    if (!OpenCurrentDevice())
        return;
    SendTextCommand("CLEARCANPARAMS;");
    char answer[1001] = {};
    ReadAnswer(0, answer, 1000);
    // The exchange is over, so the terminal is released before the log and the grids are dealt
    // with.
    CloseDevice(FCurrentDevice);
    LogText(1, "< %s;", answer);
    for (const char* grid : {"CAN_PARAMS", "NEW_CAN_PARAMS"})
        if (auto* g = FindControl<TStringGrid>(QLatin1String(grid)))
            EmptyValues(g);
}

// Loads the selected profile and applies it as if the terminal had sent it. Serves the double
// click and Button100 alike, so it goes by the list's selection and not by the sender.
void TGpsConfForm::FileListBoxCANCARDblClick(TObject*)
{
    // With nothing selected the index is negative and the path stays empty: the panel's caption is
    // cleared, and the suffix test below ends the handler.
    const int index = FileListBoxCANCAR->ItemIndex();
    const QString path = index < 0 ? QString()
                                   : QDir::toNativeSeparators(ProgramPath(QStringLiteral("CANCAR")) + QLatin1Char('/') +
                                                              FileListBoxCANCAR->Items()[index]);
    LogText(1, "%s", path.left(511));
    FindControl<TPanel>(QStringLiteral("Panel321"))->SetCaption(path);
    // The suffix is raised to capitals first, so "car.zqc" and "car.ZQC" are both accepted. Other
    // files are only named in the panel.
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("ZQC"))
        return;
    // The path was put into native form for display; QFile works with forward slashes, so it is
    // turned back.
    QFile file(QDir::fromNativeSeparators(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    LogBilingual("Конфигурационный файл %s открыт", "Configuration file %s opened", path);
    constexpr qint64 kLimit = 64000;
    // At most 64000 bytes are taken, which bounds the memory used whatever the file's size.
    QByteArray text = file.read(kLimit);
    if (text.isEmpty()) {
        LogBilingual("Конфигурационный файл пуст", "Configuration file is empty");
        return;
    }
    // A file longer than the limit is applied up to its last whole line, so
    // no record cut at the limit is decoded.
    if (!file.atEnd()) {
        // The + 1 keeps the line end itself: with the last one at index 63990, 63991 bytes remain.
        // With no line end at all, -1 + 1 = 0 empties the text.
        text.truncate(text.lastIndexOf('\n') + 1);
        LogBilingual("Конфигурационный файл %s прочитан не полностью", "Configuration file %s is read only in part",
                     path);
    }
    // The view does not own its characters, so text must stay unchanged until the call returns.
    ApplyConfigText(std::string_view(text.constData(), size_t(text.size())));
}

void TGpsConfForm::Button101Click(TObject*)
{
    ShowCanCarFolder();
}

// Setting a text, tick or item equal to the current one raises no event, and
// an item set from code none at all: so each chain ends once all copies agree.
void TGpsConfForm::CanPeriodChange(TObject*)
{
    // CanPeriod is the leading copy: the other edits pass their text through it.
    for (TLabeledEdit* copy : {LabeledEdit1, LabeledEdit2, LabeledEdit3})
        copy->SetText(CanPeriod->Text());
}

void TGpsConfForm::LabeledEdit1Change(TObject*)
{
    // Set first because the lines below read it back. Its own change event may already have
    // updated the other edits, in which case those lines find equal text.
    CanPeriod->SetText(LabeledEdit1->Text());
    LabeledEdit2->SetText(CanPeriod->Text());
    LabeledEdit3->SetText(CanPeriod->Text());
}

void TGpsConfForm::LabeledEdit2Change(TObject*)
{
    // The same route for the second edit: CanPeriod first, then the two remaining copies.
    CanPeriod->SetText(LabeledEdit2->Text());
    LabeledEdit1->SetText(CanPeriod->Text());
    LabeledEdit3->SetText(CanPeriod->Text());
}

void TGpsConfForm::LabeledEdit3Change(TObject*)
{
    // And for the third; an edit added to this group must be written in every one of these
    // handlers.
    CanPeriod->SetText(LabeledEdit3->Text());
    LabeledEdit1->SetText(CanPeriod->Text());
    LabeledEdit2->SetText(CanPeriod->Text());
}

void TGpsConfForm::ActiveCanClick(TObject*)
{
    // The two boxes are copies of one setting, so each click handler writes the other box.
    CheckBox11->SetChecked(ActiveCan->Checked());
}

void TGpsConfForm::CheckBox11Click(TObject*)
{
    // Needed because PollCanFrames reads ActiveCan: a tick made on CheckBox11 must reach it to
    // affect the query.
    ActiveCan->SetChecked(CheckBox11->Checked());
}

void TGpsConfForm::ComboBox13Change(TObject*)
{
    // Copies the index and not the text, so the three lists must hold the same speeds in the same
    // order. Both other boxes are set here because an item set from code raises no event to pass
    // the choice on.
    CANSPEED->SetItemIndex(ComboBox13->ItemIndex());
    CAN1SPEED->SetItemIndex(ComboBox13->ItemIndex());
}

void TGpsConfForm::CAN1SPEEDChange(TObject*)
{
    // The counterpart for a choice made in CAN1SPEED, again writing both other boxes directly.
    CANSPEED->SetItemIndex(CAN1SPEED->ItemIndex());
    ComboBox13->SetItemIndex(CAN1SPEED->ItemIndex());
}

// Recording every CAN value makes the single identifiers moot.
void TGpsConfForm::FULLCANClick(TObject*)
{
    // Only the enabled state changes; the identifiers keep their text and can be edited again once
    // FULLCAN is unticked. A name without an edit on the form is skipped.
    for (const char* name : {"CAN2", "CAN102", "CAN103", "CAN7", "CAN6", "CAN104", "CAN8", "CAN4", "CANEC", "CAN105",
                             "CAN1", "CAN3", "CAN5", "CAN106"})
        if (auto* edit = FindControl<TLabeledEdit>(QLatin1String(name)))
            edit->SetEnabled(!FULLCAN->Checked());
}

// Ties each control name to its handler. Button100 repeats the double click on the profile list,
// so it loads whichever file is selected there.
constexpr TEventBinding CanToolsRows[] = {
    {"ReadVIN",           TEventKind::Click,    &TGpsConfForm::ReadVINClick},
    {"ReadCIN",           TEventKind::Click,    &TGpsConfForm::ReadCINClick},
    {"ReadVSH",           TEventKind::Click,    &TGpsConfForm::ReadVSHClick},
    {"ReadDM2",           TEventKind::Click,    &TGpsConfForm::ReadDM2Click},
    {"ReadFF",            TEventKind::Click,    &TGpsConfForm::ReadFFClick},
    {"Button21",          TEventKind::Click,    &TGpsConfForm::Button21Click},
    {"Button102",         TEventKind::Click,    &TGpsConfForm::Button102Click},
    {"TimerCC",           TEventKind::Timer,    &TGpsConfForm::TimerCCTimer},
    {"Button120",         TEventKind::Click,    &TGpsConfForm::Button120Click},
    {"FileListBoxCANCAR", TEventKind::DblClick, &TGpsConfForm::FileListBoxCANCARDblClick},
    {"Button100",         TEventKind::Click,    &TGpsConfForm::FileListBoxCANCARDblClick},
    {"Button101",         TEventKind::Click,    &TGpsConfForm::Button101Click},
    {"CanPeriod",         TEventKind::Change,   &TGpsConfForm::CanPeriodChange},
    {"LabeledEdit1",      TEventKind::Change,   &TGpsConfForm::LabeledEdit1Change},
    {"LabeledEdit2",      TEventKind::Change,   &TGpsConfForm::LabeledEdit2Change},
    {"LabeledEdit3",      TEventKind::Change,   &TGpsConfForm::LabeledEdit3Change},
    {"ActiveCan",         TEventKind::Click,    &TGpsConfForm::ActiveCanClick},
    {"CheckBox11",        TEventKind::Click,    &TGpsConfForm::CheckBox11Click},
    {"ComboBox13",        TEventKind::Change,   &TGpsConfForm::ComboBox13Change},
    {"CAN1SPEED",         TEventKind::Change,   &TGpsConfForm::CAN1SPEEDChange},
    {"FULLCAN",           TEventKind::Click,    &TGpsConfForm::FULLCANClick},
};
// Declared extern so that this constant can be linked to from other sources.
extern const TEventTable CanToolsEvents = CanToolsRows;

// The live checks of the pages "Тахограф", "Проверка пассажиропотока" and
// "Топливозаправщик", and the buttons that lead between them and the pages of
// their settings.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "diag/canlive_form.h"
#include "diag/vehiclechecks.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <optional>

// What the three checks keep for as long as the program runs.
struct TVehicleCheckState {
    // When the passenger-flow log was last written, in whole seconds of the
    // one clock; none yet at start, so the first tick logs.
    std::optional<int64_t> PassengerFlowLastLog;
    // The last dispenser load shown; -1: none yet.
    int32_t FuelLoadLastPacket = -1;
    // Per controller (address - 0xD0) the low 16 bits of its last packet;
    // 0xFFFF: none yet.
    std::array<uint16_t, kControllers> FuelControllerLastPacket{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                                0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // A run of answers the check cannot read is logged at its first one.
    bool TachoAnswerBad = false;
    bool FlowAnswerBad = false;
    bool DispenserAnswerBad = false;
};

namespace {

TVehicleCheckState& State(TGpsConfForm& form)
{
    if (!form.FVehicleChecks)
        form.FVehicleChecks = std::make_shared<TVehicleCheckState>();
    return *form.FVehicleChecks;
}

void StartOrStop(TGpsConfForm& form, TTimer& timer, TButton& button)
{
    if (timer.Enabled()) {
        button.SetCaption(StartCaption(form));
        timer.SetEnabled(false);
    } else {
        button.SetCaption(StopCaption(form));
        timer.SetEnabled(true);
    }
}

// Step 1 of a tick: without a terminal the check stops.
bool OpenOrStop(TGpsConfForm& form, TTimer& timer, TButton& button)
{
    if (form.OpenCurrentDevice())
        return true;
    timer.SetEnabled(false);
    button.SetCaption(StartCaption(form));
    form.LogBilingual("Устройство не подключено", "Device is not connected");
    return false;
}

// One query and its answer as a zero-terminated 8-bit text (at most 1,000 bytes).
std::string Ask(TGpsConfForm& form, const std::string& query)
{
    form.SendTextCommand(query);
    char answer[1001] = {};
    form.ReadAnswer(0, answer, 1000);
    return answer;
}

// A tick that reached the terminal: the start button turns regular when it
// is exactly bold, else bold.
void Blink(TButton& button)
{
    QFont font = button.font();
    const bool exactlyBold = font.bold() && !font.italic() && !font.underline() && !font.strikeOut();
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setBold(!exactlyBold);
    button.setFont(font);
}

// The first of a run of unreadable answers gets a log line; later ones are
// the same story and would bury the log at two ticks a second.
void ReportAnswer(TGpsConfForm& form, bool& bad, bool good, const char* russian, const char* english,
                  const std::string& answer)
{
    if (good || bad) {
        bad = !good;
        return;
    }
    bad = true;
    if (answer.empty())
        form.LogBilingual("%s: нет ответа", "%s: no answer", form.FLanguage.load() != 0 ? english : russian);
    else
        form.LogBilingual("%s: ответ не распознан: %s", "%s: answer not understood: %s",
                          form.FLanguage.load() != 0 ? english : russian, FromAnsi(answer));
}

bool RussianTexts(const TGpsConfForm& form)
{
    return form.LanguageBox->ItemIndex() == 0;
}

QString SerialFile(const TGpsConfForm& form, const char* suffix)
{
    return form.SerNum->Caption() + QLatin1String(suffix);
}

// A new fuel load: on top of the memo and into the log (which may refuse it).
void ShowFuelLoad(TGpsConfForm& form, const QString& text)
{
    const QString line = LiveStamp() + QLatin1Char(' ') + text;
    form.GZAPRAV->Lines().Insert(0, line);
    AppendLiveLine(QStringLiteral("FUEL"), SerialFile(form, "-FUEL.txt"), QByteArray::fromStdString(ToAnsi(line)));
}

} // namespace

void TGpsConfForm::ConvertDriverName(char* text)
{
    ConvertIso88595(text);
}

void TGpsConfForm::Button64Click(TObject*)
{
    StartOrStop(*this, *TimerTacho, *Button64);
}

void TGpsConfForm::TimerTachoTimer(TObject*)
{
    if (!OpenOrStop(*this, *TimerTacho, *Button64))
        return;
    std::string answer = Ask(*this, "GTACHOINFO;");
    std::array<uint32_t, 4> words{};
    const bool good = ParseTachoInfo(answer.c_str(), words);
    ReportAnswer(*this, State(*this).TachoAnswerBad, good, "Тахограф", "Tachograph", answer);
    if (good) {
        // Row r's labels: caption 481 + 3(r - 1), current value next, last saved after it.
        for (int column = 0; column < 2; ++column) {
            const auto texts = TachoRowTexts(words[size_t(2 * column)], words[size_t(2 * column + 1)]);
            for (int row = 0; row < 14; ++row)
                if (auto* label = FindControl<TLabel>(QStringLiteral("Label%1").arg(482 + 3 * row + column)))
                    label->SetCaption(texts[size_t(row)]);
        }
        Label524->SetCaption(DriverIdentification(answer));
        // A tachograph that reports nothing at all is not worth a line.
        if (words[0] != 0xFFFFFFFF || words[1] != 0xFFFFFFFF)
            AppendLiveLog(QStringLiteral("TACHO"), SerialFile(*this, "-TACHO.txt"), QByteArray::fromStdString(answer));
    }
    Blink(*Button64);
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Button65Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Расширения CAN"));
}

void TGpsConfForm::Button66Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Тахограф"));
}

void TGpsConfForm::Button72Click(TObject*)
{
    StartOrStop(*this, *TimerPP, *Button72);
}

void TGpsConfForm::TimerPPTimer(TObject*)
{
    if (!OpenOrStop(*this, *TimerPP, *Button72))
        return;
    const std::string answer = Ask(*this, "GPPFLOW;");
    TPassengerFlow values{};
    TVehicleCheckState& state = State(*this);
    const bool good = ParsePassengerFlow(answer.c_str(), values);
    ReportAnswer(*this, state.FlowAnswerBad, good, "Пассажиропоток", "Passenger flow", answer);
    if (good) {
        const bool russian = RussianTexts(*this);
        for (int d = 0; d < kDoors; ++d) {
            for (int group = 0; group < 4; ++group)
                GPPFLOW->SetCells(group + 1, d + 1, QString::number(values[size_t(group * kDoors + d)]));
            GPPFLOW->SetCells(5, d + 1, DoorStatusText(values[size_t(4 * kDoors + d)], russian));
        }
        const int64_t now = Clock().NowMs() / 1000;
        const bool due = PassengerFlowEventful(values) || !state.PassengerFlowLastLog ||
                         now - *state.PassengerFlowLastLog > 10;
        // A line the file refused leaves the time alone, so the next tick tries again.
        if (due && AppendLiveLog(QStringLiteral("PFLOW"), SerialFile(*this, "-PFLOW.txt"),
                                 QByteArray::fromStdString(answer)))
            state.PassengerFlowLastLog = now;
    }
    Blink(*Button72);
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Button73Click(TObject* sender)
{
    // The buttons bear the caption of the page they open, in either language.
    if (auto* button = qobject_cast<TButton*>(sender))
        SwitchToPanel(button->Caption());
}

void TGpsConfForm::HISENSE1Click(TObject*)
{
    HISENSE->SetChecked(HISENSE1->Checked());
}

void TGpsConfForm::Button77Click(TObject*)
{
    StartOrStop(*this, *TimerZaprav, *Button77);
}

void TGpsConfForm::TimerZapravTimer(TObject*)
{
    if (!OpenOrStop(*this, *TimerZaprav, *Button77))
        return;
    TVehicleCheckState& state = State(*this);
    const bool russian = RussianTexts(*this);
    const std::string answer = Ask(*this, "GZAPRAV;");
    TDispenserLoad load;
    const bool good = ParseDispenserLoad(answer.c_str(), load);
    ReportAnswer(*this, state.DispenserAnswerBad, good, "Топливозаправщик", "Fuel dispenser", answer);
    if (good && load.Flag == 1 && load.Packet != state.FuelLoadLastPacket) {
        state.FuelLoadLastPacket = load.Packet;
        ShowFuelLoad(*this, DispenserLoadText(load, russian));
    }
    Blink(*Button77);

    // The fuel-dispenser controllers answer from firmware 12.31 on.
    if (FFirmwareNumber > 1230) {
        for (int i = 0; i < kControllers; ++i) {
            const std::string reply = Ask(*this, Format("G$FUEL=%X;", kFirstController + i));
            TControllerLoad controller;
            if (!ParseControllerLoad(reply.c_str(), controller)) {
                LogAnsiText(reply, 0);
                continue;
            }
            uint16_t& last = state.FuelControllerLastPacket[size_t(i)];
            const auto packet = static_cast<uint16_t>(controller.Packet);
            if (packet != last)
                ShowFuelLoad(*this, ControllerLoadText(controller, russian));
            last = packet;
        }
    }
    CloseDevice(FCurrentDevice);
}

namespace {

constexpr TEventBinding VehicleChecksRows[] = {
    {"Button64",    TEventKind::Click, &TGpsConfForm::Button64Click},
    {"TimerTacho",  TEventKind::Timer, &TGpsConfForm::TimerTachoTimer},
    {"Button65",    TEventKind::Click, &TGpsConfForm::Button65Click},
    {"Button66",    TEventKind::Click, &TGpsConfForm::Button66Click},
    {"Button72",    TEventKind::Click, &TGpsConfForm::Button72Click},
    {"TimerPP",     TEventKind::Timer, &TGpsConfForm::TimerPPTimer},
    {"Button73",    TEventKind::Click, &TGpsConfForm::Button73Click},
    {"Button74",    TEventKind::Click, &TGpsConfForm::Button73Click},
    {"Button75",    TEventKind::Click, &TGpsConfForm::Button73Click},
    {"Button76",    TEventKind::Click, &TGpsConfForm::Button73Click},
    {"HISENSE1",    TEventKind::Click, &TGpsConfForm::HISENSE1Click},
    {"Button77",    TEventKind::Click, &TGpsConfForm::Button77Click},
    {"TimerZaprav", TEventKind::Timer, &TGpsConfForm::TimerZapravTimer},
};

} // namespace

extern const TEventTable VehicleChecksEvents = VehicleChecksRows;

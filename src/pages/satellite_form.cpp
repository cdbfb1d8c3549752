// The satellite modems: the Iridium modem of the RS-232 port ("RS232
// Iridium", record IRIDIUMCONF=) and the Gonets modem of the second RS-485
// port ("RS485 (2)", record GONETSCONF=), and the reads of each modem's
// identity from the terminal.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "core/services/textformat.h"
#include "pages/bindings_form.h"
#include "pages/composer.h"
#include "pages/composer_form.h"
#include "vcl/checklst.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Bit of the data mask that item i of every data list stands for.
constexpr std::array<int, 17> DataBits{1, 8, 9, 6, 2, 3, 5, 7, 4, 36, 37, 14, 10, 11, 12, 13, 17};

// Puts value (cut to width bits) at bit shift of word; the word's other bits
// keep their state.
void PutField(uint64_t& word, int shift, int width, uint64_t value)
{
    const uint64_t mask = ((uint64_t(1) << width) - 1) << shift;
    word = (word & ~mask) | ((value << shift) & mask);
}

// Mode of a modem's output as the terminal numbers it: switching the output
// on switches the modem on (0) or off (1); 15 leaves the output alone.
uint64_t OutputMode(const TRadioGroup& group)
{
    switch (group.ItemIndex()) {
    case 1: return 0;
    case 2: return 1;
    default: return 15;
    }
}

// The data mask of one send occasion: all ones but a 0 at the bit of every
// ticked item. The size of the message it makes goes to bytes.
uint64_t DataMask(const TCheckListBox& list, TLabel& bytes)
{
    uint64_t mask = ~uint64_t(0);
    int count = 17;
    const int items = std::min<int>(list.count(), int(DataBits.size()));
    for (int i = 0; i < items; ++i) {
        if (list.Checked(i)) {
            mask &= ~(uint64_t(1) << DataBits[size_t(i)]);
            count += 8;
        }
    }
    bytes.SetCaption(QString::number(count));
    return mask;
}

// Minutes after midnight UTC of a send time the picker shows in the PC's
// local time; the local-minus-UTC difference is taken once per record.
int UtcMinutes(const QTime& local, int offsetSeconds)
{
    constexpr int Day = 24 * 60 * 60;
    const int seconds = ((local.msecsSinceStartOfDay() / 1000 - offsetSeconds) % Day + Day) % Day;
    return seconds / 60;
}

// Appends ",~word" in the record's hexadecimal form.
void AppendWord(std::string& record, uint64_t word)
{
    record += Format(",%llx", static_cast<unsigned long long>(~word));
}

} // namespace

// IRIDIUMCONF=~W0 and, for sixteen send occasions, ",~word,~mask"; every bit
// no field uses stays 1 in a word, so it prints as 0.
void TGpsConfForm::IRIDTransferPeriodClick(TObject*)
{
    std::array<TCheckBox*, 4> timeOn{};
    std::array<TDateTimePicker*, 4> times{};
    for (int n = 1; n <= 4; ++n) {
        timeOn[size_t(n - 1)] = FindControl<TCheckBox>(QStringLiteral("IRIDTIME%1").arg(n));
        times[size_t(n - 1)] = FindControl<TDateTimePicker>(QStringLiteral("DateTimePicker%1").arg(n));
        if (timeOn[size_t(n - 1)] && times[size_t(n - 1)])
            times[size_t(n - 1)]->SetEnabled(timeOn[size_t(n - 1)]->Checked());
    }

    uint64_t w0 = ~uint64_t(0);
    PutField(w0, 0, 4, OutputMode(*IRIDOUT1));
    PutField(w0, 4, 4, OutputMode(*IRIDOUT2));
    PutField(w0, 8, 12, uint64_t(IntField(IRIDPERIOD->Text(), 4095)));
    std::string record = Format("IRIDIUMCONF=%llx", static_cast<unsigned long long>(~w0));

    std::array<uint64_t, 16> words;
    words.fill(~uint64_t(0));
    PutField(words[0], 0, 16, uint64_t(IntField(IRIDMOVESEND->Text(), 65535)));
    PutField(words[0], 16, 16, uint64_t(IntField(IRIDSTOPSEND->Text(), 65535)));

    PutField(words[1], 0, 8, uint64_t(IntField(IRIDStopTO->Text(), 255)));
    const int flags = (IRIDStopFLAG->Checked() ? 1 : 0) | (IRIDStartFLAG->Checked() ? 2 : 0);
    PutField(words[1], 8, 4, uint64_t(flags != 0 ? flags : 15));

    const int offsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    for (size_t n = 0; n < 4; ++n) {
        const bool on = timeOn[n] && times[n] && timeOn[n]->Checked();
        PutField(words[2], int(12 * n), 12, uint64_t(on ? UtcMinutes(times[n]->Time(), offsetSeconds) : 4095));
    }

    for (int n = 1; n <= 6; ++n) {
        const auto* point = FindControl<TCheckListBox>(QStringLiteral("IRIDCP%1").arg(n));
        const int mode = point ? (point->Checked(0) ? 1 : 0) | (point->Checked(1) ? 2 : 0) : 0;
        PutField(words[3], 4 * (n - 1), 4, uint64_t(mode != 0 ? mode : 15));
    }

    PutField(words[4], 0, 8, uint64_t(~CheckedMask(*IRIDINPC) & 0xFF));

    const std::array<std::pair<TCheckListBox*, TLabel*>, 5> data{{
        {IRIDTransferPeriod, BytesTransferPeriod},
        {IRIDParking, BytesParking},
        {IRIDFixTimeReport, Label736},
        {IRIDControlPoints, Label738i},
        {IRIDInputsTrigger, Label740i},
    }};
    for (size_t e = 0; e < words.size(); ++e) {
        const uint64_t mask = e < data.size() ? DataMask(*data[e].first, *data[e].second) : ~uint64_t(0);
        AppendWord(record, words[e]);
        AppendWord(record, mask);
    }
    record += ';';
    IRIDIUMCONF->SetText(FromAnsi(record));
}

void TGpsConfForm::Button103Click(TObject*)
{
    DecodePreview(*this, *IRIDIUMCONF);
}

void TGpsConfForm::Button104Click(TObject*)
{
    CopyPreview(*IRIDIUMCONF);
}

// The record of a modem with nothing set, decoded: every control takes its
// empty state and the composer runs again.
void TGpsConfForm::Button105Click(TObject*)
{
    std::string record = "IRIDIUMCONF=0";
    for (int i = 1; i < 33; ++i)
        record += ",0";
    IRIDIUMCONF->SetText(FromAnsi(record + ';'));
    Button103Click(nullptr);
}

// GONETSCONF=subscriber,period,outputs; the subscriber only counts while the
// second RS-485 port talks to the Gonets modem. It is a whole 32-bit number:
// 80000000 and above (the initial FFFFFFFF too) are subscribers like any other.
void TGpsConfForm::GonetsConf_SendingPeriodChange(TObject*)
{
    const unsigned outputs = unsigned(OutputMode(*GONETSOUT1) + 16 * OutputMode(*GONETSOUT2));
    const int period = IntField(GonetsConf_SendingPeriod->Text(), 300);
    const uint32_t subscriber =
        RS485MODE2->ItemIndex() == 2 ? HexField32(GonetsConf_SubscriberNumber->Text(), 7) : 0xFFFFFFFFu;
    GONETSCONF->SetText(FromAnsi(Format("GONETSCONF=%X,%d,%X;", subscriber, period, outputs)));
}

void TGpsConfForm::Button122Click(TObject*)
{
    DecodePreview(*this, *GONETSCONF);
}

void TGpsConfForm::Button123Click(TObject*)
{
    CopyPreview(*GONETSCONF);
}

namespace {

// One query of a modem's identity: the answer goes through the decoder, which
// puts a known record into its field (shown), as any answer of the terminal.
void ReadModemIdentity(TGpsConfForm& form, const char* query, const TLabeledEdit& field, const char* russianRead,
                       const char* englishRead)
{
    std::string answer;
    if (!AskCurrentTerminal(form, query, 1000, answer)) {
        form.LogBilingual("Устройство не подключено", "Device is not connected");
        return;
    }
    if (form.ApplyConfigText(answer))
        form.LogBilingual(russianRead, englishRead, field.Text());
    else
        form.LogBilingual("Неизвестный ответ %s", "Wrong answer %s", FromAnsi(answer));
}

} // namespace

void TGpsConfForm::Button107Click(TObject*)
{
    ReadModemIdentity(*this, "GIRIDIUMIMEI;", *IRIDIUMIMEI, "Считан IMEI %s", "IRIDIUM IMEI %s");
}

void TGpsConfForm::Button124Click(TObject*)
{
    ReadModemIdentity(*this, "GGONETSATNUM;", *GONETSATNUM, "Считан С/Н %s", "Number %s");
}

// A tick in a check list runs the composer whether it comes with a selection
// change or not.
constexpr TEventBinding Rs232IridiumRows[] = {
    {"IRIDOUT1",           TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDOUT2",           TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTransferPeriod", TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTransferPeriod", TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDParking",        TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDParking",        TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDFixTimeReport",  TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDFixTimeReport",  TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDControlPoints",  TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDControlPoints",  TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDInputsTrigger",  TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDInputsTrigger",  TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDStopFLAG",       TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDStartFLAG",      TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTIME1",          TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTIME2",          TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTIME3",          TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDTIME4",          TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP1",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP1",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP2",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP2",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP3",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP3",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP4",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP4",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP5",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP5",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP6",            TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDCP6",            TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDINPC",           TEventKind::Click,      &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDINPC",           TEventKind::ClickCheck, &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDPERIOD",         TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDMOVESEND",       TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDSTOPSEND",       TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"IRIDStopTO",         TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"DateTimePicker1",    TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"DateTimePicker2",    TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"DateTimePicker3",    TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"DateTimePicker4",    TEventKind::Change,     &TGpsConfForm::IRIDTransferPeriodClick},
    {"Button103",          TEventKind::Click,      &TGpsConfForm::Button103Click},
    {"Button104",          TEventKind::Click,      &TGpsConfForm::Button104Click},
    {"Button105",          TEventKind::Click,      &TGpsConfForm::Button105Click},
    {"Button107",          TEventKind::Click,      &TGpsConfForm::Button107Click},
};
extern const TEventTable Rs232IridiumEvents = Rs232IridiumRows;

constexpr TEventBinding Rs4852GonetsRows[] = {
    {"GONETSOUT1",                  TEventKind::Click,  &TGpsConfForm::GonetsConf_SendingPeriodChange},
    {"GONETSOUT2",                  TEventKind::Click,  &TGpsConfForm::GonetsConf_SendingPeriodChange},
    {"GonetsConf_SendingPeriod",    TEventKind::Change, &TGpsConfForm::GonetsConf_SendingPeriodChange},
    {"GonetsConf_SubscriberNumber", TEventKind::Change, &TGpsConfForm::GonetsConf_SendingPeriodChange},
    {"GONETSATNUM",                 TEventKind::Change, &TGpsConfForm::GonetsConf_SendingPeriodChange},
    {"Button122",                   TEventKind::Click,  &TGpsConfForm::Button122Click},
    {"Button123",                   TEventKind::Click,  &TGpsConfForm::Button123Click},
    {"Button124",                   TEventKind::Click,  &TGpsConfForm::Button124Click},
};
extern const TEventTable Rs4852GonetsEvents = Rs4852GonetsRows;

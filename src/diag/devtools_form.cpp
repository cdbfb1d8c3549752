// Developer tools behind hidden buttons: a receiver command, statistics over
// debug files, the EGTS packet printer with its sample, a cosine table and
// the parse of an SMS read answer.
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "core/services/inifile.h"
#include "diag/egtsprinter.h"
#include "diag/egtssample.h"
#include "vcl/extctrls.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// One parsed debug line: its first four values, then 15 groups of four.
using TDebugLine = std::array<int, 64>;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Each index of the sequence becomes one pointer, &values[0], &values[1] and so on, so its length
// has to match the conversions in the format, and the array must hold at least that many ints.
template <size_t... I>
int ScanValues(const char* text, const char* format, int* values, std::index_sequence<I...>)
{
    return ScanC(text, format, &values[I]...);
}
#pragma GCC diagnostic pop

// The head supplies the first conversions and the loop adds 15 groups of four. A head of four
// conversions thus makes 64 in all, a head of six makes 66.
std::string DebugFormat(const char* head)
{
    std::string format = head;
    for (int i = 0; i < 15; ++i)
        format += ":%d)%d/%d,%d";
    return format;
}

// The first line of a debug file in either of its two forms; false when
// fewer than 30 values convert in both.
bool ParseDebugLine(const char* text, TDebugLine& line)
{
    // Both formats are built once, on the first call, and kept for the files that follow.
    static const std::string first = DebugFormat("%d: RSID: %x, %d, (%x) ");
    static const std::string second = DebugFormat("%d: RSID: %x, ISR: %d, %d, (%x) %d ");
    line.fill(0);
    // With the four-value head, 30 conversions mean six whole groups and part of a seventh. A line
    // of the second form stops this scan at "ISR:", after two values, and so falls through to the
    // other format.
    if (ScanValues(text, first.c_str(), line.data(), std::make_index_sequence<64>()) >= 30)
        return true;
    // All 64 places of line are overwritten from here, so nothing of the failed first scan
    // remains. Groups missing from the text stay zero.
    std::array<int, 66> wide {};
    if (ScanValues(text, second.c_str(), wide.data(), std::make_index_sequence<66>()) < 30)
        return false;
    // The ISR value and the value after the parenthesis have no place here.
    line[0] = wide[0];
    line[1] = wide[1];
    line[2] = wide[3];
    line[3] = wide[4];
    // The groups start at index 6 here and at index 4 in the result; the 60 values fill the rest
    // of line exactly.
    std::copy(wide.begin() + 6, wide.end(), line.begin() + 4);
    return true;
}

// A modem's answer to reading an SMS in PDU mode.
constexpr const char* kSmsReadSample =
    "AT+CMGR=1\r\r\n+CMGR: 1,\"REC UNREAD\",33\r\n"
    "07919730071111F1040B919701119905F80000522180712141210FC8329BFD06D1D1E939283D07\r\n\r\nOK\r\n";

} // namespace

void TGpsConfForm::Button78Click(TObject*)
{
    // The lamp is red from the press until an answer arrives, so every failure leaves it red. The
    // form may lack the lamp, hence the null checks.
    auto* lamp = FindControl<TShape>(QStringLiteral("Mode11"));
    if (lamp) {
        lamp->SetBrushColor(Qt::red);
        lamp->SetBrushStyle(Qt::SolidPattern);
    }
    LogBilingual("Отправка SMS команды", "Command:");
    if (!OpenCurrentDevice()) {
        LogBilingual("Устройство не подключено", "Device is not connected");
        TimerFlood->SetEnabled(false);
        return;
    }
    // The two digits after the asterisk are the NMEA check sum, the XOR of the characters between
    // "$" and "*": for PMTK104 it is 0x37. Another command text needs its own sum.
    const std::string command = "$PMTK104*37\r\n";
    LogText(1, "> %s", command);
    SendTextCommand(command);
    Clock().SleepMs(1100);
    char answer[1024] = {};
    // One byte less than the array is asked for, so the zeroed last byte still ends the text.
    ReadAnswer(0, answer, sizeof answer - 1);
    if (answer[0] != '\0') {
        LogText(1, "< %s", FromAnsi(answer));
        if (lamp) {
            lamp->SetBrushColor(QColor(0, 128, 0));
            lamp->SetBrushStyle(Qt::DiagCrossPattern);
        }
    } else {
        LogBilingual("Нет ответа от прибора", "No answer from the device");
        TimerFlood->SetEnabled(false);
    }
    CloseDevice(FCurrentDevice);
}

void TGpsConfForm::Button106Click(TObject*)
{
    const QString folder = TIniFile(FIniPath).ReadString(QStringLiteral("MISC"), QStringLiteral("DebugFolder"), QString());
    if (folder.isEmpty()) {
        LogBilingual("Папка отладочных файлов не задана (MISC, DebugFolder)",
                     "The debug file folder is not set (MISC, DebugFolder)");
        return;
    }
    struct TEntry {
        int Id = 0, Max1 = 0, Max2 = 0, Max3 = 0;
    };
    // The index is the Id itself, which keeps one row of maxima per Id over the whole folder.
    std::array<TEntry, 64> table {};
    int files = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // Only the first line counts; a file whose first line does not parse is named in the log
        // and left out of the total.
        const QByteArray first = file.readLine();
        TDebugLine line;
        if (!ParseDebugLine(first.constData(), line)) {
            LogText(1, "%s", file.fileName());
            continue;
        }
        ++files;
        // Block 0 is the head of the line and blocks 1 to 15 are the groups, 16 × 4 = 64 values.
        for (int block = 0; block < 16; ++block) {
            const int* b = line.data() + block * 4;
            // The value comes from a text file and becomes an index into 64 rows, so anything
            // outside 0 to 63 is dropped.
            if (b[0] < 0 || b[0] > 63)
                continue;
            TEntry& e = table[size_t(b[0])];
            e.Id = b[0];
            e.Max1 = std::max(e.Max1, b[1]);
            e.Max2 = std::max(e.Max2, b[2]);
            e.Max3 = std::max(e.Max3, b[3]);
        }
    }
    LogText(1, "%d files", files);
    // Groups absent from a line were zero-filled and landed in row 0, so Id 0 means no data and is
    // not printed.
    for (const TEntry& e : table)
        if (e.Id != 0)
            LogText(1, "%d)%d/%d,%d", e.Id, e.Max1, e.Max2, e.Max3);
}

void TGpsConfForm::Button112Click(TObject*)
{
    const std::vector<uint8_t> sample = EgtsSamplePacket();
    PrintEgtsPacket(sample.data(), int(sample.size()), true, true);
}

void TGpsConfForm::PrintEgtsPacket(const uint8_t* data, int length, bool result, bool incoming)
{
    // The lines come as UTF-8 and go straight to the history memo, not through the log calls.
    for (const std::string& line : FormatEgtsPacket(data, length, result, incoming))
        HistoryMemo->Lines().Add(QString::fromUtf8(line));
}

void TGpsConfForm::Button117Click(TObject*)
{
    std::string text;
    for (int i = 0; i <= 360; ++i) {
        // The angle runs from 0 to 90 degrees in quarter degrees, 361 values. The cosine is not
        // negative there, so adding 0.5 and cutting rounds to nearest: i = 0 gives 2220, i = 360
        // gives 0.
        const auto v = uint16_t(int(2220 * std::cos(i * 0.25 * M_PI / 180) + 0.5));
        text += Format("%d, ", int(v));
    }
    LogText(1, "const unsigned char cos_[] ={\r\n%s\r\n};", text);
}

void TGpsConfForm::Button125Click(TObject*)
{
    LogText(1, "%s", kSmsReadSample);
    // Searching for the header first skips the echoed command before it.
    const char* from = std::strstr(kSmsReadSample, "+CMGR: ");
    int index = 0;
    int length = 0;
    char status[32] = {};
    char pdu[1024] = {};
    char after = 0;
    // The widths 31 and 1023 leave room for the terminator in status and pdu. Four conversions are
    // enough, as the fifth only takes a character after the PDU if there is one.
    if (!from || ScanC(from, "+CMGR: %d,\"%31[^\"]\",%d\r\n%1023s%c", &index, status, &length, pdu, &after) < 4) {
        LogBilingual("Ответ +CMGR не разобран", "The +CMGR answer does not parse");
        return;
    }
    LogText(1, "%d (%s) %s", length, status, pdu);
}

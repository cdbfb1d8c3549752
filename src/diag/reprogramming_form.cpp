// Modem reprogramming from the reprogramming panel: the terminal is put into
// its pass-through programming mode and the modem image goes to it record by
// record in frames, each confirmed by the terminal's echo; after each record
// the tool waits until the modem has taken it. One click runs the whole
// transfer on the window's thread.
#include "core/frame/gpsconfform.h"
#include "core/link/driverbindings.h"
#include "core/services/clock.h"
#include "core/services/codec.h"
#include "diag/modemimage.h"
#include "pages/bindings_form.h"
#include "vcl/dialogs.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Ties control names to the form's handlers. BindReprogrammingTools creates Button112, Button117
// and Button125 itself before it binds these rows.
constexpr TEventBinding ReprogrammingRows[] = {
    {"Button52",  TEventKind::Click, &TGpsConfForm::Button52Click},
    {"TelitInit", TEventKind::Click, &TGpsConfForm::TelitInitClick},
    {"Button78",  TEventKind::Click, &TGpsConfForm::Button78Click},
    {"Button106", TEventKind::Click, &TGpsConfForm::Button106Click},
    {"Button112", TEventKind::Click, &TGpsConfForm::Button112Click},
    {"Button117", TEventKind::Click, &TGpsConfForm::Button117Click},
    {"Button125", TEventKind::Click, &TGpsConfForm::Button125Click},
};

// Beep(frequency, duration) holds the caller for its duration; the pitch is
// the desktop's.
void Tone(int /*hz*/, int ms)
{
    QApplication::beep();
    Clock().SleepMs(ms);
}

// The PC's local time as the transfer logs it: "Thu Dec 17 21:52:30 2026\n".
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // asctime_r needs at least 26 bytes, and its text ends with a line feed.
    char text[32] = {}; // English names whatever the desktop's language
    return asctime_r(&local, text) ? text : "";
}

// One run of the transfer. Run opens the port and the files, EnterProgramming switches the
// terminal over, and SendImage alternates SendRecord with WaitForRecord until the image ends or
// FAbort is set. The object borrows the form and works through its port, log and progress bar,
// blocking its thread meanwhile.
class TModemTransfer {
public:
    explicit TModemTransfer(TGpsConfForm& form) : F(form) {}
    void Run(TObject* sender);

private:
    // NoMessage means that SendImage has already logged all there is to say; after Failed, Run
    // adds the file position and the time spent.
    enum class TEnd { Done, Failed, NoMessage };

    // Whole seconds since Run began, so FStartMs must be set before anything asks.
    int Seconds() const { return int((Clock().NowMs() - FStartMs) / 1000); }
    std::string Answer() const { return std::string(FAnswer, strnlen(FAnswer, sizeof FAnswer)); }
    bool AnswerHas(const char* text) const { return std::strstr(FAnswer, text) != nullptr; }
    // Clears the buffer first, so that a silent terminal cannot leave an earlier echo to be found
    // again. One byte less than the buffer is offered, which keeps a closing zero for AnswerHas.
    void Read(int k)
    {
        std::memset(FAnswer, 0, sizeof FAnswer);
        F.ReadAnswer(k, FAnswer, sizeof FAnswer - 1);
    }
    // The format must take an integer and then a string: the first answer byte in hexadecimal
    // shows unprintable replies, and it is 0 when nothing came.
    void LogAnswer(const char* format) { F.LogText(1, format, int(uint8_t(FAnswer[0])), FromAnsi(Answer())); }
    bool EnterProgramming();
    TEnd SendImage(std::FILE* image, long size);
    bool SendRecord(const modemimage::TRecord& record);
    bool SendFrame(const modemimage::TFrame& frame, bool full);
    void Reconnect(int attempt);
    // The wait for the modem to take a record; false when it ran out of time.
    bool WaitForRecord(int n);
    int CyclePort();
    // Accepts a null file, so a trace that could not be created is skipped.
    void Trace(std::FILE* file, const void* data, size_t size)
    {
        if (file)
            std::fwrite(data, 1, size, file);
    }

    TGpsConfForm& F;
    int64_t FStartMs = 0;
    // Holds the latest answer; AnswerHas, Answer and LogAnswer all look here.
    char FAnswer[1000] = {};
    // Counts frames, not attempts, and wraps from 255 to 0.
    uint8_t FSequence = 1;
    // Stops the transfer for good: a frame was not confirmed, or the wait for the modem failed.
    bool FAbort = false;
    // Remembers that a wait ran out. The records after it are still sent, but the run ends as
    // Failed.
    bool FTimedOut = false;
    // Data bytes of fully confirmed records, without their length fields and the frame headers.
    long long FSent = 0;
    std::FILE* FRecordTrace = nullptr;
    std::FILE* FFrameTrace = nullptr;
};

// Brackets the whole transfer between two switch-offs. Once the port is open, every path leads
// through CloseDevice and the final GSMOffClick, whether programming mode, the image file or the
// transfer itself failed.
void TModemTransfer::Run(TObject* sender)
{
    // The wizard's own switch-off, before and after: its lamps, buttons and
    // the GSM ONLINE monitor end up as that step leaves them.
    F.GSMOffClick(sender);
    FStartMs = Clock().NowMs();
    F.LogText(1, "---------------------");
    F.LogText(1, "Включение модуля GSM, начало перепрошивки:");
    F.LogText(1, "%s", LocalTimeText());

    if (!F.OpenCurrentDevice()) {
        F.LogText(1, "Ошибка открытия порта USB");
        F.GSMOffClick(sender);
        return;
    }
    if (EnterProgramming()) {
        FSequence = 1;
        const QString path = F.FirmwarePath->Text();
        std::FILE* image = std::fopen(QFile::encodeName(path).constData(), "rb");
        // The traces are for the developer; the transfer does not need them.
        FRecordTrace = std::fopen("./telittest.txt", "wb");
        FFrameTrace = std::fopen("./telittest1.txt", "wb");
        if (!FRecordTrace || !FFrameTrace)
            F.LogBilingual("Файлы трассировки в текущей папке не созданы", "The trace files cannot be created in the current folder");
        if (!image) {
            F.LogText(1, "Ошибка открытия файла %s", path);
        } else {
            std::fseek(image, 0, SEEK_END);
            const long size = std::ftell(image);
            std::fseek(image, 0, SEEK_SET);
            // The bar counts file offsets: SendImage sets its position from ftell, so the maximum
            // is the file size.
            F.ProgressBar1->SetMax(int(size));
            const TEnd end = SendImage(image, size);
            // Taken before the closing tones, which would add to the time reported.
            const int seconds = Seconds();
            if (end == TEnd::Done) {
                F.LogText(1, "Достигнут конец файла, конец перепрошивки:");
                F.LogText(1, "%s", LocalTimeText());
                F.LogText(1, "Время перепрошивки модема: %d минут %02d секунд, отправлено %lld байт", seconds / 60,
                          seconds % 60, FSent);
                F.ProgressBar1->SetPosition(F.ProgressBar1->Max());
            } else if (end == TEnd::Failed) {
                // Reads the position from the image, so it has to come before fclose.
                F.LogText(1, "Ошибка перепрошивки модема, пожалуйста, повторите попытку (%ld из %ld, %d минут %02d секунд)",
                          std::ftell(image), size, seconds / 60, seconds % 60);
            }
            std::fclose(image);
        }
        for (std::FILE* trace : {FRecordTrace, FFrameTrace})
            if (trace)
                std::fclose(trace);
        // Sounds after success and failure alike, as the sign that the transfer is over.
        Tone(100, 100);
        Tone(200, 200);
        Tone(300, 300);
    }
    F.CloseDevice(F.FCurrentDevice);
    F.GSMOffClick(sender);
}

// Asks for programming mode and returns true on answer 1 or 2, where 2 marks modem version V2.
// Needs an open port; on false nothing of the image has been sent.
bool TModemTransfer::EnterProgramming()
{
    Read(500); // what the terminal still says after the switch-off
    F.SendTextCommand("TELITENTER;$");
    Read(500);
    LogAnswer("Ответ: (%02x) %s");
    // This reply can come ahead of the one to TELITENTER, so the terminal is given a second read.
    if (AnswerHas("WORKGSM=0,0")) {
        // Into the same buffer: what came first stays when nothing follows.
        F.ReadAnswer(1000, FAnswer, sizeof FAnswer - 1);
        LogAnswer("Ответ: 2 (%02x) %s");
    }
    if (!AnswerHas("TELITENTER=1") && !AnswerHas("TELITENTER=2")) {
        F.LogText(1, "Ошибка переключения в режим прошивки: %s", FromAnsi(Answer()));
        return false;
    }
    if (AnswerHas("TELITENTER=2"))
        F.LogText(1, "Версия модема V2");
    return true;
}

TModemTransfer::TEnd TModemTransfer::SendImage(std::FILE* image, long size)
{
    using namespace modemimage;
    THeader header;
    const THeaderRead head = ReadHeader(image, header);
    // Name and target are not filled in this case, so it leaves before they are logged.
    if (head == THeaderRead::Short) {
        F.LogBilingual("Файл прошивки короче своего заголовка (%ld байт)", "The image file is shorter than its header (%ld bytes)",
                       size);
        return TEnd::NoMessage;
    }
    F.LogText(1, "Прошивка %s для %s (длина %d)", FromAnsi(header.Name), FromAnsi(header.Target), int(header.Length));
    // Covers a length below 66 as well as a file ending inside the header; both log the length
    // found.
    if (head != THeaderRead::Ok) {
        F.LogBilingual("Неверный заголовок файла прошивки: длина %d", "Bad image header: length %d", int(header.Length));
        return TEnd::Failed;
    }
    FSent = 0;
    FAbort = false;
    FTimedOut = false;
    TRecord record;
    while (!FAbort) {
        const TRecordRead r = ReadRecord(image, record);
        // The only way to Done: the file ends exactly between two records and no wait has timed
        // out.
        if (r == TRecordRead::End)
            return FTimedOut ? TEnd::Failed : TEnd::Done;
        if (r == TRecordRead::CutLength) {
            F.LogBilingual("Файл прошивки обрезан: нет длины записи", "The image is cut: a record without its length");
            return TEnd::Failed;
        }
        Trace(FRecordTrace, record.LengthBytes, 2);
        F.LogText(1, "Прочитано %d байт", int(record.Data.size()));
        Trace(FRecordTrace, record.Data.data(), record.Data.size());
        F.ProgressBar1->SetPosition(int(std::ftell(image)));
        if (r == TRecordRead::CutData) {
            // A cut record would reach the modem short: nothing of it is sent.
            F.LogBilingual("Файл прошивки обрезан: запись %d байт, в файле %d", "The image is cut: a record of %d bytes, %d in the file",
                           int(record.N) + 1, int(record.Data.size()));
            return TEnd::Failed;
        }
        // False comes only with FAbort set, so a record sent in part is not counted and the loop
        // ends.
        if (SendRecord(record))
            FSent += record.Data.size();
        // The modem is asked only after a complete record. A timeout is noted here without leaving
        // the loop.
        if (!FAbort && !WaitForRecord(record.N))
            FTimedOut = true;
    }
    // Reached only through FAbort.
    return TEnd::Failed;
}

// Cuts the record into frames: 1000 data bytes go as one full piece of 580 and a last one of 420
// from offset 580. A length divisible by 580 has no last piece. Returns false, with FAbort set, as
// soon as one frame stays unconfirmed.
bool TModemTransfer::SendRecord(const modemimage::TRecord& record)
{
    using namespace modemimage;
    const int bytes = int(record.Data.size());
    for (int i = 0; i < FullPieces(bytes) && !FAbort; ++i) {
        Clock().SleepMs(5);
        // The number advances here, once per frame, so the repeats inside SendFrame carry the same
        // one.
        const TFrame frame = BuildFrame(FSequence++, record.Data.data() + PieceBytes * i, PieceBytes);
        Trace(FFrameTrace, "\r\n", 2);
        Trace(FFrameTrace, frame.Bytes.data(), frame.Bytes.size());
        if (!SendFrame(frame, true)) {
            FAbort = true;
            F.LogText(1, "Err-... (%d,%s)", Seconds(), FromAnsi(std::string(frame.Bytes.data(), frame.Bytes.size())));
        }
    }
    const int last = LastPieceBytes(bytes);
    if (last != 0 && !FAbort) {
        Clock().SleepMs(5);
        const TFrame frame = BuildFrame(FSequence++, record.Data.data() + PieceBytes * FullPieces(bytes), last);
        // The trace gets only header and data, while the terminal still receives the zero filler.
        Trace(FFrameTrace, frame.Bytes.data(), size_t(frame.HeaderLength + frame.DataLength));
        if (!SendFrame(frame, false)) {
            FAbort = true;
            F.LogText(1, "Errr-... (%d,%s)", Seconds(), FromAnsi(std::string(frame.Bytes.data(), frame.Bytes.size())));
        }
    }
    return !FAbort;
}

// Sends one frame up to seven times until the answer contains its echo. After each failure the
// port is reopened, so the next attempt starts on a new connection.
bool TModemTransfer::SendFrame(const modemimage::TFrame& frame, bool full)
{
    const int pause = full ? 2 : 0;
    for (int t = 0; t < 7; ++t) {
        Clock().SleepMs(pause);
        // Drops bytes left over from earlier, which could otherwise be read as the answer to this
        // frame.
        F.PurgeCurrentDevice();
        Clock().SleepMs(pause);
        // Copies all 595 bytes whatever the piece holds, so FCommand.Text must have room for them.
        std::memcpy(F.FCommand.Text, frame.Bytes.data(), frame.Bytes.size());
        F.FCommand.Length = int32_t(frame.Bytes.size());
        // FCommand is reused for every attempt, so the flag is cleared each time.
        F.FCommand.Refused = false;
        F.SendCommand();
        Clock().SleepMs(pause);
        Read(t);
        Clock().SleepMs(pause);
        // The answer is already in FAnswer, so this purge removes only what came after it.
        F.PurgeCurrentDevice();
        if (AnswerHas(frame.Echo.c_str())) {
            // Full pieces are confirmed silently; the answer is logged once per record, at its
            // last piece.
            if (!full)
                F.LogText(1, "An: %s", FromAnsi(Answer()));
            return true;
        }
        F.LogText(1, full ? "Err%d... (%d,%s)" : "Err_%d... (%d,%s)", t, Seconds(), FromAnsi(Answer()));
        Reconnect(t);
    }
    return false;
}

// Returns the driver's status, or -1 when the call could not be made for want of the driver, the
// function or an open handle.
int TModemTransfer::CyclePort()
{
    if (!FtdiDriver.Usable() || !FtdiDriver.FT_CyclePort || !F.FCurrentDevice.FtHandle)
        return -1;
    return int(FtdiDriver.FT_CyclePort(F.FCurrentDevice.FtHandle));
}

// Gives the next attempt a new connection. From the second failure on, an FTDI port is also
// cycled, with a growing pause: attempt 2 waits 500 ms, attempt 6 waits 1500 ms. A failed
// reopening is only logged.
void TModemTransfer::Reconnect(int attempt)
{
    if (F.FCurrentDevice.DriverKind != dkFtdi || attempt == 0) {
        Read(attempt); // a late echo is dropped with the connection
    } else {
        F.LogText(1, "Cy: %d", CyclePort());
        Clock().SleepMs(250 * attempt);
    }
    F.CloseDevice(F.FCurrentDevice);
    Clock().SleepMs(10);
    F.LogText(1, "Op: %d", F.OpenCurrentDevice() ? 1 : 0);
}

bool TModemTransfer::WaitForRecord(int n)
{
    const int t0 = Seconds();
    // N is one less than the data length, so records of up to 32 bytes get 240 seconds and longer
    // ones 20.
    const int limit = n >= 32 ? 20 : 240;
    // Shared by the whole wait: a GSMWAIT=0 in between does not restore it. The sixth answer that
    // is neither 0 nor 1 aborts the transfer.
    int retries = 5;
    while (Seconds() - t0 < limit && !FAbort) {
        F.LogText(1, "Отпр2: %s", "GSMWAIT");
        F.SendTextCommand("GSMWAIT");
        Read(100);
        LogAnswer("Ответ: (%02x) %s");
        if (AnswerHas("GSMWAIT=1")) {
            Clock().SleepMs(30);
            break;
        }
        // The modem is still busy; this costs time but no retry.
        if (AnswerHas("GSMWAIT=0")) {
            F.LogText(1, "Waiting... (%d)", Seconds() - t0);
        } else if (retries <= 0) {
            FAbort = true;
        } else {
            --retries;
            if (F.FCurrentDevice.DriverKind == dkFtdi) {
                // Runs from 1 to 5 as retries falls, so the pauses grow from 500 to 2500 ms.
                const int cycle = 5 - retries;
                F.LogText(1, "CyWa%d: %d", cycle, CyclePort());
                Clock().SleepMs(500 * cycle);
                F.CloseDevice(F.FCurrentDevice);
                Clock().SleepMs(10);
                F.LogText(1, "OpWa: %d", F.OpenCurrentDevice() ? 1 : 0);
            }
            Tone(100, 100);
        }
        // Answer 2 ends the transfer at once, whatever retries are left.
        if (AnswerHas("GSMWAIT=2"))
            FAbort = true;
    }
    if (Seconds() - t0 >= limit) {
        F.LogText(1, "TIMEOUT ERROR!!! CurrentPosition %lld", FSent);
        return false;
    }
    // Also returned after an abort, so the caller has to look at FAbort as well.
    return true;
}

} // namespace

// Without extern a constant at namespace scope would be visible in this source file only.
extern const TEventTable ReprogrammingEvents = ReprogrammingRows;

void BindReprogrammingTools(TGpsConfForm& form)
{
    // The developer buttons beside the log are never shown.
    QWidget* host = form.HistoryMemo ? form.HistoryMemo->parentWidget() : nullptr;
    // Created hidden, but before BindEvents, so that their rows in the table find a control of
    // that name.
    for (const char* name : {"Button112", "Button117", "Button125"}) {
        auto* button = new TButton(host);
        button->setObjectName(QLatin1String(name));
        button->SetCaption(QLatin1String(name));
        button->SetVisible(false);
        form.AddControls(button);
    }
    // Added to the count so far, which keeps what earlier bindings reported.
    form.FUnboundEvents += BindEvents(form, ReprogrammingEvents);
}

void TGpsConfForm::Button52Click(TObject*)
{
    const QString name = Dialogs()->OpenFile(QString(), QStringLiteral("bin|*.bin"), QString());
    // A cancelled dialog gives an empty name and leaves the chosen path as it was.
    if (!name.isEmpty())
        FirmwarePath->SetText(name);
}

void TGpsConfForm::TelitInitClick(TObject* sender)
{
    // A new object for each click, so sequence, flags and counters start afresh. The call returns
    // only when the transfer is over.
    TModemTransfer(*this).Run(sender);
}

// Modem reprogramming against the simulated terminal in its programming mode:
// the image arrives whole and in order, lost echoes are retried, the sequence
// number wraps, and images that run short or records the modem never takes
// end with the failure line.
#include "common/shots_fixture.h"
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QTemporaryDir>
#include <random>

namespace {

struct TModemImageFile {
    QByteArray bytes;
    std::vector<std::string> records; // data of each record
    qint64 headerLength = 0;
};

// A header of 70 bytes (4 ignored), then records of the given data sizes
// filled with every byte value, "$", CR and ";" among them.
TModemImageFile MakeImage(const std::vector<int>& sizes, uint16_t headerLength = 70)
{
    TModemImageFile image;
    std::mt19937 random(7);
    image.bytes.append(char(headerLength & 0xFF)).append(char(headerLength >> 8));
    image.bytes.append(QByteArray("TEST-IMAGE").leftJustified(32, '\0'));
    image.bytes.append(QByteArray("LE910").leftJustified(32, '\0'));
    if (headerLength > 66)
        image.bytes.append(QByteArray(headerLength - 66, '\x11'));
    image.headerLength = image.bytes.size();
    for (int size : sizes) {
        std::string data(size_t(size), '\0');
        for (char& c : data)
            c = char(random());
        image.bytes.append(char((size - 1) & 0xFF)).append(char((size - 1) >> 8));
        image.bytes.append(data.data(), qsizetype(data.size()));
        image.records.push_back(data);
    }
    return image;
}

class Reprogramming : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        // the trace files go to the current folder
        FOldCurrent = QDir::currentPath();
        QDir::setCurrent(folder.path());
        Attach(TermSim::Profile{});
    }
    void TearDown() override
    {
        QDir::setCurrent(FOldCurrent);
        DiagTest::TearDown();
    }
    void Run(const QByteArray& bytes)
    {
        const QString path = folder.filePath("image.bin");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        form->FirmwarePath->SetText(path);
        FSentBefore = terminal.Sent().size();
        form->TelitInitClick(nullptr);
    }
    TermSim::ModemProgramming Modem() const { return terminal.Terminal().CurrentProfile().modemProgramming; }
    void SetModem(const std::function<void(TermSim::ModemProgramming&)>& change)
    {
        terminal.Terminal().UpdateProfile([&](TermSim::Profile& p) { change(p.modemProgramming); });
    }
    // Frames sent since the last run began.
    int Frames() const
    {
        int n = 0;
        const std::vector<std::string> sent = terminal.Sent();
        for (size_t i = FSentBefore; i < sent.size(); ++i)
            n += sent[i].starts_with("GSMRAW=");
        return n;
    }

    QTemporaryDir folder;

private:
    QString FOldCurrent;
    size_t FSentBefore = 0;
};

// The GSM check wizard's lamps and step buttons, as its switch-off step knows them.
std::vector<TShape*> WizardLamps(TGpsConfForm& f)
{
    std::vector<TShape*> lamps;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
        lamps.push_back(f.FindControl<TShape>(QStringLiteral("Mode%1").arg(n)));
    return lamps;
}
std::vector<TButton*> WizardSteps(TGpsConfForm& f)
{
    return {f.GSMCheckPin,   f.GSMEnterPin,    f.GSMEnterConfig,      f.GSMCheckRegister, f.GSMCheckGPRS,
            f.GSMConnectGPRS, f.GSMConnectServer, f.GSMDisconnectServer, f.GSMCallNumber};
}
// A wizard part-way through, with the GSM ONLINE monitor running.
void WizardMidway(TGpsConfForm& f)
{
    for (TShape* lamp : WizardLamps(f)) {
        lamp->SetBrushColor(QColor(0, 128, 0));
        lamp->SetBrushStyle(Qt::DiagCrossPattern);
    }
    for (TButton* b : WizardSteps(f))
        b->SetEnabled(true);
    f.GSMOn->SetEnabled(true);
    f.TimerGSM->SetEnabled(true);
    f.StartStopGSM->SetCaption(f.TranslateText(QStringLiteral("Остановить проверку")));
}
// What the wizard's switch-off step leaves: every lamp red, every step but
// the switch-on disabled, the monitor stopped.
void ExpectSwitchedOff(TGpsConfForm& f)
{
    for (TShape* lamp : WizardLamps(f)) {
        EXPECT_EQ(lamp->BrushColor(), QColor(255, 0, 0)) << lamp->objectName().toStdString();
        EXPECT_EQ(lamp->BrushStyle(), Qt::SolidPattern) << lamp->objectName().toStdString();
    }
    for (TButton* b : WizardSteps(f))
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f.TimerGSM->Enabled());
    EXPECT_EQ(f.StartStopGSM->Caption(), f.TranslateText(QStringLiteral("Начать проверку")));
}

constexpr const char* kSuccess = "Достигнут конец файла, конец перепрошивки:";
constexpr const char* kFailure = "Ошибка перепрошивки модема, пожалуйста, повторите попытку";

} // namespace

TEST_F(Reprogramming, TheTerminalReassemblesTheImageByteForByte)
{
    // one full frame; a full frame and a 1-byte last piece; a 1-byte record;
    // then three of the largest records, so the sequence number wraps
    const TModemImageFile image = MakeImage({580, 581, 1, 65536, 65536, 65536});
    SetModem([](TermSim::ModemProgramming& m) { m.busyWaits = 2; });
    Run(image.bytes);

    const TermSim::ModemProgramming modem = Modem();
    EXPECT_EQ(modem.records, image.records);
    EXPECT_TRUE(Log().contains(kSuccess)) << Log().toStdString();
    EXPECT_FALSE(Log().contains(kFailure));
    EXPECT_TRUE(Log().contains("Прошивка TEST-IMAGE для LE910 (длина 70)"));
    // the total counts every byte sent, n + 1 of each record
    EXPECT_TRUE(Log().contains("отправлено 197770 байт")) << Log().toStdString();
    EXPECT_EQ(form->ProgressBar1->Max(), image.bytes.size());
    EXPECT_EQ(form->ProgressBar1->Position(), form->ProgressBar1->Max());
    // "GSMWAIT=0" keeps the wait going without a reconnection
    EXPECT_EQ(LogCount("Waiting... ("), 2 * 6);
    EXPECT_FALSE(Log().contains("Op: "));

    // 1 + 2 + 1 + 3 × 113 frames, numbered from 1, 255 followed by 0
    ASSERT_EQ(modem.sequences.size(), 343u);
    for (size_t i = 0; i < modem.sequences.size(); ++i)
        ASSERT_EQ(modem.sequences[i], int((i + 1) % 256)) << i;
    bool wrapped = false;
    for (const std::string& c : terminal.Sent()) {
        if (c.starts_with("GSMRAW=")) {
            EXPECT_EQ(c.size(), 595u);
        }
        wrapped = wrapped || c.starts_with("GSMRAW=000,580,");
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(Log().contains("An: GSMRAW=3;")); // the 1-byte last piece of the second record

    // the record trace is the image without its header
    EXPECT_EQ(FileBytes(folder.filePath("telittest.txt")), image.bytes.mid(image.headerLength));
    // the switch-off ran before and after, and the terminal is closed
    EXPECT_EQ(LogCount("Switching off GSM"), 2);
    EXPECT_FALSE(form->FCurrentDevice.ZdusbHandle);
}

TEST_F(Reprogramming, ALostEchoIsRetriedOnANewConnection)
{
    const TModemImageFile image = MakeImage({1200});
    SetModem([](TermSim::ModemProgramming& m) { m.dropEchoes = 2; });
    Run(image.bytes);

    // the first frame went twice unanswered: two failed tries, two reconnections
    EXPECT_EQ(LogCount("Err0... ("), 1);
    EXPECT_EQ(LogCount("Err1... ("), 1);
    EXPECT_EQ(LogCount("Op: 1"), 2);
    EXPECT_TRUE(Log().contains(kSuccess));
    EXPECT_EQ(Modem().records, image.records); // the repeats were not taken twice
    EXPECT_EQ(Frames(), 5);
}

TEST_F(Reprogramming, RunsThatCannotFinishEndWithTheFailureLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<void(TermSim::ModemProgramming&)> modem;
        const char* line;  // a line the run logs
        int frames;        // frames sent
        size_t taken;      // records the modem took
    };
    const TModemImageFile two = MakeImage({100, 40});
    QByteArray cut = two.bytes;
    cut.chop(5);
    QByteArray stray = two.bytes;
    stray.append('\x03');
    const auto none = [](TermSim::ModemProgramming&) {};
    form->FLanguage = 0; // the lines about a bad image, in Russian
    const std::vector<Case> cases = {
        {"last record cut", cut, none, "Файл прошивки обрезан: запись 40 байт, в файле 35", 1, 1},
        {"a stray byte after the records", stray, none, "Файл прошивки обрезан: нет длины записи", 2, 2},
        {"header length below 66", MakeImage({100}, 20).bytes, none, "Неверный заголовок файла прошивки: длина 20", 0, 0},
        // the modem never says the records are taken: both wait out their
        // 20 s and the transfer goes on to the end, yet fails
        {"record wait timed out", two.bytes, [](TermSim::ModemProgramming& m) { m.waitSilent = true; },
         "TIMEOUT ERROR!!! CurrentPosition 140", 2, 0},
        {"modem refuses the record", two.bytes, [](TermSim::ModemProgramming& m) { m.waitFatal = true; },
         "Ответ: (47) GSMWAIT=2;", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->HistoryMemo->Lines().Clear();
        SetModem([&](TermSim::ModemProgramming& m) {
            m = TermSim::ModemProgramming();
            c.modem(m);
        });
        Run(c.bytes);
        EXPECT_TRUE(Log().contains(QString::fromUtf8(c.line))) << Log().toStdString();
        EXPECT_TRUE(Log().contains(kFailure));
        EXPECT_FALSE(Log().contains(kSuccess));
        EXPECT_EQ(Frames(), c.frames);
        EXPECT_EQ(Modem().records.size(), c.taken);
    }
}

TEST_F(Reprogramming, ProgrammingModeAnswers)
{
    const TModemImageFile image = MakeImage({10});

    SetModem([](TermSim::ModemProgramming& m) { m.enterAnswer = 0; });
    Run(image.bytes);
    EXPECT_TRUE(Log().contains("Ошибка переключения в режим прошивки: TELITENTER=0;"));
    EXPECT_EQ(Frames(), 0);

    // the late report of the switch-off, then the second modem version
    form->HistoryMemo->Lines().Clear();
    SetModem([](TermSim::ModemProgramming& m) {
        m.enterAnswer = 2;
        m.lateOffReport = true;
    });
    Run(image.bytes);
    EXPECT_TRUE(Log().contains("Ответ: 2 (54) TELITENTER=2;")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("Версия модема V2"));
    EXPECT_TRUE(Log().contains(kSuccess));

    // a file that is not there
    form->HistoryMemo->Lines().Clear();
    form->FirmwarePath->SetText(folder.filePath("missing.bin"));
    form->TelitInitClick(nullptr);
    EXPECT_TRUE(Log().contains("Ошибка открытия файла " + folder.filePath("missing.bin")));
}

TEST_F(Reprogramming, WithoutATerminalOnlyTheOpenFailureIsLogged)
{
    terminal.Detach();
    form->FCurrentDevice = TDevEntry{std::string(), 0xFFFF, dkNone, 0};
    WizardMidway(*form);
    form->TelitInitClick(nullptr);
    EXPECT_TRUE(Log().contains("Ошибка открытия порта USB"));
    EXPECT_FALSE(Log().contains("TELITENTER"));
    // the wizard's switch-off ran all the same; with nothing confirmed the
    // switch-on stays disabled
    ExpectSwitchedOff(*form);
    EXPECT_FALSE(form->GSMOn->Enabled());
}

// Before and after its transfer the reprogramming runs the wizard's own
// switch-off step, so the wizard is left as that step leaves it.
TEST_F(Reprogramming, TheWizardIsLeftAsItsSwitchOffStepLeavesIt)
{
    WizardMidway(*form);
    Run(MakeImage({10}).bytes);
    EXPECT_TRUE(Log().contains(kSuccess));
    ExpectSwitchedOff(*form);
    EXPECT_TRUE(form->GSMOn->Enabled()); // the terminal confirmed the switch-off
    EXPECT_EQ(LogCount("Switching off GSM"), 2);
}

TEST_F(Reprogramming, OnTheFtdiDriverTheSecondRetryCyclesThePort)
{
    terminal.Attach(*form, TermSim::Profile{}, TSimBranch::Ftdi);
    const TModemImageFile image = MakeImage({600});
    SetModem([](TermSim::ModemProgramming& m) { m.dropEchoes = 2; });
    const int64_t start = clock.NowMs();
    Run(image.bytes);

    // try 0 reconnects, try 1 cycles the port first, try 2 is echoed
    const QString log = Log();
    EXPECT_EQ(LogCount("Op: 1"), 2) << log.toStdString();
    EXPECT_EQ(LogCount("Cy: 0"), 1);
    EXPECT_LT(log.indexOf("Op: 1"), log.indexOf("Cy: 0")); // newest first
    EXPECT_TRUE(log.contains(kSuccess));
    EXPECT_EQ(Modem().records, image.records);
    EXPECT_GE(clock.NowMs() - start, 250);
}

// A picture of the GSM check page with the reprogramming panel after a
// transfer. Only when a folder is named.
class ReprogrammingShots : public ShotsTest<Reprogramming> {};

TEST_F(ReprogrammingShots, Screenshots)
{
    form->Panel244->SetVisible(true); // as a start with "telit" shows it
    Run(MakeImage({1200, 40}).bytes);
    ShootPages({"TabSheet40"}, "reprogramming");
}

// The CAN frame checks against a terminal that answers in pieces or too late,
// and the CAN stream log they write, on the virtual clock.
#include "common/goldenfile.h"
#include "core/services/clock.h"
#include "core/services/messagelog.h"
#include "diag/livecheck.h"
#include "diag_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

#include <QFile>

namespace {

// Two polls the bus alternates, told apart by the speed they carry.
const std::vector<TermSim::CanFrame> kFirst = {{0x18FEF100, 0x00140000, 0}, {0x0CF00400, 0, 0x20}};
const std::vector<TermSim::CanFrame> kSecond = {{0x18FEF100, 0x001E0000, 0}, {0x18FEEE00, 0x2C006478, 0}};

QStringList Lines(const std::vector<TermSim::CanFrame>& frames)
{
    QStringList lines;
    for (const TermSim::CanFrame& f : frames)
        lines << QString::asprintf("%08x %08x %08x", f.id, f.a, f.b);
    return lines;
}

using TPoll = void (TGpsConfForm::*)(TObject*);

// The three kinds of CAN frame check, each by one poll.
const struct {
    const char* Name;
    TPoll Poll;
} kChecks[] = {
    {"J1939", &TGpsConfForm::CANPushClick},
    {"protocol setup", &TGpsConfForm::CANCustomClick},
    {"states", &TGpsConfForm::Timer9Timer},
};

class CanAnswers : public DiagTest {
protected:
    void SetUp() override
    {
        DiagTest::SetUp();
        TermSim::Profile p;
        p.serial = "0250002";
        p.canPolls = {kFirst, kSecond};
        Attach(p);
    }
    void TearDown() override
    {
        SetLiveClockStart({});
        DiagTest::TearDown();
    }
    QString StreamLog() const { return ProgramPath("CAN") + "/0250002-CANstream.txt"; }
    QStringList StreamLines() const { return LogTexts(StreamLog()); }
    int Errors() const { return LogCount("Error: "); }
    // Waits until the terminal has sent all it owes, late answers included:
    // its pauses run on the test's clock, moved on here until they end.
    void LetTheTerminalFinish()
    {
        const size_t owed = terminal.Terminal().Commands().size();
        for (int step = 0; step < 1000 && !terminal.Terminal().WaitHandled(owed, 1); ++step)
            clock.Advance(100);
        ASSERT_TRUE(terminal.Terminal().WaitHandled(owed, 10000));
    }
};

} // namespace

// An answer in pieces, the first ending right after "CANTEST=", is read on
// until its 15 frames are there: every check takes it whole.
TEST_F(CanAnswers, AnswersInPiecesAreReadWhole)
{
    terminal.Terminal().SetPieces(3, 20);
    for (const auto& check : kChecks) {
        QFile::remove(StreamLog());
        (form.get()->*check.Poll)(nullptr);
        (form.get()->*check.Poll)(nullptr);
        EXPECT_EQ(StreamLines(), Lines(kFirst) + Lines(kSecond)) << check.Name;
        EXPECT_EQ(Errors(), 0) << check.Name << "\n" << Log().toStdString();
    }
    EXPECT_EQ(form->CanLabel1->Caption(), "30");
    EXPECT_EQ(form->CANGrid->RowCount(), 4);
    const int last = form->CANCGRID->RowCount() - 1;
    EXPECT_EQ(form->CANCGRID->Cells(0, last), "18FEEE00");
    EXPECT_EQ(form->CANCGRID->Cells(3, last), "0001 1110 0010 0110"); // bits 0-15 of 0x6478
}

// An answer that comes after the poll gave up waiting, whole or its tail, is
// not taken for the next poll's: that poll shows and logs its own frames, and
// the one after it the next ones, none lost.
TEST_F(CanAnswers, LateAnswerIsNotTakenForTheNextPoll)
{
    const struct {
        const char* Name;
        void (*Fault)(TermSim::Terminal&);
    } lates[] = {
        {"whole answer late", [](TermSim::Terminal& t) { t.SetDelay(3000); }},
        {"tail late", [](TermSim::Terminal& t) { t.SetPieces(2, 4000); }},
    };
    terminal.Terminal().SetPauseClock([] { return Clock().NowMs(); });
    for (const auto& late : lates) {
        QFile::remove(StreamLog());
        form->HistoryMemo->Lines().Clear();
        terminal.Terminal().UpdateProfile([](TermSim::Profile& p) { p.canPoll = 0; });
        late.Fault(terminal.Terminal());
        const int rows = form->CANGrid->RowCount();
        form->CANPushClick(nullptr); // asks for the first poll's frames, gets them too late
        EXPECT_EQ(Errors(), 1) << late.Name;
        EXPECT_EQ(form->CANGrid->RowCount(), rows) << late.Name;
        EXPECT_FALSE(QFile::exists(StreamLog())) << late.Name;

        terminal.Terminal().ClearFaults();
        LetTheTerminalFinish();
        form->CanLabel1->SetCaption("-");
        form->CANPushClick(nullptr);
        EXPECT_EQ(form->CanLabel1->Caption(), "30") << late.Name;
        EXPECT_EQ(StreamLines(), Lines(kSecond)) << late.Name;
        form->CANPushClick(nullptr);
        EXPECT_EQ(form->CanLabel1->Caption(), "20") << late.Name;
        EXPECT_EQ(StreamLines(), Lines(kSecond) + Lines(kFirst)) << late.Name;
        EXPECT_EQ(Errors(), 1) << late.Name;
    }
}

// The hidden button of the J1939 page makes one poll and starts nothing.
TEST_F(CanAnswers, HiddenPushButtonPollsOnce)
{
    auto* push = form->FindControl<TButton>(QStringLiteral("CANPush"));
    ASSERT_TRUE(push);
    EXPECT_FALSE(push->Visible());
    EXPECT_EQ(push->Caption(), "Пыщь!");
    EXPECT_EQ(push->parentWidget()->window(), form.get());
    push->Click();
    EXPECT_EQ(terminal.Sent(), std::vector<std::string>{"CANTEST=0,250;$"});
    EXPECT_EQ(form->CANGrid->Cells(0, 1), "18FEF100");
    EXPECT_FALSE(form->Timer1->Enabled());
}

// The stream log the CAN checks share, stamped by the virtual clock from a
// fixed start: lines of several checks in poll order, nothing for empty
// slots, garbled or cut answers. The stamps are compared as the seconds they
// lie after the start, so the file does not depend on the desktop's date format.
TEST_F(CanAnswers, StreamLogOfSeveralChecks)
{
    const QDateTime start(QDate(2026, 12, 18), QTime(9, 30, 0));
    SetLiveClockStart(start);
    terminal.Terminal().UpdateProfile([](TermSim::Profile& p) {
        p.canPolls = {
            // harvester (11-bit), an empty slot, ISO 11783 process data to
            // destination 0 and to 0xFF
            {{0x401, 0x12345678, 0x9ABCDEF0}, {0, 0, 0}, {0x18CB0021, 0x01230003, 0x64}, {0x18CBFF21, 0x01230003, 0x65}},
            {{0x18FEF100, 0x00140000, 0}, {0x0CF00400, 0x7D7D0001, 0xFFFFFF20}},
        };
    });

    form->Button8Click(nullptr);
    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(75);
        form->Timer1Timer(nullptr);
    }
    form->Button8Click(nullptr);
    EXPECT_EQ(form->FindControl<TStringGrid>(QStringLiteral("StringISOBUS"))->Cells(1, 0), "100");

    // an answer in pieces, then a garbled one
    clock.Advance(1000);
    terminal.Terminal().SetPieces(4, 10);
    form->CANPushClick(nullptr);
    terminal.Terminal().SetPieces(1);
    clock.Advance(1000);
    terminal.Terminal().SetOverride("CANTEST=0,250;$", "CANTEST=\r\n401.zz;", 1);
    form->CANPushClick(nullptr);

    // the protocol-setup and states tests write into the same file
    form->StartMainCanTestClick(nullptr);
    clock.Advance(250);
    form->CANCustomClick(nullptr);
    clock.Advance(250);
    form->CANCustomClick(nullptr);
    form->StartMainCanTestClick(nullptr);
    form->Button99Click(nullptr);
    clock.Advance(750);
    form->Timer9Timer(nullptr);
    form->Button99Click(nullptr);
    EXPECT_EQ(Errors(), 1);

    const QByteArray bytes = FileBytes(StreamLog());
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    QStringList lines;
    for (const QByteArray& raw : bytes.split('\n')) {
        if (raw.isEmpty())
            continue;
        const QString line = QString::fromLatin1(raw).chopped(1);
        const qsizetype bar = line.indexOf(" | ");
        const QString stamp = line.left(bar);
        QString offset = QStringLiteral("? ") + stamp;
        for (int s = 0; s < 60; ++s)
            if (DateTimeText(start.addSecs(s)) == stamp)
                offset = QStringLiteral("+%1 s").arg(s);
        lines << offset + line.mid(bar);
    }
    ExpectGoldenFile(QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/can_stream.txt"), lines);
}

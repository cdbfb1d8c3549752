// The termsim program: the pseudo-terminal line, the profile options and the
// control channel on standard input.
#include "pty_client.h"
#include "termsim/control.h"
#include "termsim/terminal.h"
#include "termsim_program.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Output may arrive in parts, so this waits until a full line is there. If nothing comes for 5
// seconds it returns an empty string, which fails the caller's comparison. The line end is trimmed
// off.
QString ReadLine(QProcess& process)
{
    while (!process.canReadLine())
        if (!process.waitForReadyRead(5000))
            return {};
    return QString::fromLatin1(process.readLine()).trimmed();
}

TEST(TermsimProgram, PrintsItsTerminalAndObeysControlLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the program starts. The profile names the seed without a directory, so
        // it has to be found beside the profile.
        std::ofstream(dir.filePath("seed.zqc").toStdString(), std::ios::binary) << "IP=10.1.1.1;\r\n";
        std::ofstream(dir.filePath("t.profile").toStdString(), std::ios::binary) << "serial=7654321\nzqc=seed.zqc\n";
    }
    QProcess program;
    // The profile file and single options are given together, and the answers below must show
    // values from both.
    program.start(TERMSIM_PROGRAM,
                  {"--profile", dir.filePath("t.profile"), "--version", "HEXL-12.80;", "--hardware", "E0000C7F"});
    ASSERT_TRUE(program.waitForStarted(5000));

    const QString first = ReadLine(program);
    ASSERT_TRUE(first.startsWith("PTY /dev/")) << first.toStdString();
    // Cuts off "PTY " and keeps the device path that the client opens.
    PtyClient client(first.mid(4).toStdString());
    ASSERT_TRUE(client.IsOpen());

    client.Write("GIP$");
    EXPECT_EQ(client.Read(12), "IP=10.1.1.1;");
    client.Write("FL_READ_VERSION$");
    EXPECT_EQ(client.Read(13), "HEXL-12.80;\r\n");
    client.Write("GHARDWARE$");
    EXPECT_EQ(client.Read(18), "HARDWARE=E0000C7F;");

    program.write("silence on\n");
    // Control lines and terminal commands travel on separate channels. Waiting for OK makes sure
    // the switch is in force before the next command is sent.
    EXPECT_EQ(ReadLine(program), "OK");
    client.Write("GIP$");
    EXPECT_EQ(client.Read(0, 300), "");

    // The program receives the backslash escapes as text and turns them into CR and LF; only the
    // last newline ends the control line. The answer is therefore 11 + 2 = 13 bytes.
    program.write("override GIP$ IP=9.9.9.9;\\r\\n\n");
    EXPECT_EQ(ReadLine(program), "OK");
    program.write("silence off\n");
    EXPECT_EQ(ReadLine(program), "OK");
    // With silence lifted the override answers, not the address from the seed.
    client.Write("GIP$");
    EXPECT_EQ(client.Read(13), "IP=9.9.9.9;\r\n");

    // An unknown line is reported but does not end the program, which still obeys the quit below.
    program.write("frobnicate\n");
    EXPECT_TRUE(ReadLine(program).startsWith("ERROR "));

    program.write("quit\n");
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A slow terminal from the start, and the help that tells how to make one.
TEST(TermsimProgram, DelayOptionSlowsEveryAnswerAndHelpListsTheControlLines)
{
    QProcess program;
    program.start(TERMSIM_PROGRAM, {"--delay", "300"});
    ASSERT_TRUE(program.waitForStarted(5000));
    const QString first = ReadLine(program);
    ASSERT_TRUE(first.startsWith("PTY /dev/")) << first.toStdString();
    PtyClient client(first.mid(4).toStdString());
    ASSERT_TRUE(client.IsOpen());
    QElapsedTimer waited;
    // Started before the command is written, so the 300 ms of delay lie wholly inside the measured
    // time.
    waited.start();
    client.Write("FL_READ_VERSION$");
    EXPECT_EQ(client.Read(13), "JUNT-12.84;\r\n");
    EXPECT_GE(waited.elapsed(), 300);
    program.write("quit\n");
    ASSERT_TRUE(program.waitForFinished(5000));

    // A word, a negative number and an empty value are each refused with exit code 2 and a message
    // that names the option.
    for (const char* bad : {"soon", "-5", ""}) {
        QProcess refused;
        refused.start(TERMSIM_PROGRAM, {"--delay", bad});
        ASSERT_TRUE(refused.waitForFinished(5000));
        EXPECT_EQ(refused.exitCode(), 2) << bad;
        EXPECT_TRUE(refused.readAllStandardError().contains("--delay")) << bad;
    }

    QProcess help;
    help.start(TERMSIM_PROGRAM, {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    const QString text = QString::fromLatin1(help.readAllStandardOutput());
    // The leading line break and two spaces pin a control line to the start of its own help entry,
    // so a mention elsewhere in the text does not count.
    for (const char* line : {"--delay MS", "\n  delay <ms>", "\n  silence on|off", "\n  vanish [<n>]",
                             "\n  pieces <n>", "\n  garbage off|replace|before", "\n  override <command> <answer>",
                             "\n  clear", "\n  quit"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
}

TEST(TermsimProgram, RefusesABadProfile)
{
    QProcess program;
    // The program must end by itself with a message about the protection level, not start with
    // some other level.
    program.start(TERMSIM_PROGRAM, {"--protection", "7"});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("protection"));
}

TEST(ControlLines, SwitchFaultsOrSayWhatIsWrong)
{
    // The terminal is never started: control lines only set its switches, which can be read back
    // without a pseudo-terminal.
    TermSim::Terminal terminal;
    // All lines go to the same terminal in this order. An empty line is accepted, and an unknown
    // escape such as \q is refused.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"delay 250", true},          {"pieces 3 20", true},      {"garbage before 4", true},
        {"nmea on", true},            {"vanish 3", true},         {"silence on", true},
        {"override G\\x41$ - 2", true},
        {"delay soon", false},        {"pieces 0", false},        {"garbage sideways", false},
        {"override GIP$ \\q", false}, {"silence maybe", false},   {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TermSim::ApplyControlLine(terminal, c.line).ok, c.ok) << c.line;

    // The refused lines ran after the good ones, so these values also show that a refused line
    // changes nothing: "delay soon" leaves 250 and "pieces 0" leaves 3.
    const TermSim::Faults faults = terminal.CurrentFaults();
    EXPECT_EQ(faults.delayMs, 250);
    EXPECT_EQ(faults.pieces, 3);
    EXPECT_EQ(faults.pieceGapMs, 20);
    EXPECT_EQ(faults.garbage, TermSim::Garbage::Before);
    EXPECT_EQ(faults.garbageCount, 4u);
    EXPECT_TRUE(faults.nmeaNoise);
    EXPECT_EQ(faults.vanishAfter, 3);
    EXPECT_TRUE(faults.silence);

    EXPECT_TRUE(TermSim::ApplyControlLine(terminal, "clear").ok);
    EXPECT_EQ(terminal.CurrentFaults().delayMs, 0);
    // Quit only comes back as a flag in the result; ending the program is left to the caller.
    EXPECT_TRUE(TermSim::ApplyControlLine(terminal, "quit").quit);
}

} // namespace

#pragma once
// A main window wired to a simulated terminal for the write: virtual time, a
// scripted dialog service, a fresh program folder for the backup files, and
// the log read in the order it was written.
#include "common/simwindow.h"
#include "config/decoderapply_form.h"
#include "core/frame/gpsconfform.h"
#include "core/services/clock.h"
#include "core/services/programdir.h"
#include "server/serverwindows_form.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

class WriteTest : public ::testing::Test {
protected:
    static constexpr const char* Serial = "0250000"; // a short answer budget keeps silent cases brief

    WriteTest() : realClock(SetClock(&clock)) {}
    ~WriteTest() override { SetClock(realClock); }

    void SetUp() override
    {
        QDir(ProgramPath("CONF")).removeRecursively();
        ParameterLockMask = 0;
        form = std::make_unique<TGpsConfForm>();
        form->FLanguage = 1;
    }
    void TearDown() override
    {
        Detach();
        form.reset();
        ParameterLockMask = 0;
    }
    void Detach() { terminal.Detach(); }

    // The next case of a table on the same window (a window takes long to
    // build): no terminal, no backup files, an empty log.
    void NextCase()
    {
        Detach();
        QDir(ProgramPath("CONF")).removeRecursively();
        ParameterLockMask = 0;
        form->HistoryMemo->Lines().Clear();
        form->Button5->setProperty("ImageIndex", -1);
    }
public:
    void SetText(const char* control, const char* text)
    {
        ASSERT_TRUE(SetControlText(*form, control, QString::fromUtf8(text))) << control;
    }

protected:
    // A terminal on the maker's branch, connected as the read leaves it:
    // firmware number, hardware word, gated flag, a PIN and a password.
    void Attach(int firmware, uint32_t hardware, bool gated, TermSim::Profile p = {})
    {
        p.serial = Serial;
        terminal.Attach(*form, p);
        TGpsConfForm& f = *form;
        f.SerNum->SetCaption(Serial);
        f.FFirmwareNumber = firmware;
        f.FHardwareMask = hardware;
        f.FHardwareGated = gated;
        f.PIN->SetText("1234");
        f.Edit6->SetText("Abcd2345");
        f.CurrentSuper->SetCaption("0");
    }

    // Log lines, oldest first (the history pane shows the newest on top).
    QStringList LogLines() const
    {
        QStringList lines;
        TStrings& memo = form->HistoryMemo->Lines();
        for (int i = memo.Count() - 1; i >= 0; --i)
            lines << memo[i];
        return lines;
    }
    bool Logged(const QString& line) const { return LogLines().contains(line); }
    std::vector<std::string> Sent() const { return terminal.Sent(); }
    // Commands sent whose text begins with key and "=".
    int SentCount(const std::string& key) const
    {
        int n = 0;
        for (const std::string& c : Sent())
            n += c.rfind(key + "=", 0) == 0;
        return n;
    }
    int Image() const { return form->Button5->property("ImageIndex").toInt(); }

    // The backup files of this write's terminal.
    QStringList BackupFiles() const
    {
        const QString folder = ProgramPath(QStringLiteral("CONF/%1").arg(Serial));
        QStringList files;
        // The terminal's folder also holds its device record (.zdb).
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.zqc")}, QDir::Files, QDir::Name))
            files << folder + "/" + name;
        return files;
    }
    QByteArray BackupBytes() const
    {
        const QStringList files = BackupFiles();
        if (files.size() != 1)
            return {};
        QFile f(files.front());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TVirtualClock clock;
    TClock* realClock;
    TScopedDialogs dialogs;
    std::unique_ptr<TGpsConfForm> form;
    TSimWindow terminal;
};

// A stand-in for the configuration server's queue: what the write puts in.
class TRecordingQueue : public TLoadFromServer {
public:
    bool QueueCommand(TCommandBuffer& command) override
    {
        Queued.push_back(command.Str());
        return true;
    }
    std::vector<std::string> Queued;
};

// The rich configuration text the read's simulator profiles are seeded with:
// every block of settings filled.
inline std::string RichConfigText()
{
    QFile f(QStringLiteral(ZD_TEST_SOURCE_DIR "/../../tools/termsim/profiles/read_full.zqc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

// A command or file as text a reviewer can read: CR, LF and other control
// bytes written as escapes, one command per line.
inline std::string Shown(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += char(c);
    }
    return out;
}

// Compares text with a golden file of tests/transfer/golden; ZD_UPDATE_GOLDEN=1
// writes it instead (a changed golden file is reviewed before it is committed).
inline void ExpectGolden(const char* name, const std::string& text)
{
    const QString path = QStringLiteral(ZD_TEST_SOURCE_DIR "/golden/%1").arg(name);
    if (qEnvironmentVariableIntValue("ZD_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), qint64(text.size()));
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(f.readAll().toStdString(), text) << path.toStdString();
}

// The firmware update from the window's side: a simulated terminal with an
// old firmware found by the device search, the update server's newer image,
// the question, and the signed stand-in loader; and a start-up with the
// automatic update check, whose threads share one firmware folder.
#include "common/fakeinfoserver.h"
#include "common/quietwatch.h"
#include "common/searchtick.h"
#include "common/simlink.h"
#include "fakeupdateserver.h"
#include "loaderkey.h"

#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "server/firmwarefiles.h"
#include "server/firmwareloader.h"
#include "server/updates.h"
#include "server/updatethread.h"
#include "vcl/dialogs_fake.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The stand-in loader of these tests stays running until the test lets it
// go, so the search can be seen waiting for it. It runs as a private copy, so
// its marks go beside the fetched loader in the firmware file's folder.
const QByteArray kWaitingLoader =
    "#!/bin/sh\n"
    "l=\"${1%/*}/MVUSBFWLoader.exe\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$l.args.tmp\" && mv \"$l.args.tmp\" \"$l.args\"\n"
    "i=0; while [ ! -e \"$l.release\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the event loop until done() or 20 s have passed.
bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return done();
}

class FirmwareUpdateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(FirmwareDir()).removeRecursively();
        QFile pem(ProgramPath("maker.pem"));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(key.PublicPem);
        pem.close();
        info.Files[kLoaderUrlPath] = kWaitingLoader;
        info.Files[QByteArray(kLoaderUrlPath) + ".sig"] = key.Sign(kWaitingLoader);
    }
    void TearDown() override
    {
        QFile::remove(SettingsFilePath());
        QFile::remove(ProgramPath("maker.pem"));
    }
    // The settings a window reads as it starts.
    void Configure(bool autoCheck)
    {
        QFile::remove(SettingsFilePath());
        TIniFile ini(SettingsFilePath());
        ini.WriteString("UPDATE", "Address", "127.0.0.1");
        ini.WriteInteger("UPDATE", "Port", server.Port());
        ini.WriteString("UPDATE", "LoaderKey", ProgramPath("maker.pem"));
        ini.WriteString("SERVERS", "InfoServer", info.HostAndPort());
        ini.WriteBool("MISC", "AutoCheckUpdates", autoCheck);
        ini.WriteBool("MISC", "CheckFirmware", true);
        ini.UpdateFile();
    }
    static QStringList Log(TGpsConfForm& form)
    {
        QStringList lines = form.HistoryMemo->Lines().ToStringList();
        std::reverse(lines.begin(), lines.end()); // oldest first
        return lines;
    }
    int LoaderFetches() const
    {
        int n = 0;
        for (const auto& r : info.Requests)
            n += r.Path == kLoaderUrlPath;
        return n;
    }

    TTestKey key;
    TFakeUpdateServer server;
    TFakeInfoServer info;
    TScopedDialogs dialogs;
};

} // namespace

TEST_F(FirmwareUpdateWindow, SearchFindsAnOldTerminalAndTheLoaderRuns)
{
    Configure(false);
    TermSim::Profile old;
    old.version = "JUNT-12.51;";
    TSimLink sim(TSimBranch::Zdusb, old);
    TGpsConfForm form;
    form.FLanguage = 0;
    form.UnReadBox->SetChecked(true); // the handshake is enough to know the firmware
    QuietDeviceWatch(form);
    form.CheckFirmware->SetChecked(true);
    dialogs->MessageAnswers = {IDYES};
    QWidget* buttons[] = {form.FindControl<QWidget>(QLatin1String("btCheckFW")),
                          form.FindControl<QWidget>(QLatin1String("btDownloadFW"))};
    for (QWidget* b : buttons) {
        ASSERT_TRUE(b);
        b->setEnabled(false);
    }

    SearchTick(form);
    ASSERT_EQ(form.FCurrentDevice.Serial, 1234567);
    const QString args = LoaderFilePath() + ".args";
    ASSERT_TRUE(PumpUntil([&] { return QFile::exists(args); })) << Log(form).join('\n').toStdString();

    // The question was asked, and the loader got the newer image and the switch.
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "Обновление прошивки");
    EXPECT_EQ(QString::fromUtf8(ReadFile(args)).split('\n', Qt::SkipEmptyParts),
              QStringList({FirmwareFilePath("JUNT-12.60"), "-autowrite"}));
    EXPECT_EQ(ReadFile(FirmwareFilePath("JUNT-12.60")), BuildFirmwareFile("JUNT-12.60", server.BuildTime, server.Image));
    // The check asked for the terminal's own version under its serial number.
    ASSERT_FALSE(server.Received.isEmpty());
    EXPECT_EQ(qFromLittleEndian<uint32_t>(server.Received.first().constData() + 5), 1234567u);
    EXPECT_EQ(server.Received.first().mid(10, 11), "JUNT-12.51;");

    // While the loader runs the search waits for it.
    form.FindDevTimer->SetEnabled(true);
    const int tag = form.FindDevTimer->Tag();
    form.FindDevTimerTimer(form.FindDevTimer);
    EXPECT_EQ(Log(form).last(), "Ожидание...");
    EXPECT_EQ(form.FindDevTimer->Tag(), tag - 1);
    form.FindDevTimer->SetEnabled(false);

    QFile(LoaderFilePath() + ".release").open(QIODevice::WriteOnly);
    ASSERT_TRUE(WaitForUpdateThreads(20000));
    EXPECT_FALSE(form.FLoaderRunning);
    for (QWidget* b : buttons) // the check ended with a loaded update
        EXPECT_TRUE(b->isEnabled() && !b->isVisible());
    const QStringList log = Log(form);
    const auto at = [&](const QString& line) { return log.indexOf(line); };
    EXPECT_LT(at("Используем прибор  1234567, версия прошивки JUNT-12.51;"), at("Подключение к серверу обновлений..."));
    EXPECT_LT(at("Подключение к серверу обновлений..."), at("Обновление загружено"));
    EXPECT_EQ(LoaderFetches(), 1);
}

TEST_F(FirmwareUpdateWindow, StartUpWithTheAutomaticCheckSharesOneFolder)
{
    Configure(true);
    TSimLink::LoadDrivers(); // no start-up box about missing drivers
    TGpsConfForm form;
    form.show(); // its start-up asks for every family and the loader
    QuietDeviceWatch(form);
    form.FindDevTimer->SetEnabled(false);
    ASSERT_TRUE(WaitForUpdateThreads(20000));
    // Every family got the same image here: four threads wrote one file.
    EXPECT_EQ(Log(form).count("Firmware JUNT-12.60 loaded"), 4) << Log(form).join('\n').toStdString();
    EXPECT_EQ(ReadFile(FirmwareFilePath("JUNT-12.60")), BuildFirmwareFile("JUNT-12.60", server.BuildTime, server.Image));
    EXPECT_EQ(ReadFile(LoaderFilePath()), kWaitingLoader);
    EXPECT_EQ(LoaderFetches(), 1);
    // Nothing half-written is left beside the files.
    EXPECT_EQ(QDir(FirmwareDir()).entryList(QDir::Files),
              QStringList({"JUNT-12.60.eraw", "MVUSBFWLoader.exe", "MVUSBFWLoader.exe.sig"}));
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);
}

// Firmware updates against a fake update server and a fake information server
// on 127.0.0.1: frames and checksums, the ".eraw" files, the threads' status
// lines, and the loader, which runs only when signed by the maker's key.
#include "common/fakeinfoserver.h"
#include "fakeupdateserver.h"
#include "loaderkey.h"

#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/programdir.h"
#include "server/firmwarefiles.h"
#include "server/firmwareloader.h"
#include "server/infoserver.h"
#include "server/updateprotocol.h"
#include "server/updates.h"
#include "server/updatethread.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(UpdateChecksums, CheckValues)
{
    EXPECT_EQ(Crc8Maxim("123456789", 9), 0xA1);
    EXPECT_EQ(Crc32Update(0xFFFFFFFFu, "123456789", 9), 0x340BC6D9u); // no final inversion
    EXPECT_EQ(Crc32Update(Crc32Update(0xFFFFFFFFu, "1234", 4), "56789", 5), 0x340BC6D9u);
    EXPECT_EQ(OnesComplementSum16("abc", 3), 0x62C4);            // odd last byte as a low byte
    EXPECT_EQ(OnesComplementSum16("\xFF\xFF\x02\x00", 4), 0x0002); // the carry goes back in
}

TEST(UpdateFrames, VersionQueryGolden)
{
    const QByteArray expected = Bytes({
        0x2B,                                           // "+"
        0x10, 0x00, 0x00, 0x00,                         // L = 16
        0x04, 0x03, 0x02, 0x01,                         // request id 0x01020304
        0x00,                                           // version query
        'J', 'U', 'N', 'T', '-', '1', '2', '.', '5', '1', ';', 0, 0, 0, 0, 0, // name field
        0x55,                                           // CRC-8 of bytes 0-25
        0x0D, 0x0A,
    });
    EXPECT_EQ(BuildVersionQuery(0x01020304, "JUNT-12.51;").toHex(' '), expected.toHex(' '));
    // A name longer than the field is cut to 16 bytes; the frame stays 29.
    EXPECT_EQ(BuildVersionQuery(1, "ABCDEFGHIJKLMNOPQRS").size(), 29);
}

TEST(UpdateFrames, NamesFromTheServer)
{
    for (const char* good : {"JUNT-12.60", "GORT-1.0", "CORV-999.99"})
        EXPECT_TRUE(IsFirmwareName(QString::fromLatin1(good))) << good;
    for (const char* bad : {"GORT-1.2/../../a", "../JUNT-1.2", "JUNT-12", "junt-1.2", "JUNT-1.2;", "JUNTA-1.2", ""})
        EXPECT_FALSE(IsFirmwareName(QString::fromLatin1(bad))) << bad;
}

TEST(FirmwareFiles, ErawGoldenInFixedZone)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    const QByteArray file = BuildFirmwareFile("JUNT-12.60", 1700000000, Bytes({1, 2, 3}));
    oldTz.isNull() ? qunsetenv("TZ") : qputenv("TZ", oldTz);
    tzset();
    const QByteArray expected = Bytes({0x2A, 0x00, 0x00, 0x80, // h + size = 42, bit 31 set
                                       0x5A, 0x86,             // sum over all 42 bytes with this field zero
                                       0x0A, 0x00})            // V = 10
                                + "JUNT-12.60" + Bytes({0x13, 0x00}) // D = 19
                                + "14.11.2023 22:13:20" + Bytes({1, 2, 3});
    EXPECT_EQ(file.toHex(' '), expected.toHex(' '));
}

TEST(FirmwareFiles, NewestLocalFileAndCheck)
{
    QDir(FirmwareDir()).removeRecursively();
    for (const char* name : {"JUNT-12.5", "JUNT-12.51", "JUNT-9.99", "GORT-20.1"})
        ASSERT_TRUE(WriteFirmwareFile(QString::fromLatin1(name), 0, "img"));
    (void)QFile(FirmwareDir() + "/JUNT-13.0x.eraw").open(QIODevice::WriteOnly); // not a version: skipped
    const auto newest = FindNewestLocalFirmware("JUNT-12.12;");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Name, "JUNT-12.51"); // minor 51 against 5
    EXPECT_FALSE(FindNewestLocalFirmware("HEXL-1.0;"));

    const uint32_t crc = Crc32Update(0xFFFFFFFFu, "img", 3);
    EXPECT_TRUE(CheckLocalFirmware("JUNT-12.5", 3, crc));
    EXPECT_FALSE(CheckLocalFirmware("JUNT-12.5", 4, crc));
    EXPECT_FALSE(CheckLocalFirmware("JUNT-12.5", 3, crc + 1));
    EXPECT_FALSE(CheckLocalFirmware("JUNT-1.1", 3, crc)); // no such file
    // A short file is not valid, and is no reason to fail.
    QFile cut(FirmwareFilePath("JUNT-12.5"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("\x01\x00\x00\x80\x00\x00\xFF\x7F", 8);
    cut.close();
    EXPECT_FALSE(CheckLocalFirmware("JUNT-12.5", 3, crc));
}

class FirmwareUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        key = new TTestKey;
        form = new TGpsConfForm;
    }
    static void TearDownTestSuite()
    {
        delete form;
        delete key;
    }
    void SetUp() override
    {
        QDir(FirmwareDir()).removeRecursively();
        form->HistoryMemo->Lines().Clear();
        form->FLanguage = 0;
        form->FFirmwareNumber = 1251;
        form->SuperLevel->SetCaption("0");
        form->FLoaderRunning = false;
        QFile pem(ProgramPath("maker.pem"));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(key->PublicPem);
        pem.close();
        Configure(server.Port());
        ServeLoader(kStandInLoader, key->Sign(kStandInLoader));
    }
    void TearDown() override { QFile::remove(SettingsFilePath()); }

    // updatePort 0: no update server is set at all, as by default.
    void Configure(uint16_t updatePort)
    {
        QFile::remove(SettingsFilePath());
        TIniFile ini(SettingsFilePath());
        if (updatePort != 0) {
            ini.WriteString("UPDATE", "Address", "127.0.0.1");
            ini.WriteInteger("UPDATE", "Port", updatePort);
        }
        ini.WriteString("SERVERS", "InfoServer", info.HostAndPort());
        ini.WriteString("UPDATE", "LoaderKey", ProgramPath("maker.pem"));
        ini.UpdateFile();
    }
    void ServeLoader(const QByteArray& program, const QByteArray& signature, int status = 200, bool cut = false)
    {
        info.Answers[kLoaderUrlPath] = {status, program, cut};
        info.Answers[QByteArray(kLoaderUrlPath) + ".sig"] = {200, signature, false};
    }
    // Runs one thread as the window starts it and waits for it to end.
    void Run(int mode, const QString& family, int requestId = 1)
    {
        StartUpdateFirmware(form, 24873, mode, family, requestId);
        ASSERT_TRUE(WaitForUpdateThreads(20000));
    }
    QStringList Log() const
    {
        QStringList lines;
        TStrings& memo = form->HistoryMemo->Lines();
        // The device search of a window shown by an earlier case may tick
        // meanwhile; its lines are not the update's.
        static const QStringList search = {QString::fromUtf8("Поиск..."), QStringLiteral("Search..."),
                                           QString::fromUtf8("Поиск закончен"), QStringLiteral("End of search"),
                                           QString::fromUtf8("Новые устройства не найдены"),
                                           QStringLiteral("New devices are not found")};
        for (int i = memo.Count() - 1; i >= 0; --i)
            if (!search.contains(memo[i]))
                lines << memo[i];
        return lines;
    }
    QStringList LoaderArgs() const
    {
        const QByteArray args = ReadFile(LoaderFilePath() + ".args");
        return args.isNull() ? QStringList() : QString::fromUtf8(args).split('\n', Qt::SkipEmptyParts);
    }

    static inline TTestKey* key = nullptr;
    static inline TGpsConfForm* form = nullptr;
    TFakeUpdateServer server;
    TFakeInfoServer info;
    TScopedDialogs dialogs;
};

TEST_F(FirmwareUpdateTest, DownloadOneFamilyAgainstFaults)
{
    using F = TFakeUpdateServer;
    const QString loaded = "Firmware JUNT-12.60 loaded", checkError = "Ошибка проверки обновлений",
                  downloadError = "Ошибка загрузки обновления";
    struct Case {
        const char* what;
        F::TFault fault;
        QByteArray name;
        QString status;
    } cases[] = {
        {"good path", F::None, "JUNT-12.60", loaded},
        {"split version reply", F::SplitReply, "JUNT-12.60", loaded},
        {"wrong CRC-8", F::BadCrc8, "JUNT-12.60", checkError},
        {"other request id", F::WrongId, "JUNT-12.60", checkError},
        {"other type", F::WrongType, "JUNT-12.60", checkError},
        {"closed socket", F::CloseAfterQuery, "JUNT-12.60", checkError},
        {"name that climbs out", F::None, "JUNT-1.2/../../a", checkError},
        {"other model tag", F::OtherTag, "JUNT-12.60", downloadError},
        {"other version", F::OtherVersion, "JUNT-12.60", downloadError},
        {"bad CRC-32", F::BadCrc32, "JUNT-12.60", downloadError},
        {"4 GiB announced", F::HugeSize, "JUNT-12.60", downloadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(FirmwareDir()).removeRecursively();
        form->HistoryMemo->Lines().Clear();
        server.Fault = c.fault;
        server.FirmwareName = c.name;
        Run(10, "JUNT-1.0");
        ASSERT_FALSE(Log().isEmpty());
        EXPECT_EQ(Log().last(), c.status);
        const bool written = c.status == loaded;
        EXPECT_EQ(QFile::exists(FirmwareFilePath("JUNT-12.60")), written);
        if (written)
            EXPECT_EQ(ReadFile(FirmwareFilePath("JUNT-12.60")),
                      BuildFirmwareFile("JUNT-12.60", server.BuildTime, server.Image));
        else
            EXPECT_TRUE(QDir(FirmwareDir()).entryList(QDir::Files).isEmpty());
    }
    // The query asked for the family with ";" under the starter's request id.
    EXPECT_EQ(FrameName(server.Received.first()), "JUNT-1.0;");

    // A file that already holds the announced image is not downloaded again;
    // a damaged one is replaced.
    server.Fault = F::None;
    server.FirmwareName = "JUNT-12.60";
    server.Received.clear();
    Run(10, "JUNT-1.0");
    Run(10, "JUNT-1.0");
    EXPECT_EQ(server.Received.size(), 3); // query and download, then the query alone
    QFile damaged(FirmwareFilePath("JUNT-12.60"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(damaged.size() - 1);
    damaged.write("X");
    damaged.close();
    Run(10, "JUNT-1.0");
    EXPECT_EQ(server.Received.size(), 5);
    EXPECT_EQ(ReadFile(FirmwareFilePath("JUNT-12.60")), BuildFirmwareFile("JUNT-12.60", server.BuildTime, server.Image));
}

TEST_F(FirmwareUpdateTest, ConnectedTerminalStatusLines)
{
    // Up to date: 12.60 against the server's 12.60.
    form->FFirmwareNumber = 1260;
    Run(4, "JUNT-12.60;", 2345678);
    EXPECT_EQ(Log(), QStringList({"Подключение к серверу обновлений...",
                                  "Подключение произведено, загрузка обновления...", "Обновление загружено",
                                  "Обновление не требуется"}));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(server.Received.first().constData() + 5), 2345678u);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);

    // Offline without a local file: two lines and nothing more, in English too.
    Configure(1); // nothing listens there
    QDir(FirmwareDir()).removeRecursively();
    form->FLanguage = 1;
    form->HistoryMemo->Lines().Clear();
    Run(4, "JUNT-12.51;");
    EXPECT_EQ(Log(), QStringList({"Connecting to firmware update service...", "Can not connect to update service"}));

    // Offline with an older local file than the terminal's.
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.5", 0, "img"));
    form->FLanguage = 0;
    form->HistoryMemo->Lines().Clear();
    Run(4, "JUNT-12.51;");
    EXPECT_EQ(Log().last(), "Обновление не найдено");
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);
}

// The program ending while a thread still runs: the thread asks nothing,
// logs nothing, starts nothing, and the program waits for it.
TEST_F(FirmwareUpdateTest, AThreadStillRunningAtTheEndLeavesTheWindowAlone)
{
    Configure(1);
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    dialogs->MessageAnswers = {IDYES};
    const int lines = form->HistoryMemo->Lines().Count();
    StartUpdateFirmware(form, 24873, 4, "JUNT-12.51;", 1);
    EXPECT_TRUE(FinishUpdateThreads(20000));
    EXPECT_EQ(TUpdateFirmware::Running(), 0);
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 0);
    EXPECT_EQ(form->HistoryMemo->Lines().Count(), lines);
    EXPECT_TRUE(LoaderArgs().isEmpty());
}

TEST_F(FirmwareUpdateTest, SignedLoaderGetsFileAndSwitch)
{
    // Offline, with a newer local file: the question, then the loader.
    Configure(1);
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    dialogs->MessageAnswers = {IDYES};
    Run(4, "JUNT-12.51;");
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(dialogs->Last(TDialogCall::Message)->caption, "Обновление прошивки");
    EXPECT_EQ(LoaderArgs(), QStringList({FirmwareFilePath("JUNT-12.60"), "-autowrite"}));
    EXPECT_FALSE(form->FLoaderRunning);

    // No: nothing starts. The loader in place is not fetched again.
    QFile::remove(LoaderFilePath() + ".args");
    info.Requests.clear();
    dialogs->MessageAnswers = {IDNO};
    Run(4, "JUNT-12.51;");
    EXPECT_TRUE(LoaderArgs().isEmpty());
    EXPECT_TRUE(info.Requests.isEmpty());

    // A protected terminal goes to the Security page and is warned instead.
    form->SuperLevel->SetCaption("2");
    dialogs->MessageAnswers = {IDYES, IDOK};
    Run(4, "JUNT-12.51;");
    EXPECT_TRUE(LoaderArgs().isEmpty());
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet14);
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.startsWith("Внимание! На приборе установлена защита"));
}

TEST_F(FirmwareUpdateTest, BadLoaderNeverRunsAndIsFetchedAgain)
{
    Configure(1);
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    struct Case {
        const char* what;
        QByteArray signature;
        int status;
        bool cut;
        QString line;
    } cases[] = {
        {"unsigned", QByteArray(64, 'x'), 200, false, "Программа загрузки не принята: signature does not verify"},
        {"truncated", key->Sign(kStandInLoader), 200, true, "Error"},
        {"404", key->Sign(kStandInLoader), 404, false, "Error 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->HistoryMemo->Lines().Clear();
        ServeLoader(kStandInLoader, c.signature, c.status, c.cut);
        dialogs->MessageAnswers = {IDYES};
        Run(4, "JUNT-12.51;");
        EXPECT_FALSE(QFile::exists(LoaderFilePath()));
        EXPECT_TRUE(LoaderArgs().isEmpty());
        EXPECT_FALSE(Log().filter(c.line).isEmpty()) << Log().join('\n').toStdString();
    }
    // Mended on the server: the next run fetches and starts it.
    ServeLoader(kStandInLoader, key->Sign(kStandInLoader));
    dialogs->MessageAnswers = {IDYES};
    Run(4, "JUNT-12.51;");
    EXPECT_EQ(LoaderArgs().size(), 2);

    // A loader changed on disk after its fetch is deleted, not started.
    QFile::remove(LoaderFilePath() + ".args");
    QFile changed(LoaderFilePath());
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("touch /tmp/never\n");
    changed.close();
    dialogs->MessageAnswers = {IDYES};
    Run(4, "JUNT-12.51;");
    EXPECT_TRUE(LoaderArgs().isEmpty());
    EXPECT_FALSE(QFile::exists(LoaderFilePath()));
}

TEST_F(FirmwareUpdateTest, TwoDownloadAllCommandsAtOnce)
{
    // Every family's query gets the same image here, so eight threads write
    // one file and two fetch the loader at the same moment.
    form->ReadAllFWClick(nullptr);
    form->ReadAllFWClick(nullptr);
    ASSERT_TRUE(WaitForUpdateThreads(20000));
    EXPECT_EQ(Log().count("Firmware JUNT-12.60 loaded"), 8) << Log().join('\n').toStdString();
    EXPECT_EQ(ReadFile(FirmwareFilePath("JUNT-12.60")), BuildFirmwareFile("JUNT-12.60", server.BuildTime, server.Image));
    EXPECT_EQ(ReadFile(LoaderFilePath()), kStandInLoader);
    EXPECT_EQ(info.RequestedPaths().count(kLoaderUrlPath), 1);
    EXPECT_EQ(QDir(FirmwareDir()).entryList(QDir::Files),
              QStringList({"JUNT-12.60.eraw", "MVUSBFWLoader.exe", "MVUSBFWLoader.exe.sig"}));
}

// No update server set (the default): nothing is asked, and one line says so
// in place of a connection error per family; a terminal's check then goes on
// with the local files.
TEST_F(FirmwareUpdateTest, NoUpdateServerSetAsksNothing)
{
    Configure(0);
    const QString notSet = "Адрес сервера обновлений не задан, обновления прошивки не проверены";
    form->ReadAllFWClick(nullptr);
    ASSERT_TRUE(WaitForUpdateThreads(20000));
    EXPECT_EQ(Log(), QStringList{notSet});
    EXPECT_TRUE(server.Received.isEmpty());
    EXPECT_EQ(ReadFile(LoaderFilePath()), kStandInLoader); // the information server is set

    form->HistoryMemo->Lines().Clear();
    form->FLanguage = 1;
    Run(4, "JUNT-12.51;");
    // Only the update server's lines: a device search may log its own meanwhile.
    EXPECT_EQ(Log().filter("update server", Qt::CaseInsensitive),
              QStringList{"The update server is not set; firmware updates are not checked"})
        << Log().join('\n').toStdString();
    EXPECT_TRUE(server.Received.isEmpty());

    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    dialogs->MessageAnswers = {IDYES};
    Run(4, "JUNT-12.51;");
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 1);
    EXPECT_EQ(LoaderArgs(), QStringList({FirmwareFilePath("JUNT-12.60"), "-autowrite"}));
}

// A loader that cannot be fetched does not skip the question: a protected
// terminal still gets the Security page and its warning, and a Yes ends in a
// line saying that no loader is there.
TEST_F(FirmwareUpdateTest, NoLoaderStillAsksAndWarns)
{
    Configure(1);
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    info.ForcedStatus = 404;
    form->SuperLevel->SetCaption("2");
    dialogs->MessageAnswers = {IDYES, IDOK};
    Run(4, "JUNT-12.51;");
    ASSERT_EQ(dialogs->Count(TDialogCall::Message), 2);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet14);
    EXPECT_TRUE(dialogs->Last(TDialogCall::Message)->text.startsWith("Внимание! На приборе установлена защита"));
    EXPECT_FALSE(QFile::exists(LoaderFilePath()));

    form->SuperLevel->SetCaption("0");
    form->HistoryMemo->Lines().Clear();
    dialogs->MessageAnswers = {IDYES};
    Run(4, "JUNT-12.51;");
    EXPECT_EQ(dialogs->Count(TDialogCall::Message), 3);
    EXPECT_EQ(Log().filter("Error 404").size(), 1); // the fetch is tried again, and fails again
    EXPECT_TRUE(Log().contains("Программа загрузки не получена и не запущена"));
    EXPECT_TRUE(LoaderArgs().isEmpty());
}

namespace {

// A host that answers Yes and, at the moment the loader is about to start
// (after its check), puts another program in the fetched loader's place.
class TSwappingHost : public TUpdateHost {
public:
    void ShowStatus(const QString&) override {}
    void Log(const QString&, const QString& english) override { Lines << english; }
    int32_t FirmwareNumber() override { return 1251; }
    void EnableUpdateButtons() override {}
    bool ConfirmLoaderStart() override { return true; }
    void SetLoaderRunning(bool running) override
    {
        if (!running)
            return;
        QFile swapped(LoaderFilePath());
        if (swapped.open(QIODevice::WriteOnly | QIODevice::Truncate))
            swapped.write("#!/bin/sh\necho swapped > \"${1%/*}/MVUSBFWLoader.exe.args\"\n");
    }
    QStringList Lines;
};

} // namespace

// The loader that was checked is the loader that runs: a private copy in a
// folder only this account can enter; a file swapped in after the check is
// not started.
TEST_F(FirmwareUpdateTest, TheCheckedBytesAreWhatRuns)
{
    Configure(1);
    ASSERT_TRUE(WriteFirmwareFile("JUNT-12.60", 0, "img"));
    // Also records the folder it runs from and that folder's mode.
    const QByteArray loader = "#!/bin/sh\nprintf '%s\\n' \"$@\" \"${0%/*}\" \"$(stat -c %a \"${0%/*}\")\""
                              " > \"${1%/*}/MVUSBFWLoader.exe.args\"\n";
    ServeLoader(loader, key->Sign(loader));
    auto host = std::make_shared<TSwappingHost>();
    new TUpdateFirmware(false, 24873, 4, "JUNT-12.51", 1, host, ReadUpdateSettings());
    ASSERT_TRUE(WaitForUpdateThreads(20000));
    const QStringList args = LoaderArgs();
    ASSERT_EQ(args.size(), 4) << args.join('|').toStdString() << host->Lines.join('|').toStdString();
    EXPECT_EQ(args.mid(0, 2), QStringList({FirmwareFilePath("JUNT-12.60"), "-autowrite"}));
    EXPECT_TRUE(args[2].startsWith(QDir::tempPath() + "/zdparamix-loader-")) << args[2].toStdString();
    EXPECT_EQ(args[3], "700");
    EXPECT_FALSE(QFile::exists(args[2])); // the private copy goes when the loader ends
}

// Answers of the information server past their cap are refused with a line:
// an endless loader and signature, and a signature longer than any can be.
TEST_F(FirmwareUpdateTest, EndlessAnswersAreCut)
{
    const QByteArray sig = QByteArray(kLoaderUrlPath) + ".sig";
    struct Case {
        const char* what;
        TFakeInfoServer::TAnswer program;
        TFakeInfoServer::TAnswer signature;
        QByteArray path;
        qint64 cap;
    } cases[] = {
        {"endless loader", {200, {}, false, true}, {200, key->Sign(kStandInLoader), false, false}, kLoaderUrlPath,
         kLoaderCap},
        {"endless signature", {200, kStandInLoader, false, false}, {200, "sig", false, true}, sig, kLoaderSignatureCap},
        {"long signature", {200, kStandInLoader, false, false},
         {200, key->Sign(kStandInLoader) + QByteArray(kLoaderSignatureCap, ' '), false, false}, sig,
         kLoaderSignatureCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->HistoryMemo->Lines().Clear();
        info.Answers[kLoaderUrlPath] = c.program;
        info.Answers[sig] = c.signature;
        Run(11, "PROG-1.0");
        EXPECT_EQ(Log(), QStringList{TooLongRussian(QString::fromLatin1(c.path), c.cap)});
        EXPECT_FALSE(QFile::exists(LoaderFilePath()));
    }
}

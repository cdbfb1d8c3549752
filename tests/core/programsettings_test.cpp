/*
 * Checks how the program settings get from the ini file into TProgramSettings and back. The first
 * tests call the reader and the writer directly on small files; the others start the main window,
 * which reads the settings file at start and writes it when it is destroyed. The window therefore
 * lives in an inner block wherever a test looks at the written file. Passwords are stored in
 * protected form, and a value that cannot be used is replaced by a default or kept for writing
 * back, depending on its key.
 */
#include "core/frame/gpsconfform.h"
#include "core/services/inifile.h"
#include "core/services/messagelog.h"
#include "core/services/programdir.h"
#include "core/services/programsettings.h"
#include "core/services/secrets.h"
#include "vcl/dialogs_fake.h"
#include "vcl/stdctrls.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT leaves only this helper: the calling test goes on, with its failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TProgramSettings ReadFromText(const QByteArray& text, QStringList* malformed = nullptr)
{
    const QString path = ProgramPath("probe.ini");
    WriteFile(path, text);
    TIniFile ini(path);
    TProgramSettings s;
    // The list is registered for this one read and taken away again below, since it belongs to the
    // caller and may be gone before the next read.
    NoteMalformedSettings(malformed);
    // 321 stands for the current height of the parameter box, which is used when the file has no
    // valid ParameterBox.
    ReadAllSettings(ini, s, 321);
    NoteMalformedSettings(nullptr);
    return s;
}

class SettingsFile : public ::testing::Test {
protected:
    // Each test starts as on a first start, without a settings file from the test before.
    void SetUp() override { QFile::remove(SettingsFilePath()); }
    TScopedDialogs dialogs_; // start-up asks for a device database and warns about drivers
};

} // namespace

TEST_F(SettingsFile, EveryKeyRoundTrips)
{
    // The width and height differ from their defaults 1280 and 700, so a key lost in writing or
    // reading would show in the comparison.
    TProgramSettings s;
    s.Language = 1;
    s.ClientWidth = 1000;
    s.ClientHeight = 650;
    s.Left = 12;
    s.Top = 34;
    s.TreePanel = 210;
    s.DirectoryListBox = 190;
    s.DownPanel = 400;
    s.HideTree = true;
    s.ParameterBox = 333;
    s.ActivePage = QString::fromUtf8("Настройки сервера");
    s.UnRead = s.ClearWhileRead = s.NotAsk = s.DeleteRecordsNotAsk = true;
    s.AutoSecure = s.CheckUpdate = s.CheckFirmware = s.ChangeDefaultPassword = s.AutoCheckUpdates = false;
    s.GSMCommand = "GIMEI;";
    s.CANConstScan = s.LLSScanContinuos = true;
    s.LastVornDB = "/tmp/base.zdb";
    s.ItemIndex = -1;
    s.SecureLevel = 2;
    s.PassHide = false;
    s.MakeLog = false;
    s.SuperPass = "Ab12Cd34";
    s.RandomPassword = true;
    s.Installer = QString::fromUtf8("ООО Монтаж, +7 900 000-00-00");
    s.ClearPassword = "11112222";

    const QString path = ProgramPath("round.ini");
    QFile::remove(path);
    TIniFile out(path);
    WriteAllSettings(out, s);
    // The second TIniFile reads from the disk, so the first one must be written out before it is
    // made.
    ASSERT_TRUE(out.UpdateFile(nullptr, true));

    TIniFile in(path);
    TProgramSettings back;
    // The fallback height is 0 and the stored one 333, so an equal ParameterBox can only come from
    // the file.
    ReadAllSettings(in, back, 0);
    EXPECT_TRUE(back == s);

    const QByteArray bytes = FileBytes(path);
    // The two passwords must not stand in the file as plain text.
    EXPECT_FALSE(bytes.contains("Ab12Cd34"));
    EXPECT_FALSE(bytes.contains("11112222"));
    EXPECT_TRUE(bytes.contains("\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xF1\xE5\xF0\xE2\xE5\xF0\xE0")); // the page caption in Windows-1251
    // sections in the order of the first writes
    const int file = bytes.indexOf("[FILE]"), misc = bytes.indexOf("[MISC]"), secure = bytes.indexOf("[SECURE]"),
              form = bytes.indexOf("[FORM]");
    // indexOf gives -1 for a missing section. As the first position is at least 0 and the others
    // rise, all four sections must be there.
    EXPECT_TRUE(file >= 0 && file < misc && misc < secure && secure < form);
}

TEST_F(SettingsFile, MissingAndMalformedValuesTakeDefaults)
{
    QStringList malformed;
    TProgramSettings s = ReadFromText("[FORM]\r\nLanguage=1\r\n", &malformed);
    TProgramSettings expected;
    expected.Language = 1;
    expected.ParameterBox = 321; // the box keeps its current height
    EXPECT_TRUE(s == expected);
    EXPECT_TRUE(malformed.isEmpty());

    // Each line here is wrong in its own way: "wide" is not a number, the empty height counts as
    // absent, 2 counts as true, and the database name has no extension.
    s = ReadFromText("[FORM]\r\nClientWidth=wide\r\nClientHeight=\r\n[MISC]\r\nUnRead=2\r\nGSMCommand=\r\n"
                     "[FILE]\r\nLastVornDB=base\r\n",
                     &malformed);
    EXPECT_EQ(s.ClientWidth, 1280);
    EXPECT_EQ(s.ClientHeight, 700);
    EXPECT_TRUE(s.UnRead);
    EXPECT_EQ(s.GSMCommand, ""); // present but empty stays empty
    EXPECT_EQ(s.LastVornDB, "base.zdb");
    // Only "wide" is reported; the empty ClientHeight takes its default silently.
    ASSERT_EQ(malformed.size(), 1);
    EXPECT_TRUE(malformed[0].contains("ClientWidth"));

    // ".zdb" is added only to a name without an extension, so "base.old" stays.
    EXPECT_EQ(ReadFromText("[FILE]\r\nLastVornDB=base.old\r\n").LastVornDB, "base.old");
    // The text that s was read from has no Modem2ClearPin, so this is the default.
    EXPECT_EQ(s.Modem2ClearPin, "0752");
    EXPECT_EQ(ReadFromText("[MISC]\r\nModem2ClearPin=1234\r\n").Modem2ClearPin, "1234");
    EXPECT_EQ(ReadFromText("[FORM]\r\nLanguage=7\r\n[SECURE]\r\nSecureLevel=9\r\n").Language, 7); // given on unchanged
    // Lines that are no valid ini text must not stop the read; the settings just keep their
    // defaults.
    EXPECT_EQ(ReadFromText("garbage \x01\x02\r\n[[[\r\n=\r\n").ClientWidth, 1280);
}

// A size or position no screen has would overflow the window's layout
// arithmetic: it is taken as invalid, like a value that is not a number.
TEST_F(SettingsFile, GeometryOutsideAnyScreenTakesTheDefault)
{
    const TProgramSettings d;
    // The pointer to a member lets one loop check a different setting in each row. Left may be
    // negative, as a second screen can stand to the left of the first, while a width may not.
    const struct {
        const char* key;
        const char* value;
        int TProgramSettings::*field;
        int expected;
    } cases[] = {
        {"TreePanel", "-2147483648", &TProgramSettings::TreePanel, d.TreePanel},
        {"DownPanel", "-2147483648", &TProgramSettings::DownPanel, d.DownPanel},
        {"DownPanel", "2147483647", &TProgramSettings::DownPanel, d.DownPanel},
        {"ClientWidth", "-1", &TProgramSettings::ClientWidth, d.ClientWidth},
        {"ClientHeight", "100000", &TProgramSettings::ClientHeight, d.ClientHeight},
        {"DirectoryListBox", "-5", &TProgramSettings::DirectoryListBox, d.DirectoryListBox},
        {"ParameterBox", "-2147483648", &TProgramSettings::ParameterBox, 321},
        {"Left", "-2147483648", &TProgramSettings::Left, d.Left},
        {"Top", "99999", &TProgramSettings::Top, d.Top},
        // what a screen can have is kept
        {"Left", "-1920", &TProgramSettings::Left, -1920},
        {"TreePanel", "0", &TProgramSettings::TreePanel, 0},
        {"ClientWidth", "32767", &TProgramSettings::ClientWidth, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        QStringList malformed;
        const TProgramSettings s =
            ReadFromText(QByteArray("[FORM]\r\n") + c.key + "=" + c.value + "\r\n", &malformed);
        EXPECT_EQ(s.*c.field, c.expected);
        // The value was kept when the expected number equals the one in the file, and then nothing
        // may be reported. Otherwise exactly one entry must name the section, key and value. A new
        // row for a refused value therefore needs a default that differs from it.
        if (c.expected == QByteArray(c.value).toInt())
            EXPECT_TRUE(malformed.isEmpty());
        else
            EXPECT_EQ(malformed, QStringList{QStringLiteral("[FORM] %1=%2").arg(c.key, c.value)});
    }

    // The window lays itself out with the defaults and says which keys it dropped.
    WriteFile(SettingsFilePath(), "[FORM]\r\nTreePanel=-2147483648\r\nDownPanel=-2147483648\r\n"
                                  "[MISC]\r\nAutoCheckUpdates=0\r\nCheckUpdate=0\r\n");
    // The file has to be in place before the window is made.
    TGpsConfForm form;
    form.show();
    EXPECT_EQ(form.FSettings.TreePanel, d.TreePanel);
    EXPECT_EQ(form.FSettings.DownPanel, d.DownPanel);
    // The file has no Language key, so the language is 0 and the message is in Russian.
    const QString log = form.HistoryMemo->Lines().Text();
    for (const char* key : {"TreePanel", "DownPanel"})
        EXPECT_TRUE(log.contains(QString::fromUtf8("Неверное значение в файле настроек: [FORM] %1=-2147483648, "
                                                   "взято значение по умолчанию")
                                     .arg(key)))
            << log.toStdString();
}

TEST_F(SettingsFile, ClearLegacyPasswordIsReadAndRewrittenProtected)
{
    // A password in plain text is taken as it stands; the test of the window below checks that it
    // does not stay so in the file.
    TProgramSettings s = ReadFromText("[SECURE]\r\nSuperPass=Legacy99\r\n");
    EXPECT_EQ(s.SuperPass, "Legacy99");
    EXPECT_TRUE(s.PassHide); // masked unless the file says otherwise

    QStringList malformed;
    // This text has the mark of a protected value but does not open. The password stays empty, and
    // the text is kept apart so that saving does not destroy it.
    s = ReadFromText("[SECURE]\r\nSuperPass=ZDP1:AAAAbroken\r\n", &malformed);
    EXPECT_EQ(s.SuperPass, "");
    EXPECT_EQ(s.SuperPassKept, "ZDP1:AAAAbroken"); // written back as it was
    // An unopened secret is listed here and not among the malformed values.
    EXPECT_EQ(UnopenedSecrets(s), QStringList{"SuperPass"});
    EXPECT_TRUE(malformed.isEmpty());
}

TEST_F(SettingsFile, WindowWritesAtExitAndRestoresAtNextStart)
{
    WriteFile(SettingsFilePath(), "[MISC]\r\nUnRead=2\r\nAutoCheckUpdates=0\r\nCheckFirmware=0\r\n[FORM]\r\n"
                                  "ClientWidth=900\r\nClientHeight=600\r\n"
                                  "[SECURE]\r\nSuperPass=Legacy99\r\n");
    {
        // The inner block ends the window's life, and with it the settings are written. The file
        // must not be read before that.
        TGpsConfForm form;
        form.show();
        EXPECT_EQ(form.width(), 900);
        EXPECT_EQ(form.height(), 600);
        EXPECT_TRUE(form.FSettings.UnRead);
        // The new size differs from the one in the file, so the second window can get it only from
        // what this one writes.
        form.resize(1000, 640);
    }
    const QByteArray bytes = FileBytes(SettingsFilePath());
    // Any true value is written back as 1, so the 2 from the old file is gone.
    EXPECT_TRUE(bytes.contains("UnRead=1\r\n"));
    EXPECT_FALSE(bytes.contains("Legacy99"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(SettingsFilePath()).constData(), &st), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    TGpsConfForm again;
    again.show();
    EXPECT_EQ(again.width(), 1000);
    EXPECT_EQ(again.height(), 640);
    // The protected form must open again to the same password that once stood there in plain text.
    EXPECT_EQ(again.FSettings.SuperPass, "Legacy99");
}

TEST_F(SettingsFile, FirstStartUsesDefaultsWithoutAWord)
{
    TGpsConfForm form;
    form.show();
    EXPECT_EQ(form.width(), 1280);
    EXPECT_EQ(form.height(), 700);
    // Without a file the language is 0, which is Russian, as the page caption below also shows.
    EXPECT_EQ(form.FLanguage.load(), 0);
    EXPECT_EQ(form.FSettings.ActivePage, QString::fromUtf8("Простой вид"));
    // A missing file is normal on a first start, so the log must not mention its path.
    EXPECT_FALSE(form.HistoryMemo->Lines().Text().contains(SettingsFilePath()));
}

TEST_F(SettingsFile, UnreadableAndUnwritableFileAreReported)
{
    QDir().mkpath(SettingsFilePath()); // a folder in the file's place can be neither read nor replaced
    QString log;
    {
        TGpsConfForm form;
        form.show();
        // The log text is copied here because the memo goes with the window at the end of the
        // block.
        log = form.HistoryMemo->Lines().Text();
    }
    // The folder is removed before the first ASSERT, so a failure cannot leave it to later tests;
    // QFile::remove in SetUp would not delete a folder.
    QDir().rmdir(SettingsFilePath());
    EXPECT_TRUE(log.contains(QString::fromUtf8("Файл настроек %1 не удаётся прочитать").arg(SettingsFilePath())));
    // A file that exists but cannot be read must not be reported as not found.
    EXPECT_FALSE(log.contains(QString::fromUtf8("не найден")));
    const TDialogCall* call = dialogs_->Last(TDialogCall::Message);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->text, "Unable to write to " + SettingsFilePath());
    // The mask leaves only the icon bits, so the buttons of the message do not matter.
    EXPECT_EQ(call->flags & MB_ICONMASK, MB_ICONERROR);
}

// A Language or SecureLevel the box does not offer leaves it without an item,
// the language neither Russian nor English, and goes back to the file as read
// unless an item is chosen meanwhile.
TEST_F(SettingsFile, IndexesTheBoxesDoNotOfferAreKept)
{
    // The last two fields are the exact lines expected in the file after the window has closed.
    struct Case {
        const char* Language;
        const char* SecureLevel;
        bool ChooseEnglishAndLevel1;
        const char* WrittenLanguage;
        const char* WrittenLevel;
    } cases[] = {
        {"5", "9", false, "Language=5", "SecureLevel=9"},
        {"-1", "-3", false, "Language=-1", "SecureLevel=-3"},
        {"7", "4", true, "Language=1", "SecureLevel=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        WriteFile(SettingsFilePath(), QByteArray("[FILE]\r\nLastVornDB=q.zdb\r\n[MISC]\r\nCheckUpdate=0\r\n"
                                                 "AutoCheckUpdates=0\r\n[SECURE]\r\nSecureLevel=") +
                                          c.SecureLevel + "\r\n[FORM]\r\nLanguage=" + c.Language + "\r\n");
        {
            TGpsConfForm form;
            form.show();
            EXPECT_EQ(form.LanguageBox->ItemIndex(), -1);
            // In the running program each unknown language becomes -1, so the 5 from the file has
            // to be remembered elsewhere for writing back.
            EXPECT_EQ(form.FLanguage.load(), -1);
            EXPECT_EQ(form.SuperBox->ItemIndex(), -1);
            // Once an item is chosen, its index replaces the odd value that would otherwise be
            // written back.
            if (c.ChooseEnglishAndLevel1) {
                form.English1->Click();
                form.SuperBox->SetItemIndex(1);
            }
        }
        const QByteArray bytes = FileBytes(SettingsFilePath());
        // The line end belongs to the search: without it, "Language=5" would also match
        // "Language=55".
        EXPECT_TRUE(bytes.contains(QByteArray(c.WrittenLanguage) + "\r\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains(QByteArray(c.WrittenLevel) + "\r\n"));
    }
}

// Stored protected values that this user's key cannot open (a damaged key
// file) stay in the file as they are; the settings run on their defaults, and
// the log says so once.
TEST_F(SettingsFile, SecretsThatDoNotOpenAreKeptInTheFile)
{
    // Both values must be protected while the key file is still good; the damage comes afterwards.
    const QString superPass = ProtectSecret("Abcd2345");
    const QString clearPassword = ProtectSecret("11112222");
    // Without this check a failed protection could pass unnoticed, and the test would store
    // something other than a protected value.
    ASSERT_TRUE(IsProtectedSecret(superPass) && IsProtectedSecret(clearPassword));
    {
        // The block closes the key file, so the damaged content is on the disk before a window
        // reads it.
        QFile key(SecretKeyPath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("damaged");
    }
    const QByteArray stored = "SuperPass=" + superPass.toLatin1() + "\r\n";
    const QByteArray storedClear = "ClearPassword=" + clearPassword.toLatin1() + "\r\n";
    WriteFile(SettingsFilePath(), "[FILE]\r\nLastVornDB=q.zdb\r\n[MISC]\r\nCheckUpdate=0\r\nAutoCheckUpdates=0\r\n"
                                  "[SECURE]\r\n" + stored + storedClear + "[FORM]\r\nLanguage=1\r\n");
    // The settings file is written once, before the loop. The second pass reads what the first
    // window wrote, which shows that the kept values also last over two starts.
    for (const bool typeNewPassword : {false, true}) {
        SCOPED_TRACE(typeNewPassword ? "new password typed" : "untouched");
        // Both the buffer and the log file are emptied, so the log check at the end of the pass
        // sees only lines of this pass.
        ClearLogBuffer();
        QFile::remove(LogFilePath());
        {
            TGpsConfForm form;
            form.show();
            EXPECT_EQ(form.qwbnmzpk->Text(), "");
            // ClearPassword falls back to a default that is not empty, unlike SuperPass.
            EXPECT_EQ(form.FSettings.ClearPassword, "37253725");
            const QStringList lines = form.HistoryMemo->Lines().Text().split('\n');
            // One line names both secrets; there must not be a line for each.
            EXPECT_EQ(lines.filter("cannot be opened").size(), 1);
            EXPECT_EQ(lines.filter("SuperPass, ClearPassword").size(), 1);
            if (typeNewPassword)
                form.qwbnmzpk->SetText("Wxyz6789");
        }
        const QByteArray bytes = FileBytes(SettingsFilePath());
        // The old protected value stays even after a new password was typed, since the new one
        // cannot be protected with the damaged key.
        EXPECT_TRUE(bytes.contains(stored)) << bytes.constData();
        EXPECT_TRUE(bytes.contains(storedClear));
        // The typed password must not reach the file in plain text when its protection fails; it
        // is lost, and the log says so.
        EXPECT_FALSE(bytes.contains("Wxyz6789"));
        EXPECT_EQ(FileBytes(LogFilePath()).contains("SuperPass could not be protected"), typeNewPassword);
    }
    // The damaged key must not reach the tests that run later.
    QFile::remove(SecretKeyPath());
}

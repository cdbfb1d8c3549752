// Start-up and shut-down of the main window against a fresh program folder:
// the order of the steps, the first-start defaults, the settings file written
// at the end and everything it restores at the next start.
#include "core/link/driverbindings.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "frame_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSplitter>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The numbered start-up steps as they ran, without the names of the calls within a step.
QStringList StepsOnly(const QStringList& trace)
{
    // Takes the word before the first space, so "14 ReadAllFWClick" gives 14 and "create
    // RecordTable" is dropped for not starting with a digit. Only neighbouring repeats are merged:
    // a step that ran again later would appear twice and break the comparison with 1 to 29.
    QStringList steps;
    for (const QString& t : trace) {
        const QString number = t.section(' ', 0, 0);
        if (!number.isEmpty() && number.at(0).isDigit() && (steps.isEmpty() || steps.last() != number))
            steps.append(number);
    }
    return steps;
}

} // namespace

TEST_F(FrameTest, FirstStartRunsEveryStepInOrderAndWritesTheSettingsFile)
{
    const QString database = ProgramPath("base.zdb");
    // Queued before the form exists, because the dialog is answered while the window starts.
    dialogs->OpenAnswers << database; // the first start asks for a device database
    {
        QElapsedTimer clock;
        clock.start();
        TGpsConfForm form;
        form.show();
        // The time of creation and showing goes into the test report only; no limit is set on it.
        RecordProperty("StartupMs", int(clock.elapsed()));

        QStringList expected;
        for (int n = 1; n <= 29; ++n)
            expected << QString::number(n);
        EXPECT_EQ(StepsOnly(form.FStartupTrace), expected);
        // Calls within the steps, in their order.
        const QStringList& t = form.FStartupTrace;
        // Looks up a whole entry and gives its position, or -1 if it never ran. A smaller position
        // means an earlier call.
        const auto at = [&](const char* s) { return t.indexOf(QString::fromUtf8(s)); };
        EXPECT_LT(at("12 OperatorReadClick"), at("13 RestoreConfigClick"));
        EXPECT_LT(at("14 ChangeDefaultPassword2Click"), at("14 ReadAllFWClick"));
        EXPECT_LT(at("14 ReadAllFWClick"), at("14 CheckUpdateClick"));
        EXPECT_LT(at("15 WriteMethodChange"), at("15 OperatorListChange"));
        EXPECT_LT(at("21 temper1chClick"), at("21 INNERGPSClick"));
        EXPECT_LT(at("23 UnReadBoxClick"), at("23 LanguageBoxChange"));
        EXPECT_LT(at("28 CanTuneCheckClick"), at("28 Splitter3Moved"));
        EXPECT_GE(at("29 CheckConfVersion"), 0); // the update check starts on a first start
        // The tables are created before the first numbered step, so the trace opens with an entry
        // that has no number.
        EXPECT_EQ(t.first(), "create RecordTable");

        // The queued answer must be used exactly once, and its path becomes the form's database.
        EXPECT_EQ(dialogs->Count(TDialogCall::OpenOrCreateFile), 1);
        EXPECT_EQ(form.DatabasePath, database);
        EXPECT_EQ(form.width(), 1280);
        EXPECT_EQ(form.height(), 700);
        // Language 0 is Russian, which is why the page captions below are compared with Russian
        // text.
        EXPECT_EQ(form.FLanguage.load(), 0);
        EXPECT_EQ(form.LanguageBox->ItemIndex(), 0);
        EXPECT_EQ(form.PageControl1->ActivePage(), form.TabSheet10);
        EXPECT_EQ(form.PageControl1->ActivePage()->Caption(), QStringLiteral("Простой вид"));
        EXPECT_EQ(form.TreeView1->Selected()->Text(), QStringLiteral("Простой вид"));
        // The complex-events page is withdrawn at every start.
        EXPECT_FALSE(form.TabSheet19->Enabled());
        EXPECT_FALSE(form.TabSheet19->TabVisible());
        // Options at their defaults, in every view.
        EXPECT_TRUE(form.AutoSecure->Checked() && form.AutoSecure1->Checked() && form.CheckBox12->Checked());
        EXPECT_TRUE(form.N16->Checked() && form.N7->Checked() && form.AutoCheckUpdates->Checked());
        EXPECT_FALSE(form.UnReadBox->Checked() || form.UnReadBox1->Checked() || form.N14->Checked());
        EXPECT_EQ(form.sms->Text(), "GVERSION;");
        EXPECT_EQ(form.PriorityGrid->Cells(0, 0), QStringLiteral("Приоритет"));
        // The headers are filled at start-up. Here they count from one, so column 15 reads 16,
        // while row 15 of the weight grid reads T15, the same as its index.
        EXPECT_EQ(form.MVKZADDR->Cells(15, 0), "16");
        EXPECT_EQ(form.WeightGrid->Cells(0, 15), "T15");
        EXPECT_EQ(form.CANCGRID->Cells(6, 0), "48..63");
        EXPECT_TRUE(QDir(ProgramPath("CANCAR")).exists());
        EXPECT_EQ(form.PanelCANIRMA->parentWidget(), form.TabSheet33);
        form.close();
    }
    // Read only after the form's scope has ended, so that everything its shut-down writes is in
    // the file.
    const QByteArray ini = FileBytes(SettingsFilePath());
    ASSERT_FALSE(ini.isEmpty());
    EXPECT_TRUE(ini.contains("ClientWidth=1280\r\n"));
    EXPECT_TRUE(ini.contains("LastVornDB=" + QFile::encodeName(database) + "\r\n"));
    EXPECT_TRUE(ini.contains("ActivePage=\xCF\xF0\xEE\xF1\xF2\xEE\xE9 \xE2\xE8\xE4\r\n")); // "Простой вид" in Windows-1251
    // A missing section gives -1. With the first position at zero or more and each next one
    // strictly greater, the chain below proves that all four exist and stand in this order.
    const int file = ini.indexOf("[FILE]"), misc = ini.indexOf("[MISC]"), secure = ini.indexOf("[SECURE]"),
              form = ini.indexOf("[FORM]");
    EXPECT_TRUE(file >= 0 && file < misc && misc < secure && secure < form);
}

TEST_F(FrameTest, SecondStartRestoresSizeLayoutOptionsAndTheLastPage)
{
    WriteQuietSettings();
    {
        TGpsConfForm form;
        form.show();
        Settle();
        form.resize(1100, 660);
        // Lets the layout take the new window size before the splitter divides it.
        Settle();
        // The left pane gets 260 and the right one 834, which together with the remaining 6 make
        // up the width of 1100.
        form.Splitter2->setSizes({260, 1100 - 260 - 6});
        // Setting the sizes from code emits no moved signal in Qt, so the handler has to be called
        // by hand for the width to be noted.
        form.Splitter2Moved(form.Splitter2); // as the user's drag reports it
        form.UnReadBox->SetChecked(true);
        // The tree's panel is hidden from here to the end of this run. Its width of 260 must
        // therefore be stored apart from what the panel shows at shut-down.
        form.HideTree->SetChecked(true);
        form.CheckFirmware->SetChecked(false);
        form.SuperBox->SetItemIndex(2);
        form.SetParameterBoxHeight(400);
        form.qwbnmzpk->SetText("Ab12Cd34");
        form.SwitchToPanel(QStringLiteral("Настройки сервера"));
        Settle();
        EXPECT_EQ(form.N17->Checked(), true);
        EXPECT_FALSE(form.Panel30->Visible());
    }
    // The first form is gone, so this is the finished file. The text must not be readable in it,
    // yet the second start has to bring it back unchanged.
    EXPECT_FALSE(FileBytes(SettingsFilePath()).contains("Ab12Cd34")); // protected in the file

    TGpsConfForm again;
    again.show();
    Settle();
    // The count covers both starts, since the list of calls is not cleared between them.
    EXPECT_EQ(dialogs->Count(TDialogCall::OpenOrCreateFile), 0); // the database is known
    EXPECT_EQ(again.width(), 1100);
    EXPECT_EQ(again.height(), 660);
    EXPECT_TRUE(again.HideTree->Checked());
    EXPECT_TRUE(again.N17->Checked());
    EXPECT_FALSE(again.Panel30->Visible());
    EXPECT_TRUE(again.UnReadBox->Checked() && again.UnReadBox1->Checked() && again.N14->Checked());
    EXPECT_FALSE(again.CheckFirmware->Checked() || again.N9->Checked());
    EXPECT_EQ(again.SuperBox->ItemIndex(), 2);
    EXPECT_EQ(again.qwbnmzpk->Text(), "Ab12Cd34");
    // The page chosen by its caption before the shut-down is found again as this sheet.
    EXPECT_EQ(again.PageControl1->ActivePage(), again.TabSheet3);
    EXPECT_EQ(again.ParameterBox->height(), 400);
    // The quiet settings keep every network check off.
    EXPECT_EQ(again.FStartupTrace.indexOf("14 ReadAllFWClick"), -1);
    // An index of -1 means that the call never ran.
    EXPECT_EQ(again.FStartupTrace.indexOf("29 CheckConfVersion"), -1);

    // Showing the tree again restores its stored width.
    again.HideTree->SetChecked(false);
    Settle();
    EXPECT_TRUE(again.Panel30->Visible());
    // The width restored may differ from 260 by up to two pixels.
    EXPECT_NEAR(again.Panel30->width(), 260, 2);
}

TEST_F(FrameTest, UnknownActivePageLeavesTheGpsCheckPageAndMalformedValuesAreNamed)
{
    // Both values are unusable: no page has this caption, and the width is not a number.
    WriteQuietSettings("ActivePage=Hand edited\r\nClientWidth=wide\r\n");
    TGpsConfForm form;
    form.show();
    // An unknown page name gives a different page than a first start, which opens TabSheet10.
    EXPECT_EQ(form.PageControl1->ActivePage(), form.TabSheet41);
    // The width falls back to the default of a first start, and the log names the key together
    // with the value it could not use.
    EXPECT_EQ(form.width(), 1280);
    EXPECT_TRUE(form.HistoryMemo->Lines().Text().contains("ClientWidth=wide"));
}

TEST_F(FrameTest, NetworkFolderWarningAndDriverBox)
{
    WriteQuietSettings();
    // Declares the program's own folder to be the network folder, so that the test runs as if
    // started from there.
    qputenv("ZD_NETWORK_FOLDER", (ProgramDir() + '/').toLocal8Bit());
    {
        TGpsConfForm form;
        form.show();
    }
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests start their forms.
    qunsetenv("ZD_NETWORK_FOLDER");
    int warnings = 0;
    for (const TDialogCall& c : dialogs->Calls)
        if (c.kind == TDialogCall::Message && c.caption == "ZD.Paramix") {
            ++warnings;
            EXPECT_EQ(c.text, QStringLiteral("Не запускайте программу с диска N, копируйте к себе"));
            // The flags carry more than the icon, so the icon bits are masked out before the
            // comparison.
            EXPECT_EQ(c.flags & MB_ICONMASK, MB_ICONWARNING);
        }
    EXPECT_EQ(warnings, 1);
}

TEST_F(FrameTest, CanExtensionRowCaptionsComeFromTheCurrentFolder)
{
    WriteQuietSettings();
    // The current folder is shared by the whole process. It is saved here and put back once the
    // form has read the file.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ProgramDir()));
    // Longer than the 1023 characters that are kept of a line, so that the cut can be seen.
    const QByteArray longLine(1100, 'x');
    WriteFile("CANEXT.txt", "\xCE\xE4\xE8\xED\r\n" + longLine + "\r\nthird\r\n"); // "Один" in Windows-1251
    TGpsConfForm form;
    form.show();
    QDir::setCurrent(cwd);
    // Removed so that no later test picks up these captions.
    QFile::remove(ProgramPath("CANEXT.txt"));
    EXPECT_EQ(form.CANEXTGRID->Cells(0, 1), QStringLiteral("Один"));
    EXPECT_EQ(form.CANEXTGRID->Cells(0, 2), QString(1023, 'x')); // cut, and the rest of the line skipped
    // The row number follows the line number: the remaining 77 characters of the long line must
    // not spill into this row as a line of their own.
    EXPECT_EQ(form.CANEXTGRID->Cells(0, 3), "third");
    // The file has only three lines, so from here down each row keeps its own number as its
    // caption.
    EXPECT_EQ(form.CANEXTGRID->Cells(0, 4), "4");
    EXPECT_EQ(form.CANEXTGRID->Cells(0, 50), "50");
}

// Device search runs from the window's creation, so a first start that waits
// in the database dialog is already searching.
TEST_F(FrameTest, DeviceSearchRunsFromTheWindowsCreation)
{
    // Stands in for the dialog service and looks at the search timer at the very moment the
    // database dialog would be open.
    struct TWatch : TScriptedDialogs {
        TGpsConfForm* Form = nullptr;
        bool Asked = false;
        bool Searching = false;
        QString OpenOrCreateFile(const QString&, const QString&, const QString&) override
        {
            Asked = true;
            Searching = Form && Form->FindDevTimer->Enabled();
            // An empty path is what a cancelled dialog gives.
            return {};
        }
    };
    auto owned = std::make_unique<TWatch>();
    // A plain pointer is kept because ownership passes to the dialog service. It stays valid until
    // the previous service is put back.
    TWatch* watch = owned.get();
    auto previous = SetDialogService(std::move(owned));
    {
        TGpsConfForm form;
        EXPECT_TRUE(form.FindDevTimer->Enabled());
        EXPECT_EQ(form.FindDevTimer->Interval(), 1000); // its first pass 1 s after creation
        // Set before show(), during which the dialog is asked for; without it Searching would stay
        // false.
        watch->Form = &form;
        form.show();
        EXPECT_TRUE(watch->Asked);
        // Recorded inside the dialog call, so this proves that the timer was running while the
        // start-up was waiting for an answer.
        EXPECT_TRUE(watch->Searching);
    }
    // Done after the form's scope, so the form has the watching service through its whole
    // shut-down.
    SetDialogService(std::move(previous));
}

TEST_F(FrameTest, NeitherDriverGivesTwoLogLinesAndOneErrorBox)
{
    // Language 1 is English, so the log lines and the box can be compared with English text.
    WriteQuietSettings("Language=1\r\n");
    const QByteArray ftdi = qgetenv("ZD_FTD2XX_LIB");
    const QByteArray zdusb = qgetenv("ZD_ZDUSB_LIB");
    // Neither path leads to a library, and the modules set before are cleared as well, so both
    // drivers are absent when the form starts.
    qputenv("ZD_FTD2XX_LIB", "/nonexistent/libftd2xx.so");
    qputenv("ZD_ZDUSB_LIB", "/nonexistent/libzdusb.so");
    SetFtdiModule(nullptr);
    SetZdusbModule(nullptr);
    QStringList lines;
    {
        TGpsConfForm form;
        form.show();
        // Copied out while the form still exists; its memo is gone after the scope.
        lines = form.HistoryMemo->Lines().Text().split('\n');
    }
    const auto restore = [](const char* name, const QByteArray& value) {
        // An unset variable reads as empty, so an empty value is restored by unsetting the
        // variable, not by setting it to nothing.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("ZD_FTD2XX_LIB", ftdi);
    restore("ZD_ZDUSB_LIB", zdusb);

    const qsizetype ftdiLine = lines.indexOf("Error loading driver (FTDI)");
    // There must be a line above this one, otherwise the index minus one below would fall outside
    // the list.
    ASSERT_GE(ftdiLine, 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.at(ftdiLine - 1), "Error loading driver (Morvane)"); // the next line, newest on top
    // The log must not show the paths that were tried.
    EXPECT_TRUE(lines.filter("nonexistent").isEmpty());
    int boxes = 0;
    for (const TDialogCall& c : dialogs->Calls)
        if (c.kind == TDialogCall::Message && c.caption == "Paramix") {
            ++boxes;
            EXPECT_EQ(c.text, "Install drivers before running application.");
            EXPECT_EQ(c.flags & MB_ICONMASK, MB_ICONERROR);
        }
    // Two failed drivers still lead to a single box.
    EXPECT_EQ(boxes, 1);
}

// Qt's own buttons (message boxes, file dialogs) speak the user's language.
TEST_F(FrameTest, QtsOwnTextsFollowTheLanguage)
{
    WriteQuietSettings();
    // Asks for the translation anew at each call, since the answer changes with the language. Qt
    // returns the source text when no translation is found, so "&Yes" itself means English.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    TGpsConfForm form;
    form.show();
    EXPECT_NE(yes(), "&Yes");
    form.English1->Click();
    EXPECT_EQ(yes(), "&Yes");
    form.N5->Click();
    EXPECT_NE(yes(), "&Yes");
}

// Temporaries that killed writes of dated files left behind are swept at
// start-up from every folder the program writes; other files stay.
TEST_F(FrameTest, StartUpSweepsStaleTemporariesOfTheProgramsFolders)
{
    // The database lies in a folder of its own, so that the sweep is also tested outside the
    // program folder, beside the database.
    QTemporaryDir other;
    const QString database = QDir(other.path()).filePath("base.zdb");
    WriteFile(QFileInfo(SettingsFilePath()).fileName(),
              "[FILE]\r\nLastVornDB=" + QFile::encodeName(database) +
                  "\r\n[MISC]\r\nCheckUpdate=0\r\nCheckFirmware=0\r\nAutoCheckUpdates=0\r\n");
    // One leftover for each place that is swept, from nested device folders down to files directly
    // beside the program and the database. Each ends in the temporary mark and its random tail.
    const QStringList stale = {
        ProgramPath("CONF/0250000/0250000-01.02.2026-101010.zqc.zdtmp-Ab12Cd"),
        ProgramPath("EECONF/0250000/0250000-EEULOCK-01.02.2026-101010.zqc.zdtmp-Ab12Cd"),
        ProgramPath("PASS/0250000/0250000pass.txt.zdtmp-Ab12Cd"),
        ProgramPath("dbf/0250000-srv.zdb.zdtmp-Ab12Cd"),
        ProgramPath("zdparamix.zqc.zdtmp-Ab12Cd"),
        QDir(other.path()).filePath("CONF/0250000/0250000.zdb.zdtmp-Ab12Cd"),
        QDir(other.path()).filePath("base.zdb.zdtmp-Ab12Cd"),
    };
    // The first is the finished file next to its own leftover. The second has the mark in the
    // middle of its name, which is not enough to be swept.
    const QStringList kept = {ProgramPath("CONF/0250000/0250000-01.02.2026-101010.zqc"),
                              QDir(other.path()).filePath("notes.zdtmp-Ab12Cd.txt")};
    for (const QString& path : stale + kept) {
        // The nested folders have to exist before a file can be opened in them. Empty files are
        // enough, as only the names matter here.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        TGpsConfForm form;
        form.show();
        for (const QString& path : stale)
            EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        for (const QString& path : kept)
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    // Clears the folders made in the program folder, along with the kept file. The temporary
    // folder removes itself.
    for (const char* folder : {"CONF", "EECONF", "PASS", "dbf"})
        QDir(ProgramPath(folder)).removeRecursively();
}

// The configuration-server window and its one-command dialog as forms: every
// control their inventory lists exists with its kind, and the main window's
// caption sets give them the catalogued texts, shown or not. Also the pictures
// of the device page, which follow the language through their twins.
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "lang/captionapplier_form.h"
#include "lang/captioncatalogue.h"
#include "lang/language_form.h"
#include "server/commanddialog_form.h"
#include "server/serverwindow_form.h"
#include "page_tables.h"
#include "vcl/dialogs_fake.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Switches the language on a real main window and checks the widgets against two sources, the
// inventory tables and the caption catalogue. The fixture publishes its own two windows through
// the globals LoadFromServer and SendCommandForm, and caption rows for those windows reach them
// through these pointers. Catalogue rows name their controls as text, so a resolver turns
// "window.control" into a widget before the shown text is compared. One test clears the globals to
// see such rows skipped, and the last saves images when an environment variable names a folder.
QString InventoryPath(const QString& window)
{
    // The base is a directory fixed at compile time, so the table is found whatever the working
    // directory of the test run.
    return QStringLiteral(ZD_TEST_SOURCE_DIR) + QStringLiteral("/../../docs/inventory/windows/") + window
           + QStringLiteral(".tsv");
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the main window is constructed, so the file is in place during its start.
        // The two other windows are members and exist already.
        WriteQuietSettingsFile();
        form.emplace();
        // The globals point at fixture members and own nothing.
        LoadFromServer = &server;
        SendCommandForm = &dialog;
    }
    void TearDown() override
    {
        // The windows die with the fixture right after this, so a global left set would lead the
        // next test to a destroyed object.
        LoadFromServer = nullptr;
        SendCommandForm = nullptr;
    }

    // An unknown name gives null, which Resolve passes on and the callers' asserts report.
    QWidget* Window(const QString& name)
    {
        if (name == QLatin1String("LoadFromServer"))
            return &server;
        if (name == QLatin1String("SendCommandForm"))
            return &dialog;
        return nullptr;
    }

    // "LoadFromServer.Label1", "SendCommandForm", ...
    QObject* Resolve(const QString& name)
    {
        // For "LoadFromServer.Label1" the dot is at 14: left(14) names the window and mid(15) the
        // control. Without a dot the result is -1 and the whole text is the window's name.
        const int dot = name.indexOf(QLatin1Char('.'));
        QWidget* window = Window(dot < 0 ? name : name.left(dot));
        if (!window || dot < 0)
            return window;
        // findChild searches the whole tree below the window by object name, so a control nested
        // in panels is found too.
        return window->findChild<QObject*>(name.mid(dot + 1));
    }

    static QList<const CaptionSection*> WindowSections()
    {
        // Holds pointers into the catalogue, not copies, so the list is usable only as long as the
        // catalogue lives.
        QList<const CaptionSection*> out;
        for (const CaptionSection& s : CaptionCatalogue::Captions().Sections())
            if (!s.window.isEmpty())
                out << &s;
        return out;
    }

    // Declared first, so it is built before the windows and destroyed after them.
    TScopedDialogs dialogs;
    TLoadFromServerWindow server;
    TSendCommandDialog dialog;
    // Optional so that construction can wait for SetUp, after the settings file is written.
    std::optional<TGpsConfForm> form;
};

TEST_F(Windows, EveryListedControlExistsWithItsKind)
{
    for (const QString& window : {QStringLiteral("LoadFromServer"), QStringLiteral("SendCommandForm")}) {
        const QList<QStringList> rows = ReadTable(InventoryPath(window));
        // Without this an empty table would pass with nothing checked.
        ASSERT_GT(rows.size(), 1) << window.toStdString();
        for (const QStringList& r : rows) {
            // Must stop the test here, since the lines below index the columns.
            ASSERT_EQ(r.size(), 4);
            EXPECT_EQ(r[0], window);
            // A row whose control equals the window name describes the window itself, which
            // findChild would not return because it looks at descendants only.
            QObject* o = r[1] == window ? Window(window) : Window(window)->findChild<QObject*>(r[1]);
            ASSERT_NE(o, nullptr) << r[1].toStdString();
            // Compares the runtime class name, so a control of a derived or base class fails as
            // well.
            EXPECT_STREQ(o->metaObject()->className(), r[2].toUtf8().constData()) << r[1].toStdString();
        }
    }
}

// The main window's own language switch reaches both windows, hidden as they are.
TEST_F(Windows, BothCaptionSetsGiveTheCataloguedTexts)
{
    const QList<const CaptionSection*> sections = WindowSections();
    // Guards the loops below, which would pass without a check if no section named a window.
    ASSERT_EQ(sections.size(), 2);
    QStringList ids;
    for (const CaptionSection* s : sections)
        ids << s->id;
    // English, Russian, English: the third pass shows that the texts also come back after a switch
    // away.
    for (int language : {1, 0, 1}) {
        language == 0 ? form->N5Click(nullptr) : form->English1Click(nullptr);
        // Applied once more to collect the problem list, of which only entries from the two
        // windows' sections count here.
        for (const CaptionProblem& p : ApplyCaptionSet(language, LanguageTarget(*form, nullptr)))
            EXPECT_FALSE(ids.contains(p.section)) << p.ToString().toStdString();
        for (const CaptionSection* s : sections) {
            for (const CaptionRow& row : s->rows) {
                const CaptionValue& v = row.Value(language);
                ASSERT_TRUE(v.hasLiteral) << s->id.toStdString() << " row " << row.number;
                for (const QString& name : row.controls) {
                    QObject* o = Resolve(name);
                    ASSERT_NE(o, nullptr) << name.toStdString();
                    const std::optional<QString> shown = Shown(o, row.prop.ToString());
                    // Has to precede the dereference of the optional.
                    ASSERT_TRUE(shown.has_value()) << name.toStdString();
                    EXPECT_EQ(*shown, v.text) << "language " << language << ": " << name.toStdString();
                }
            }
        }
    }
    // The ribbon's buttons show their actions' captions.
    EXPECT_EQ(server.LoadFromServerAction6Button->text(),
              QStringLiteral("Recognize commands from the server and fill in the program fields"));
    // The loop ended on language 1, so the English texts are due here.
    EXPECT_EQ(server.LoadFromServerLoadZqcButton->text(), QStringLiteral("Load commands from the .zqc file"));
    EXPECT_EQ(server.CommandsGrid->Cells(3, 0), QStringLiteral("In device"));
}

// Without the two windows (a main window alone, as most tests make it) their
// rows are left out, not reported; with a window present a missing control
// of it still is.
TEST_F(Windows, RowsOfAnAbsentWindowAreLeftOut)
{
    // Undoes what SetUp published; the windows themselves stay alive, and TearDown may null the
    // globals again.
    LoadFromServer = nullptr;
    SendCommandForm = nullptr;
    QStringList ids;
    for (const CaptionSection* s : WindowSections())
        ids << s->id;
    for (int language : {0, 1})
        for (const CaptionProblem& p : ApplyCaptionSet(language, LanguageTarget(*form, nullptr)))
            EXPECT_FALSE(ids.contains(p.section)) << p.ToString().toStdString();

    // A catalogue of two rows for one window, the first naming a control that does not exist and
    // the second a real label.
    QStringList errors;
    const CaptionCatalogue cat = CaptionCatalogue::FromJson(
        R"({"sections":[{"id":"w","title":"t","window":"LoadFromServer","rows":[
            {"c":"LoadFromServer.NoSuchLabel","p":"Caption","ru":"а","en":"a"},
            {"c":"LoadFromServer.Label1","p":"Caption","ru":"б","en":"b"}]}]})",
        QStringLiteral("test"), &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Has a root but no entry in its windows map, so both rows are skipped without a problem.
    CaptionTarget absent;
    absent.root = &*form;
    EXPECT_TRUE(ApplyCaptionRows(cat, 1, absent).isEmpty());
    CaptionTarget present = absent;
    present.windows.insert(QStringLiteral("LoadFromServer"), &server);
    const QList<CaptionProblem> problems = ApplyCaptionRows(cat, 1, present);
    // Only the bad row is reported, and the good row after it is still applied: language 1 puts
    // "b" on Label1.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].control, QStringLiteral("LoadFromServer.NoSuchLabel"));
    EXPECT_EQ(server.Label1->text(), QStringLiteral("b"));
}

// Each picture of the page "Об устройстве" shows its twin of the chosen language.
TEST_F(Windows, DevicePagePicturesFollowTheLanguage)
{
    const char* const names[] = {"BlankAbout", "Im1wire", "Im2SIM",  "Im485",  "ImAnalog12", "ImCAN",    "ImGLONASS", "ImGOLOS",
                                 "ImIn12",     "ImIn34",  "ImIn78",  "ImOut1", "ImOut2",     "ImZarjad", "ImS1wire"};
    for (int language : {1, 0}) {
        language == 0 ? form->N5Click(nullptr) : form->English1Click(nullptr);
        for (const char* n : names) {
            const QString name = QString::fromLatin1(n);
            auto* shown = form->findChild<TImage*>(name);
            auto* rus = form->findChild<TImage*>(QStringLiteral("_RUS") + name);
            auto* eng = form->findChild<TImage*>(QStringLiteral("_ENG") + name);
            // Checked before the pointers are followed; a name such as ImCAN needs _RUSImCAN and
            // _ENGImCAN beside it.
            ASSERT_TRUE(shown && rus && eng) << n;
            ASSERT_FALSE(rus->Picture().Empty()) << n;
            ASSERT_FALSE(eng->Picture().Empty()) << n;
            // The twins only store pictures and must stay hidden in both languages.
            EXPECT_FALSE(rus->Visible() || eng->Visible()) << n;
            // Converted to QImage because its comparison goes by content, which QPixmap does not
            // offer.
            const QImage want = (language == 0 ? rus : eng)->Picture().Pixmap().toImage();
            const QImage other = (language == 0 ? eng : rus)->Picture().Pixmap().toImage();
            EXPECT_EQ(shown->Picture().Pixmap().toImage(), want) << n << " language " << language;
            // Proves that the twins differ; with two equal pictures the check above would pass
            // without a switch.
            EXPECT_NE(shown->Picture().Pixmap().toImage(), other) << n << " language " << language;
        }
    }
}

// Pictures of the main window and the two others for review; only when a
// folder is named (scripts/screenshots).
TEST_F(Windows, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZD_PAGE_SHOTS");
    // An unset variable also reads as empty, so an ordinary run skips here.
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    QDir().mkpath(dir);
    form->resize(1280, 700);
    form->show();
    server.show();
    dialog.show();
    for (int language : {0, 1}) {
        language == 0 ? form->N5Click(form->N5) : form->English1Click(form->English1);
        // Delivers pending layout and paint events, so the grabs show the new language.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (QWidget* w : {static_cast<QWidget*>(&server), static_cast<QWidget*>(&dialog)}) {
            const QString file = QStringLiteral("%1/%2_%3.png").arg(dir, w->objectName(), language == 0 ? "ru" : "en");
            EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
        }
        const QString file = QStringLiteral("%1/main-window_%2.png").arg(dir, language == 0 ? "ru" : "en");
        EXPECT_TRUE(form->grab().save(file)) << file.toStdString();
    }
}

}  // namespace

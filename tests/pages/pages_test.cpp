// The settings and check pages, group by group: every control a group's
// inventory lists exists with its kind, and both caption sets give the
// group's pages the texts the catalogue lists. A group G has its inventory
// in docs/inventory/G.tsv, its caption rows in src/lang/captions/G.json and
// the texts expected on its controls in tests/pages/G_captions.tsv.
#include "common/pageshot.h"
#include "core/frame/gpsconfform.h"
#include "core/services/programdir.h"
#include "frame/frame_fixture.h"
#include "lang/captionapplier_form.h"
#include "lang/language_form.h"
#include "vcl/comctrls.h"
#include "page_tables.h"
#include "vcl/dialogs_fake.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString SourceDir() { return QStringLiteral(ZD_TEST_SOURCE_DIR); }

QString InventoryDir() { return SourceDir() + QStringLiteral("/../../docs/inventory"); }

QString InventoryPath(const QString& group) { return InventoryDir() + QLatin1Char('/') + group + QStringLiteral(".tsv"); }

// The inventory folder decides which groups are tested: each .tsv file there is one parameter, in
// name order, so a new inventory is picked up without a change here.
std::vector<std::string> Groups()
{
    std::vector<std::string> groups;
    for (const QFileInfo& fi : QDir(InventoryDir()).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        groups.push_back(fi.completeBaseName().toStdString());
    return groups;
}

class PagesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // Written before the test body runs, because each test builds its own window there.
        WriteQuietSettingsFile();
    }

    // Tells whether a row applies in the window's present state. An empty condition holds;
    // otherwise the named combo box's item index must equal, or differ from, the number in the
    // condition. A missing box fails the test and counts as index -1.
    static bool Holds(TGpsConfForm& form, const QString& condition)
    {
        if (condition.isEmpty())
            return true;
        CaptionCondition c;
        EXPECT_TRUE(CaptionCondition::Parse(condition, &c)) << condition.toStdString();
        auto* box = form.findChild<QComboBox*>(c.control);
        EXPECT_NE(box, nullptr) << c.control.toStdString();
        const int index = box ? box->currentIndex() : -1;
        return c.op == CaptionCondition::Eq ? index == c.number : index != c.number;
    }

    static QString Group() { return QString::fromStdString(GetParam()); }

    // The ids of the caption sections that belong to this group, read from the caption file in the
    // program's resources. They separate this group's caption problems from those of the others.
    static QStringList OwnSections()
    {
        QFile f(QStringLiteral(":/lang/captions/%1.json").arg(Group()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList ids;
        for (const QJsonValue& s : QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("sections")).toArray())
            ids << s.toObject().value(QLatin1String("id")).toString();
        return ids;
    }

    // A fixture member outlives the windows, which are locals of the test bodies, so it is still
    // there while they are destroyed.
    TScopedDialogs dialogs;
};

TEST_P(PagesTest, EveryListedControlExistsWithItsKind)
{
    TGpsConfForm form;
    const QList<QStringList> rows = ReadTable(InventoryPath(Group()));
    ASSERT_FALSE(rows.isEmpty());
    QSet<QString> pages;
    for (const QStringList& r : rows) {
        // Columns 0 to 2 are page, control and class name; the size is asserted first because they
        // are read by index.
        ASSERT_EQ(r.size(), 4);
        pages << r[0];
        QObject* o = form.findChild<QObject*>(r[1]);
        ASSERT_NE(o, nullptr) << r[1].toStdString();
        // The class name must match exactly; a control of a derived class does not pass.
        EXPECT_STREQ(o->metaObject()->className(), r[2].toUtf8().constData()) << r[1].toStdString();
    }
    EXPECT_FALSE(pages.isEmpty());
}

// The window's own language switch (caption set and copy phase), once in
// each language and back, so rows that copy see the other language's texts.
TEST_P(PagesTest, BothCaptionSetsGiveTheCataloguedTexts)
{
    TGpsConfForm form;
    const QList<QStringList> expected = ReadTable(SourceDir() + QStringLiteral("/%1_captions.tsv").arg(Group()));
    ASSERT_FALSE(expected.isEmpty());
    const QStringList own = OwnSections();
    ASSERT_FALSE(own.isEmpty());
    // English, Russian, English: the last round shows that texts changed by the Russian switch
    // come back.
    for (int language : {1, 0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        // The set is applied once more directly because this call returns the problems it met.
        // Problems in sections of other groups are passed over here, as they are checked in the
        // run of their own group.
        for (const CaptionProblem& p : ApplyCaptionSet(language, LanguageTarget(form, nullptr)))
            EXPECT_FALSE(own.contains(p.section)) << p.ToString().toStdString();
        for (const QStringList& r : expected) {
            // page, control, property, condition, Russian, English
            const QString& want = language == 0 ? r[4] : r[5];
            // A "-" in the language's column means that no text is checked there. The condition is
            // tested in each round, after the switch, so it sees the state the window has then.
            if (want == QLatin1String("-") || !Holds(form, r[3]))
                continue;
            QObject* o = form.findChild<QObject*>(r[1]);
            ASSERT_NE(o, nullptr) << r[1].toStdString();
            const std::optional<QString> shown = Shown(o, r[2]);
            // Without a value the row names a property that this kind of control cannot show,
            // which is an error in the table and not a wrong caption.
            ASSERT_TRUE(shown.has_value()) << r[1].toStdString() << " " << r[2].toStdString();
            EXPECT_EQ(*shown, want) << "language " << language << ": " << r[1].toStdString() << " " << r[2].toStdString();
        }
    }
}

// Pictures of the pages for review; only when a folder is named.
TEST_P(PagesTest, PageScreenshots)
{
    const QString dir = PageShotFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    TGpsConfForm form;
    form.resize(1280, 700);
    form.show();
    QSet<QString> done;
    QStringList sheets;
    for (const QStringList& r : ReadTable(InventoryPath(Group()))) {
        // The first control listed for a page is enough to find its sheet; later rows of the same
        // page are skipped.
        if (done.contains(r[0]))
            continue;
        done << r[0];
        QObject* o = form.findChild<QObject*>(r[1]);
        // Climbs from the control to the nearest tab sheet around it. A control outside every
        // sheet ends at null and fails the check below.
        while (o && !qobject_cast<TTabSheet*>(o))
            o = o->parent();
        ASSERT_NE(o, nullptr);
        sheets << o->objectName();
    }
    for (int language : {0, 1}) {
        ShowLanguage(form, language);
        for (const QString& name : sheets) {
            // A sheet named TabSheet17 gives TabSheet17_ru and TabSheet17_en.
            const QString file = QStringLiteral("%1_%2").arg(name, language == 0 ? "ru" : "en");
            EXPECT_TRUE(SavePageShot(form, name, dir, file)) << file.toStdString();
        }
    }
}

// The group name becomes part of the test name, so an inventory's file name may hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Groups, PagesTest, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

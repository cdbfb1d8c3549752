// Controls by their stored names: the index agrees with the window's tree,
// follows controls made, renamed or destroyed after it was built, and the
// main window resolves every control it holds through it.
#include "core/frame/controlindex.h"
#include "core/frame/gpsconfform.h"
#include "frame_fixture.h"
#include "vcl/vcl.h"

#include <QGridLayout>
#include <optional>

namespace {

QWidget* Child(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

TEST(ControlIndex, FindsByNameWidgetsFirstAndForgetsDestroyedOrRenamedControls)
{
    QWidget root;
    // A layout named like a widget made after it: the widget holds the name.
    auto* layout = new QGridLayout(&root);
    layout->setObjectName("Shared");
    QWidget* page = Child(&root, "Page");
    QWidget* shared = Child(page, "Shared");
    QWidget* edit = Child(page, "Edit1");
    auto* timer = new TTimer(&root);
    timer->setObjectName("Timer1");
    Child(page, "Twice");
    Child(&root, "Twice");
    Child(&root, "");

    TControlIndex index;
    index.Build(&root);
    EXPECT_EQ(index.Find("Page"), page);
    EXPECT_EQ(index.Find("Shared"), shared);
    EXPECT_EQ(index.Find<QGridLayout>("Shared"), nullptr);
    EXPECT_EQ(index.Find<TTimer>("Timer1"), timer);
    EXPECT_EQ(index.Find<QGridLayout>("Page"), nullptr);
    EXPECT_EQ(index.Find("Missing"), nullptr);
    EXPECT_EQ(index.Find(""), nullptr);
    EXPECT_EQ(index.DuplicateWidgetNames(), QStringList{"Twice"});

    edit->setObjectName("Edit2");
    EXPECT_EQ(index.Find("Edit1"), nullptr);
    delete shared;
    EXPECT_EQ(index.Find("Shared"), nullptr);

    // Made later and added: found; a name already held by a live control keeps it.
    QWidget* later = Child(page, "Later");
    QWidget* samePage = Child(&root, "Page");
    index.Add(later);
    index.Add(samePage);
    EXPECT_EQ(index.Find("Later"), later);
    EXPECT_EQ(index.Find("Page"), page);
}

TEST(ControlIndex, RecorderTakesInWhatIsMadeUnderTheRootWhileItLives)
{
    QWidget root;
    QWidget* page = Child(&root, "Page");
    TControlIndex index;
    index.Build(&root);
    QWidget outside;
    QWidget* late = nullptr;
    {
        TControlIndex::Recorder recorder(index);
        // Made, then named and placed, as rows of controls are built.
        auto* panel = new QWidget;
        auto* edit = new TEdit(panel);
        edit->setObjectName("Edit7");
        panel->setObjectName("Panel7");
        panel->setParent(page);
        // Found at once by a lookup inside the scope.
        EXPECT_EQ(index.Find("Panel7"), panel);
        EXPECT_EQ(index.Find("Edit7"), edit);
        Child(&outside, "Outside");
        late = new QWidget(page);
        late->setObjectName("NamedLast");
        // A row made again under the same name: the new control, at once.
        delete edit;
        auto* again = new TEdit(panel);
        again->setObjectName("Edit7");
        EXPECT_EQ(index.Find("Edit7"), again);
    }
    EXPECT_EQ(index.Find("NamedLast"), late);
    EXPECT_EQ(index.Find("Outside"), nullptr);
    // After the scope a control made is not seen until it is added.
    QWidget* after = Child(page, "After");
    EXPECT_EQ(index.Find("After"), nullptr);
    index.Add(after);
    EXPECT_EQ(index.Find("After"), after);
}

class WindowIndex : public FrameTest {};

// Inner parts of Qt's own widgets (scroll area viewports, tab bar arrows)
// carry Qt's names, repeated in every such widget; no table names them.
bool IsQtPart(const QString& name)
{
    return name.startsWith(QLatin1String("qt_")) || name == QLatin1String("ScrollLeftButton")
           || name == QLatin1String("ScrollRightButton");
}

TEST_F(WindowIndex, ResolvesEveryNamedControlOfTheWindowAsItself)
{
    WriteQuietSettings();
    TGpsConfForm form;
    form.show();
    form.English1Click(form.English1);

    QStringList duplicates = form.Controls().DuplicateWidgetNames();
    duplicates.removeIf(IsQtPart);
    EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join(' ').toStdString();
    int checked = 0;
    for (QObject* o : form.findChildren<QObject*>()) {
        // Layouts are named by the forms' editor and only a few are looked up.
        if (o->objectName().isEmpty() || !(o->isWidgetType() || qobject_cast<TMenuItem*>(o) || qobject_cast<TTimer*>(o)))
            continue;
        if (IsQtPart(o->objectName()))
            continue;
        EXPECT_EQ(form.FindControl(o->objectName()), o) << o->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 3000);
    // Made by the language switch after the window was built.
    EXPECT_EQ(form.FindControl<TMenuItem>("NavigationMenu"), form.NavigationMenu);
    // Made in code by the page builders.
    EXPECT_NE(form.FindControl<TLabeledEdit>("Cameraperiod16"), nullptr);
}

} // namespace

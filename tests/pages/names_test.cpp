// Code and the caption catalogue find controls by their stored names, so a
// name used twice in the window would silently reach only one of them.
#include "core/frame/gpsconfform.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs_fake.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

TEST(PageNames, EveryNamedWidgetOfTheWindowIsUnique)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    QHash<QString, int> count;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Qt names the inner parts of its own widgets (tab bar scroll buttons).
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
            || qobject_cast<QTabBar*>(w->parentWidget()))
            continue;
        ++count[w->objectName()];
    }
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "name used twice: " << it.key().toStdString();
}

// Every page of the page control is covered by one group's inventory.
TEST(PageNames, EveryPageBelongsToAnInventory)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    QSet<QString> listed;
    const QDir dir(QStringLiteral(ZD_TEST_SOURCE_DIR "/../../docs/inventory"));
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files)) {
        QFile f(fi.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& line : f.readAll().split('\n'))
            listed << QString::fromUtf8(line.left(line.indexOf('\t')));
    }
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        auto* page = qobject_cast<TTabSheet*>(form.PageControl1->widget(i));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(listed.contains(page->windowTitle())) << page->objectName().toStdString();
    }
}

} // namespace

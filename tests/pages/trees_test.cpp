// The page tree an old and a new simulated terminal leave, connected as the
// tool connects them, pictured for review (scripts/screenshots).
#include "common/quietwatch.h"
#include "common/searchtick.h"
#include "common/simlink.h"
#include "core/discovery/finddevice_form.h"
#include "core/frame/gpsconfform.h"
#include "termsim/profile.h"
#include "vcl/dialogs_fake.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Skips unless the environment names a folder. Each profile gets a window and a simulated link of
// its own, so nothing from the old terminal's tree can show in the new one's picture.
TEST(TerminalTrees, TreeScreenshots)
{
    const QString dir = qEnvironmentVariable("ZD_PAGE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    QDir().mkpath(dir);
    TScopedDialogs dialogs;
    for (const char* name : {"old", "new"}) {
        TermSim::Profile profile;
        std::string error;
        const std::string path = std::string(ZD_TEST_SOURCE_DIR "/../../tools/termsim/") + name + ".profile";
        ASSERT_TRUE(TermSim::LoadProfileFile(path, profile, &error)) << error;
        TGpsConfForm form;
        QuietDeviceWatch(form);
        form.resize(1280, 700);
        form.show();
        form.N5Click(form.N5);
        // Declared after the window, so at the end of each round the link is destroyed before the
        // form.
        TSimLink sim(TSimBranch::Zdusb, profile);
        SearchTick(form);
        // Both profiles must carry serial 1234567. An ASSERT, because a picture of an unconnected
        // window would be worthless; if "old" fails here, "new" is not tried.
        ASSERT_EQ(form.FConnectedSerial, 1234567) << name;
        form.TreeView1->expandAll();
        // Lets pending layout and paint events run before the window is grabbed.
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/tree-%2_ru.png").arg(dir, QString::fromLatin1(name));
        EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
    }
}

} // namespace

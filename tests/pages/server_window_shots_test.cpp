// Pictures of the configuration-server window with the file list of a fake
// server filled, in both languages, for review (scripts/screenshots).
#include "common/fakeconfserver.h"
#include "common/pageshot.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "server/serverwindow_form.h"

namespace {

// Runs one fetch from a local fake server through the window's own controls, then saves the same
// filled window once per language. The globals and the extra certificate list set up for the fetch
// must be undone at the end.
class ServerWindowShots : public FrameTest {};

TEST_F(ServerWindowShots, ServerWindowScreenshots)
{
    const QString dir = PageShotFolder();
    // The skip returns here, before settings, files or globals are touched.
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    WriteQuietSettings();
    QFile::remove(ProgramPath("ConfServers.ini"));
    TGpsConfForm form;
    TLoadFromServerWindow window;
    TWaitForm wait;
    window.SetMainForm(&form);
    // These globals point at objects on this test's stack, so they hold only until it returns.
    LoadFromServer = &window;
    WaitForm = &wait;
    SetExtraServerCertificates({TestPki().Ca});

    TFakeConfServer server;
    server.Files = {{"2024-05-01T08:00:00.000", "VERSION=BRIX-7.3;"},
                    {"2024-05-03T07:15:00.000", "VERSION=DURM-7.3;"},
                    {"2024-05-03T09:30:00.250", "VERSION=JUNT-11.21;"}};
    window.resize(1262, 693);
    window.show();
    window.cbDevice->SetText(QString::number(server.Serial));
    window.cbServerAddr->SetText("127.0.0.1");
    window.edServerPort->SetText(QString::number(server.Port()));
    window.edUserName->SetText(server.User);
    window.edUserPass->SetText(server.Password);
    window.btnGetAllClick();
    EXPECT_EQ(window.lvConfFiles->topLevelItemCount(), 3);
    window.lvConfFiles->setCurrentItem(window.lvConfFiles->topLevelItem(2));

    // Index 0 saves LoadFromServer_files_ru.png and 1 the "en" one; pending events run first so
    // the grab shows the switched texts.
    for (int language : {0, 1}) {
        ShowLanguage(form, language);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(
            QStringLiteral("%1/LoadFromServer_files_%2.png").arg(dir, language == 0 ? "ru" : "en")));
    }
    // Cleared while the locals still exist, so later tests in this process find no dangling
    // pointers.
    SetExtraServerCertificates({});
    LoadFromServer = nullptr;
    WaitForm = nullptr;
}

} // namespace

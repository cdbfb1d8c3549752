// Pictures of the driving-quality and satellite modem pages with a composed
// preview, in both languages, for review (scripts/screenshots).
#include "common/pageshot.h"
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class ComposerPages : public FrameTest {};

TEST_F(ComposerPages, ComposedPreviewScreenshots)
{
    const QString dir = PageShotFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    WriteQuietSettings();
    TGpsConfForm form;
    form.resize(1280, 700);
    form.show();

    form.Button88->Click();
    form.DRVOUT1->SetChecked(true);
    form.IRIDOUT1->SetItemIndex(1);
    form.IRIDPERIOD->SetText(QStringLiteral("60"));
    form.IRIDMOVESEND->SetText(QStringLiteral("120"));
    form.IRIDTransferPeriod->item(0)->setCheckState(Qt::Checked);
    form.RS485MODE2->SetItemIndex(2);
    form.GonetsConf_SubscriberNumber->SetText(QStringLiteral("1A2B"));

    for (int language : {0, 1}) {
        language == 0 ? form.N5Click(nullptr) : form.English1Click(nullptr);
        const char* tag = language == 0 ? "ru" : "en";
        for (const char* sheet : {"TabSheet53", "TabSheet57", "TabSheet65"}) {
            const QString name = QLatin1String(sheet);
            EXPECT_TRUE(SavePageShot(form, name, dir, QStringLiteral("%1_composed_%2").arg(name, tag))) << sheet;
        }
    }
}

} // namespace

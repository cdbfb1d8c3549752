// Pictures of the driving-quality and satellite modem pages with a composed
// preview, in both languages, for review (scripts/screenshots).
#include "common/shots_fixture.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

class ComposerPages : public ShotsTest<WindowTest> {};

TEST_F(ComposerPages, ComposedPreviewScreenshots)
{
    form->Button88->Click();
    form->DRVOUT1->SetChecked(true);
    form->IRIDOUT1->SetItemIndex(1);
    form->IRIDPERIOD->SetText(QStringLiteral("60"));
    form->IRIDMOVESEND->SetText(QStringLiteral("120"));
    form->IRIDTransferPeriod->item(0)->setCheckState(Qt::Checked);
    form->RS485MODE2->SetItemIndex(2);
    form->GonetsConf_SubscriberNumber->SetText(QStringLiteral("1A2B"));

    ShootPages({"TabSheet53", "TabSheet57", "TabSheet65"}, "composed");
}

} // namespace

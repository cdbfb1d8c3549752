// Event tables: every row of the frame and the pages binds, and a row that
// names no control or an event its control lacks is reported, not dropped.
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

namespace {

class Bindings : public WindowTest {};

} // namespace

TEST_F(Bindings, EveryRowOfEveryTableBinds)
{
    EXPECT_TRUE(form->FUnboundEvents.isEmpty()) << form->FUnboundEvents.join(", ").toStdString();
}

TEST_F(Bindings, RowsThatCannotBindAreNamedAndBoundRowsRun)
{
    static constexpr TEventBinding rows[] = {
        {"NoSuchControl", TEventKind::Click, &TGpsConfForm::HideTreeClick},
        {"HideTree", TEventKind::Timer, &TGpsConfForm::HideTreeClick},
        {"Button37", TEventKind::Click, &TGpsConfForm::HideTreeClick},
    };
    EXPECT_EQ(BindEvents(*form, rows), QStringList({"NoSuchControl.OnClick", "HideTree.OnTimer"}));
    form->HideTree->OnClick = nullptr;
    form->HideTree->SetChecked(true);
    ASSERT_TRUE(form->Panel30->Visible());
    form->Button37->Click();
    EXPECT_FALSE(form->Panel30->Visible());
}

// Event tables: every row of the frame and the pages binds, and a row that
// names no control or an event its control lacks is reported, not dropped.
#include "common/window_fixture.h"
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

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

// The hidden buttons run what their names stand for: Button2 the read (here
// without a terminal, so it says the port did not open) and ButtonReset the
// reset; Button24 and Button43 exist and do nothing.
TEST_F(Bindings, TheHiddenButtonsRunTheReadAndTheReset)
{
    for (const char* name : {"Button2", "ButtonReset", "Button24", "Button43"}) {
        auto* b = form->FindControl<TButton>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->Visible()) << name;
    }
    form->ip->SetText(QStringLiteral("10.9.9.9"));
    form->FindControl<TButton>(QStringLiteral("ButtonReset"))->Click();
    EXPECT_EQ(form->ip->Text(), QStringLiteral("127.0.0.1"));
    form->HistoryMemo->Lines().Clear();
    form->FindControl<TButton>(QStringLiteral("Button2"))->Click();
    const QString log = form->HistoryMemo->Lines().Text();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Ошибка при открытии порта USB")) || log.contains("Error opening USB port"))
        << log.toStdString();
}

// A wheel turn over the camera list or the driving page moves its scroll bar
// by up to nine positions besides the box's own scrolling, in its direction.
TEST_F(Bindings, TheWheelOfBothScrollBoxesMovesTheirBar)
{
    for (const char* name : {"ScrollBox1", "ScrollBox2"}) {
        SCOPED_TRACE(name);
        auto* box = form->FindControl<TScrollBox>(QLatin1String(name));
        ASSERT_NE(box, nullptr);
        QScrollBar* bar = box->verticalScrollBar();
        bar->setRange(0, 1000);
        bar->setValue(500);
        bool handled = true;
        ScrollBox1MouseWheelDown(box, handled);
        EXPECT_FALSE(handled);
        EXPECT_GE(bar->value(), 500);
        EXPECT_LE(bar->value(), 509);
        const int down = bar->value();
        handled = true;
        ScrollBox1MouseWheelUp(box, handled);
        EXPECT_FALSE(handled);
        EXPECT_LE(bar->value(), down);
        EXPECT_GE(bar->value(), down - 9);
        // A real turn reaches the box, and the box still scrolls on its own.
        bar->setValue(500);
        QWheelEvent turn(QPointF(5, 5), box->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &turn);
        EXPECT_GT(bar->value(), 500);
    }
    EXPECT_EQ(form->FindControl<QObject>(QStringLiteral("TabSheet53Scroll")), nullptr);
}

// Regions of the main window: the tree panel and its splitter, the page area
// against the history pane (and the toggle that gives the pane the whole
// column), and the pages with a tall inner layout.
#include "core/frame/gpsconfform.h"

#include <QSplitter>

void TGpsConfForm::ShowTreePanel()
{
    // The splitter keeps the size given to a hidden panel for its next showing.
    const QList<int> sizes = Splitter2->sizes();
    Splitter2->setSizes({FTreeWidth, qMax(1, sizes.value(0) + sizes.value(1) - FTreeWidth)});
    Panel30->SetVisible(true);
}

void TGpsConfForm::Splitter2Moved(TObject* sender)
{
    if (!Panel30->Visible()) {
        ShowTreePanel();
        HideTree->SetChecked(false);
    }
    if (sender == Splitter2 && Splitter2->sizes().value(0) > 0)
        FTreeWidth = Splitter2->sizes().value(0);
    // A panel shown a moment ago has its size in the splitter only after the next layout.
    const int shown = Splitter2->sizes().value(0);
    const int left = Panel30->Visible() ? (shown > 0 ? shown : FTreeWidth) : 0;
    setMinimumWidth(qMin(left + 759, maximumWidth()));
    if (sender == Splitter2)
        FormResize(sender);
}

void TGpsConfForm::HideTreeClick(TObject* sender)
{
    if (HideTree->Checked()) {
        if (Panel30->Visible() && Panel30->width() > 0)
            FTreeWidth = Panel30->width();
        Panel30->SetVisible(false);
    } else if (!Panel30->Visible()) {
        ShowTreePanel();
    }
    N17->SetChecked(HideTree->Checked());
    FormResize(sender);
    if (HideTree->Checked())
        setMinimumWidth(760);
    else
        Splitter2Moved(sender);
}

void TGpsConfForm::Splitter3Moved(TObject*)
{
    // "CAN protocol setup - states": the flow panel fills the scroll box and
    // the grid's panel takes what is left.
    const int h3 = ScrollBox3->height();
    const int r = Panel357->y() + Panel357->height();
    if (h3 > FlowPanel4->height()) {
        FlowPanel4->SetHeight(h3);
        Panel317->SetHeight(Panel317->height() + h3 - r);
    } else {
        Panel317->SetHeight(qMax(h3 - r + Panel317->height(), 2 * Panel301->height()));
        FlowPanel4->SetHeight(Panel357->y() + Panel357->height());
    }
    CANCGRID->SetHeight(Panel317->height() - CANCGRID->y());
    ScrollBox3Contents->resize(ScrollBox3Contents->width(), qMax(FlowPanel4->height(), Panel317->y() + Panel317->height()));

    // "CAN cars": the flow panel fills the scroll box, at least down to the marker.
    const int h4 = ScrollBox4->height();
    if (h4 > FlowPanel5->height() || h4 > LabelFix454->y())
        FlowPanel5->SetHeight(h4);
    else
        FlowPanel5->SetHeight(LabelFix454->y());
    FileListBoxCANCAR->SetHeight(FlowPanel5->height() - 3 - FileListBoxCANCAR->y());
    ScrollBox4Contents->resize(ScrollBox4Contents->width(), FlowPanel5->height());
}

void TGpsConfForm::StatusBarClick(TObject* sender)
{
    if (ParameterBox->height() != 1) {
        SetParameterBoxHeight(1);
        MemoShow->SetCaption(TranslateText(QStringLiteral("Свернуть лог")));
    } else {
        SetParameterBoxHeight(LabelFix->y());
        MemoShow->SetCaption(TranslateText(QStringLiteral("Развернуть лог")));
    }
    Splitter3Moved(sender);
}

void TGpsConfForm::LinkMouseEnter(TObject* sender)
{
    if (auto* label = qobject_cast<TLabel*>(sender)) {
        label->SetFontColor(Qt::blue);
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
    }
}

void TGpsConfForm::LinkMouseLeave(TObject* sender)
{
    if (auto* label = qobject_cast<TLabel*>(sender)) {
        label->SetFontColor(label->palette().color(QPalette::Link)); // the system's hot-light colour
        QFont f = label->font();
        f.setUnderline(false);
        label->setFont(f);
    }
}

// Pages by caption: offering, withdrawing and showing them, the section tree
// and the navigation menu, what a change of page stops and moves, and the
// jump links between pages.
#include "core/frame/gpsconfform.h"

#include <QSplitter>

namespace {

// Pages whose live check runs only while they are shown, and the CAN setup
// pages that share one speed box and one save button.
bool IsCanSetupPage(const TGpsConfForm& f, const TTabSheet* page)
{
    return page == f.TabSheet23 || page == f.TabSheet29 || page == f.TabSheet30 || page == f.TabSheet31 ||
           page == f.TabSheet55 || page == f.TabSheet66;
}

} // namespace

TTabSheet* TGpsConfForm::FindPage(const QString& caption) const
{
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        if (PageControl1->Pages(i)->Caption() == caption)
            return PageControl1->Pages(i);
    return nullptr;
}

// Both controls are held disabled while a page is offered or withdrawn and
// end enabled. Nothing is drawn or handled in between on this thread, so
// only the end state is set: disabling the page control would walk every
// control of every page twice per call.
void TGpsConfForm::EnablePanel(const QString& caption)
{
    const QString text = TranslateText(caption);
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TTabSheet* page = PageControl1->Pages(i);
        if (!page->Enabled() && page->Caption() == text) {
            page->SetEnabled(true);
            page->SetTabVisible(true);
            break;
        }
    }
    for (TTreeNode* n = TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
        if (!n->Enabled() && n->Text() == text) {
            SetNodeEnabled(n, true);
            break;
        }
    PageControl1->SetEnabled(true);
    TreeView1->SetEnabled(true);
}

void TGpsConfForm::DisablePanel(const QString& caption)
{
    const QString text = TranslateText(caption);
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TTabSheet* page = PageControl1->Pages(i);
        if (page->Enabled() && page->Caption() == text) {
            page->SetEnabled(false);
            page->SetTabVisible(false);
            break;
        }
    }
    for (TTreeNode* n = TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
        if (n->Enabled() && n->Text() == text) {
            SetNodeEnabled(n, false);
            break;
        }
    PageControl1->SetEnabled(true);
    TreeView1->SetEnabled(true);
}

void TGpsConfForm::SwitchToPanel(const QString& text)
{
    const QString translated = TranslateText(text);
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TTabSheet* page = PageControl1->Pages(i);
        const QString caption = page->Caption();
        if (caption == text || caption == translated) {
            PageControl1->SetActivePage(page);
            PageControl1Change(nullptr);
        }
    }
}

void TGpsConfForm::StopAccelerometerCheck()
{
    // The run's log stays open, every line of it written whole, until the
    // next start or the program's end closes it.
    TimerAccel->SetEnabled(false);
    ButtonStartAxel->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
}

void TGpsConfForm::MoveCanControls(TTabSheet* page)
{
    if (!IsCanSetupPage(*this, page))
        return;
    if (page != TabSheet55) {
        CANSPEED->SetParent(page);
        Panel147->SetParent(page);
    }
    if (page == TabSheet30 || page == TabSheet66)
        ButtonSaveCAN->SetParent(page);
}

void TGpsConfForm::PageControl1Change(TObject* sender)
{
    TTabSheet* page = PageControl1->ActivePage();
    if (page != TabSheet39)
        WorkBox->SetChecked(false); // its own handler stops the input check
    if (page != Bluetooth) {
        TimerBLE->SetEnabled(false);
        Button81->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
    }
    if (page != TabSheet42)
        StopAccelerometerCheck();
    if (page != TabSheet26) {
        Timer2->SetEnabled(false);
        Button17->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
    }
    if (page)
        for (TTreeNode* n = TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == page->Caption()) {
                if (n->Enabled())
                    TreeView1->SetSelected(n);
                break;
            }
    MoveCanControls(page);
    if (page == TabSheet46)
        Button54Click(sender);
}

void TGpsConfForm::TreeView1Change(TObject*, TTreeNode*)
{
    TTreeNode* node = TreeView1->Selected();
    if (!node || !node->Enabled())
        return;
    if (node->HasChildren())
        node->Expand();
    QString text = node->Text();
    // Group nodes with a page of their own, in either language.
    const auto is = [&](const char16_t* russian) {
        const QString r = QString::fromUtf16(russian);
        return text == r || text == TranslateText(r);
    };
    if (is(u"Входы") && FFirmwareNumber > 20)
        text = TranslateText(QStringLiteral("Входы 1-4"));
    else if (is(u"1-Wire") && FFirmwareNumber >= 50)
        text = TranslateText(QStringLiteral("1-Wire ключи и карты"));
    TTabSheet* page = FindPage(text);
    if (!page)
        return;
    PageControl1->SetActivePage(page); // from code: no change handler
    MoveCanControls(page);
    if (page != TabSheet39)
        WorkBox->SetChecked(false);
    if (page != TabSheet42)
        StopAccelerometerCheck();
    if (page != TabSheet26) {
        Timer2->SetEnabled(false);
        Button17->SetCaption(TranslateText(QStringLiteral("Начать проверку")));
    }
}

void TGpsConfForm::N6Click(TObject* sender)
{
    if (auto* item = qobject_cast<TMenuItem*>(sender))
        SwitchToPanel(item->Caption());
}

void TGpsConfForm::Panel216Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Входы 1-4"));
}

void TGpsConfForm::Panel218Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Входы 5-8"));
}

void TGpsConfForm::Label423Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Аналоговые входы"));
}

void TGpsConfForm::Button45Click(TObject*)
{
    SwitchToPanel(QStringLiteral("Входы и выходы"));
}

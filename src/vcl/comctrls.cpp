/*
 * Builds tabbed pages, a tree, a status bar and some value controls on Qt widgets, turning Qt's
 * signals into handler calls. A sheet's caption and visibility live in its tab while it has one
 * and in the sheet's own fields otherwise. Page changes from the tab bar or keyboard are marked
 * with m_userAction and pass through UserChange, where OnChanging may refuse them; changes from
 * code normally just update m_shownIndex. Tree nodes reach their view through Qt's item links and
 * pick an icon from its image list, recomputed when their images, selection or expansion change.
 */
#include "vcl/comctrls.h"
#include "vcl/vcl_log.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QWheelEvent>

// --- TTabSheet ------------------------------------------------------------------------

TTabSheet::TTabSheet(QWidget* parent) : TControlT<QWidget>(parent) {}

TPageControl* TTabSheet::PageControl() const
{
    // A page of a tab widget is a child of its stacked widget.
    QWidget* stack = parentWidget();
    auto* pc = stack ? qobject_cast<TPageControl*>(stack->parentWidget()) : nullptr;
    // removeTab leaves the sheet parented to the stacked widget, so parentage alone does not prove
    // membership; indexOf does. Null means the sheet has no tab at present.
    return pc && pc->indexOf(const_cast<TTabSheet*>(this)) >= 0 ? pc : nullptr;
}

void TTabSheet::SetPageControl(TPageControl* pc)
{
    TPageControl* old = PageControl();
    if (old == pc)
        return;
    if (old) {
        // Both values are read while the tab still exists, because removeTab discards it and the
        // getters then fall back to these fields. A later addTab takes the caption from here, and
        // tabInserted the visibility.
        m_caption = Caption();
        m_tabVisible = TabVisible();
        old->removeTab(old->indexOf(this));
    }
    if (pc)
        pc->addTab(this, m_caption);
    else
        setParent(nullptr);
}

QString TTabSheet::Caption() const
{
    TPageControl* pc = PageControl();
    return pc ? pc->tabText(pc->indexOf(const_cast<TTabSheet*>(this))) : m_caption;
}

void TTabSheet::SetCaption(const QString& s)
{
    m_caption = s;
    // Setting a tab's text lays out the whole tab bar again, changed or not.
    if (TPageControl* pc = PageControl(); pc && pc->tabText(pc->indexOf(this)) != s)
        pc->setTabText(pc->indexOf(this), s);
}

bool TTabSheet::TabVisible() const
{
    TPageControl* pc = PageControl();
    return pc ? pc->isTabVisible(pc->indexOf(const_cast<TTabSheet*>(this))) : m_tabVisible;
}

void TTabSheet::SetTabVisible(bool v)
{
    m_tabVisible = v;
    if (TPageControl* pc = PageControl())
        pc->setTabVisible(pc->indexOf(this), v);
}

int TTabSheet::PageIndex() const
{
    TPageControl* pc = PageControl();
    return pc ? pc->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

void TTabSheet::SetPageIndex(int index)
{
    TPageControl* pc = PageControl();
    if (!pc)
        return;
    const int from = pc->indexOf(this);
    if (index < 0 || index >= pc->count()) {
        qCWarning(lcVcl, "TTabSheet %s: page index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    pc->tabBar()->moveTab(from, index);
}

void TTabSheet::SetImageIndex(int index)
{
    m_imageIndex = index;
    if (TPageControl* pc = PageControl())
        pc->ApplyImage(pc->indexOf(this));
}

// --- TPageControl ------------------------------------------------------------------------

// Marks the tab bar's own input handling as the user's doing.
class TPageTabBar : public QTabBar {
public:
    explicit TPageTabBar(TPageControl* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override { AsUser([&] { QTabBar::mousePressEvent(e); }); }
    void keyPressEvent(QKeyEvent* e) override { AsUser([&] { QTabBar::keyPressEvent(e); }); }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* e) override { AsUser([&] { QTabBar::wheelEvent(e); }); }
#endif

private:
    template <class F>
    void AsUser(F&& f)
    {
        // Qt emits currentChanged inside the base handler, so the flag needs to cover just that
        // call. Restoring the former value lets marked calls nest.
        const bool was = m_owner->m_userAction;
        m_owner->m_userAction = true;
        f();
        m_owner->m_userAction = was;
    }
    TPageControl* m_owner;
};

TPageControl::TPageControl(QWidget* parent) : TControlT<QTabWidget>(parent)
{
    // Qt requires a custom tab bar to be installed before the first page is added.
    setTabBar(new TPageTabBar(this));
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::CurrentChanged);
}

TTabSheet* TPageControl::Pages(int index) const
{
    if (index < 0 || index >= count()) {
        qCWarning(lcVcl, "TPageControl %s: page index %d out of bounds", qPrintable(objectName()), index);
        return nullptr;
    }
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    const int index = page ? indexOf(page) : -1;
    if (index < 0) {
        qCWarning(lcVcl, "TPageControl %s: page is not one of its pages; ignored", qPrintable(objectName()));
        return;
    }
    setCurrentIndex(index);
}

void TPageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= count()) {
        qCWarning(lcVcl, "TPageControl %s: page index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    setCurrentIndex(index);
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    const int n = count();
    if (n == 0)
        return;
    // No current page (-1) counts as 0. Adding n keeps the backward index from going negative:
    // with 4 pages and 0 current, step 1 gives (0 - 1 + 4) % 4 = 3. Stopping before step n leaves
    // the current page out of the search.
    const int start = qMax(0, currentIndex());
    for (int step = 1; step < n; ++step) {
        const int i = goForward ? (start + step) % n : (start - step + n) % n;
        if (!checkTabVisible || isTabVisible(i)) {
            UserChange(i);
            return;
        }
    }
}

void TPageControl::SetImages(TImageList* images)
{
    m_images.Set(this, images, [this] {
        for (int i = 0; i < count(); ++i)
            ApplyImage(i);
    });
}

void TPageControl::ApplyImage(int index)
{
    auto* page = qobject_cast<TTabSheet*>(widget(index));
    if (!page)
        return;
    setTabIcon(index, m_images.Icon(page->m_imageIndex));
}

void TPageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    auto* page = qobject_cast<TTabSheet*>(widget(index));
    if (!page)
        return;
    // A label passed to addTab wins over the stored caption, which fills in only for an empty one.
    // Visibility set while the sheet had no tab is applied below as well.
    if (tabText(index).isEmpty() && !page->m_caption.isEmpty())
        setTabText(index, page->m_caption);
    if (!page->m_tabVisible)
        setTabVisible(index, false);
    ApplyImage(index);
}

void TPageControl::DefaultKeyPress(QKeyEvent* e)
{
    // Ctrl+Tab and Ctrl+PgUp/PgDown change pages as the user.
    const bool was = m_userAction;
    m_userAction = true;
    QTabWidget::keyPressEvent(e);
    m_userAction = was;
}

void TPageControl::CurrentChanged(int index)
{
    // A change from code, or one of the switches made under m_switching, just records what is
    // shown; without that test those switches would start the user path again.
    if (!m_userAction || m_switching) {
        m_shownIndex = index;
        return;
    }
    // The tab bar has already switched; go back so OnChanging sees the old page, then decide.
    const int from = m_shownIndex;
    if (from >= 0 && from < count() && from != index) {
        // With page 0 shown and tab 2 clicked, Qt is already at 2. This goes back to 0 with the
        // nested signal muted, then UserChange(2) asks OnChanging; a refusal leaves page 0 in
        // place.
        m_switching = true;
        setCurrentIndex(from);
        m_switching = false;
        m_shownIndex = from;
    }
    UserChange(index);
}

void TPageControl::UserChange(int to)
{
    if (to == currentIndex())
        return;
    if (OnChanging) {
        bool allow = true;
        OnChanging(this, allow);
        if (!allow)
            return;
    }
    m_switching = true;
    setCurrentIndex(to);
    m_switching = false;
    m_shownIndex = currentIndex();
    if (OnChange)
        OnChange(this);
}

// --- TTreeNode ---------------------------------------------------------------------------

namespace {

TTreeNode* AsNode(QTreeWidgetItem* item)
{
    // The type check makes the static_cast valid; foreign items and null both come out as null.
    return item && item->type() == TTreeNode::NodeType ? static_cast<TTreeNode*>(item) : nullptr;
}

}  // namespace

void TTreeNode::SetImageIndex(int i)
{
    m_image = i;
    UpdateImage();
}

void TTreeNode::SetSelectedIndex(int i)
{
    m_selectedImage = i;
    UpdateImage();
}

void TTreeNode::SetExpandedImageIndex(int i)
{
    m_expandedImage = i;
    UpdateImage();
}

void TTreeNode::SetEnabled(bool v)
{
    m_enabled = v;
    if (v) {
        // An empty QVariant removes the colour override, so the normal text colour returns.
        // Disabling sets just the text colour, taken from the tree's palette at that moment, or
        // from the default palette outside a tree.
        setData(0, Qt::ForegroundRole, QVariant());
    } else {
        const QTreeWidget* tree = treeWidget();
        const QPalette pal = tree ? tree->palette() : QPalette();
        setForeground(0, pal.brush(QPalette::Disabled, QPalette::Text));
    }
}

TTreeNode* TTreeNode::Parent() const
{
    return AsNode(parent());
}

TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return AsNode(child(index));
}

int TTreeNode::Index() const
{
    if (QTreeWidgetItem* p = parent())
        return p->indexOfChild(const_cast<TTreeNode*>(this));
    const QTreeWidget* tree = treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<TTreeNode*>(this)) : -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++level;
    return level;
}

void TTreeNode::Expand(bool recurse)
{
    setExpanded(true);
    if (recurse)
        for (int i = 0; i < childCount(); ++i)
            if (TTreeNode* n = Item(i))
                n->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    setExpanded(false);
    if (recurse)
        for (int i = 0; i < childCount(); ++i)
            if (TTreeNode* n = Item(i))
                n->Collapse(true);
}

bool TTreeNode::Selected() const
{
    const QTreeWidget* tree = treeWidget();
    // Selected means Qt's current item, not membership of its selection; the view's Selected()
    // uses the same notion.
    return tree && tree->currentItem() == this;
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    const int i = Index();
    if (QTreeWidgetItem* p = parent())
        return AsNode(p->child(i + 1));
    const QTreeWidget* tree = treeWidget();
    return tree ? AsNode(tree->topLevelItem(i + 1)) : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    const int i = Index();
    if (i <= 0)
        return nullptr;
    if (QTreeWidgetItem* p = parent())
        return AsNode(p->child(i - 1));
    const QTreeWidget* tree = treeWidget();
    return tree ? AsNode(tree->topLevelItem(i - 1)) : nullptr;
}

TTreeNode* TTreeNode::GetNext() const
{
    // Pre-order step: the first child, else the next sibling of the node or of its nearest
    // ancestor that has one. With A holding B and C, then D, the order is A, B, C, D; from C the
    // loop climbs to A to find D.
    if (childCount() > 0)
        return AsNode(child(0));
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* s = n->GetNextSibling())
            return s;
    return nullptr;
}

TTreeView* TTreeNode::TreeView() const
{
    return qobject_cast<TTreeView*>(treeWidget());
}

QVariant TTreeNode::data(int column, int role) const
{
    if (role == Qt::ToolTipRole && column == 0)
        return text(0);
    return QTreeWidgetItem::data(column, role);
}

void TTreeNode::UpdateImage()
{
    const TTreeView* tree = TreeView();
    if (!tree)
        return;
    int idx = m_image;
    // Selection beats expansion, and a negative index means that state has no image of its own.
    // With image 1, selected 2 and expanded 3, a selected node shows 2, an unselected open one 3
    // and an unselected closed one 1.
    if (Selected() && m_selectedImage >= 0)
        idx = m_selectedImage;
    else if (isExpanded() && m_expandedImage >= 0)
        idx = m_expandedImage;
    const TImageList* images = tree->Images();
    setIcon(0, images ? images->Icon(idx) : QIcon());
}

// --- TTreeNodes ----------------------------------------------------------------------------

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const QString& text)
{
    // The node goes to the end of the sibling's level, not next to it; a null sibling means the
    // top level.
    return AddChild(sibling ? sibling->Parent() : nullptr, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QString& text)
{
    auto* node = new TTreeNode;
    node->SetText(text);
    if (parent)
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    // This must follow the insertion: UpdateImage finds the image list through the tree and does
    // nothing for a node outside one.
    node->UpdateImage();
    return node;
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const QString& text)
{
    if (!sibling)
        return AddChild(nullptr, text);
    auto* node = new TTreeNode;
    node->SetText(text);
    if (QTreeWidgetItem* p = sibling->parent())
        p->insertChild(p->indexOfChild(sibling), node);
    else
        m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(sibling), node);
    node->UpdateImage();
    return node;
}

void TTreeNodes::Delete(TTreeNode* node)
{
    // Qt's item destructor detaches the node from its parent or tree and deletes its children with
    // it, so pointers into the subtree become invalid too.
    delete node;
}

void TTreeNodes::Clear()
{
    m_tree->clear();
}

int TTreeNodes::Count() const
{
    int n = 0;
    for (TTreeNode* node = GetFirstNode(); node; node = node->GetNext())
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    TTreeNode* node = GetFirstNode();
    // The index counts nodes in GetNext order across levels: with A holding B and C, then D, index
    // 2 is C. Each lookup walks from the first node, so looping over indexes costs quadratic time.
    for (int i = 0; node && i < absoluteIndex; ++i)
        node = node->GetNext();
    if (!node)
        qCWarning(lcVcl, "TTreeView %s: node index %d out of bounds", qPrintable(m_tree->objectName()), absoluteIndex);
    return node;
}

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return AsNode(m_tree->topLevelItem(0));
}

// --- TTreeView -------------------------------------------------------------------------------

TTreeView::TTreeView(QWidget* parent) : TControlT<QTreeWidget>(parent), m_changeTimer(new QTimer(this))
{
    setColumnCount(1);
    setHeaderHidden(true);
    m_changeTimer->setSingleShot(true);
    connect(m_changeTimer, &QTimer::timeout, this, [this] {
        if (OnChange)
            OnChange(this, Selected());
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
        // The current item has already moved when this signal arrives, so the old node drops its
        // selected image and the new one takes it.
        if (TTreeNode* p = AsNode(prev))
            p->UpdateImage();
        if (TTreeNode* c = AsNode(cur))
            c->UpdateImage();
        if (m_changeDelay > 0) {
            // Starting a running timer restarts it, so quick moves report once: with a delay of
            // 300 ms and moves at 0 and 100, OnChange runs at about 400. The timeout asks for
            // Selected() then, so no node pointer is held that could be deleted meanwhile.
            m_changeTimer->start(m_changeDelay);
            return;
        }
        if (OnChange)
            OnChange(this, AsNode(cur));
    });
    const auto refresh = [](QTreeWidgetItem* item) {
        if (TTreeNode* n = AsNode(item))
            n->UpdateImage();
    };
    connect(this, &QTreeWidget::itemExpanded, this, refresh);
    connect(this, &QTreeWidget::itemCollapsed, this, refresh);
}

TTreeNode* TTreeView::Selected() const
{
    return AsNode(currentItem());
}

void TTreeView::SetSelected(TTreeNode* node)
{
    // A change of current item made here emits currentItemChanged just as a user's move does, so
    // OnChange runs for code as well.
    setCurrentItem(node);
}

void TTreeView::SetImages(TImageList* images)
{
    m_images.Set(this, images, [this] {
        for (int i = 0; i < topLevelItemCount(); ++i)
            UpdateImages(topLevelItem(i));
    });
}

void TTreeView::UpdateImages(QTreeWidgetItem* item)
{
    if (TTreeNode* n = AsNode(item))
        n->UpdateImage();
    for (int i = 0; i < item->childCount(); ++i)
        UpdateImages(item->child(i));
}

void TTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    if (OnClick && e->button() == Qt::LeftButton)
        OnClick(this);
}

// --- TStatusBar ------------------------------------------------------------------------------

void TStatusPanel::SetWidth(int w)
{
    m_width = qMax(0, w);
    m_owner->Relayout();
}

TStatusPanels::~TStatusPanels() = default;

TStatusPanel* TStatusPanels::Items(int index) const
{
    if (index < 0 || index >= Count()) {
        qCWarning(lcVcl, "TStatusBar %s: panel index %d out of bounds", qPrintable(m_bar->objectName()), index);
        return nullptr;
    }
    return m_panels.at(size_t(index)).get();
}

TStatusPanel* TStatusPanels::Add()
{
    // The bar, as parent, owns the label and the panel merely points at it, which is why Clear
    // deletes each label itself before dropping the panels.
    auto* label = new QLabel(m_bar);
    label->setTextFormat(Qt::PlainText);
    m_panels.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(this, label)));
    Relayout();
    return m_panels.back().get();
}

void TStatusPanels::Clear()
{
    for (auto& p : m_panels) {
        m_bar->removeWidget(p->m_label);
        delete p->m_label;
    }
    m_panels.clear();
}

void TStatusPanels::Relayout()
{
    // The labels are taken out and added again in order, since width and stretch depend on which
    // panel is last. QStatusBar::removeWidget hides a widget without deleting it, hence the show()
    // below.
    for (auto& p : m_panels)
        m_bar->removeWidget(p->m_label);
    for (size_t i = 0; i < m_panels.size(); ++i) {
        QLabel* label = m_panels[i]->m_label;
        const bool last = i + 1 == m_panels.size();
        if (last) {
            // The last panel takes the remaining room: for widths 80 and 120 the first is fixed at
            // 80 and the second is 120 or wider.
            label->setMinimumWidth(m_panels[i]->m_width);
            label->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            label->setFixedWidth(m_panels[i]->m_width);
        }
        m_bar->addWidget(label, last ? 1 : 0);
        label->show();
    }
}

TStatusBar::TStatusBar(QWidget* parent) : TControlT<QStatusBar>(parent) {}

// --- TTrackBar, TProgressBar, TDateTimePicker ----------------------------------------------------

TTrackBar::TTrackBar(QWidget* parent) : TControlT<QSlider>(parent)
{
    setOrientation(Qt::Horizontal);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

TProgressBar::TProgressBar(QWidget* parent) : TControlT<QProgressBar>(parent) {}

void TProgressBar::SetPosition(int v)
{
    // QProgressBar ignores a value outside its range; clamping moves the bar to the nearest end
    // instead.
    setValue(std::clamp(v, minimum(), maximum()));
}

void TProgressBar::SetRange(int min, int max)
{
    // Qt keeps a bar that was never set below its range ("no value").
    const bool set = value() >= minimum();
    // Saved first because setRange resets a value that falls outside the new range. At 80 in
    // 0..100, SetRange(0, 50) ends at 50.
    const int position = value();
    setRange(min, max);
    if (set)
        SetPosition(position);
}

TDateTimePicker::TDateTimePicker(QWidget* parent) : TControlT<QTimeEdit>(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    connect(this, &QDateTimeEdit::timeChanged, this, [this] {
        if (!m_codeChange && OnChange)
            OnChange(this);
    });
}

void TDateTimePicker::SetTime(const QTime& t)
{
    // setTime emits timeChanged before it returns, so the flag covers the handler call.
    m_codeChange = true;
    setTime(t);
    m_codeChange = false;
}

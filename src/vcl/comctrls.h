// Common controls: page control and tab sheets, tree view, status bar, track
// bar, progress bar, time picker.
#pragma once

#include "vcl/controls.h"
#include "vcl/imglist.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <memory>
#include <vector>

class QTimer;

extern template class TControlT<QWidget>;
extern template class TControlT<QTabWidget>;
extern template class TControlT<QTreeWidget>;
extern template class TControlT<QStatusBar>;
extern template class TControlT<QSlider>;
extern template class TControlT<QProgressBar>;
extern template class TControlT<QTimeEdit>;

class TPageControl;

// A page of a page control. A .ui file places it with QTabWidget::addTab; its
// Caption is the tab text. TabVisible is the page's own flag: a page whose tab
// is hidden stays among the pages and can still be made active by code.
class TTabSheet : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* pc);
    QString Caption() const;
    void SetCaption(const QString& s);
    bool TabVisible() const;
    void SetTabVisible(bool v);
    int PageIndex() const;
    void SetPageIndex(int index);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

private:
    friend class TPageControl;
    QString m_caption;
    bool m_tabVisible = true;
    int m_imageIndex = -1;
};

// Changing the active page from code runs no handler. A change by the user (tab
// click, keys, SelectNextPage) runs OnChanging first, which may refuse it, then OnChange.
class TPageControl : public TControlT<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);
    // The next (or previous) page, wrapping around; with checkTabVisible, only
    // pages whose tab is visible. Counts as the user's change.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    // The tabs show their pages' ImageIndex pictures of this list.
    TImageList* Images() const { return m_images.List(); }
    void SetImages(TImageList* images);

    TNotifyEvent OnChange;
    std::function<void(TObject* sender, bool& allowChange)> OnChanging;

protected:
    void tabInserted(int index) override;
    void DefaultKeyPress(QKeyEvent* e) override;

private:
    friend class TPageTabBar;
    friend class TTabSheet;
    void CurrentChanged(int index);
    void UserChange(int to);
    void ApplyImage(int index);

    TImageLink m_images;
    int m_shownIndex = -1;
    bool m_userAction = false;
    bool m_switching = false;
};

class TTreeView;

// A node of a tree view. Enabled is the node's own flag: a disabled node is
// greyed but can still be selected, as in the class library. Its tooltip is
// its whole text, for a node that a narrow tree cuts short.
class TTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;
    TTreeNode() : QTreeWidgetItem(NodeType) {}

    QVariant data(int column, int role) const override;

    QString Text() const { return text(0); }
    void SetText(const QString& s) { setText(0, s); }
    int ImageIndex() const { return m_image; }
    void SetImageIndex(int i);
    int SelectedIndex() const { return m_selectedImage; }
    void SetSelectedIndex(int i);
    int ExpandedImageIndex() const { return m_expandedImage; }
    void SetExpandedImageIndex(int i);
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    TTreeNode* Parent() const;
    int Count() const { return childCount(); }
    TTreeNode* Item(int index) const;
    int Index() const;
    int Level() const;
    bool HasChildren() const { return childCount() > 0; }
    bool Expanded() const { return isExpanded(); }
    void Expand(bool recurse = false);
    void Collapse(bool recurse = false);
    bool Selected() const;
    TTreeNode* GetFirstChild() const { return Item(0); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in tree order (each node, then its children, depth first).
    TTreeNode* GetNext() const;
    TTreeView* TreeView() const;
    void UpdateImage();

private:
    int m_image = -1;
    int m_selectedImage = -1;
    int m_expandedImage = -1;
    void* m_data = nullptr;
    bool m_enabled = true;
};

// Node access of a tree view. Count and Item work on all nodes in tree order.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* tree) : m_tree(tree) {}
    // Appends after the last node of sibling's level (top level when null).
    TTreeNode* Add(TTreeNode* sibling, const QString& text);
    // Appends as the last child of parent (top level when null).
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    // Inserts before sibling (at the end of the top level when null).
    TTreeNode* Insert(TTreeNode* sibling, const QString& text);
    void Delete(TTreeNode* node);
    void Clear();
    int Count() const;
    TTreeNode* Item(int absoluteIndex) const;
    TTreeNode* operator[](int absoluteIndex) const { return Item(absoluteIndex); }
    TTreeNode* GetFirstNode() const;

private:
    TTreeView* m_tree;
};

// OnChange runs when the selected node changes, by code or by the user; with a
// ChangeDelay it runs that many milliseconds after the selection last moved.
class TTreeView : public TControlT<QTreeWidget> {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);

    TTreeNodes& Items() { return m_nodes; }
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    // The nodes show their pictures of this list.
    TImageList* Images() const { return m_images.List(); }
    void SetImages(TImageList* images);
    int ChangeDelay() const { return m_changeDelay; }
    void SetChangeDelay(int ms) { m_changeDelay = ms; }
    void FullExpand() { expandAll(); }
    void FullCollapse() { collapseAll(); }

    std::function<void(TObject* sender, TTreeNode* node)> OnChange;
    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void UpdateImages(QTreeWidgetItem* item);

    TTreeNodes m_nodes{this};
    TImageLink m_images;
    QTimer* m_changeTimer;
    int m_changeDelay = 0;
};

class TStatusBar;
class TStatusPanels;

class TStatusPanel {
public:
    QString Text() const { return m_label->text(); }
    void SetText(const QString& s) { m_label->setText(s); }
    int Width() const { return m_width; }
    void SetWidth(int w);
    QLabel* Label() const { return m_label; }

private:
    friend class TStatusPanels;
    TStatusPanel(TStatusPanels* owner, QLabel* label) : m_owner(owner), m_label(label) {}
    TStatusPanels* m_owner;
    QLabel* m_label;
    int m_width = 50;
};

// Panels in fixed-width sections, the last one taking the rest of the bar.
class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* bar) : m_bar(bar) {}
    ~TStatusPanels();
    int Count() const { return int(m_panels.size()); }
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    TStatusPanel* Add();
    void Clear();

private:
    friend class TStatusPanel;
    void Relayout();

    TStatusBar* m_bar;
    std::vector<std::unique_ptr<TStatusPanel>> m_panels;
};

class TStatusBar : public TControlT<QStatusBar> {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    TStatusPanels& Panels() { return m_panels; }

private:
    TStatusPanels m_panels{this};
};

// OnChange runs whenever Position changes, by code or by the user.
class TTrackBar : public TControlT<QSlider> {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }

    TNotifyEvent OnChange;
};

// The position always lies within Min..Max: a value beyond the range shows as
// its nearer end, and a new range takes the position along, as the class
// library's bar does (Qt would ignore the value or empty the bar).
class TProgressBar : public TControlT<QProgressBar> {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int v);
    int Min() const { return minimum(); }
    void SetMin(int v) { SetRange(v, qMax(v, maximum())); }
    int Max() const { return maximum(); }
    void SetMax(int v) { SetRange(qMin(v, minimum()), v); }

private:
    void SetRange(int min, int max);
};

// A time-of-day picker; SetTime runs no handler, the user's edit runs OnChange.
class TDateTimePicker : public TControlT<QTimeEdit> {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    QTime Time() const { return time(); }
    void SetTime(const QTime& t);

    TNotifyEvent OnChange;

private:
    bool m_codeChange = false;
};

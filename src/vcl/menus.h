// Main menu and menu items.
#pragma once

#include "vcl/controls.h"
#include "vcl/imglist.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QMenuBar>

class QAction;
class QMenu;

// A menu item: a QAction, with a QMenu once it has items of its own. Checked is
// the item's own mark: setting it from code runs no handler; a click toggles
// it only with AutoCheck (a RadioItem is then checked and its group, the
// RadioItem siblings of the same GroupIndex, unchecked). Caption "-" is a separator.
class TMenuItem : public QObject {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* owner = nullptr);
    ~TMenuItem() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& s);
    bool Checked() const { return m_checked; }
    void SetChecked(bool v);
    bool AutoCheck() const { return m_autoCheck; }
    void SetAutoCheck(bool v);
    bool RadioItem() const { return m_radio; }
    void SetRadioItem(bool v);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int g) { m_groupIndex = g; }
    bool Enabled() const;
    void SetEnabled(bool v);
    bool Visible() const;
    void SetVisible(bool v);
    QString Hint() const;
    void SetHint(const QString& s);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Picture ImageIndex of the main menu's image list; -1 shows none.
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    int Count() const { return int(m_items.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    int IndexOf(const TMenuItem* item) const { return int(m_items.indexOf(const_cast<TMenuItem*>(item))); }
    // Takes the item in (it becomes a child of this item).
    void Add(TMenuItem* item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);
    // Takes the item out without deleting it; the caller owns it then.
    void Remove(TMenuItem* item);
    void Delete(int index);
    void Clear();
    TMenuItem* Parent() const { return m_parent; }
    int MenuIndex() const { return m_parent ? m_parent->IndexOf(this) : -1; }

    // Does what a click does: the AutoCheck toggle, then OnClick.
    void Click();

    QAction* Action() const { return m_action; }
    // The item's own menu (created on first use).
    QMenu* Menu();

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    void UpdateCheckable();
    // This item's picture and those of every item under it.
    void ShowImages();

    QAction* m_action;
    QMenu* m_menu = nullptr;
    QMenuBar* m_bar = nullptr;  // the root item of a main menu
    QList<TMenuItem*> m_items;
    TMenuItem* m_parent = nullptr;
    QString m_caption;
    bool m_checked = false;
    bool m_autoCheck = false;
    bool m_radio = false;
    int m_groupIndex = 0;
    int m_tag = 0;
    int m_imageIndex = -1;
};

// A menu bar whose top-level entries are the items of Items().
class TMainMenu : public QObject {
    Q_OBJECT
public:
    // Uses bar (for example QMainWindow::menuBar()), or a new bar of its own when null.
    explicit TMainMenu(QMenuBar* bar = nullptr, QObject* owner = nullptr);
    ~TMainMenu() override;

    QMenuBar* MenuBar() const { return m_bar; }
    TMenuItem* Items() const { return m_root; }
    TImageList* Images() const { return m_images.List(); }
    void SetImages(TImageList* images);

private:
    TImageLink m_images;
    QPointer<QMenuBar> m_bar;
    bool m_ownsBar;
    TMenuItem* m_root;
};

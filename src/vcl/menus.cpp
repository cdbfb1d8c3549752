/*
 * Builds a tree of menu items, each showing itself through a QAction that its parent places in a
 * QMenu, or in the menu bar when the parent is the root of a TMainMenu. Insert and Remove keep the
 * item list, the parent pointers, QObject ownership and the visible actions in step. User triggers
 * and calls from code both go through Click. Pictures are found by climbing to the root, whose
 * QObject parent is the TMainMenu that knows the image list.
 */
#include "vcl/menus.h"
#include "vcl/vcl_log.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

TMenuItem::TMenuItem(QObject* owner) : QObject(owner), m_action(new QAction(this))
{
    connect(m_action, &QAction::triggered, this, &TMenuItem::Click);
}

TMenuItem::~TMenuItem()
{
    if (m_parent)
        m_parent->m_items.removeOne(this);
    // Children are QObject children and go with us; detach them first so they
    // do not reach back into a half-destroyed parent.
    for (TMenuItem* child : std::as_const(m_items))
        child->m_parent = nullptr;
    // The menu was created without a QObject parent, so nothing else deletes it along with the
    // item.
    delete m_menu;
}

void TMenuItem::SetCaption(const QString& s)
{
    m_caption = s;
    m_action->setSeparator(s == QLatin1String("-"));
    m_action->setText(s);
    if (m_menu)
        m_menu->setTitle(s);
}

void TMenuItem::UpdateCheckable()
{
    // Unchecked items without AutoCheck show no check box at all, as in the class library.
    m_action->setCheckable(m_checked || m_autoCheck || m_radio);
    m_action->setChecked(m_checked);
}

void TMenuItem::SetChecked(bool v)
{
    m_checked = v;
    UpdateCheckable();
    // Unchecking a sibling calls this method again with v false, which skips this block, so the
    // recursion ends after one level.
    if (v && m_radio && m_parent) {
        for (TMenuItem* sib : std::as_const(m_parent->m_items))
            if (sib != this && sib->m_radio && sib->m_groupIndex == m_groupIndex && sib->m_checked)
                sib->SetChecked(false);
    }
}

void TMenuItem::SetAutoCheck(bool v)
{
    m_autoCheck = v;
    UpdateCheckable();
}

void TMenuItem::SetRadioItem(bool v)
{
    m_radio = v;
    UpdateCheckable();
}

bool TMenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void TMenuItem::SetEnabled(bool v)
{
    m_action->setEnabled(v);
}

bool TMenuItem::Visible() const
{
    return m_action->isVisible();
}

void TMenuItem::SetVisible(bool v)
{
    m_action->setVisible(v);
}

QString TMenuItem::Hint() const
{
    return m_action->statusTip();
}

void TMenuItem::SetHint(const QString& s)
{
    m_action->setStatusTip(s);
    m_action->setToolTip(s);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= m_items.size()) {
        qCWarning(lcVcl, "TMenuItem %s: item index %d out of bounds", qPrintable(objectName()), index);
        return nullptr;
    }
    return m_items.at(index);
}

QMenu* TMenuItem::Menu()
{
    if (!m_menu) {
        m_menu = new QMenu;
        // SetCaption updates only a menu that exists, so one made later takes its title from the
        // stored caption.
        m_menu->setTitle(m_caption);
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    if (index < 0 || index > m_items.size()) {
        qCWarning(lcVcl, "TMenuItem %s: insert index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    if (item->m_parent)
        item->m_parent->Remove(item);
    item->setParent(this);
    item->m_parent = this;
    // Must be read before the insert below, after which index holds the new item itself. With
    // three items and index 1 it is the second item's action; at the end it is null, which makes
    // insertAction append.
    QAction* before = index < m_items.size() ? m_items.at(index)->m_action : nullptr;
    m_items.insert(index, item);
    if (m_bar)
        m_bar->insertAction(before, item->m_action);
    else
        Menu()->insertAction(before, item->m_action);
    // The item may come from another menu, or from none, so its whole subtree looks up its
    // pictures again under the new root.
    item->ShowImages();
}

void TMenuItem::Remove(TMenuItem* item)
{
    // removeOne also serves as the membership test: an item of another parent is left untouched.
    if (!item || !m_items.removeOne(item))
        return;
    if (m_bar)
        m_bar->removeAction(item->m_action);
    else if (m_menu)
        m_menu->removeAction(item->m_action);
    item->m_parent = nullptr;
    item->setParent(nullptr);
}

void TMenuItem::Delete(int index)
{
    if (TMenuItem* item = Items(index)) {
        Remove(item);
        delete item;
    }
}

void TMenuItem::Clear()
{
    while (!m_items.isEmpty())
        Delete(Count() - 1);
}

void TMenuItem::SetImageIndex(int index)
{
    m_imageIndex = index;
    ShowImages();
}

void TMenuItem::ShowImages()
{
    const TMenuItem* root = this;
    while (root->m_parent)
        root = root->m_parent;
    // A tree that does not hang under a TMainMenu has no image list, and its icons are cleared.
    const auto* menu = qobject_cast<const TMainMenu*>(root->parent());
    const TImageList* images = menu ? menu->Images() : nullptr;
    m_action->setIcon(images ? images->Icon(m_imageIndex) : QIcon());
    for (TMenuItem* child : std::as_const(m_items))
        child->ShowImages();
}

void TMenuItem::Click()
{
    // Qt has already toggled a checkable action when triggered arrives, so the new state is worked
    // out from m_checked, not from the action. An unchecked AutoCheck item becomes checked, while
    // a checked radio item stays checked.
    if (m_autoCheck)
        SetChecked(m_radio ? true : !m_checked);
    else
        UpdateCheckable();  // undo the toggle Qt made on a checkable action
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(QMenuBar* bar, QObject* owner)
    : QObject(owner), m_bar(bar ? bar : new QMenuBar), m_ownsBar(!bar), m_root(new TMenuItem(this))
{
    // With a bar set, the root's Insert and Remove work on the bar and never create a QMenu for
    // it.
    m_root->m_bar = m_bar;
}

void TMainMenu::SetImages(TImageList* images)
{
    m_images.Set(this, images, [this] { m_root->ShowImages(); });
}

TMainMenu::~TMainMenu()
{
    // Takes the whole item tree and its actions along; the root also leaves this object's child
    // list, so QObject does not delete it again.
    delete m_root;
    // A bar handed to a window (QMainWindow::setMenuBar) belongs to the window.
    if (m_ownsBar && m_bar && !m_bar->parent())
        delete m_bar;
}

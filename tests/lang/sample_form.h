// A small window of named controls of the control layer, built in code, on
// which the caption rows of the tests act.
#pragma once

#include "vcl/vcl.h"

#include <QMainWindow>
#include <QPixmap>
#include <memory>

// Builds a main window in memory and fills it with named controls, so that code which finds
// controls by name has something to act on. The constructor sets up the window, its central widget
// and the menu; after that the Add methods may be called in any order, and each returns the new
// control for the test to use. The window owns the central widget, so the plain pointers are valid
// only as long as the SampleForm lives. A QApplication must exist first, since widgets are created
// at once.
class SampleForm {
public:
    SampleForm()
    {
        window = std::make_unique<QMainWindow>();
        window->setObjectName("SampleForm");
        window->setWindowTitle("ZD.Paramix 3.4");
        central = new QWidget(window.get());
        window->setCentralWidget(central);
        menu = new TMainMenu(window->menuBar(), window.get());
    }

    template <class T>
    T* Add(const char* name)
    {
        auto* c = new T(central);
        c->setObjectName(name);
        return c;
    }

    // A null parent puts the item at the top level of the main menu; otherwise it becomes an entry
    // of the given item.
    TMenuItem* AddMenuItem(TMenuItem* parent, const char* name, const QString& caption)
    {
        auto* item = new TMenuItem;
        item->SetName(name);
        item->SetCaption(caption);
        (parent ? parent : menu->Items())->Add(item);
        return item;
    }

    TComboBox* AddCombo(const char* name, const QStringList& items, int index = -1)
    {
        auto* c = Add<TComboBox>(name);
        c->Items().Assign(items);
        // The index is set after the items, since it refers to one of them; the default -1 leaves
        // nothing chosen.
        c->SetItemIndex(index);
        return c;
    }

    TCheckListBox* AddCheckList(const char* name, const QStringList& items)
    {
        auto* c = Add<TCheckListBox>(name);
        c->Items().Assign(items);
        return c;
    }

    TRadioGroup* AddRadioGroup(const char* name, const QStringList& items, int index = -1)
    {
        auto* g = Add<TRadioGroup>(name);
        g->Items().Assign(items);
        g->SetItemIndex(index);
        return g;
    }

    TImage* AddImage(const char* name, QColor colour)
    {
        auto* i = Add<TImage>(name);
        QPixmap pm(4, 4);
        // A new pixmap has undefined content until it is filled; one plain colour lets a test tell
        // images apart.
        pm.fill(colour);
        i->Picture().Assign(pm);
        return i;
    }

    // Numbered("a", 3) gives a0, a1, a2; a count of 0 gives an empty list.
    static QStringList Numbered(const QString& prefix, int count)
    {
        QStringList l;
        for (int i = 0; i < count; ++i)
            l << prefix + QString::number(i);
        return l;
    }

    std::unique_ptr<QMainWindow> window;
    QWidget* central = nullptr;
    TMainMenu* menu = nullptr;
};

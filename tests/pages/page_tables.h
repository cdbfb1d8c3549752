/*
 * Reads tab-separated tables into rows of cells and turns a control plus a property name into the
 * text that control shows. A test walks the rows from ReadTable, finds the named control in a
 * window and hands it to Shown with the row's property, then compares the answer with the expected
 * cell. Shown answers nullopt when the control cannot show that property, so a wrong table row is
 * told apart from an empty caption. Neither function keeps any state between calls.
 */
#pragma once
// What the page and window tests share: their tab-separated tables
// (inventories, expected texts; one row per line after the header line) and
// the text a control shows for a catalogue property.
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/grids.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

inline QList<QStringList> ReadTable(const QString& path)
{
    QFile f(path);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a file that fails to open
    // is reported here and gives an empty table; callers check for that themselves.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QStringList> rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Row 0 is the header.
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            rows << QString::fromUtf8(lines[i]).split(QLatin1Char('\t'));
    return rows;
}

// The text a catalogue property shows on a control, whatever its kind.
inline std::optional<QString> Shown(QObject* o, const QString& prop)
{
    if (prop == QLatin1String("EditLabel.Caption")) {
        auto* e = qobject_cast<TLabeledEdit*>(o);
        return e ? std::optional<QString>(e->EditLabel()->text()) : std::nullopt;
    }
    if (prop.startsWith(QLatin1String("Items["))) {
        // "Items[12]" has 9 characters: 6 are skipped and 9 - 7 = 2 are taken, which leaves "12".
        const int i = prop.mid(6, prop.size() - 7).toInt();
        if (auto* c = qobject_cast<QComboBox*>(o))
            return c->itemText(i);
        if (auto* g = qobject_cast<TRadioGroup*>(o))
            return g->Items().Strings(i);
        if (auto* l = qobject_cast<QListWidget*>(o))
            return l->item(i) ? std::optional<QString>(l->item(i)->text()) : std::nullopt;
        return std::nullopt;
    }
    if (prop.startsWith(QLatin1String("Cells["))) {
        const QStringList cr = prop.mid(6, prop.size() - 7).split(QLatin1Char(','));
        auto* g = qobject_cast<TStringGrid*>(o);
        if (!g || cr.size() != 2)
            return std::nullopt;
        // The column comes first: "Cells[2,5]" is column 2, row 5.
        return g->Cells(cr[0].toInt(), cr[1].toInt());
    }
    if (prop == QLatin1String("Hint")) {
        auto* w = qobject_cast<QWidget*>(o);
        return w ? std::optional<QString>(w->toolTip()) : std::nullopt;
    }
    if (auto* t = qobject_cast<TTabSheet*>(o))
        return t->Caption();
    if (auto* p = qobject_cast<TPanel*>(o))
        return p->Caption();
    if (prop == QLatin1String("Visible")) {
        // isHidden tells the widget's own state, so a control on a page that is not open still
        // counts as shown.
        auto* w = qobject_cast<QWidget*>(o);
        return w ? std::optional<QString>(w->isHidden() ? QStringLiteral("=hidden") : QStringLiteral("=shown"))
                 : std::nullopt;
    }
    if (prop == QLatin1String("Text")) {
        auto* c = qobject_cast<QComboBox*>(o);
        return c ? std::optional<QString>(c->currentText()) : std::nullopt;
    }
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    // Only a top-level window is asked for its title; a widget inside one goes on to the checks by
    // kind below.
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        return w->windowTitle();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    return std::nullopt;
}

// Applies caption-catalogue rows to the controls of a window: one walk of the
// rows in their order, finding each control by its name.
#pragma once

#include "core/frame/controlindex.h"
#include "lang/captioncatalogue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The window the rows act on, and what rows read besides controls.
struct CaptionTarget {
    // The main window: a bare control name is looked up among its descendants
    // (widgets first, then other named objects such as menu items).
    QWidget* root = nullptr;
    // The root's controls by name, when the window keeps them; without it
    // each walk indexes the root once.
    const TControlIndex* index = nullptr;
    // Other windows by their program-wide names: "LoadFromServer.Label1" names
    // a control of windows["LoadFromServer"], a bare "LoadFromServer" the window.
    QHash<QString, QWidget*> windows;
    // Named values that conditions read ("FirmwareNumber", "InternalGlonass").
    QHash<QString, int> values;
    // Runs the named handler with the sender; false when there is no such handler.
    std::function<bool(const QString& name, QObject* sender)> call;
    // Handed unchanged to the handlers that rows call.
    QObject* sender = nullptr;
};

// A row that could not be applied to one of its controls.
struct CaptionProblem {
    QString section;
    int row = 0;
    QString control;
    QString property;
    QString message;

    QString ToString() const;
};

// Walks the rows of the given sections (all when empty) in catalogue order and
// sets each property in the language given (0 Russian, any other value
// English). Every control, source control and property that a row names is
// checked whether or not the row writes in this language or its condition
// holds; each fault is logged and returned, and the row goes on with its other
// controls. Item lists of combo boxes are edited under the refill rule: the
// selected index and the enabled state are read, the box is disabled, the
// items are replaced, and the index and the enabled state are set back.
QList<CaptionProblem> ApplyCaptionRows(const CaptionCatalogue& catalogue, int language, const CaptionTarget& target,
                                       const QStringList& sections = {});

// Only the rows whose condition reads one of the given operands (a named
// value such as "FirmwareNumber", or a control whose choice or count it
// reads), then the rows that copy from a control those rows set, in catalogue
// order: what must follow when one of the operands changed.
QList<CaptionProblem> ApplyDependentRows(const CaptionCatalogue& catalogue, int language, const CaptionTarget& target,
                                         const QStringList& operands);

// The caption set of one language: the compiled-in catalogue, then the
// compiled-in duplicate-control copy phase.
QList<CaptionProblem> ApplyCaptionSet(int language, const CaptionTarget& target);

// The rules that fit the window to the connected terminal are tables of steps:
// each step has a gate over the terminal profile and what to do to the window
// when it holds and when it does not. One engine walks a table in order.
#pragma once

#include "core/frame/terminalprofile.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QObject;
class TGpsConfForm;
using TObject = QObject;

struct TVisAction;
using TVisActions = std::vector<TVisAction>;

struct TVisAction {
    enum TKind {
        kShowPage,   // EnablePanel of each caption
        kHidePage,   // DisablePanel of each caption
        kEnablePage, // the page's enabled state only
        kShow,
        kHide,
        kEnable,
        kDisable,
        kUntick,
        kCaption,
        kText,
        kColor,
        kFontColor,
        kItemIndex, // choose an item (runs what the control runs for code)
        kCutList,   // delete items until N are left
        kAddItem,   // append Text when the list has exactly N items
        kSetItem,   // item N := Text
        kProtocol,  // item N of both data-protocol lists := Text
        kLog,       // a line in both languages (Text Russian, Text2 English)
        kRun,       // a handler of the window, with the rule's sender
        kRunAlone,  // a handler of the window, without a sender
        kCall,      // a named function of the rule
        kWhen,      // Then or Else by a condition on the window
    };
    TKind Kind;
    QStringList Targets;
    int N = 0;
    QString Text;
    QString Text2;
    bool Translate = false;
    QColor Colour;
    void (TGpsConfForm::*Handler)(TObject*) = nullptr;
    std::function<void(TGpsConfForm&)> Function;
    std::function<bool(const TGpsConfForm&)> Condition;
    TVisActions Then;
    TVisActions Else;
};

struct TVisStep {
    int Step;
    TGate Gate;
    TVisActions Then;
    TVisActions Else;
};

using TVisTable = std::vector<TVisStep>;
using TNames = std::initializer_list<const char*>;

// Walks the steps in order; each acts on the controls that exist.
void RunVisibilitySteps(TGpsConfForm& form, const TVisTable& steps, TObject* sender);
// Control names and page captions of the table that the window lacks.
QStringList UnresolvedVisibilityTargets(const TGpsConfForm& form, const TVisTable& steps);

// Names n1..n2 of one stem ("Golos", 1, 4: Golos1 .. Golos4).
QStringList NumberedNames(const char* stem, int first, int last, const char* suffix = "");

TVisAction ShowPages(TNames captions);
TVisAction HidePages(TNames captions);
TVisAction EnablePageOnly(const char* caption);
TVisAction Show(TNames names);
TVisAction Show(const QStringList& names);
TVisAction Hide(TNames names);
TVisAction Hide(const QStringList& names);
TVisAction Enable(TNames names);
TVisAction Enable(const QStringList& names);
TVisAction Disable(TNames names);
TVisAction Disable(const QStringList& names);
TVisAction Untick(TNames names);
TVisAction Untick(const QStringList& names);
TVisAction SetCaption(const char* name, const char* text, bool translate = false);
TVisAction SetText(TNames names, const char* text);
TVisAction SetColour(TNames names, const QColor& colour);
TVisAction SetFontColour(TNames names, const QColor& colour);
TVisAction ChooseItem(TNames names, int index);
TVisAction CutList(TNames names, int count);
TVisAction CutList(const QStringList& names, int count);
TVisAction AddItem(TNames names, int count, const char* text, bool translate = false);
TVisAction AddItem(const QStringList& names, int count, const char* text, bool translate = false);
TVisAction SetItem(const QStringList& names, int index, const char* text, bool translate = false);
TVisAction ProtocolItem(int index, const char* text);
TVisAction LogLine(const char* russian, const char* english);
TVisAction Run(void (TGpsConfForm::*handler)(TObject*));
TVisAction RunAlone(void (TGpsConfForm::*handler)(TObject*));
TVisAction Call(std::function<void(TGpsConfForm&)> function);
TVisAction When(std::function<bool(const TGpsConfForm&)> condition, TVisActions then, TVisActions otherwise = {});
TVisAction When(TGate gate, TVisActions then, TVisActions otherwise = {});

// The two tables, in their order.
const TVisTable& FirmwareRule();
const TVisTable& HardwareRule();

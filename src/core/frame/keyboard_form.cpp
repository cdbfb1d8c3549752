// Keyboard shortcuts of the main window. The window sees each key before the
// focused control does; the keys of the table are consumed, all others pass.
#include "core/frame/keyboard.h"
#include "core/frame/gpsconfform.h"

#include <QKeyEvent>

bool TGpsConfForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // A key a control ignores travels up to its parents: judge it once only.
    if (event == FLastKeyEvent && FLastKeyReceiver && watched != FLastKeyReceiver)
        if (auto* first = qobject_cast<QWidget*>(FLastKeyReceiver); first && widget->isAncestorOf(first))
            return false;
    FLastKeyEvent = event;
    FLastKeyReceiver = watched;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    FormKeyDown(this, key, keyEvent->modifiers());
    return key == 0;
}

void TGpsConfForm::FormKeyDown(TObject* sender, int& key, Qt::KeyboardModifiers shift)
{
    const TShortcut action = ShortcutFor(key, shift, Button5->Enabled());
    if (action == TShortcut::None)
        return;
    key = 0;
    switch (action) {
    case TShortcut::Read: Button2Click(sender); break;
    // A page move by keyboard is the user's change: the change handler runs.
    case TShortcut::PreviousPage: PageControl1->SelectNextPage(false, true); break;
    case TShortcut::NextPage: PageControl1->SelectNextPage(true, true); break;
    case TShortcut::Write: Button5Click(sender); break;
    case TShortcut::Open: OpenClick(sender); break;
    case TShortcut::LoadZqc: ButtonLoadCanClick(sender); break;
    case TShortcut::SaveAs: SaveAsClick(sender); break;
    case TShortcut::Erase: Button11Click(sender); break;
    case TShortcut::None:
    case TShortcut::Swallow: break;
    }
}

/*
 * Maps a key press to a shortcut without acting on it; F5 works with any modifiers, the others
 * need Ctrl or Alt.
 */
#include "core/frame/keyboard.h"

TShortcut ShortcutFor(int key, Qt::KeyboardModifiers shift, bool writeEnabled)
{
    if (key == Qt::Key_F5)
        return TShortcut::Read;
    if (!(shift & (Qt::ControlModifier | Qt::AltModifier)))
        return TShortcut::None;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: return TShortcut::PreviousPage;
    case Qt::Key_Right:
    case Qt::Key_Down: return TShortcut::NextPage;
    case Qt::Key_Return:
    // Swallow, unlike None, makes FormKeyDown consume Enter, so the focused control doesn't get it
    // while writing is off.
    case Qt::Key_Enter: return writeEnabled ? TShortcut::Write : TShortcut::Swallow;
    case Qt::Key_R: return TShortcut::Read;
    case Qt::Key_O: return TShortcut::Open;
    case Qt::Key_L: return TShortcut::LoadZqc;
    case Qt::Key_S: return TShortcut::SaveAs;
    case Qt::Key_Delete: return TShortcut::Erase;
    default: return TShortcut::None;
    }
}

#pragma once
// The main window's keyboard shortcuts as data: what a key does.
#include <Qt>

enum class TShortcut {
    None,         // not a shortcut: the key reaches the focused control
    Swallow,      // a shortcut that does nothing now (Enter while writing is off): consumed
    Read,         // F5, Ctrl/Alt+R
    PreviousPage, // Ctrl/Alt+Left or Up, wrapping around
    NextPage,     // Ctrl/Alt+Right or Down, wrapping around
    Write,        // Ctrl/Alt+Enter while the write button is enabled
    Open,         // Ctrl/Alt+O: open or create a device database
    LoadZqc,      // Ctrl/Alt+L
    SaveAs,       // Ctrl/Alt+S: the device database under a new name
    Erase,        // Ctrl/Alt+Delete: the terminal's track memory
};

TShortcut ShortcutFor(int key, Qt::KeyboardModifiers shift, bool writeEnabled);

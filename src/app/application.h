#pragma once

#include <exception>

class QWidget;

// Program entry: creates the application object and the windows, runs the
// message loop, and returns 0 however the loop ended.
int RunApplication(int argc, char** argv);

// The class library's exception box for what escaped an event handler or the
// message loop: the exception's message, or an empty one for a thrown object
// that is no exception.
void ShowEscapedException(std::exception_ptr escaped);

// Closing mainWindow ends the message loop, whatever other windows are open.
void EndProgramWhenClosed(QWidget& mainWindow);

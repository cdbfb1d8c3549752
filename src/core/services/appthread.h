#pragma once
// Calls from worker threads into the application's thread that stay safe when
// the application object goes first: once it is gone, or going, a call is not
// run and returns at once, and a call waiting for it is let go.
#include <functional>

// On the application's thread, before a worker that calls in is started.
void OpenAppThreadGate();

// Runs action on the application's thread and waits for it to end. False,
// without running it, when the application object is gone or goes before the
// call's turn comes.
bool RunOnAppThread(const std::function<void()>& action);

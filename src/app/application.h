#pragma once

// Program entry: creates the application object and the windows, runs the message loop.
int RunApplication(int argc, char** argv);

// The folder "beside the program", where the settings file, dialog.txt and the
// other working files live. Computed on each call: ZD_HOME may change.
#pragma once

#include <QString>

// ZD_HOME when set (created if missing); else the executable's folder when it is
// writable; else the user's data folder (created).
QString ProgramDir();

// fileName inside ProgramDir().
QString ProgramPath(const QString& fileName);

// The executable's full path as if it lay in ProgramDir().
QString ProgramFileName();

// The settings file: ProgramFileName() with its extension replaced by "ini", or
// followed by ".ini" when it has none (as on Linux).
QString SettingsFilePath();

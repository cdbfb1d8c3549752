// Loading configuration command files (.zqc) into the main window.
#pragma once

#include <QString>
#include <QStringList>

class TGpsConfForm;

// Who loads a file: each has its own limit and its own log lines.
enum class TConfigFileLoader {
    ProgramFile,  // the program's own file, at start
    CommandLine,  // a file named on the command line, at start
    Chosen,       // the load dialog, or a file dropped on the window
};

// The most bytes each loader reads.
qint64 ConfigFileLimit(TConfigFileLoader loader);

// Loads one file as the loader does: logs it as opened, read only in part,
// empty or not opened; decodes its text. True when a text was decoded.
bool LoadConfigFile(TGpsConfForm& form, const QString& path, TConfigFileLoader loader);

// The program's own file, written at every exit and read at every start.
QString ProgramConfigFilePath();

// The start-up restore: the program's own file, then every argument with the
// extension ".zqc" in order, so a later file overrides an earlier one key by
// key. Other arguments are skipped.
void RestoreConfigFiles(TGpsConfForm& form, const QString& ownFile, const QStringList& arguments);

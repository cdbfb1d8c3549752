// Files that hold user data are written to a temporary file beside the target
// and renamed into place, so a crash or a full disk never leaves half a file.
// A temporary left by a write that was killed before its rename is removed at
// the next write of the same file, and by a sweep of the folders at start-up
// (for files whose name changes, such as dated ones).
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with data. With ownerOnly the file gets mode 0600,
// set on the temporary before the rename, so it is never readable by others;
// otherwise an existing file keeps its mode. The folder is synced after the
// rename.
// On failure the old file is untouched and error (when given) says why.
bool WriteFileAtomic(const QString& path, const QByteArray& data, bool ownerOnly = false,
                     QString* error = nullptr);

// Removes from folder (not its subfolders) every temporary this writer left
// behind: files of this user named "<name>.zdtmp-" and six letters or digits
// whose writer no longer holds their lock. Nothing else is touched. Returns
// how many were removed.
int RemoveStaleTemporariesIn(const QString& folder);

// Creates the folder and its parents; with ownerOnly the folder gets mode 0700.
bool EnsureDir(const QString& path, bool ownerOnly = false);

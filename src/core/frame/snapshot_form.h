#pragma once
// The state of every named control of the main window as sorted text lines,
// "Name.Property=value", one line per control and property, so tests compare
// whole windows and a reviewer reads a golden file's diff. The same window
// state gives the same lines byte for byte: no pointers, no pixel geometry.
// Values escape backslash, line breaks and "|" (which joins item lists), so
// every line stays one line.
#include <QString>
#include <QStringList>
#include <optional>

class TGpsConfForm;
class TControlIndex;

QStringList FormSnapshot(const TGpsConfForm& form);
// The same for the controls of any index (a window's or a test's own).
QStringList ControlsSnapshot(const TControlIndex& controls);

// Lines only in a ("- ") or only in b ("+ "), one per line in sorted order;
// empty when both hold the same lines.
QString SnapshotDiff(const QStringList& a, const QStringList& b);

// A golden snapshot file: UTF-8, each line ended by "\n". Writing replaces the
// file only once the whole of it is written.
bool WriteSnapshotFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// Null, with the reason in error, when the file cannot be read or is not UTF-8.
std::optional<QStringList> ReadSnapshotFile(const QString& path, QString* error = nullptr);

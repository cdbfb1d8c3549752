#pragma once
// The update check of the tool as the main window runs it (StartCheckConfVersion
// in server/updates.h starts it on a thread of its own).
#include "server/versioncheck.h"

#include <QPointer>

class TGpsConfForm;

// The whole check on the calling thread: fetch, compare with the main window's
// caption, log or ask. Steps that touch the window run on its thread, and
// only while it still exists.
void RunCheckConfVersion(QPointer<TGpsConfForm> form, const QString& base);
// Compares the release named by the file with the running tool: logs when they
// are the same, else asks whether to open the download page. On the window's thread.
void ReportConfVersion(TGpsConfForm* form, const TVersionFile& file);

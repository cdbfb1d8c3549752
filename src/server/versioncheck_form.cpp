/*
 * Checks on a worker thread whether the published release differs from the running one and reports
 * the result in the main window. The worker fetches and parses the version file, then hands the
 * window's part to the application thread, where the title is compared with the caption and the
 * user is told or asked. The window pointer is guarded and tested inside each handed-over step,
 * because the window may close while the fetch is waiting. A counter holds the number of
 * unfinished checks.
 */
#include "server/versioncheck_form.h"

#include "core/frame/gpsconfform.h"
#include "core/services/appthread.h"
#include "core/services/codec.h"
#include "server/infoserver.h"
#include "server/updates.h"
#include "vcl/dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace {

std::atomic<int> ChecksRunning{0};

} // namespace

void ReportConfVersion(TGpsConfForm* form, const TVersionFile& file)
{
    const QString title = FromAnsi(file.Title.toStdString());
    // Equality is the whole test: any other title, an older release included, counts as outdated.
    if (title == form->windowTitle()) {
        form->LogBilingual("Программа не нуждается в обновлении", "The program has the current version");
        return;
    }
    const int answer = Dialogs()->MessageBox(
        form->TranslateText(QStringLiteral("Ваша версия программы устарела.\nЗагрузить актуальную версию?")),
        QStringLiteral("ZD.Paramix"), MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES)
        return;
    // Handed to the desktop's URL opener, never to a shell.
    const QString address = QString::fromLatin1(file.Address);
    if (IsWebAddress(address))
        QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void RunCheckConfVersion(QPointer<TGpsConfForm> form, const QString& base)
{
    if (base.isEmpty())
        return;
    const TInfoAnswer answer = FetchVersionFile(base);
    if (answer.TooLong) {
        // An answer without end is no version file: said once, nothing asked.
        RunOnAppThread([form] {
            if (form)
                form->LogLine((form->FLanguage.load() != 0 ? TooLongEnglish(VersionFilePath, kVersionFileCap)
                                                           : TooLongRussian(VersionFilePath, kVersionFileCap))
                                  .toStdString());
        });
        return;
    }
    // A partial download is replaced by empty data, so a cut-off title or address cannot reach the
    // window.
    const std::optional<TVersionFile> file = ParseVersionFile(answer.Complete ? answer.Data : QByteArray());
    if (!file)
        return;
    // The step holds file by reference, so RunOnAppThread must not return before the step has run.
    RunOnAppThread([form, &file] {
        if (form)
            ReportConfVersion(form, *file);
    });
}

void StartCheckConfVersion(TGpsConfForm* form)
{
    const QString base = InformationServerBase();
    OpenAppThreadGate();
    // Raised before the thread starts, so the count cannot read zero while a started check has yet
    // to run.
    ++ChecksRunning;
    QThread* thread = QThread::create([window = QPointer<TGpsConfForm>(form), base] {
        RunCheckConfVersion(window, base);
        --ChecksRunning;
    });
    thread->setObjectName(QStringLiteral("CheckConfVersion"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

int ConfVersionChecksRunning()
{
    return ChecksRunning.load();
}

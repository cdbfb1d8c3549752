// Files into the server window's command queue (opened or dropped), and the
// terminal's reported values into the main window's controls.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "server/serverwindows_form.h"
#include "vcl/dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// These limits cap how much of a file is read, not which files are accepted: a longer file is cut
// there without a message, possibly inside a command.
constexpr qint64 OpenedFileLimit = 50000;
constexpr qint64 DroppedFileLimit = 150000;
constexpr int MaxDroppedName = 1023;
constexpr int MaxDeviceValue = 1023;

} // namespace

// On false FFileData still holds the file read before, because it is replaced only after a
// non-empty read.
bool TLoadFromServer::ReadCommandFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        FMainForm->LogBilingual("Ошибка открытия файла %s", "Error opening file %s", path);
        return false;
    }
    FMainForm->LogBilingual("Конфигурационный файл %s открыт", "Configuration file %s opened", path);
    const QByteArray bytes = file.read(limit);
    file.close();
    if (bytes.isEmpty()) {
        FMainForm->LogBilingual("Конфигурационный файл пуст", "Configuration file is empty");
        return false;
    }
    // The added zero byte counts in the size, so FileData() is one byte longer than the text read.
    FFileData = bytes + '\0';
    PIMClick(2);
    return true;
}

void TLoadFromServer::LoadZqcExecute()
{
    const QString path =
        Dialogs()->OpenFile(QString(), QStringLiteral("Zendor Config (.zqc)|*.zqc"), QString(), QString());
    // An empty path means no file was chosen.
    if (path.isEmpty())
        return;
    ReadCommandFile(path, OpenedFileLimit);
}

void TLoadFromServer::DropFiles(const QStringList& paths)
{
    static const QStringList accepted = {".ZQC", ".ZDB", ".LOG"};
    for (const QString& dropped : paths) {
        const QString path = dropped.left(MaxDroppedName);
        const QString suffix = QFileInfo(path).suffix();
        // Only the part after the last dot counts, in any case: "a.b.log" gives ".LOG" and is
        // accepted. A name without a suffix gives an empty extension and is refused, while the
        // other files go on.
        const QString extension = suffix.isEmpty() ? QString() : "." + suffix.toUpper();
        if (!accepted.contains(extension)) {
            FMainForm->LogBilingual("Неизвестное расширение %s", "Unknown extension %s", extension);
            continue;
        }
        ReadCommandFile(path, DroppedFileLimit);
    }
}

void TLoadFromServer::dragEnterEvent(QDragEnterEvent* e)
{
    // File types are not checked until DropFiles, so the cursor accepts any dragged URL.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TLoadFromServer::dropEvent(QDropEvent* e)
{
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    e->acceptProposedAction();
    DropFiles(paths);
}

void TLoadFromServer::UpdateConfigClick()
{
    const QString recognized = FMainForm->TranslateText(QStringLiteral("Распознано"));
    for (int r = 1; r <= FQueue.Count(); ++r) {
        TQueueRow& row = FQueue.Row(r);
        const std::string text = ToAnsi(row.Device.left(MaxDeviceValue));
        // This replaces the row's former status, including a sent mark.
        row.Status = FMainForm->ApplyConfigText(text) ? recognized : QStringLiteral("-");
    }
    // The panels are refreshed after the loop, once all the rows' values have been applied.
    FMainForm->UpdateVersionPanelsClick(nullptr);
    FMainForm->UpdateHardwarePanelClick(nullptr);
    ShowQueue();
}

void TLoadFromServer::btnCancelClick()
{
    close();
}

/*
 * Runs one update task from start to end on its own thread, using blocking socket and process
 * calls, so no event loop is needed there. Execute picks the steps by mode: connect, ask for the
 * version, then use a matching local file or download one. QueryServerVersion must come before the
 * later steps, because it fills the name, size, checksum, build time and version they work with.
 * In mode 4 a newer version leads on to the loader, and a failure on the server's side leads to
 * the newest local file instead.
 */
#include "server/updatethread.h"

#include "server/firmwarefiles.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QTcpSocket>
#include <atomic>

namespace {

// Raised in the constructor and lowered at the end of Execute, so a thread already counts before
// the system has scheduled it.
std::atomic<int> RunningThreads{0};
constexpr int kWaitMs = 30000;

} // namespace

TUpdateFirmware::TUpdateFirmware(bool createSuspended, uint16_t port, uint8_t mode, const QString& familyName,
                                 uint32_t requestId, std::shared_ptr<TUpdateHost> host, TUpdateSettings settings)
    : FMode(mode), FPort(port), FFirmwareName(familyName + ';'), FRequestId(requestId), FHost(std::move(host)),
      FSettings(std::move(settings))
{
    ++RunningThreads;
    // The object must be created with new, and the thread that created it must process events for
    // the deletion to happen.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        start();
}

TUpdateFirmware::~TUpdateFirmware() = default;

int TUpdateFirmware::Running()
{
    return RunningThreads.load();
}

void TUpdateFirmware::ShowStatus(const QString& text)
{
    FHost->ShowStatus(text);
}

void TUpdateFirmware::LogServerRefusal(const QString& why)
{
    FHost->Log(QStringLiteral("Ответ сервера обновлений отклонён: ") + why,
               QStringLiteral("Update server reply refused: ") + why);
}

bool TUpdateFirmware::ConnectToServer()
{
    // Created here and not in the constructor, which runs on the starter's thread, because a
    // socket has to be used on the thread it belongs to.
    FSocket = std::make_unique<QTcpSocket>();
    QHostAddress address;
    if (!FSettings.Host.isEmpty()) {
        const QHostInfo info = QHostInfo::fromName(FSettings.Host);
        if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty())
            address = info.addresses().first();
    }
    // The configured address is the fallback for a name that is missing or does not resolve. If it
    // gives no address either, the attempt ends without any connection.
    if (address.isNull() && !FSettings.Address.isEmpty())
        address = QHostAddress(FSettings.Address);
    if (address.isNull())
        return false;
    FSocket->connectToHost(address, FSettings.Port ? FSettings.Port : FPort);
    return FSocket->waitForConnected(kWaitMs);
}

void TUpdateFirmware::CloseConnection()
{
    if (FSocket) {
        FSocket->abort();
        FSocket.reset();
    }
}

bool TUpdateFirmware::Send(const QByteArray& frame)
{
    if (FSocket->write(frame) != frame.size())
        return false;
    // write only puts the bytes into the socket's buffer. The loop waits until they have left it,
    // with up to 30 s for each step.
    while (FSocket->bytesToWrite() > 0)
        if (!FSocket->waitForBytesWritten(kWaitMs))
            return false;
    return true;
}

// May return fewer bytes than asked for; ParseDownloadReply refuses such a reply by its size.
QByteArray TUpdateFirmware::Receive(int64_t count)
{
    QByteArray data;
    while (data.size() < count) {
        // Bytes already buffered are taken first, because waitForReadyRead waits for new data and
        // could time out although the rest is here.
        if (FSocket->bytesAvailable() == 0 && !FSocket->waitForReadyRead(kWaitMs))
            break;
        const QByteArray piece = FSocket->read(count - data.size());
        // An empty read ends the loop only once the connection is gone, so data that arrived
        // before the peer closed is still collected.
        if (piece.isEmpty() && FSocket->state() != QAbstractSocket::ConnectedState)
            break;
        data.append(piece);
    }
    return data;
}

bool TUpdateFirmware::QueryServerVersion()
{
    if (!Send(BuildVersionQuery(FRequestId, FFirmwareName.toLatin1())))
        return false;
    // A reply may come in several segments; all of it must be in within the wait.
    const QDeadlineTimer deadline(kWaitMs);
    QByteArray reply;
    while (reply.size() < kVersionReplyLength && !deadline.hasExpired()) {
        // Each wait gets just the time that is left, so a server sending single bytes cannot
        // stretch the 30 s.
        if (FSocket->bytesAvailable() == 0 && !FSocket->waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply.append(FSocket->read(kVersionReplyLength - reply.size()));
    }
    QString why;
    const auto parsed = ParseVersionReply(reply, FRequestId, &why);
    if (!parsed) {
        LogServerRefusal(why);
        return false;
    }
    if (parsed->HasVersion) {
        FMajor = parsed->Major;
        FMinor = parsed->Minor;
    }
    // Replaces the family name and its ";" with the full firmware name. A refused reply returns
    // earlier and changes no field, so the local search still gets the family name.
    FFirmwareName = parsed->Name;
    FImageSize = parsed->ImageSize;
    FImageCrc = parsed->ImageCrc;
    FBuildTime = parsed->BuildTime;
    return true;
}

bool TUpdateFirmware::DownloadFirmware()
{
    // Checked before the request goes out, as this size decides how much Receive collects.
    if (int64_t(FImageSize) > kMaxFirmwareImage) {
        LogServerRefusal(QStringLiteral("image of %1 bytes announced").arg(FImageSize));
        return false;
    }
    if (!Send(BuildDownloadRequest(FRequestId, FFirmwareName.toLatin1(), FImageSize, FBuildTime)))
        return false;
    const int64_t expected = int64_t(FImageSize) + kDownloadRequestLength;
    const QByteArray reply = Receive(expected);
    QString why;
    const auto parsed = ParseDownloadReply(reply, FImageSize, FMajor, FMinor, &why);
    if (!parsed) {
        LogServerRefusal(why);
        return false;
    }
    QString error;
    if (!WriteFirmwareFile(parsed->Name, FBuildTime, parsed->Image, &error)) {
        FHost->Log(QStringLiteral("Файл прошивки не записан: ") + error,
                   QStringLiteral("The firmware file is not written: ") + error);
        return false;
    }
    return true;
}

bool TUpdateFirmware::CheckLocalFirmware()
{
    // The leading :: calls the free function; without it the method would not find the
    // three-argument version.
    return ::CheckLocalFirmware(FFirmwareName, FImageSize, FImageCrc);
}

bool TUpdateFirmware::FindNewestLocalFirmware()
{
    // Cleared first, so that a version taken from the server does not remain when no local file is
    // found.
    FMajor = 0;
    FMinor = 0;
    const auto newest = ::FindNewestLocalFirmware(FFirmwareName);
    if (!newest)
        return false;
    FMajor = newest->Major;
    FMinor = newest->Minor;
    FFirmwareName = newest->Name;
    return true;
}

bool TUpdateFirmware::ServerIsNewer(int32_t firmwareNumber) const
{
    // The terminal's number is major * 100 + minor: 215 means 2.15. Against it 2.16 and 3.0 are
    // newer, while 2.15 and 1.99 are not.
    const int32_t major = firmwareNumber / 100, minor = firmwareNumber % 100;
    return FMajor > major || (FMajor == major && FMinor > minor);
}

void TUpdateFirmware::LaunchLoader()
{
    const QStringList arguments = LoaderArguments(FFirmwareName);
    const TUpdateLog log = [this](const QString& ru, const QString& en) { FHost->Log(ru, en); };
    // A loader that cannot be fetched still leaves the question and, for a
    // protected terminal, the Security page and its warning; only the start
    // then fails, with its own line.
    FetchLoader(FSettings, log);
    if (!FHost->ConfirmLoaderStart())
        return;
    // Checked after the question, since the answer may take any length of time. The program
    // started below is the one this check returned.
    const std::optional<TCheckedLoader> checked = CheckLoader(FSettings, log);
    if (!checked)
        return;
    QProcess loader;
    loader.setProgram(checked->Program);
    loader.setArguments(arguments);
    // The loader writes straight to this program's own output, so there are no pipes to empty
    // while it runs.
    loader.setProcessChannelMode(QProcess::ForwardedChannels);
    FHost->SetLoaderRunning(true);
    loader.start();
    if (!loader.waitForStarted(kWaitMs)) {
        FHost->Log(QStringLiteral("Программа загрузки не запустилась: ") + loader.errorString(),
                   QStringLiteral("The loader did not start: ") + loader.errorString());
    } else {
        // Waits without a limit, because destroying the QProcess while the loader still runs would
        // kill it. The thread therefore counts as running until the loader exits.
        loader.waitForFinished(-1);
    }
    FHost->SetLoaderRunning(false);
}

void TUpdateFirmware::Execute()
{
    switch (FMode) {
    case 4: {
        // Cleared only after the server path has delivered a firmware file, whether or not the
        // loader was then started.
        bool fallBack = true;
        if (!FSettings.ServerSet()) {
            // Nothing to connect to: one line, then the local files as after a failed connection.
            FHost->Log(QString::fromUtf8(kUpdateServerNotSetRu), QString::fromUtf8(kUpdateServerNotSetEn));
        } else {
            ShowStatus(QStringLiteral("Подключение к серверу обновлений..."));
            if (!ConnectToServer()) {
                ShowStatus(QStringLiteral("Ошибка подключения к серверу обновлений"));
            } else {
                ShowStatus(QStringLiteral("Подключение произведено, загрузка обновления..."));
                if (!QueryServerVersion()) {
                    ShowStatus(QStringLiteral("Ошибка проверки обновлений"));
                } else if (CheckLocalFirmware() || DownloadFirmware()) {
                    ShowStatus(QStringLiteral("Обновление загружено"));
                    if (ServerIsNewer(FHost->FirmwareNumber()))
                        LaunchLoader();
                    else
                        ShowStatus(QStringLiteral("Обновление не требуется"));
                    FHost->EnableUpdateButtons();
                    fallBack = false;
                } else {
                    ShowStatus(QStringLiteral("Ошибка загрузки обновления"));
                }
            }
            CloseConnection();
        }
        if (fallBack && FindNewestLocalFirmware()) {
            if (ServerIsNewer(FHost->FirmwareNumber()))
                LaunchLoader();
            else
                ShowStatus(QStringLiteral("Обновление не найдено"));
        }
        break;
    }
    // Only fetches the file: there is no comparison with the terminal, no loader and no fallback
    // to local files. Without a configured server ConnectToServer fails, which gives the
    // connection error text.
    case 10:
        if (!ConnectToServer()) {
            ShowStatus(QStringLiteral("Ошибка подключения к серверу обновлений"));
        } else if (!QueryServerVersion()) {
            ShowStatus(QStringLiteral("Ошибка проверки обновлений"));
        } else if (CheckLocalFirmware() || DownloadFirmware()) {
            ShowStatus(QStringLiteral("Firmware ") + FFirmwareName + QStringLiteral(" loaded"));
        } else {
            ShowStatus(QStringLiteral("Ошибка загрузки обновления"));
        }
        CloseConnection();
        break;
    case 11:
        FetchLoader(FSettings, [this](const QString& ru, const QString& en) { FHost->Log(ru, en); });
        break;
    default:
        break;
    }
    // Comes after the last call to the host, so whoever waits for the count to fall also waits for
    // those calls.
    --RunningThreads;
}

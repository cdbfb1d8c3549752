#include "core/services/messagelog.h"

#include <QLocale>
#include <QRegularExpression>

#include "core/services/programdir.h"

#include <csignal>
#include <ctime>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Plain storage so that a fatal-signal handler can still write it out.
char LogBuffer[LogBufferSize];
size_t LogUsed = 0;
char LogPathBytes[4096];

void RememberPath()
{
    const QByteArray path = LogFilePath().toLocal8Bit();
    const size_t n = std::min(static_cast<size_t>(path.size()), sizeof LogPathBytes - 1);
    std::memcpy(LogPathBytes, path.constData(), n);
    LogPathBytes[n] = 0;
}

// Async-signal-safe: open, write, close.
bool AppendToFile(const char* data, size_t n)
{
    const int fd = ::open(LogPathBytes, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w <= 0)
            break;
        data += w;
        n -= static_cast<size_t>(w);
    }
    ::close(fd);
    return true;
}

void FlushUnlocked()
{
    if (LogUsed == 0)
        return;
    AppendToFile(LogBuffer, LogUsed);
    std::memset(LogBuffer, 0, sizeof LogBuffer);
    LogUsed = 0;
}

void FlushOnSignal(int sig)
{
    FlushUnlocked();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

QString LogFilePath()
{
    return ProgramPath("dialog.txt");
}

void AppendLogLine(const std::string& bytes)
{
    // Finding the program folder touches the file system, so the path is
    // taken when the buffer begins to fill and again before it is written,
    // not for every line.
    const size_t used = LogUsed;
    if (used == 0)
        RememberPath();
    if (used + bytes.size() > LogBufferSize - 1) {
        RememberPath();
        FlushUnlocked();
        if (bytes.size() > LogBufferSize - 1) {
            AppendToFile(bytes.data(), bytes.size());
            return;
        }
        std::memcpy(LogBuffer, bytes.data(), bytes.size());
        LogUsed = bytes.size();
        return;
    }
    std::memcpy(LogBuffer + used, bytes.data(), bytes.size());
    LogUsed = used + bytes.size();
    if (used > LogFlushThreshold) {
        RememberPath();
        FlushUnlocked();
    }
}

void FlushLogBuffer()
{
    RememberPath();
    FlushUnlocked();
}

void ClearLogBuffer()
{
    std::memset(LogBuffer, 0, sizeof LogBuffer);
    LogUsed = 0;
}

size_t LogBufferUsed()
{
    return LogUsed;
}

std::string LogBufferText()
{
    return std::string(LogBuffer, LogUsed);
}

void InstallLogFlushOnCrash()
{
    RememberPath();
    static std::terminate_handler previous = std::set_terminate([] {
        FlushUnlocked();
        if (previous)
            previous();
        std::abort();
    });
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, FlushOnSignal);
}

QString DateTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    // Every log line asks for it: the time format without its zone is made
    // once per system format, not once per line.
    thread_local QString longFormat;
    thread_local QString timeFormat;
    const QString given = locale.timeFormat(QLocale::LongFormat);
    if (given != longFormat || timeFormat.isEmpty()) {
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
        longFormat = given;
        timeFormat = QString(given).remove(zone).trimmed();
    }
    return locale.toString(when.date(), QLocale::ShortFormat) + ' ' + locale.toString(when.time(), timeFormat);
}

QString NowDateTimeText()
{
    // Keyed by the local time's fields and the desktop's formats, so a change
    // of time zone or of formats within the second still shows.
    struct TKey {
        std::tm Local {};
        QString DateFormat;
        QString TimeFormat;
        bool operator==(const TKey& o) const
        {
            return Local.tm_sec == o.Local.tm_sec && Local.tm_min == o.Local.tm_min &&
                   Local.tm_hour == o.Local.tm_hour && Local.tm_mday == o.Local.tm_mday &&
                   Local.tm_mon == o.Local.tm_mon && Local.tm_year == o.Local.tm_year &&
                   Local.tm_gmtoff == o.Local.tm_gmtoff && DateFormat == o.DateFormat && TimeFormat == o.TimeFormat;
        }
    };
    thread_local TKey made;
    thread_local QString text;
    timespec real {};
    clock_gettime(CLOCK_REALTIME, &real);
    const std::time_t now = real.tv_sec;
    TKey key;
    localtime_r(&now, &key.Local);
    const QLocale locale = QLocale::system();
    key.DateFormat = locale.dateFormat(QLocale::ShortFormat);
    key.TimeFormat = locale.timeFormat(QLocale::LongFormat);
    if (text.isEmpty() || !(key == made)) {
        made = key;
        text = DateTimeText(QDateTime::fromSecsSinceEpoch(now));
    }
    return text;
}

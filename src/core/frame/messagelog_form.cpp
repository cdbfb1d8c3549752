// The main window's log calls: each line to the top of the history pane, to
// the status bar's second panel and, with the date and time, to "dialog.txt".
#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "core/services/messagelog.h"
#include "transfer/progress_form.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QDateTime>
#include <QLocale>
#include <QThread>

namespace {

// A message is one line: line ends it brings (a terminal's answer ends in
// CR LF) are cut, and a break inside it would split the line in the file.
std::string OneLogLine(const std::string& message)
{
    size_t end = message.size();
    while (end > 0 && (message[end - 1] == '\r' || message[end - 1] == '\n'))
        --end;
    std::string line;
    line.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        const char c = message[i];
        if (c == '\r' && i + 1 < end && message[i + 1] == '\n')
            continue; // CR LF gives one blank
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

} // namespace

void TGpsConfForm::LogLine(const std::string& given)
{
    const std::string message = OneLogLine(given);
    // Lines of worker threads are logged on the window's thread, in order.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, message] { LogLine(message); }, Qt::QueuedConnection);
        return;
    }
    const QString text = QString::fromUtf8(message);
    if (HistoryMemo)
        HistoryMemo->Lines().Insert(0, text);
    if (StatusBar && StatusBar->Panels().Count() > 1)
        StatusBar->Panels().Items(1)->SetText(text);
    AppendLogBuffer("%s %s\r\n", NowDateTimeText(), message);
    if (TTransferProgress* progress = TTransferProgress::Of(*this))
        progress->LineLogged();
}

void TGpsConfForm::LogAnsiText(const std::string& text, int level)
{
    LogText(level, "%s", FromAnsi(text));
}

void TGpsConfForm::AppendLogBytes(const std::string& utf8Line)
{
    AppendLogLine(ToAnsi(QString::fromUtf8(utf8Line)));
}

void TGpsConfForm::FlushLog()
{
    FlushLogBuffer();
}

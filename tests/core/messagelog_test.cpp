#include "core/services/codec.h"
#include "core/frame/gpsconfform.h"
#include "core/services/messagelog.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <time.h>

namespace {

QByteArray LogFileBytes()
{
    QFile f(LogFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MessageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearLogBuffer();
        QFile::remove(LogFilePath());
    }
    void TearDown() override { ClearLogBuffer(); }
};

std::string Line(size_t length)
{
    return std::string(length - 2, 'x') + "\r\n";
}

} // namespace

TEST_F(MessageLog, LanguageChoosesTheFormat)
{
    const std::pair<int, const char*> cases[] = {{0, "Прибор 5: готов"}, {1, "Device 5: ready"}, {-1, "Device 5: ready"}};
    for (const auto& [language, expected] : cases) {
        TGpsConfForm form;
        form.FLanguage = language;
        form.LogBilingual("Прибор %d: %s", "Device %d: %s", 5, language == 0 ? "готов" : "ready");
        EXPECT_EQ(form.HistoryMemo->Lines()[0], QString::fromUtf8(expected));
        EXPECT_EQ(form.StatusBar->Panels().Items(1)->Text(), QString::fromUtf8(expected));
    }
}

TEST_F(MessageLog, NewestLineOnTopAndFileInWindows1251)
{
    {
        TGpsConfForm form;
        form.LogBilingual("Файл %s открыт", "File %s is opened", "a.zdb");
        form.FLanguage = 1;
        form.LogBilingual("Файл %s открыт", "File %s is opened", "b.zdb");
        form.LogText(1, "Ver: %d, %s", 12, "JUNT-3.21;\r\n"); // a terminal's answer ends in CR LF
        form.LogTextPlain("two\r\nparts\n");
        EXPECT_EQ(form.HistoryMemo->Lines()[0], "two parts");
        EXPECT_EQ(form.HistoryMemo->Lines()[1], "Ver: 12, JUNT-3.21;");
        EXPECT_EQ(form.HistoryMemo->Lines()[2], "File b.zdb is opened");
        EXPECT_EQ(form.HistoryMemo->Lines()[3], QString::fromUtf8("Файл a.zdb открыт"));
        EXPECT_TRUE(LogFileBytes().isEmpty()); // still buffered
        form.FlushLog();
    }
    const QByteArray bytes = LogFileBytes();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the empty rest after the last LF
    // "Файл a.zdb открыт" in Windows-1251, after "<date> <time> "
    const QByteArray russian("\xD4\xE0\xE9\xEB a.zdb \xEE\xF2\xEA\xF0\xFB\xF2\r");
    EXPECT_TRUE(lines[0].endsWith(russian)) << lines[0].toHex().constData();
    EXPECT_TRUE(lines[1].endsWith(" File b.zdb is opened\r"));
    EXPECT_TRUE(lines[2].endsWith(" Ver: 12, JUNT-3.21;\r"));
    EXPECT_TRUE(lines[3].endsWith(" two parts\r"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].count('\r'), 1);
}

TEST_F(MessageLog, BufferFlushRule)
{
    // exactly 2,048 held: the next line is appended without a flush, the one after flushes
    AppendLogLine(Line(2048));
    AppendLogLine(Line(10));
    EXPECT_EQ(LogBufferUsed(), 2058u);
    EXPECT_TRUE(LogFileBytes().isEmpty());
    AppendLogLine(Line(10));
    EXPECT_EQ(LogBufferUsed(), 0u);
    EXPECT_EQ(LogFileBytes().size(), 2068);

    // an empty buffer leaves the file untouched (not even created)
    QFile::remove(LogFilePath());
    FlushLogBuffer();
    EXPECT_FALSE(QFile::exists(LogFilePath()));
}

TEST_F(MessageLog, LinesThatDoNotFitAreNeverLost)
{
    // 3,000 characters on top of 100: held whole, no flush
    AppendLogLine(Line(100));
    AppendLogLine(Line(3000));
    EXPECT_EQ(LogBufferUsed(), 3100u);
    EXPECT_TRUE(LogFileBytes().isEmpty());

    // the next line does not fit: the buffer goes to the file first, then the line is held
    AppendLogLine(Line(1000));
    EXPECT_EQ(LogFileBytes().size(), 3100);
    EXPECT_EQ(LogBufferUsed(), 1000u);

    // longer than the whole buffer: written whole, after what was held
    AppendLogLine(Line(5000));
    EXPECT_EQ(LogBufferUsed(), 0u);
    const QByteArray bytes = LogFileBytes();
    EXPECT_EQ(bytes.size(), 3100 + 1000 + 5000);
    EXPECT_TRUE(bytes.endsWith(QByteArray(4998, 'x') + "\r\n"));
}

TEST_F(MessageLog, HistoryPaneShowsLongLinesWhole)
{
    TGpsConfForm form;
    const std::string longText(3000, 'y');
    form.LogTextPlain("%s", longText);
    EXPECT_EQ(form.HistoryMemo->Lines()[0].size(), 3000);
}

TEST_F(MessageLog, UnwritableFileDropsLinesAndGoesOn)
{
    QFile::remove(LogFilePath());
    QDir().mkpath(LogFilePath()); // a folder where the file should be
    AppendLogLine(Line(3000));
    AppendLogLine(Line(10));
    FlushLogBuffer();
    EXPECT_EQ(LogBufferUsed(), 0u);
    QDir().rmdir(LogFilePath());
}

// The stamp of a line is made once per second: a change of time zone within
// that second still shows (POSIX zone strings, so no zone data is needed).
TEST(MessageLogStamp, FollowsTheTimeZoneWithinTheSecond)
{
    const QByteArray oldTz = qgetenv("TZ");
    for (const char* zone : {"UTC0", "IST-5:30", "UTC0"}) {
        qputenv("TZ", zone);
        tzset();
        QString got;
        QString expected;
        for (int attempt = 0; attempt < 3 && (got.isEmpty() || got != expected); ++attempt) {
            got = NowDateTimeText(); // a second may turn between the two
            expected = DateTimeText(QDateTime::currentDateTime());
        }
        EXPECT_EQ(got, expected) << zone;
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

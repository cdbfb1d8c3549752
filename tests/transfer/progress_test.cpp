// What a read and a write show while they hold the window: the log lines are
// on screen as they are written and the status bar tells the block out of the
// blocks to send; nothing else runs inside them (no timer, no key acts).
// Virtual time for the tool, a slowed simulator for the terminal.
#include "readfixture.h"

#include "common/pageshot.h"
#include "termsim/profile.h"
#include "transfer/progress_form.h"
#include "vcl/comctrls.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace {

// Calls back on each paint of the watched widgets.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(std::function<void(QObject*)> painted) : FPainted(std::move(painted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            FPainted(watched);
        return false;
    }

private:
    std::function<void(QObject*)> FPainted;
};

class TransferProgress : public ReadFixture {
protected:
    void SetUp() override
    {
        ReadFixture::SetUp();
        form->resize(1280, 700);
        form->show();
        // Until the window is mapped nothing painted reaches the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Showing ran the start-up, which took the language of the settings.
        form->FLanguage = 1;
    }
    void AttachSlow(int delayMs)
    {
        TermSim::Profile p = LoadSimProfile("read_1284_all");
        Attach(p);
        terminal.Terminal().SetDelay(delayMs);
    }
    QString Status() const { return form->StatusBar->Panels().Items(0)->Text(); }
    // What the screen shows of the window now.
    QImage Screen() const { return form->screen()->grabWindow(form->winId()).toImage(); }
    // Runs the event loop until done says so, at most five seconds.
    static bool Until(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    // Blocks of the table the terminal was asked: the queries after the board read.
    int TableQueries() const
    {
        const std::vector<std::string> sent = Sent();
        const auto board = std::find(sent.begin(), sent.end(), "GEELOCK$");
        return board == sent.end() ? 0 : int(sent.end() - board - 1);
    }
};

} // namespace

TEST_F(TransferProgress, TheReadShowsEachLineAndItsBlockAndNothingElseRunsInside)
{
    AttachSlow(5);
    bool reading = false;
    bool timerRan = false, timerRanInside = false;
    QTimer::singleShot(50, [&] {
        timerRan = true;
        timerRanInside = reading;
    });

    struct TMoment {
        QStringList lines; // the log pane, newest first
        QString status;
    };
    std::vector<TMoment> moments;
    QImage firstScreen, lastScreen; // what a screenshot saw at two paints
    bool keyPosted = false;
    TPaintWatch watch([&](QObject*) {
        if (!reading)
            return;
        moments.push_back({form->HistoryMemo->Lines().ToStringList(), Status()});
        (firstScreen.isNull() ? firstScreen : lastScreen) = Screen();
        if (!keyPosted && moments.size() == 2) {
            // F5 pressed in the middle: it must not start a read inside this one.
            QCoreApplication::postEvent(form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
            keyPosted = true;
        }
    });
    form->HistoryMemo->viewport()->installEventFilter(&watch);

    const int before = form->HistoryMemo->Lines().Count();
    reading = true;
    EXPECT_TRUE(form->Button1Click(nullptr));
    reading = false;
    form->HistoryMemo->viewport()->removeEventFilter(&watch);

    const QStringList final = form->HistoryMemo->Lines().ToStringList();
    const int blocks = TableQueries();
    ASSERT_GT(blocks, 200);
    // Painted all along, each time with the lines written so far.
    ASSERT_GE(moments.size(), 3u);
    const TMoment& middle = moments[moments.size() / 2];
    EXPECT_GT(middle.lines.size(), before + 1);
    EXPECT_LT(middle.lines.size(), final.size());
    EXPECT_EQ(final.mid(final.size() - middle.lines.size()), middle.lines);
    const QRegularExpression status(QStringLiteral("^Reading: block (\\d+) of (\\d+), \\d+ s$"));
    const QRegularExpressionMatch m = status.match(middle.status);
    ASSERT_TRUE(m.hasMatch()) << middle.status.toStdString();
    EXPECT_EQ(m.captured(2).toInt(), blocks);
    EXPECT_GT(m.captured(1).toInt(), 1);
    EXPECT_LT(m.captured(1).toInt(), blocks);
    EXPECT_TRUE(moments.back().status.startsWith(QStringLiteral("Reading: block %1 of %1, ").arg(blocks)));
    // What a screenshot sees changes while the read runs.
    EXPECT_NE(firstScreen, lastScreen);
    // The panel is given back when the read ends.
    EXPECT_EQ(Status(), QStringLiteral("Ready"));

    // Neither the timer nor the key acted inside the read; both act after it.
    EXPECT_FALSE(timerRan);
    const auto handshakes = [this] {
        const std::vector<std::string> sent = Sent();
        return std::count(sent.begin(), sent.end(), "GSM_GET_SPASSWORD$");
    };
    ASSERT_TRUE(keyPosted);
    EXPECT_EQ(handshakes(), 1);
    terminal.Terminal().SetDelay(0);
    EXPECT_TRUE(Until([&] { return timerRan; }));
    EXPECT_FALSE(timerRanInside);
    EXPECT_TRUE(Until([&] { return handshakes() == 2; }));
}

TEST_F(TransferProgress, TheWriteCountsItsBlocksAndTheTimeInTheShownLanguage)
{
    AttachSlow(0);
    ASSERT_TRUE(form->Button1Click(nullptr));
    // Every check of the write passes.
    form->AutoSecure->SetChecked(false);
    form->RadioButton9->SetChecked(true);
    form->ChangeDefaultPassword1->SetChecked(false);
    form->PIN->SetText("1234");
    form->Edit6->SetText("Abcd2345");
    terminal.Terminal().ClearLog();
    terminal.Terminal().SetDelay(1);
    form->FLanguage = 0;
    std::vector<QString> shown;
    TPaintWatch watch([&](QObject*) { shown.push_back(Status()); });
    form->StatusBar->installEventFilter(&watch);
    clock.Advance(5000); // the seconds count from the write's start
    form->Button5Click(nullptr);
    form->StatusBar->removeEventFilter(&watch);

    ASSERT_EQ(form->Button5->ImageIndex(), 6) << Lines().join('\n').toStdString();
    ASSERT_FALSE(shown.empty());
    // Every block announced before its command went out: as many as were sent
    // (a list block sends several commands).
    const QRegularExpression status(QString::fromUtf8("^Запись: блок (\\d+) из (\\d+), (\\d+) с$"));
    int last = 0, total = 0, firstSeconds = -1;
    for (const QString& s : shown) {
        const QRegularExpressionMatch m = status.match(s);
        if (!m.hasMatch())
            continue;
        if (firstSeconds < 0)
            firstSeconds = m.captured(3).toInt();
        EXPECT_GE(m.captured(1).toInt(), last);
        last = m.captured(1).toInt();
        total = m.captured(2).toInt();
    }
    EXPECT_EQ(last, total);
    EXPECT_GT(total, 100);
    EXPECT_LE(total, int(Sent().size()));
    EXPECT_EQ(firstSeconds, 0);
    EXPECT_EQ(Status(), QStringLiteral("Ready"));
}

TEST_F(TransferProgress, WhileTheTerminalIsSilentTheLastLineIsOnScreen)
{
    // Lines come faster than the frames here, so most wait for a later paint;
    // the one before a block the terminal does not answer must not wait for
    // the end of its ten attempts.
    AttachSlow(0);
    terminal.Terminal().SetOverride("GALIAS$", "");
    struct TMoment {
        QString top;
        QString status;
    };
    std::vector<TMoment> moments;
    TPaintWatch watch([&](QObject*) { moments.push_back({form->HistoryMemo->Lines().Strings(0), Status()}); });
    form->HistoryMemo->viewport()->installEventFilter(&watch);
    EXPECT_FALSE(form->Button1Click(nullptr));
    form->HistoryMemo->viewport()->removeEventFilter(&watch);

    const QString error = form->HistoryMemo->Lines().Strings(0);
    const QString before = form->HistoryMemo->Lines().Strings(1);
    ASSERT_TRUE(error.startsWith("Error reading")) << error.toStdString();
    const auto last = std::find_if(moments.rbegin(), moments.rend(), [&](const TMoment& m) { return m.top != error; });
    ASSERT_NE(last, moments.rend());
    EXPECT_EQ(last->top, before);
    const QRegularExpression status(QStringLiteral("^Reading: block (\\d+) of (\\d+), \\d+ s$"));
    const QRegularExpressionMatch m = status.match(last->status);
    ASSERT_TRUE(m.hasMatch()) << last->status.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), TableQueries() - 9); // the silent block, asked ten times
}

TEST(TransferProgressText, TheStatusByLanguageBlockAndTime)
{
    using K = TTransferProgress::TKind;
    EXPECT_EQ(TTransferProgress::StatusText(K::Read, 1, 0, 0, 1999), "Reading: 1 s");
    EXPECT_EQ(TTransferProgress::StatusText(K::Read, 1, 37, 198, 12500), "Reading: block 37 of 198, 12 s");
    EXPECT_EQ(TTransferProgress::StatusText(K::Write, 1, 5, 0, 0), "Writing: 0 s"); // no table: the old protocol
    EXPECT_EQ(TTransferProgress::StatusText(K::Read, 0, 2, 9, 61000), QString::fromUtf8("Считывание: блок 2 из 9, 61 с"));
    EXPECT_EQ(TTransferProgress::StatusText(K::Write, 0, 0, 9, 0), QString::fromUtf8("Запись: 0 с"));
}

// The window in the middle of a read, as a screenshot shows it
// ("main-window-reading_ru.png", "_en"); for scripts/screenshots.
TEST_F(TransferProgress, MidReadScreenshots)
{
    const QString dir = PageShotFolder();
    if (dir.isEmpty())
        GTEST_SKIP() << "ZD_PAGE_SHOTS names no folder";
    for (int language : {0, 1}) {
        ShowLanguage(*form, language);
        form->HistoryMemo->Lines().Clear();
        AttachSlow(2);
        // The window laid out and painted in this language before the read holds it.
        QTest::qWait(100);
        QImage shot;
        bool reading = false;
        TPaintWatch watch([&](QObject*) {
            // Past a third of the table: the log pane full, the status bar counting.
            const QRegularExpression block(QStringLiteral("(\\d+) \\S+ (\\d+),"));
            const QRegularExpressionMatch m = block.match(Status());
            if (reading && shot.isNull() && m.hasMatch() && m.captured(1).toInt() * 3 > m.captured(2).toInt())
                shot = Screen();
        });
        form->HistoryMemo->viewport()->installEventFilter(&watch);
        reading = true;
        EXPECT_TRUE(form->Button1Click(nullptr));
        reading = false;
        form->HistoryMemo->viewport()->removeEventFilter(&watch);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral("%1/main-window-reading_%2.png").arg(dir, language == 0 ? "ru" : "en")));
    }
}

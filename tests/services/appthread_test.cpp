// Calls from worker threads into the application's thread when the
// application object goes first: none is run, none hangs, none crashes.
#include "core/services/appthread.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

TEST(AppThread, CallsAreServedWhileTheApplicationLives)
{
    OpenAppThreadGate();
    int value = 0;
    EXPECT_TRUE(RunOnAppThread([&] { value = 1; })); // on the application's thread: at once
    EXPECT_EQ(value, 1);

    std::atomic<bool> ran{false};
    std::thread worker([&] { ran = RunOnAppThread([&] { value = 2; }); });
    while (!ran) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    worker.join();
    EXPECT_EQ(value, 2);
}

TEST(AppThreadDeathTest, CallsLeftWhenTheApplicationGoesAreNotRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // On the application's own thread a call runs at once, gate or not.
            bool direct = false;
            const bool directOk = RunOnAppThread([&] { direct = true; });
            OpenAppThreadGate();
            std::atomic<int> ran{0};
            std::atomic<int> refused{0};
            const auto call = [&] {
                if (RunOnAppThread([&] { ++ran; }))
                    return;
                ++refused;
            };
            std::thread waiting(call); // queued, never served: let go when the application goes
            QThread::msleep(200);
            // The application object goes as at the end of main.
            QCoreApplication::instance()->~QCoreApplication();
            waiting.join();
            std::thread late(call); // after it: refused at once
            late.join();
            std::_Exit(directOk && direct && ran == 0 && refused == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

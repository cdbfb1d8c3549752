#include "core/services/appthread.h"

#include <QCoreApplication>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <mutex>
#include <thread>

namespace {

// Carries the calls; a child of the application object, so it goes with it,
// and the calls still queued for it are deleted unrun.
class TAppThreadGate : public QObject {
public:
    using QObject::QObject;
    ~TAppThreadGate() override;
};

std::mutex GateLock;
TAppThreadGate* Gate = nullptr;
// The thread that runs main, and so creates and destroys the application object.
const std::thread::id MainThread = std::this_thread::get_id();

TAppThreadGate::~TAppThreadGate()
{
    std::lock_guard lock(GateLock);
    Gate = nullptr;
}

// Lets the caller go when the last copy of the queued call is destroyed:
// after it ran, or when it is deleted unrun.
class TRelease {
public:
    explicit TRelease(QSemaphore& done) : FDone(done) {}
    TRelease(const TRelease&) = delete;
    TRelease& operator=(const TRelease&) = delete;
    ~TRelease() { FDone.release(); }

private:
    QSemaphore& FDone;
};

} // namespace

void OpenAppThreadGate()
{
    std::lock_guard lock(GateLock);
    if (!Gate && QCoreApplication::instance())
        Gate = new TAppThreadGate(QCoreApplication::instance());
}

bool RunOnAppThread(const std::function<void()>& action)
{
    QSemaphore done;
    auto ran = std::make_shared<bool>(false);
    {
        std::unique_lock lock(GateLock);
        if (!Gate) {
            // Not opened yet, or the application object is gone: only its own
            // thread may look which.
            lock.unlock();
            if (std::this_thread::get_id() != MainThread || !QCoreApplication::instance())
                return false;
            action();
            return true;
        }
        if (Gate->thread() == QThread::currentThread()) {
            lock.unlock();
            action();
            return true;
        }
        auto release = std::make_shared<TRelease>(done);
        QMetaObject::invokeMethod(
            Gate,
            [release, ran, &action] {
                action();
                *ran = true;
            },
            Qt::QueuedConnection);
    }
    done.acquire();
    return *ran;
}

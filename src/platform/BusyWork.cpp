#include "platform/BusyWork.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <exception>
#include <mutex>
#include <thread>

namespace {

std::mutex gateMutex;
std::function<void()> busyGate;

std::function<void()> Gate()
{
    std::lock_guard lock(gateMutex);
    return busyGate;
}

// Refuses to close the window it watches: the code that waits for the work
// runs in that window.
class CloseRefusal final : public QObject
{
public:
    explicit CloseRefusal(QWidget *window) : window_(window)
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~CloseRefusal() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void SetBusyWorkGate(std::function<void()> gate)
{
    std::lock_guard lock(gateMutex);
    busyGate = std::move(gate);
}

void RunBusy(QWidget *window, const std::function<void()> &work)
{
    const CloseRefusal refusal(window);
    QEventLoop loop;
    std::exception_ptr failure;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::thread worker([&] {
        try {
            if (const std::function<void()> gate = Gate())
                gate();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop may not have started yet; it ends at once then.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the work is waited
    // for all the same.
    worker.join();
    QApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
}

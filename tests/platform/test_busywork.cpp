// Work run while the window waits: it runs on a thread of its own, the GUI
// thread goes on handling timers meanwhile with the busy cursor shown, the
// waiting window cannot be closed, and the work's exception comes back.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "platform/BusyWork.h"

namespace {

// Holds the work at its start until the test lets it go.
class HeldWork
{
public:
    HeldWork()
    {
        SetBusyWorkGate([this] {
            reached = true;
            release_.get_future().wait();
        });
    }
    ~HeldWork() { SetBusyWorkGate({}); }
    void Release() { release_.set_value(); }
    std::atomic<bool> reached{false};

private:
    std::promise<void> release_;
};

} // namespace

TEST(BusyWork, RunsElsewhereWhileTheWindowWaitsBusyAndOpen)
{
    QWidget window;
    window.show();
    HeldWork held;
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id worker;
    bool sawBusyCursor = false, closeRefused = false, ticked = false;
    // Runs in the waiting loop: the timer is served while the work is held.
    QTimer watcher;
    watcher.setInterval(1);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!held.reached)
            return;
        watcher.stop();
        ticked = true;
        sawBusyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        closeRefused = !window.close() && window.isVisible();
        held.Release();
    });
    watcher.start();
    RunBusy(&window, [&] { worker = std::this_thread::get_id(); });
    EXPECT_TRUE(ticked);
    EXPECT_NE(worker, gui);
    EXPECT_TRUE(sawBusyCursor);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is given back";
    EXPECT_TRUE(window.close()) << "closes again once the work is done";
}

TEST(BusyWork, TheWorksExceptionComesBack)
{
    EXPECT_THROW(RunBusy(nullptr, [] { throw std::runtime_error("full"); }), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

#pragma once
// How the GUI thread keeps up while a benchmark's work runs: the lateness
// of a 10 ms timer, and the longest event it handled.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <algorithm>

// The lateness of a 10 ms timer's ticks.
class TimerWatch : public QObject
{
public:
    TimerWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worstMs = std::max(worstMs, (now - last_) / 1e6 - 10);
            last_ = now;
        });
    }
    void Start()
    {
        worstMs = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    double worstMs = 0;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
};

// Times the events the GUI thread handles, so that a late tick can be told
// apart: the GUI thread busy, or waiting for a processor.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    double longestMs = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        longestMs = std::max(longestMs, clock.nsecsElapsed() / 1e6);
        --depth_;
        return handled;
    }

private:
    int depth_ = 0;
};

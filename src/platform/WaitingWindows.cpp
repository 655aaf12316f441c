#include "platform/WaitingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Whether a shown window of the program other than `window` stays on top.
bool OnTopWindowShows(const QWidget *window)
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible() && !other->isMinimized()
            && other->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

// Raises the window and gives it the focus once it shows, then goes.
class FocusWhenShown final : public QObject
{
public:
    explicit FocusWhenShown(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // After the showing is done, so the window manager has the window.
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(static_cast<QWidget *>(watched))] {
                if (window && window->isVisible()) {
                    window->raise();
                    window->activateWindow();
                }
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

QWidget *DialogOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void RaiseAboveProgram(QWidget *window)
{
    // Only the hint given here is ever taken back (a window used again); a
    // window that stays on top by its own design keeps it.
    static const char *const kGiven = "qicaixia_onTopForDialog";
    const bool hasHint = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool needed = OnTopWindowShows(window);
    if (!window->isVisible()) {
        if (needed && !hasHint) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            window->setProperty(kGiven, true);
        } else if (!needed && hasHint && window->property(kGiven).toBool()) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            window->setProperty(kGiven, false);
        }
    }
    new FocusWhenShown(window);
}

void KeepWithOwner(QWidget *window, QWidget *owner)
{
    if (!owner)
        return;
    window->winId();
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "platform/DesktopSession.h"
#include "platform/core/IniFile.h"
#include "platform/core/SettingsWrites.h"

namespace {

const QString kSection = QStringLiteral("note");

// The frame the window manager gave the last window it framed for us.
QMargins learntFrame;

QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The client area's size the window has or, before it was ever sized or
// shown, the size its layout asks for.
QSize ClientSize(const QWidget *window)
{
    if (window->isVisible() || window->testAttribute(Qt::WA_Resized))
        return window->size();
    return window->sizeHint().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// The rectangle moved by the least distance that puts it on the screen, its
// top-left corner first when it is larger than the screen.
QPoint OntoScreen(QRect rect)
{
    const QRect screen = ScreenArea();
    if (rect.right() > screen.right())
        rect.moveRight(screen.right());
    if (rect.bottom() > screen.bottom())
        rect.moveBottom(screen.bottom());
    return {std::max(rect.left(), screen.left()), std::max(rect.top(), screen.top())};
}

// Where the frame must stand to keep to the rule: where it is when it does.
QPoint OntoScreen(QRect frame, int titleBar, TOnScreen rule)
{
    if (rule == TOnScreen::TitleBar && ScreenArea().contains(QRect(frame.topLeft(), QSize(frame.width(), std::max(titleBar, 1)))))
        return frame.topLeft();
    return OntoScreen(frame);
}

// Once the window manager has framed the window and it shows, notes the
// frame for the windows still to come and pulls the frame onto the screen by
// its true size, then removes itself. It watches the window until it is
// shown, then the window's handle for the showing; the frame may be told a
// little after that, so it asks again for a while.
class FramedOnScreen final : public QObject
{
public:
    FramedOnScreen(QWidget *window, QPoint placed, TOnScreen rule)
        : QObject(window), window_(window), placed_(placed), rule_(rule)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            if (QWindow *handle = window_->windowHandle())
                handle->installEventFilter(this);
            else
                deleteLater();
        } else if (watched != window_ && event->type() == QEvent::Expose
                   && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            Check(static_cast<QWindow *>(watched));
        }
        return false;
    }

private:
    static constexpr int kTries = 40;
    static constexpr int kPauseMs = 50;

    void Check(QWindow *handle)
    {
        const QMargins margins = handle->frameMargins();
        if (margins.isNull() && ++tries_ < kTries) {
            QTimer::singleShot(kPauseMs, this, [this, handle] { Check(handle); });
            return;
        }
        if (!(window_->windowFlags() & Qt::FramelessWindowHint))
            learntFrame = margins;
        // Not when the window has been moved meanwhile: that was the user.
        if (WindowPosition(window_) == placed_) {
            const QRect frame = window_->geometry().marginsAdded(margins);
            const QPoint onScreen = OntoScreen(frame, margins.top(), rule_);
            if (onScreen != frame.topLeft())
                handle->setPosition(onScreen + QPoint(margins.left(), margins.top()));
        }
        deleteLater();
    }

    QWidget *window_;
    QPoint placed_;
    TOnScreen rule_;
    int tries_ = 0;
};

} // namespace

QPoint WindowPosition(const QWidget *window)
{
    return window->geometry().topLeft();
}

// A Wayland compositor places the windows itself: a place asked for is
// ignored there, and the places the toolkit reports are made up.
bool ProgramPlacesWindows()
{
    return !CurrentDesktopSession().wayland;
}

void MoveWindowTo(QWidget *window, QPoint position)
{
    if (!ProgramPlacesWindows())
        return;
    if (window->testAttribute(Qt::WA_WState_Created)) {
        // move() takes the frame's corner: the frame the window has so far
        // (none before it is shown) comes off.
        window->move(position - (window->geometry().topLeft() - window->frameGeometry().topLeft()));
        return;
    }
    // Before the window exists on the display, move() would ask the window
    // manager to put the frame's corner there, which shifts the window by
    // the frame at every round trip; the geometry is the client area's.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    window->setGeometry(QRect(position, window->size()));
}

QMargins ExpectedFrameMargins(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (window->isVisible() && window->windowHandle()) {
        const QMargins margins = window->windowHandle()->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    return learntFrame;
}

QPoint CentredPosition(const QWidget *window)
{
    const QSize screen = ScreenArea().size();
    const QSize size = ClientSize(window);
    return {screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2};
}

QPoint PulledOntoScreen(const QWidget *window, QPoint position)
{
    const QMargins margins = ExpectedFrameMargins(window);
    const QRect frame = QRect(position, ClientSize(window)).marginsAdded(margins);
    return OntoScreen(frame) + QPoint(margins.left(), margins.top());
}

void KeepWindowOnScreen(QWidget *window, TOnScreen rule)
{
    if (!ProgramPlacesWindows())
        return;
    const QPoint remembered = WindowPosition(window);
    const QMargins margins = ExpectedFrameMargins(window);
    const QRect frame = QRect(remembered, ClientSize(window)).marginsAdded(margins);
    const QPoint placed = OntoScreen(frame, margins.top(), rule) + QPoint(margins.left(), margins.top());
    if (placed != remembered)
        MoveWindowTo(window, placed);
    if (!window->isVisible())
        new FramedOnScreen(window, WindowPosition(window), rule);
}

QPoint StoredWindowPosition(const QWidget *window, const QString &formName, const IniText &settings)
{
    // The window's size is worked out only for a place not stored (the
    // lowest integer, off every screen, counts as not stored).
    constexpr int kNotStored = std::numeric_limits<int>::min();
    QPoint position(settings.ReadInteger(kSection, formName + u'X', kNotStored),
                    settings.ReadInteger(kSection, formName + u'Y', kNotStored));
    if (position.x() == kNotStored || position.y() == kNotStored) {
        const QPoint centred = CentredPosition(window);
        if (position.x() == kNotStored)
            position.setX(centred.x());
        if (position.y() == kNotStored)
            position.setY(centred.y());
    }
    return position;
}

bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings)
{
    // A made-up place would overwrite the one the window had on X11.
    if (!ProgramPlacesWindows())
        return true;
    const QPoint position = WindowPosition(window);
    // Both keys in one write (or in the batch the caller holds).
    IniBatch batch(settings);
    return settings.WriteInteger(kSection, formName + u'X', position.x())
        && settings.WriteInteger(kSection, formName + u'Y', position.y()) && batch.Commit();
}

void SaveWindowPosition(const QWidget *window, const QString &formName, TSettingsWrites &settings)
{
    settings.Track([&](IniFile &file) { return SaveWindowPosition(window, formName, file); });
}

void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings)
{
    MoveWindowTo(window, StoredWindowPosition(window, formName, settings));
    KeepWindowOnScreen(window);
}

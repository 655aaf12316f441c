#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("note");

QRect ScreenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The outer size the window has or, before it was ever sized or shown, the
// size its layout asks for.
QSize WindowSize(const QWidget *window)
{
    if (window->isVisible() || window->testAttribute(Qt::WA_Resized))
        return window->frameGeometry().size();
    return window->sizeHint().expandedTo(window->minimumSize());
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

// Once the window manager has framed the window and it shows, pulls the
// frame onto the screen by its true size, then removes itself. It watches
// the window until it is shown, then the window's handle for the showing;
// the frame may be told a little after that, so it asks again for a while.
class FramedOnScreen final : public QObject
{
public:
    FramedOnScreen(QWidget *window, QPoint placed) : QObject(window), window_(window), placed_(placed)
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
        // Not when the window has been moved meanwhile: that was the user.
        if (WindowPosition(window_) != placed_) {
            deleteLater();
            return;
        }
        const QMargins margins = handle->frameMargins();
        if (margins.isNull() && ++tries_ < kTries) {
            QTimer::singleShot(kPauseMs, this, [this, handle] { Check(handle); });
            return;
        }
        const QRect frame = window_->geometry().marginsAdded(margins);
        const QPoint onScreen = OntoScreen(frame);
        if (onScreen != frame.topLeft())
            handle->setPosition(onScreen + QPoint(margins.left(), margins.top()));
        deleteLater();
    }

    QWidget *window_;
    QPoint placed_;
    int tries_ = 0;
};

} // namespace

QPoint WindowPosition(const QWidget *window)
{
    return window->geometry().topLeft();
}

void MoveWindowTo(QWidget *window, QPoint position)
{
    // move() takes the frame's corner: the frame the window has so far (none
    // before it is shown) comes off.
    window->move(position - (window->geometry().topLeft() - window->frameGeometry().topLeft()));
}

QPoint CentredPosition(const QWidget *window)
{
    const QSize screen = ScreenArea().size();
    const QSize size = WindowSize(window);
    return {screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2};
}

QPoint PulledOntoScreen(const QWidget *window, QPoint position)
{
    const QSize screen = ScreenArea().size();
    const QSize size = WindowSize(window);
    if (position.x() + size.width() > screen.width())
        position.setX(screen.width() - size.width());
    if (position.y() + size.height() > screen.height())
        position.setY(screen.height() - size.height());
    return position;
}

void KeepWindowOnScreen(QWidget *window)
{
    const QPoint remembered = WindowPosition(window);
    const QPoint placed = OntoScreen(QRect(remembered, WindowSize(window)));
    MoveWindowTo(window, placed);
    // Only a window that was pulled, or that touches the screen's top or left
    // edge, can have its frame stick out.
    const QRect screen = ScreenArea();
    if (!window->isVisible()
        && (placed != remembered || placed.x() <= screen.left() || placed.y() <= screen.top()))
        new FramedOnScreen(window, placed);
}

QPoint StoredWindowPosition(const QWidget *window, const QString &formName, const IniText &settings)
{
    const QPoint centred = CentredPosition(window);
    return {settings.ReadInteger(kSection, formName + u'X', centred.x()),
            settings.ReadInteger(kSection, formName + u'Y', centred.y())};
}

bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings)
{
    const QPoint position = WindowPosition(window);
    return settings.WriteInteger(kSection, formName + u'X', position.x())
        && settings.WriteInteger(kSection, formName + u'Y', position.y());
}

void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings)
{
    MoveWindowTo(window, PulledOntoScreen(window, StoredWindowPosition(window, formName, settings)));
}

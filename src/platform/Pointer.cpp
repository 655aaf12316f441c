#include "platform/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Qt's own connection to the X server; null on any other window system,
// where the cursor's window coordinates are the best there is.
xcb_connection_t *XConnection()
{
    const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

QPoint DevicePixelAt(QPointF pos, qreal ratio)
{
    // A position computed as device pixel / ratio may come back a hair
    // below the whole number it stands for.
    constexpr qreal kSlack = 1e-6;
    return QPoint(int(std::floor(pos.x() * ratio + kSlack)), int(std::floor(pos.y() * ratio + kSlack)));
}

QPointF PointerPosition(const QWidget *widget)
{
    const QWidget *top = widget->window();
    const QWindow *window = top->windowHandle();
    xcb_connection_t *connection = XConnection();
    if (connection && window) {
        const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection, xcb_window_t(window->winId()));
        // A failed query is answered here rather than logged by Qt.
        xcb_generic_error_t *error = nullptr;
        xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(connection, cookie, &error);
        std::free(error);
        const bool known = reply && reply->same_screen;
        // Device pixels from the window's corner, divided the way Qt divides
        // a mouse event's position.
        const QPointF inWindow = known ? QPointF(reply->win_x, reply->win_y) / window->devicePixelRatio() : QPointF();
        std::free(reply);
        if (known)
            return inWindow - QPointF(widget->mapTo(top, QPoint(0, 0)));
    }
    return QPointF(widget->mapFromGlobal(QCursor::pos()));
}

QPointF MousePosition(const QWidget *widget, const QMouseEvent *event)
{
    const QPointF given = event->position();
    // Events a program sends itself mean the point they carry; at a ratio
    // of 1 there is no fraction to lose.
    if (!event->spontaneous() || widget->devicePixelRatioF() == 1)
        return given;
    const QPointF pointer = PointerPosition(widget);
    // A pointer that has moved on since the event happened no longer
    // rounds to it; the event's own position is then the better guess.
    const QPointF off = pointer - given;
    return qAbs(off.x()) <= 0.5 && qAbs(off.y()) <= 0.5 ? pointer : given;
}

void MovePointerBy(QPoint deviceStep)
{
    if (xcb_connection_t *connection = XConnection()) {
        // No source or destination window: a relative move, in device pixels.
        xcb_warp_pointer(connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, qint16(deviceStep.x()), qint16(deviceStep.y()));
        xcb_flush(connection);
        return;
    }
    // Elsewhere window pixels are as fine as the pointer can be set.
    QCursor::setPos(QCursor::pos() + deviceStep);
}

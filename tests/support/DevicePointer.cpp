#include "DevicePointer.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

void WarpPointer(const QWidget *widget, QPoint devicePixel)
{
    const QWidget *top = widget->window();
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !top->windowHandle())
        return;
    // The widget's corner in device pixels of its window, which is where
    // the window system counts from.
    const QPoint corner = (QPointF(widget->mapTo(top, QPoint(0, 0))) * top->devicePixelRatioF()).toPoint();
    const QPoint target = corner + devicePixel;
    xcb_connection_t *connection = x11->connection();
    xcb_warp_pointer(connection, XCB_NONE, xcb_window_t(top->windowHandle()->winId()), 0, 0, 0, 0,
                     qint16(target.x()), qint16(target.y()));
    xcb_flush(connection);
}

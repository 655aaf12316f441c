#pragma once
#include <QPoint>
#include <QPointF>

class QMouseEvent;
class QWidget;

// The pointer at the precision of the screen's own pixels. At a display
// scale above 1 one window pixel covers several device pixels, but Qt hands
// mouse events to widgets at whole window pixels, and QCursor reads and
// sets the pointer only there: the device pixels in between could be
// neither told apart nor reached through them.

// The device pixel that holds a point given in window coordinates, at
// `ratio` device pixels per window pixel. Truncated, so that every device
// pixel inside a window pixel is one of its own (device pixel 2011 is at
// 1005.5 when the ratio is 2).
QPoint DevicePixelAt(QPointF pos, qreal ratio);

// Where the pointer stands in `widget`'s coordinates, with the fraction that
// tells the device pixels of a window pixel apart.
QPointF PointerPosition(const QWidget *widget);

// A mouse event's position in `widget`, as fine as the window system knows
// it: for an event from the window system, the pointer's own position when
// the event's rounded one still stands for it.
QPointF MousePosition(const QWidget *widget, const QMouseEvent *event);

// Moves the pointer by whole device pixels, as a nudged mouse does.
void MovePointerBy(QPoint deviceStep);

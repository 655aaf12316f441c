#pragma once
#include <QPoint>

class QWidget;

// Puts the pointer on a device pixel of `widget` through the X server, the
// way a mouse gets there. At a display scale above 1, QCursor::setPos and
// QTest's mouse functions reach window pixels only, which leaves every
// device pixel in between out.
void WarpPointer(const QWidget *widget, QPoint devicePixel);

#pragma once
// Colour drags as the drag loop and the mouse deliver them, for tests of
// drop targets and drag sources.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <memory>

#include "controls/ColorDrag.h"

struct DropResult
{
    bool entered; // the drag was accepted over the target
    bool dropped; // the drop was taken
};

// A drag over the middle of `target`, then the drop.
inline DropResult SendDrop(QWidget *target, const QMimeData *data)
{
    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {enter.isAccepted() && move.isAccepted(), drop.isAccepted()};
}

// The data of a colour drag from a source of `className`.
inline std::unique_ptr<QMimeData> Payload(const QString &className, TColor color, int tag = 0, int line = -1)
{
    ColorDragPayload payload;
    payload.className = className;
    payload.color = color;
    payload.tag = tag;
    payload.line = line;
    return std::unique_ptr<QMimeData>(CreateColorDragData(payload));
}

// Presses the left button at `at` and moves it further than the drag
// distance, as a user starting a drag does. The drag loop takes the
// release, so none follows.
inline void PressAndMove(QWidget *source, QPoint at)
{
    const QPointF from = at;
    QMouseEvent press(QEvent::MouseButtonPress, from, source->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(source, &press);
    const QPointF to = at + QPoint(QApplication::startDragDistance() + 5, 0);
    QMouseEvent move(QEvent::MouseMove, to, source->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(source, &move);
}

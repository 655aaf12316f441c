#pragma once
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <memory>

#include "controls/ColorDrag.h"

// Dropping the program's colour drags on a target without a real drag loop.

struct DropResult
{
    bool entered; // the drag was accepted over the target
    bool dropped; // the drop was taken
};

// A drag over the middle of `target`, then the drop, as the drag loop
// delivers them.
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

// The data a colour drag of a source of this class carries.
inline std::unique_ptr<QMimeData> Payload(const QString &className, TColor color, int tag = 0, int line = -1)
{
    ColorDragPayload payload;
    payload.className = className;
    payload.color = color;
    payload.tag = tag;
    payload.line = line;
    return std::unique_ptr<QMimeData>(CreateColorDragData(payload));
}

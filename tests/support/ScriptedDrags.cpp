/*
 * Drag service double: the constructor installs it and keeps the service it replaces, the
 * destructor puts that one back, and Exec copies the drag's data before finishing the drag at
 * once.
 */
#include "ScriptedDrags.h"

#include <QDrag>
#include <QMimeData>

ScriptedDrags::ScriptedDrags()
    : previous_(SetDragService(this))
{
}

ScriptedDrags::~ScriptedDrags()
{
    SetDragService(previous_);
}

Qt::DropAction ScriptedDrags::Exec(QDrag *drag, Qt::DropActions)
{
    // Copied format by format, as the drag is deleted below.
    auto copy = std::make_shared<QMimeData>();
    if (const QMimeData *data = drag->mimeData()) {
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
    }
    started_.append(copy);
    if (whileDragging)
        whileDragging(copy.get());
    delete drag;
    return answers_.isEmpty() ? Qt::IgnoreAction : answers_.dequeue();
}

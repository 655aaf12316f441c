#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QQueue>
#include <functional>
#include <memory>

#include "platform/DragService.h"

class QMimeData;

// Test double of the drag service: installs itself for its lifetime, records
// the data of every drag started and finishes each at once with a scripted
// action (Qt::IgnoreAction when nothing is queued), so no test waits in a
// drag loop. `whileDragging` runs inside the drag, with its data, to drop it
// somewhere the way a user would.
class ScriptedDrags final : public DragService
{
public:
    ScriptedDrags();
    ~ScriptedDrags() override;

    void Answer(Qt::DropAction action) { answers_.enqueue(action); }
    std::function<void(const QMimeData *data)> whileDragging;

    // A copy of the data of each drag, in order.
    const QList<std::shared_ptr<QMimeData>> &Started() const { return started_; }

    Qt::DropAction Exec(QDrag *drag, Qt::DropActions actions) override;

private:
    DragService *previous_;
    QQueue<Qt::DropAction> answers_;
    QList<std::shared_ptr<QMimeData>> started_;
};

/*
 * Runs QDrag's modal loop through a replaceable service: Drags() returns the installed replacement
 * or the Qt-backed one, and ExecDrag forwards to it.
 */
#include "platform/DragService.h"

#include <QDrag>

#include "platform/Services.h"

namespace {

class QtDrags final : public DragService
{
public:
    Qt::DropAction Exec(QDrag *drag, Qt::DropActions actions) override
    {
        const Qt::DropAction done = drag->exec(actions);
        // The service owns the drag, so it is freed once the loop has returned, deferred to the
        // event loop.
        drag->deleteLater();
        return done;
    }
};

ServiceSlot<DragService> installedDrags;

} // namespace

DragService &Drags()
{
    static QtDrags qtDrags;
    return installedDrags.Or(qtDrags);
}

DragService *SetDragService(DragService *service)
{
    return installedDrags.Install(service);
}

Qt::DropAction ExecDrag(QDrag *drag, Qt::DropActions actions)
{
    return Drags().Exec(drag, actions);
}

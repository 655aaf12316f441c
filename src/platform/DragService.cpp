#include "platform/DragService.h"

#include <QDrag>

namespace {

class QtDrags final : public DragService
{
public:
    Qt::DropAction Exec(QDrag *drag, Qt::DropActions actions) override
    {
        const Qt::DropAction done = drag->exec(actions);
        drag->deleteLater();
        return done;
    }
};

DragService *gReplacement = nullptr;

} // namespace

DragService &Drags()
{
    static QtDrags qtDrags;
    return gReplacement ? *gReplacement : qtDrags;
}

DragService *SetDragService(DragService *service)
{
    DragService *previous = gReplacement;
    gReplacement = service;
    return previous;
}

Qt::DropAction ExecDrag(QDrag *drag, Qt::DropActions actions)
{
    return Drags().Exec(drag, actions);
}

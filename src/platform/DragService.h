#pragma once
#include <Qt>

class QDrag;

// Starting a drag runs a modal loop until the user drops; it goes through a
// replaceable service so that tests can complete drags without a real mouse.
class DragService
{
public:
    virtual ~DragService() = default;
    // Runs the drag (takes ownership of `drag`) and returns the action done.
    virtual Qt::DropAction Exec(QDrag *drag, Qt::DropActions actions) = 0;
};

DragService &Drags();
// Install a replacement (nullptr: Qt's own drag loop); returns the previous
// replacement, nullptr when none was installed.
DragService *SetDragService(DragService *service);

// Convenience: Drags().Exec(drag, actions).
Qt::DropAction ExecDrag(QDrag *drag, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction);

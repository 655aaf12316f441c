#include "platform/Cursors.h"

QCursor PickCursor()
{
    return QCursor(Qt::CrossCursor);
}

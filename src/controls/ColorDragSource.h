#pragma once
#include <Qt>
#include <functional>

#include "controls/ColorDrag.h"

class QMimeData;
class QWidget;

// How a control shows the colour it gives when dragged.
enum class TColorDragKind
{
    Panel,      // a TColorPanel: its colour
    Shape,      // a TShape: its brush, no colour when it has no fill or a hatch
    Label,      // its font colour
    StaticText, // its background
};

// What dragging the control carries: its drag class, its colour by the rule
// of its kind and its "Tag" property (0 when it has none).
ColorDragPayload ColorDragPayloadOf(QWidget *source, TColorDragKind kind);

// Drags the control's colour through the drag service.
Qt::DropAction StartColorDrag(QWidget *source, TColorDragKind kind);

// Automatic drag: once the mouse has moved the drag distance with the left
// button held, the control's colour is dragged; a press and release without
// that move stays a click.
void SetAutomaticColorDrag(QWidget *source, TColorDragKind kind);

// Lets `target` take the program's own colour drags. `accepts` decides while
// the drag enters and moves over it; `dropped` receives the drop. Data that
// is not the program's colour drag is refused before either is asked.
void SetColorDropTarget(QWidget *target, std::function<bool(const QMimeData *)> accepts,
                        std::function<void(const QMimeData *)> dropped);

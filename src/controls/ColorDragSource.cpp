/*
 * Turns widgets into colour drag sources and drop targets through EventHook filters. A source
 * hooks press, move and release. A left press arms it; a move of at least the start drag distance
 * starts a QDrag carrying the colour read from the widget at that moment; the release that ends a
 * drag is swallowed. A target hooks drag enter, drag move and drop with one handler. That handler
 * refuses data without the private payload, or data that `accepts` rejects, and calls `dropped`
 * only on the drop itself.
 */
#include "controls/ColorDragSource.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <memory>
#include <utility>

#include "platform/core/ColorConvert.h"
#include "platform/DragService.h"
#include "platform/EventHook.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"

namespace {

// A widget whose type does not match `kind` yields clNone instead of failing.
TColor ColorOfSource(QWidget *source, TColorDragKind kind)
{
    switch (kind) {
    case TColorDragKind::Panel:
        if (auto *panel = qobject_cast<TColorPanel *>(source))
            return panel->Color();
        return clNone;
    case TColorDragKind::Shape:
        // A hatch marks a field that holds no colour yet.
        if (auto *shape = qobject_cast<TShape *>(source))
            return shape->Hatched() ? clNone : shape->BrushColor();
        return clNone;
    case TColorDragKind::Label:
        // Labels give their text colour; static text gives the colour of its background role.
        return FontColor(source);
    case TColorDragKind::StaticText:
        return FromQColor(source->palette().color(source->backgroundRole()));
    }
    // Reached only for a value outside the enum.
    return clNone;
}

QString ClassOfKind(TColorDragKind kind)
{
    switch (kind) {
    case TColorDragKind::Panel: return kDragPanel;
    case TColorDragKind::Shape: return kDragShape;
    case TColorDragKind::Label: return kDragLabel;
    case TColorDragKind::StaticText: return kDragStaticText;
    }
    return QString();
}

} // namespace

ColorDragPayload ColorDragPayloadOf(QWidget *source, TColorDragKind kind)
{
    ColorDragPayload payload;
    payload.className = ClassOfKind(kind);
    // The tag comes from the dynamic property "Tag"; a widget without it gives 0.
    payload.tag = source->property("Tag").toInt();
    payload.color = ColorOfSource(source, kind);
    // The widget's address serves as its identity. `line` keeps -1, since none of these kinds is a
    // list box.
    payload.source = reinterpret_cast<quintptr>(source);
    return payload;
}

Qt::DropAction StartColorDrag(QWidget *source, TColorDragKind kind)
{
    // Parented to the source, so it is destroyed with the source at the latest.
    auto *drag = new QDrag(source);
    drag->setMimeData(CreateColorDragData(ColorDragPayloadOf(source, kind)));
    return ExecDrag(drag, Qt::CopyAction | Qt::MoveAction);
}

void SetAutomaticColorDrag(QWidget *source, TColorDragKind kind)
{
    // Shapes let the mouse through by default; a drag source needs it.
    source->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    struct State
    {
        bool pressed = false;
        bool dragged = false;
        QPoint pressPos;
    };
    // Shared by the three hooks so they see the same flags; it lives as long as the hooks'
    // closures.
    auto state = std::make_shared<State>();
    new EventHook(source, QEvent::MouseButtonPress, [state](QObject *, QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            state->pressed = true;
            state->dragged = false;
            state->pressPos = mouse->position().toPoint();
        }
        return false;
    });
    new EventHook(source, QEvent::MouseMove, [source, kind, state](QObject *, QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is Manhattan. If the start distance were 10, a move from (10,10) to (12,13)
        // measures 5 and starts nothing, while (16,15) measures 11 and starts a drag.
        if (!state->pressed || !(mouse->buttons() & Qt::LeftButton)
            || (mouse->position().toPoint() - state->pressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared first, so one press starts at most one drag.
        state->pressed = false;
        state->dragged = true;
        StartColorDrag(source, kind);
        // The move that starts the drag is consumed and never reaches the widget.
        return true;
    });
    new EventHook(source, QEvent::MouseButtonRelease, [state](QObject *, QEvent *event) {
        // The release that ends a drag is no click.
        state->pressed = false;
        // std::exchange resets `dragged` and returns its old value. True swallows the left release
        // after a drag; every other release passes through.
        return std::exchange(state->dragged, false) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    });
}

void SetColorDropTarget(QWidget *target, std::function<bool(const QMimeData *)> accepts,
                        std::function<void(const QMimeData *)> dropped)
{
    target->setAcceptDrops(true);
    const auto handler = [accepts = std::move(accepts), dropped = std::move(dropped)](QObject *, QEvent *event) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        // Every case returns true, so the widget's own handlers never see these events. Ignoring
        // the drag-enter event makes Qt refuse the drop.
        if (!ReadColorDragData(data) || !accepts(data)) {
            drop->ignore();
            return true;
        }
        // Drag enter and drag move only accept; the drop action runs once, on the drop.
        if (event->type() == QEvent::Drop)
            dropped(data);
        drop->acceptProposedAction();
        return true;
    };
    for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop})
        new EventHook(target, type, handler);
}

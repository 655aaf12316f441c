// Colour drag and drop in the main window: the colour panels are sources and
// targets, and a line of the current swatch list dropped on the delete button
// is deleted at once.
#include <QToolButton>

#include "controls/ColorDragSource.h"
#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "platform/Widgets.h"

void TMainForm::CreateColorDragDrop()
{
    for (TColorPanel *panel : {Panel8, Panel9, Panel10}) {
        SetAutomaticColorDrag(panel, TColorDragKind::Panel);
        SetColorDropTarget(
            panel, [this](const QMimeData *source) { return Panel10DragOver(source); },
            [this, panel](const QMimeData *source) { Panel10DragDrop(panel, source); });
    }
    SetColorDropTarget(
        ToolButton9, [this](const QMimeData *source) { return ToolButton9DragOver(source); },
        [this](const QMimeData *source) { ToolButton9DragDrop(source); });
}

bool TMainForm::Panel10DragOver(const QMimeData *source)
{
    return IsColorDragSource(source);
}

void TMainForm::Panel10DragDrop(TColorPanel *sender, const QMimeData *source)
{
    const TColor c = GetDragSourceColor(source);
    if (c == clNone)
        return;
    if (sender == Panel9 || sender == Panel10) {
        sender->SetColor(c);
        PaintGradient();
    } else if (sender == Panel8) {
        FColor.SetColor(c);
    }
}

namespace {

// A line dragged from the current swatch list.
std::optional<ColorDragPayload> MainListLine(const QMimeData *source)
{
    const auto payload = ReadColorDragData(source);
    if (payload && payload->className == kDragListBox && payload->tag == kMainListTag)
        return payload;
    return std::nullopt;
}

} // namespace

bool TMainForm::ToolButton9DragOver(const QMimeData *source)
{
    return MainListLine(source).has_value();
}

void TMainForm::ToolButton9DragDrop(const QMimeData *source)
{
    // Dropping is the deliberate act here: no question first.
    const auto line = MainListLine(source);
    if (line && line->line >= 0)
        ColorList1->DeleteSelected(line->line, false);
}

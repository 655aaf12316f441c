/*
 * Paints swatch items on a QPainter, turning TColor into QColor with ToQColor at each draw. The
 * helpers that change pen, brush, background or composition save and restore the painter around
 * the change. The string overload of DrawItem works out the line's kind and hands it to the kind
 * overload, which clips to the item and draws the white ground, the kind's content and the focus
 * rectangle, in that order.
 */
#include "controls/SwatchLinePainting.h"

#include <QPainter>

#include "core/SwatchLine.h"
#include "platform/core/ColorConvert.h"

namespace SwatchPaint {

QRect Edges(int left, int top, int right, int bottom)
{
    // Width and height are the edge differences, so Edges(2, 10, 8, 11) is a 6 x 1 rectangle
    // starting at (2, 10).
    return QRect(left, top, right - left, bottom - top);
}

void Fill(QPainter &canvas, const QRect &rect, TColor color)
{
    canvas.fillRect(rect, ToQColor(color));
}

void Frame(QPainter &canvas, const QRect &rect, TColor color)
{
    canvas.save();
    canvas.setPen(ToQColor(color));
    canvas.setBrush(Qt::NoBrush);
    // A 1-pixel drawRect covers one pixel more than the rectangle each way; shrinking by one keeps
    // the frame on the rectangle's own outer pixels.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

void TextOut(QPainter &canvas, int x, int y, const QString &text, TColor color, TColor background)
{
    canvas.save();
    canvas.setPen(ToQColor(color));
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(ToQColor(background));
    // drawText takes the baseline, so the ascent is added to put the text's top at y.
    canvas.drawText(QPoint(x, y + canvas.fontMetrics().ascent()), text);
    canvas.restore();
}

void DrawFocusRect(QPainter &canvas, const QRect &rect)
{
    canvas.save();
    // XOR with white inverts the pixels under the dots.
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setDashPattern({1, 1});
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

void DrawSeparatorItem(QPainter &canvas, const QRect &item, bool highlighted)
{
    if (highlighted)
        Fill(canvas, item.adjusted(1, 1, -1, -1), kHighlight);
    // The rule is one pixel high at the middle row, 2 pixels in from each side: an item 16 high at
    // top 0 gets it at row 8.
    const int m = item.top() + item.height() / 2;
    Fill(canvas, Edges(item.left() + 2, m, item.left() + item.width() - 2, m + 1), kSeparatorColor);
}

void DrawLabelItem(QPainter &canvas, const QRect &item, const QString &text, bool highlighted)
{
    if (highlighted) {
        Fill(canvas, item.adjusted(1, 1, -1, -1), kHighlight);
        TextOut(canvas, item.left() + 6, item.top() + 1, text, kWhite, kHighlight);
    } else {
        TextOut(canvas, item.left() + 5, item.top() + 1, text, kLabelTextColor, kWhite);
    }
}

void DrawColorBox(QPainter &canvas, const QRect &box, TColor color)
{
    Fill(canvas, box, color);
    Frame(canvas, box, kColorBoxFrame);
}

void DrawHighlightFrames(QPainter &canvas, const QRect &item, int frames)
{
    for (int inset = 0; inset < frames; ++inset)
        Frame(canvas, item.adjusted(inset, inset, -inset, -inset), inset % 2 == 0 ? kHighlight : kWhite);
}

void DrawItem(QPainter &canvas, const QRect &item, const QString &line, bool highlighted, bool focused,
              const std::function<void(TColor)> &drawColorLine)
{
    TColor color = clNone;
    // The colour parse is tried first; only a line that fails it is classified by
    // SwatchLineKindOf.
    const SwatchLineKind kind = SwatchLineColor(line, color) ? SwatchLineKind::Colour : SwatchLineKindOf(line);
    DrawItem(canvas, item, kind, color, line, highlighted, focused, drawColorLine);
}

void DrawItem(QPainter &canvas, const QRect &item, SwatchLineKind kind, TColor color, const QString &label,
              bool highlighted, bool focused, const std::function<void(TColor)> &drawColorLine)
{
    canvas.save();
    canvas.setClipRect(item);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    Fill(canvas, item, kWhite);
    if (kind == SwatchLineKind::Separator)
        DrawSeparatorItem(canvas, item, highlighted);
    else if (kind == SwatchLineKind::Colour)
        drawColorLine(color);
    else
        DrawLabelItem(canvas, item, label, highlighted);
    // Drawn last, so it inverts whatever the item drew.
    if (focused)
        DrawFocusRect(canvas, item);
    canvas.restore();
}

} // namespace SwatchPaint

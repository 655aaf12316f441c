#pragma once
#include <QRect>
#include <QString>
#include <functional>

#include "core/ColorTypes.h"
#include "core/SwatchLine.h"

class QPainter;

// Drawing of swatch lines as owner-drawn items, shared by the swatch list and
// the colour combo box: both draw separators, labels, colour boxes and their
// highlight the same way, and differ only in what a colour line shows.
// Colours are TColor values; they become QColor only here.
namespace SwatchPaint {

inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kHighlight = 0xCC8845;
inline constexpr TColor kColorBoxFrame = 0x666666;
inline constexpr TColor kSeparatorColor = 0xB0B0B0;
inline constexpr TColor kLabelTextColor = 0x333333;

// A rectangle given by its edges, right and bottom excluded, as the drawing
// rules count them.
QRect Edges(int left, int top, int right, int bottom);

void Fill(QPainter &canvas, const QRect &rect, TColor color);

// A 1-pixel frame on the rectangle's outermost pixels.
void Frame(QPainter &canvas, const QRect &rect, TColor color);

// Text with its top-left corner at (x, y), on an opaque background.
void TextOut(QPainter &canvas, int x, int y, const QString &text, TColor color, TColor background);

// A dotted frame that inverts what lies under it, so it shows on any colour.
void DrawFocusRect(QPainter &canvas, const QRect &rect);

// A grey rule at mid height, on the highlight fill when highlighted.
void DrawSeparatorItem(QPainter &canvas, const QRect &item, bool highlighted);

// The whole text, leading spaces included; white on the highlight fill when
// highlighted.
void DrawLabelItem(QPainter &canvas, const QRect &item, const QString &text, bool highlighted);

// `box` filled with the colour and framed in 0x666666.
void DrawColorBox(QPainter &canvas, const QRect &box, TColor color);

// `frames` nested 1-pixel frames from the item's edge inwards, alternately
// highlight and white.
void DrawHighlightFrames(QPainter &canvas, const QRect &item, int frames);

// One item: a white ground, then the separator, the label or, through
// `drawColorLine`, the colour line, and the focus rectangle over all. Drawing
// stays inside `item`.
void DrawItem(QPainter &canvas, const QRect &item, const QString &line, bool highlighted, bool focused,
              const std::function<void(TColor)> &drawColorLine);
// The same for a line whose kind (and colour) is already known; `label` is
// the text a label line shows.
void DrawItem(QPainter &canvas, const QRect &item, SwatchLineKind kind, TColor color, const QString &label,
              bool highlighted, bool focused, const std::function<void(TColor)> &drawColorLine);

} // namespace SwatchPaint

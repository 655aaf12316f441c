/*
 * Keeps a pen and a fill for a widget that lets mouse events through. Each setter stores its
 * values and calls update. paintEvent draws the fill, then the frame inset by half the pen width.
 */
#include "platform/Shape.h"

#include <QPainter>

#include "platform/core/ColorConvert.h"

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::SetPen(TColor color, int width, Qt::PenStyle style)
{
    FPenColor = color;
    FPenWidth = width;
    FPenStyle = style;
    update();
}

void TShape::SetBrush(TColor color)
{
    FBrushColor = color;
    FHatched = false;
    update();
}

void TShape::SetHatch(TColor color)
{
    FBrushColor = color;
    FHatched = true;
    update();
}

void TShape::SetNoFill()
{
    SetBrush(clNone);
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (FHatched)
        painter.fillRect(rect(), QBrush(ToQColor(FBrushColor), Qt::BDiagPattern));
    else if (FBrushColor != clNone)
        painter.fillRect(rect(), ToQColor(FBrushColor));
    // A width of zero or below, or NoPen, leaves only the fill.
    if (FPenWidth <= 0 || FPenStyle == Qt::NoPen)
        return;
    QPen pen(ToQColor(FPenColor), FPenWidth, FPenStyle);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen's centre line runs half a width inside the edge.
    const qreal half = FPenWidth / 2.0;
    // With width 2, half is 1, so the line centred one pixel inside covers the outermost two rows
    // and columns.
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

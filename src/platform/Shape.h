#pragma once
#include <QWidget>

#include "core/ColorTypes.h"

// A rectangle drawn with a pen and, unless it has no fill, a brush: the
// frames and colour fields the windows place on their surfaces. The pen is
// drawn inside the widget's bounds, so a frame of width 2 covers the two
// outermost pixel rows and columns. It ignores the mouse, so a frame laid
// over other controls does not hide them.
class TShape : public QWidget
{
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

    void SetPen(TColor color, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    // A solid fill.
    void SetBrush(TColor color);
    void SetNoFill();
    // Diagonal hatch lines in `color` over whatever lies behind: marks a
    // field that holds no colour yet. SetBrush makes the fill solid again.
    void SetHatch(TColor color);
    bool Hatched() const { return FHatched; }

    TColor PenColor() const { return FPenColor; }
    int PenWidth() const { return FPenWidth; }
    Qt::PenStyle PenStyle() const { return FPenStyle; }
    // clNone when it has no fill; the lines' colour when hatched.
    TColor BrushColor() const { return FBrushColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor FPenColor = 0x000000;
    int FPenWidth = 1;
    Qt::PenStyle FPenStyle = Qt::SolidLine;
    TColor FBrushColor = 0xFFFFFF;
    bool FHatched = false;
};

#pragma once
#include <QImage>
#include <QList>
#include <QWidget>

#include "core/ColorTypes.h"

// The swatch list's block view: one 10 x 10 cell per colour line, 18 to a
// row, neighbouring cells sharing their 1-pixel black border.

inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 10;
inline constexpr int kCellsPerRow = 18;
inline constexpr int kBlockViewWidth = kCellWidth * kCellsPerRow + 1;

// The grid of cells (`Image1`). It is as tall as its last cell and paints only
// the rows that are exposed, so lists of any length stay cheap.
class TColorBlockView : public QWidget
{
    Q_OBJECT
public:
    explicit TColorBlockView(QWidget *parent = nullptr);

    // Replaces the cells and sizes the view to the bottom of the last one.
    void SetCells(QList<TColor> colors);
    int CellCount() const { return static_cast<int>(cells_.size()); }
    // Colour of the 1-based cell.
    TColor CellColor(int cell) const { return cells_[cell - 1]; }

    // The whole grid as a picture of the view's size.
    QImage Picture() const;

    // Where the 1-based cell's top-left corner lies in the view.
    static QPoint CellOrigin(int cell);

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void PaintCells(QPainter &painter, const QRect &area) const;

    QList<TColor> cells_;
};

// The white frame around the selected cell (`Shape1`): a cell and its border,
// not filled, so the cell shows through.
class TSelectionFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectionFrame(QWidget *parent = nullptr);

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

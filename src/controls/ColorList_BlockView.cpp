/*
 * Draws the swatch grid and the frame around the selected cell, and passes their mouse input on as
 * signals. TColorBlockView holds one colour per cell and sizes itself to the rows those cells
 * fill. PaintCells draws only the rows that meet the exposed area, and Picture reuses it to draw
 * the whole grid into an image. Both widgets emit clicks with positions in their own coordinates,
 * so the owner does the hit-testing.
 */
#include "controls/ColorList_BlockView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/core/ColorConvert.h"
#include "platform/Cursors.h"

TColorBlockView::TColorBlockView(QWidget *parent)
    : QWidget(parent)
{
    // PaintCells fills the exposed area white before drawing cells, so Qt does not need to clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(PickCursor());
    // The height stays zero until SetCells supplies cells.
    resize(kBlockViewWidth, 0);
}

void TColorBlockView::SetCells(QList<TColor> colors)
{
    cells_ = std::move(colors);
    // Ceiling division: 19 cells give (19 + 17) / 18 = 2 rows, so the height is 21, where the
    // extra pixel is the bottom border. With no cells the height is 0.
    const int rows = (CellCount() + kCellsPerRow - 1) / kCellsPerRow;
    resize(kBlockViewWidth, rows > 0 ? rows * kCellHeight + 1 : 0);
    update();
}

QPoint TColorBlockView::CellOrigin(int cell)
{
    // Cell 19 lands at ((18 % 18) * 10, (18 / 18) * 10) = (0, 10), the start of the second row.
    return QPoint((cell - 1) % kCellsPerRow * kCellWidth, (cell - 1) / kCellsPerRow * kCellHeight);
}

QImage TColorBlockView::Picture() const
{
    QImage image(size(), QImage::Format_RGB32);
    // A view with no cells has zero height, which gives a null image; it is returned unpainted.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PaintCells(painter, rect());
    return image;
}

void TColorBlockView::PaintCells(QPainter &painter, const QRect &area) const
{
    painter.fillRect(area, Qt::white);
    // Row r covers y from 10r to 10r+10 inclusive, so a top edge at a grid line also touches the
    // row above. For top 20, (20 - 1) / 10 = 1 repaints that row's shared border.
    const int firstRow = std::max(0, (area.top() - 1) / kCellHeight);
    const int lastRow = area.bottom() / kCellHeight;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int first = row * kCellsPerRow;
        // Rows below the last cell give end <= first and draw nothing.
        const int end = std::min(CellCount(), first + kCellsPerRow);
        for (int i = first; i < end; ++i) {
            const QPoint origin = CellOrigin(i + 1);
            // The black square is one pixel larger than the cell, and the colour is inset by one,
            // so neighbouring cells share a single border line.
            painter.fillRect(QRect(origin, QSize(kCellWidth + 1, kCellHeight + 1)), Qt::black);
            painter.fillRect(QRect(origin + QPoint(1, 1), QSize(kCellWidth - 1, kCellHeight - 1)),
                             ToQColor(cells_[i]));
        }
    }
}

void TColorBlockView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    PaintCells(painter, event->rect());
}

void TColorBlockView::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TColorBlockView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void TColorBlockView::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuRequested(event->globalPos());
}

TSelectionFrame::TSelectionFrame(QWidget *parent)
    : QWidget(parent)
{
    setCursor(PickCursor());
    resize(kCellWidth + 1, kCellHeight + 1);
}

void TSelectionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSelectionFrame::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TSelectionFrame::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

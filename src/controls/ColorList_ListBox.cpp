/*
 * Provides a one-column list view whose lines all have one fixed height, so each line's position
 * comes from its row number alone. The vertical scroll bar's value is the first visible row. The
 * delegate hands each line's drawing to the owner's ListBoxDrawItem. The view works out
 * rectangles, hit tests, cursor moves and selections from FirstRow and the line height. Model row
 * changes and resizes go through updateGeometries, which resets the scroll range. Key, mouse, menu
 * and drag events go to the owning TColorList's handlers, and the view paints the drop mark over
 * the lines.
 */
#include "controls/ColorList_ListBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <QToolTip>

#include "controls/ColorList_Frame.h"

namespace {

// Line height in pixels; every position and row calculation below multiplies or divides by it.
constexpr int kItemHeight = 15;

} // namespace

// ---- TColorListDelegate ------------------------------------------------------

TColorListDelegate::TColorListDelegate(TColorList *owner)
    : QAbstractItemDelegate(owner)
    , owner_(owner)
{
}

void TColorListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row, rectangle and state come from paintEvent; the owner does all the drawing.
    owner_->ListBoxDrawItem(painter, index.row(), option.rect, option.state);
}

QSize TColorListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width is never used for layout, since visualRect always spans the viewport's width.
    return QSize(1, kItemHeight);
}

// ---- TColorListView ----------------------------------------------------------

TColorListView::TColorListView(TColorList *owner)
    : QAbstractItemView(owner)
    , owner_(owner)
{
    // Per-item scrolling makes the scroll bar's value a row number, which FirstRow depends on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    // Drag events arrive at the viewport, so it must accept drops as well as the view.
    viewport()->setAcceptDrops(true);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void TColorListView::setModel(QAbstractItemModel *model)
{
    // Drops the old model's connections to this view, so LinesChanged no longer fires for a model
    // that was replaced.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(model);
    if (!model)
        return;
    // Any change to the rows only resets the scroll range and repaints the viewport; no line is
    // laid out on its own.
    connect(model, &QAbstractItemModel::rowsInserted, this, &TColorListView::LinesChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TColorListView::LinesChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TColorListView::LinesChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &TColorListView::LinesChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TColorListView::LinesChanged);
}

void TColorListView::LinesChanged()
{
    updateGeometries();
    viewport()->update();
}

int TColorListView::RowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int TColorListView::FirstRow() const
{
    return verticalScrollBar()->value();
}

int TColorListView::FullRows() const
{
    // A viewport 100 pixels high fits 6 whole lines (100 / 15). One shorter than a line still
    // gives 1, so the page step and scroll range stay sensible.
    return std::max(1, viewport()->height() / kItemHeight);
}

QRect TColorListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= RowCount())
        return {};
    // Rows above the first visible row get a negative y: row 10 with first row 7 gives y = 45, and
    // row 5 gives y = -30.
    return QRect(0, (index.row() - FirstRow()) * kItemHeight, viewport()->width(), kItemHeight);
}

void TColorListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= RowCount())
        return;
    const int row = index.row();
    const int first = FirstRow();
    const int rows = FullRows();
    int top = first;
    switch (hint) {
    // Scrolls only when the row is outside the view. With first row 0, 6 full rows and row 8, top
    // becomes 3, which shows rows 3 to 8.
    case EnsureVisible:
        if (row < first)
            top = row;
        else if (row >= first + rows)
            top = row - rows + 1;
        break;
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - rows + 1;
        break;
    case PositionAtCenter:
        top = row - rows / 2;
        break;
    }
    // A top outside the range, such as a negative one from PositionAtBottom near the start, is
    // clamped by the scroll bar's range.
    verticalScrollBar()->setValue(top);
}

QModelIndex TColorListView::indexAt(const QPoint &point) const
{
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // Worked in 64 bits so a large first row plus the offset cannot overflow int; y = 47 with
    // first row 3 gives row 6.
    const qint64 row = qint64(FirstRow()) + point.y() / kItemHeight;
    return row < RowCount() ? model()->index(int(row), 0, rootIndex()) : QModelIndex();
}

QModelIndex TColorListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = RowCount();
    // An empty model has no line to move to.
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // Without a current line, any cursor action lands on the first row.
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    qint64 row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= FullRows();
        break;
    case MovePageDown:
        row += FullRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    // Left, right and other actions leave the current line as it is.
    default:
        return current;
    }
    // Moves past either end stop at it: row 2 paged up by 6 gives -4, which clamps to row 0.
    return model()->index(int(std::clamp<qint64>(row, 0, count - 1)), 0, rootIndex());
}

int TColorListView::horizontalOffset() const
{
    return 0;
}

int TColorListView::verticalOffset() const
{
    return FirstRow() * kItemHeight;
}

bool TColorListView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void TColorListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // The lines the rectangle touches.
    const QRect area = rect.normalized();
    // A rectangle that starts above the viewport begins at the first visible row. A rectangle
    // covering y 20 to 40 with first row 5 selects rows 6 to 7.
    const qint64 first = std::max<qint64>(0, qint64(FirstRow()) + std::max(0, area.top()) / kItemHeight);
    const qint64 last = std::min<qint64>(RowCount() - 1, qint64(FirstRow()) + area.bottom() / kItemHeight);
    QItemSelection selection;
    // A rectangle lying wholly above the viewport, or beyond the last row, selects nothing.
    if (area.bottom() >= 0 && first <= last)
        selection.select(model()->index(int(first), 0, rootIndex()), model()->index(int(last), 0, rootIndex()));
    // An empty selection is still passed on, so the command's clear flags still take effect.
    selectionModel()->select(selection, command);
}

QRegion TColorListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int first = FirstRow();
    // Reaches one row past the full rows, so a partly shown bottom line is covered as well.
    const int last = first + FullRows();
    for (const QItemSelectionRange &range : selection) {
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += QRect(0, (top - first) * kItemHeight, viewport()->width(), (bottom - top + 1) * kItemHeight);
    }
    return region;
}

void TColorListView::updateGeometries()
{
    const int rows = FullRows();
    // Lets the last line reach the bottom: 20 rows with 6 full rows gives a range of 0 to 14.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

void TColorListView::scrollContentsBy(int, int)
{
    // The deltas are ignored; paintEvent places every line from FirstRow, so a full repaint is
    // enough.
    viewport()->update();
}

void TColorListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void TColorListView::SetDropMark(const QRect &bar)
{
    // Repaints both the old and the new bar, so the old one is erased.
    viewport()->update(dropMark_);
    dropMark_ = bar;
    viewport()->update(dropMark_);
}

void TColorListView::ClearDropMark()
{
    SetDropMark(QRect());
}

bool TColorListView::viewportEvent(QEvent *event)
{
    // The list's hint, not the items' (they have none), as a list box shows it.
    if (event->type() == QEvent::ToolTip) {
        // Shows the view's own tooltip wherever the pointer is, and stops the event there.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTip(), viewport());
        return true;
    }
    return QAbstractItemView::viewportEvent(event);
}

void TColorListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Paints only the rows the exposed rectangle touches; rows past the last one are skipped.
    const int first = FirstRow() + std::max(0, area.top()) / kItemHeight;
    const int last = std::min(RowCount() - 1, FirstRow() + area.bottom() / kItemHeight);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    // The focus state is set only when the view or its viewport has focus and there is a current
    // line.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = QStyle::State_Enabled;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    // Painted after the lines so the bar lies on top of them.
    if (HasDropMark())
        painter.fillRect(dropMark_, Qt::red);
}

void TColorListView::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    owner_->ListBoxKeyDown(key, event->modifiers());
    // A key of 0 here is accepted without the base class's handling; any other key goes on to the
    // base class's cursor movement.
    if (key == 0)
        event->accept();
    else
        QAbstractItemView::keyPressEvent(event);
}

void TColorListView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects: a right click opens the pop-up on the
    // selection as it is.
    if (event->button() == Qt::LeftButton)
        QAbstractItemView::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
    // The press position is kept for the drag distance check in mouseMoveEvent. The owner sees the
    // press after a left click has already changed the selection.
    pressPos_ = event->position().toPoint();
    owner_->ListBoxMouseDown(event->button(), event->modifiers(), pressPos_);
}

void TColorListView::mouseMoveEvent(QMouseEvent *event)
{
    // Once the drag starts, the base class's move handling is skipped, so the selection does not
    // extend.
    if (DragAutomatic && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        owner_->BeginDrag();
        return;
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void TColorListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The owner prepares the menu for the clicked position before it pops up.
    owner_->ListBoxContextPopup(event->pos());
    owner_->PopupMenu1->popup(event->globalPos());
}

void TColorListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Whether the drag is accepted follows the owner's answer.
    event->setAccepted(owner_->ListBoxDragOver(event->mimeData(), event->position().toPoint(), TDragState::Enter,
                                               event->modifiers()));
}

void TColorListView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setAccepted(owner_->ListBoxDragOver(event->mimeData(), event->position().toPoint(), TDragState::Move,
                                               event->modifiers()));
}

void TColorListView::dragLeaveEvent(QDragLeaveEvent *)
{
    // A leave passes no data and an empty point; only the state tells the owner the drag has left.
    owner_->ListBoxDragOver(nullptr, QPoint(), TDragState::Leave, Qt::NoModifier);
}

void TColorListView::dropEvent(QDropEvent *event)
{
    owner_->ListBoxDragDrop(event->mimeData(), event->position().toPoint(), event->modifiers());
    // The proposed action is accepted whatever the owner did with the drop.
    event->acceptProposedAction();
}

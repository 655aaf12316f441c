#include "controls/ColorList_ListBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "controls/ColorList_Frame.h"

namespace {

constexpr int kItemHeight = 15;

} // namespace

// ---- TSwatchLineModel --------------------------------------------------------

int TSwatchLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TSwatchLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return lines_[index.row()];
}

void TSwatchLineModel::SetLines(QStringList lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void TSwatchLineModel::Insert(int row, const QString &line)
{
    beginInsertRows({}, row, row);
    lines_.insert(row, line);
    endInsertRows();
}

void TSwatchLineModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    lines_.removeAt(row);
    endRemoveRows();
}

void TSwatchLineModel::Swap(int a, int b)
{
    lines_.swapItemsAt(a, b);
    Q_EMIT dataChanged(index(a), index(a));
    Q_EMIT dataChanged(index(b), index(b));
}

void TSwatchLineModel::Move(int row, int before)
{
    if (!beginMoveRows({}, row, row, {}, before))
        return;
    lines_.move(row, before > row ? before - 1 : before);
    endMoveRows();
}

// ---- TColorListDelegate ------------------------------------------------------

TColorListDelegate::TColorListDelegate(TColorList *owner)
    : QAbstractItemDelegate(owner)
    , owner_(owner)
{
}

void TColorListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    owner_->ListBoxDrawItem(painter, index.row(), option.rect, option.state);
}

QSize TColorListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(1, kItemHeight);
}

// ---- TColorListView ----------------------------------------------------------

TColorListView::TColorListView(TColorList *owner)
    : QListView(owner)
    , owner_(owner)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void TColorListView::SetDropMark(const QRect &bar)
{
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
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTip(), viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

void TColorListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (HasDropMark()) {
        QPainter painter(viewport());
        painter.fillRect(dropMark_, Qt::red);
    }
}

void TColorListView::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    owner_->ListBoxKeyDown(key, event->modifiers());
    if (key == 0)
        event->accept();
    else
        QListView::keyPressEvent(event);
}

void TColorListView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects: a right click opens the pop-up on the
    // selection as it is.
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
    pressPos_ = event->position().toPoint();
    owner_->ListBoxMouseDown(event->button(), event->modifiers(), pressPos_);
}

void TColorListView::mouseMoveEvent(QMouseEvent *event)
{
    if (DragAutomatic && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        owner_->BeginDrag();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TColorListView::contextMenuEvent(QContextMenuEvent *event)
{
    owner_->ListBoxContextPopup(event->pos());
    owner_->PopupMenu1->popup(event->globalPos());
}

void TColorListView::dragEnterEvent(QDragEnterEvent *event)
{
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
    owner_->ListBoxDragOver(nullptr, QPoint(), TDragState::Leave, Qt::NoModifier);
}

void TColorListView::dropEvent(QDropEvent *event)
{
    owner_->ListBoxDragDrop(event->mimeData(), event->position().toPoint(), event->modifiers());
    event->acceptProposedAction();
}

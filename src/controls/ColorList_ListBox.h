#pragma once
#include <QAbstractItemDelegate>
#include <QAbstractItemView>

class TColorList;

// Draws every line through the owning list's ListBoxDrawItem, at the list's
// fixed line height.
class TColorListDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    explicit TColorListDelegate(TColorList *owner);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TColorList *owner_;
};

// The list box (`ListBox`): one column of lines of one height, scrolled a
// line at a time. Where a line stands follows from its number alone, so
// adding or removing a line costs the same in a list of twenty million
// lines as in one of ten (a general list view lays out every line again).
// The events of the view and its viewport go to the owning list's handlers;
// it also paints the drop marker.
class TColorListView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit TColorListView(TColorList *owner);

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

    // The owner's marker: the main swatch list's list box carries 9999.
    int Tag = 0;
    // Also start dragging the selected line without Alt, once the mouse has
    // moved the drag distance with the left button held (the main list is a
    // colour source for other controls).
    bool DragAutomatic = false;

    // The red bar that shows where a drop would go, in viewport coordinates.
    void SetDropMark(const QRect &bar);
    void ClearDropMark();
    bool HasDropMark() const { return !dropMark_.isNull(); }
    QRect DropMark() const { return dropMark_; }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int RowCount() const;
    int FirstRow() const;
    // Lines that fit the viewport whole; at least one.
    int FullRows() const;
    void LinesChanged();

    TColorList *owner_;
    QRect dropMark_;
    QPoint pressPos_;
};

#include "controls/ColorComboBox_Frame.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include "controls/SwatchLinePainting.h"

namespace {

// Pop-up items: every item has the frame's item height and the full width
// of the list.
class ItemDelegate : public QAbstractItemDelegate
{
public:
    explicit ItemDelegate(TColorComboBox *frame) : QAbstractItemDelegate(frame), frame_(frame) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        frame_->cmbBoxDrawItem(*painter, index.row(), option.rect, option.state);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, frame_->ItemHeight());
    }

private:
    TColorComboBox *frame_;
};

// The closed box: the style's frame and arrow, and the current item drawn in
// the field as the pop-up draws it, selected and focused while the box has
// the focus.
class OwnerDrawComboBox : public QComboBox
{
public:
    explicit OwnerDrawComboBox(TColorComboBox *frame) : QComboBox(frame), frame_(frame) {}

    QSize sizeHint() const override { return WithItemHeight(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return WithItemHeight(QComboBox::minimumSizeHint()); }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QComboBox::event(event);
        // The box fills its rounded corners itself: a new current item
        // repaints the box alone, not the window behind it. (Polishing
        // resets the attribute, so it is set afterwards.)
        if (event->type() == QEvent::Polish)
            setAttribute(Qt::WA_OpaquePaintEvent);
        return handled;
    }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        const QWidget *behind = parentWidget();
        painter.fillRect(rect(), behind->palette().brush(behind->backgroundRole()));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const QStyle::State state = hasFocus() ? QStyle::State_Selected | QStyle::State_HasFocus : QStyle::State_None;
        frame_->cmbBoxDrawItem(painter, currentIndex(), field, state);
    }

private:
    QSize WithItemHeight(QSize size) const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize contents(size.width(), frame_->ItemHeight());
        size.setHeight(style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).height());
        return size;
    }

    TColorComboBox *frame_;
};

} // namespace

TColorComboBox::TColorComboBox(QWidget *parent) : QWidget(parent), cmbBox(new OwnerDrawComboBox(this))
{
    cmbBox->setObjectName(QStringLiteral("cmbBox"));
    cmbBox->setFocusPolicy(Qt::ClickFocus);
    cmbBox->setItemDelegate(new ItemDelegate(this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmbBox);
    setSizePolicy(cmbBox->sizePolicy());
}

void TColorComboBox::SetItemHeight(int height)
{
    if (height == FItemHeight || height < 1)
        return;
    FItemHeight = height;
    // Item sizes are cached by the pop-up's list and by the layout.
    cmbBox->view()->doItemsLayout();
    cmbBox->updateGeometry();
    cmbBox->update();
}

void TColorComboBox::cmbBoxDrawItem(QPainter &canvas, int index, const QRect &rect, QStyle::State state)
{
    const bool highlighted = FHighlightSelection && state.testFlag(QStyle::State_Selected);
    const bool focused = state.testFlag(QStyle::State_HasFocus);
    canvas.save();
    canvas.setFont(cmbBox->font());
    // Colour lines are a box filling the item; no code text.
    SwatchPaint::DrawItem(canvas, rect, cmbBox->itemText(index), highlighted, focused, [&](TColor color) {
        SwatchPaint::DrawColorBox(canvas, rect.adjusted(1, 1, -1, -1), color);
        if (highlighted)
            SwatchPaint::DrawHighlightFrames(canvas, rect, 3);
    });
    canvas.restore();
}

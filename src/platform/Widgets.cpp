#include "platform/Widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/ColorConvert.h"

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , UpButton(new QToolButton(this))
    , DownButton(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {UpButton, DownButton}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    UpButton->setArrowType(Qt::UpArrow);
    DownButton->setArrowType(Qt::DownArrow);
    connect(UpButton, &QToolButton::clicked, this, [this] { Step(1, btNext); });
    connect(DownButton, &QToolButton::clicked, this, [this] { Step(-1, btPrev); });
}

void TUpDown::SetRange(int min, int max)
{
    FMin = min;
    FMax = max;
    FPosition = std::clamp(FPosition, FMin, FMax);
}

void TUpDown::SetPosition(int position)
{
    FPosition = std::clamp(position, FMin, FMax);
}

void TUpDown::Step(int delta, Button button)
{
    FPosition = std::clamp(FPosition + delta, FMin, FMax);
    Q_EMIT Click(button);
}

void SetFontColor(QWidget *label, TColor color)
{
    QPalette palette = label->palette();
    palette.setColor(label->foregroundRole(), ToQColor(color));
    label->setPalette(palette);
}

TColor FontColor(const QWidget *label)
{
    return FromQColor(label->palette().color(label->foregroundRole()));
}

namespace {

// Square, flat field frames: the numeric fields are rewritten on every colour
// change, and the default style's antialiased rounded frame cost more to draw
// than everything else the change handler does.
class SquareFieldStyle final : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_PanelLineEdit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Two fills: far cheaper than stroking the one-pixel border.
        const QRect r = option->rect;
        const bool focused = option->state & State_HasFocus;
        painter->fillRect(r, option->palette.color(focused ? QPalette::Highlight : QPalette::Mid));
        painter->fillRect(r.adjusted(1, 1, -1, -1), option->palette.base());
    }
};

QStyle *FieldStyle()
{
    static SquareFieldStyle *style = [] {
        auto *s = new SquareFieldStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

void TMouseRelay::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TMouseRelay::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TMouseRelay::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

void UseSquareFrame(QLineEdit *edit)
{
    // The square frame covers every pixel: nothing behind a field needs
    // repainting when its text changes.
    edit->setStyle(FieldStyle());
    edit->setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShowText(QLineEdit *edit, const QString &text)
{
    // Rewriting the same text would only lay it out and repaint it again.
    if (edit->text() != text)
        edit->setText(text);
}

TLabeledEdit::TLabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent)
    , EditLabel(new QLabel(caption, parent))
{
    EditLabel->setBuddy(this);
    UseSquareFrame(this);
}

void TLabeledEdit::Place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    EditLabel->adjustSize();
    EditLabel->move(left, top - EditLabel->height() - 2);
}

TColorPanel::TColorPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    // The panel paints its colour itself: a new colour repaints the panel
    // alone (a palette change would make the window recompute which of its
    // widgets hide others).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorPanel::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TColorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (frameShape() == QFrame::Box && frameShadow() == QFrame::Plain && lineWidth() == 1) {
        // The usual one-pixel box: two fills, cheaper than stroking it.
        painter.fillRect(rect(), palette().color(foregroundRole()));
        painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(FColor));
        return;
    }
    painter.fillRect(rect(), ToQColor(FColor));
    drawFrame(&painter);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
    QFrame::mouseReleaseEvent(event);
}

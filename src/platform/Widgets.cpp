#include "platform/Widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ColorConvert.h"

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
        const QRect r = option->rect;
        painter->fillRect(r, option->palette.base());
        const bool focused = option->state & State_HasFocus;
        painter->setPen(focused ? option->palette.color(QPalette::Highlight) : option->palette.color(QPalette::Mid));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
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

TLabeledEdit::TLabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent)
    , EditLabel(new QLabel(caption, parent))
{
    EditLabel->setBuddy(this);
    // The square frame covers every pixel: nothing behind a field needs
    // repainting when its text changes.
    setStyle(FieldStyle());
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    setAutoFillBackground(true);
    SetColor(FColor);
}

void TColorPanel::SetColor(TColor color)
{
    FColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
    QFrame::mouseReleaseEvent(event);
}

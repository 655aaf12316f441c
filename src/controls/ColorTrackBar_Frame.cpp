#include "controls/ColorTrackBar_Frame.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "core/Unit_maincolor.h"
#include "platform/Cursors.h"
#include "platform/Widgets.h"

namespace {

constexpr int kBarLeft = 5;
constexpr int kBarTop = 1;
constexpr int kBarHeight = 15;
constexpr int kDefaultBarWidth = 255;
constexpr int kThumbTop = 16;
constexpr int kFrameHeight = 21;
// The frame is this much wider than the bar (bevel and thumb overhang).
constexpr int kFrameExtraWidth = 6;

// The thumb: an upward arrow whose tip, at column 5, points at the bar column
// of the position (the bar starts 5 pixels right of the thumb's left edge).
QImage DrawThumbGlyph()
{
    constexpr int tip = 5;
    constexpr int rows = kFrameHeight - kThumbTop;
    QImage glyph(2 * tip + 1, rows, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    for (int y = 0; y < rows; ++y)
        painter.drawLine(tip - y, y, tip + y, y);
    return glyph;
}

// Drawn once; every bar shares the picture (images are copied on write).
QImage ThumbGlyph()
{
    static const QImage glyph = DrawThumbGlyph();
    return glyph;
}

}  // namespace

TColorTrackBar::TImageBox::TImageBox(QWidget *parent)
    : TMouseRelay(parent)
{
}

void TColorTrackBar::TImageBox::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, Picture);
}


TColorTrackBar::TColorTrackBar(QWidget *parent)
    : QWidget(parent)
    , ColorPoint(new TImageBox(this))
    , Bevel1(new QFrame(this))
    , ColorBar(new TImageBox(this))
    , SelPosition(new QLineEdit(this))
    , PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("ColorTrackBar"));
    // Filled by the frame itself: a moving thumb repaints the frame alone,
    // not the page behind it.
    setAutoFillBackground(true);

    ColorPoint->setObjectName(QStringLiteral("ColorPoint"));
    ColorPoint->Picture = ThumbGlyph();
    ColorPoint->setGeometry(0, kThumbTop, ColorPoint->Picture.width(), ColorPoint->Picture.height());
    ColorPoint->setCursor(Qt::PointingHandCursor);

    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);

    ColorBar->setObjectName(QStringLiteral("ColorBar"));
    ColorBar->Picture = QImage(256, kBarHeight + 1, QImage::Format_RGB32);
    ColorBar->Picture.fill(Qt::white);
    // The picture covers the whole bar: nothing behind it needs repainting
    // when the owner redraws the gradient on every colour change.
    ColorBar->setAttribute(Qt::WA_OpaquePaintEvent);
    ColorBar->setCursor(PickCursor());
    ColorBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ColorBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ColorBar->mapToGlobal(pos)); });

    SelPosition->setObjectName(QStringLiteral("SelPosition"));
    SelPosition->hide();
    // Never shown: without echo its text is not laid out on every change.
    SelPosition->setEchoMode(QLineEdit::NoEcho);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("最大值"), this, &TColorTrackBar::N1Click);
    N3 = PopupMenu1->addAction(QStringLiteral("中間值"), this, &TColorTrackBar::N3Click);
    N2 = PopupMenu1->addAction(QStringLiteral("最小值"), this, &TColorTrackBar::N2Click);
    N4 = PopupMenu1->addSeparator();
    N5 = PopupMenu1->addAction(QStringLiteral("隨機值"), this, &TColorTrackBar::N5Click);
    N1->setObjectName(QStringLiteral("N1"));
    N3->setObjectName(QStringLiteral("N3"));
    N2->setObjectName(QStringLiteral("N2"));
    N4->setObjectName(QStringLiteral("N4"));
    N5->setObjectName(QStringLiteral("N5"));

    ColorBar->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ColorBarMouseDown(e->button(), at.x(), at.y());
    };
    ColorPoint->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ColorPointMouseDown(e->button(), at.x(), at.y());
    };
    ColorPoint->OnMouseMove = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ColorPointMouseMove(at.x(), at.y());
    };
    ColorPoint->OnMouseUp = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ColorPointMouseUp(e->button(), at.x(), at.y());
    };

    SetBarWidth(kDefaultBarWidth);
}

void TColorTrackBar::SetPosition(int p)
{
    MoveThumb(p);
    FPosition = p;
    ShowPosition(p);
}

int TColorTrackBar::GetPosition() const
{
    return FPosition;
}

int TColorTrackBar::BarWidth() const
{
    return ColorBar->width();
}

void TColorTrackBar::SetBarWidth(int width)
{
    ColorBar->setGeometry(kBarLeft, kBarTop, width, kBarHeight);
    Bevel1->setGeometry(kBarLeft - 1, kBarTop - 1, width + 2, kBarHeight + 1);
    setFixedSize(width + kFrameExtraWidth, kFrameHeight);
}

QImage &TColorTrackBar::BarPicture()
{
    return ColorBar->Picture;
}

void TColorTrackBar::SetBarPicture(const QImage &picture)
{
    ColorBar->Picture = picture;
    ColorBar->update();
}

void TColorTrackBar::ColorBarMouseDown(Qt::MouseButton button, int x, int)
{
    // A bar click is an ordinary change: the owner's change handler records it.
    if (button == Qt::LeftButton)
        SetPosition(x);
}

void TColorTrackBar::ColorPointMouseDown(Qt::MouseButton, int x, int)
{
    FDragging = true;
    FDragStartX = x;
    // The drag records its final colour once, at the release.
    if (FDocument)
        FDocument->FSuppressHistory = true;
}

void TColorTrackBar::ColorPointMouseMove(int x, int)
{
    if (!FDragging)
        return;
    MoveThumb(ColorPoint->x() - (FDragStartX - x));
    // Lets the owner's refresh and further mouse moves run inside the drag.
    QCoreApplication::processEvents();
    FPosition = ColorPoint->x();
    FChanged = true;
    ShowPosition(FPosition);
    QCoreApplication::processEvents();
}

void TColorTrackBar::ColorPointMouseUp(Qt::MouseButton, int, int)
{
    if (FDocument) {
        FDocument->FSuppressHistory = false;
        FDocument->AddToHistory(FDocument->Color(), true, true);
    }
    FDragging = false;
}

void TColorTrackBar::N1Click()
{
    SetPosition(BarWidth());
}

void TColorTrackBar::N2Click()
{
    SetPosition(0);
}

void TColorTrackBar::N3Click()
{
    SetPosition(static_cast<int>(std::trunc(BarWidth() * 0.5L + 0.5L)));
}

void TColorTrackBar::N5Click()
{
    SetPosition(QRandomGenerator::global()->bounded(0, BarWidth() + 1));
}

void TColorTrackBar::MoveThumb(int left)
{
    ColorPoint->move(std::clamp(left, 0, BarWidth()), kThumbTop);
}

void TColorTrackBar::ShowPosition(int p)
{
    ShowText(SelPosition, QString::number(p));
}

#include "platform/PictureView.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/core/ColorConvert.h"
#include "platform/Pointer.h"

TPictureView::TPictureView(QWidget *parent)
    : TMouseRelay(parent)
{
    // The picture covers every pixel of the view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureView::SetPicture(const QImage &picture)
{
    FPicture = picture;
    resize(FPicture.size() * FZoom);
    update();
}

void TPictureView::SetZoom(int zoom)
{
    FZoom = std::max(zoom, 1);
    resize(FPicture.size() * FZoom);
    update();
}

QPoint TPictureView::DevicePixelOf(const QMouseEvent *event) const
{
    return DevicePixelAt(MousePosition(this, event), devicePixelRatioF());
}

bool TPictureView::ColorAt(QPoint devicePixel, TColor &color) const
{
    if (devicePixel.x() < 0 || devicePixel.y() < 0)
        return false;
    const QPoint pixel = DevicePixelAt(QPointF(devicePixel), 1 / (FZoom * devicePixelRatioF()));
    if (!FPicture.valid(pixel))
        return false;
    color = FromQColor(QColor(FPicture.pixel(pixel)));
    return true;
}

void TPictureView::paintEvent(QPaintEvent *event)
{
    const QRect exposed = event->rect() & rect();
    if (exposed.isEmpty() || FPicture.isNull())
        return;
    // The picture pixels that reach into the exposed part, each drawn as a
    // zoom x zoom square; the painter clips the squares to the part.
    const QRect source(QPoint(exposed.left() / FZoom, exposed.top() / FZoom),
                       QPoint(exposed.right() / FZoom, exposed.bottom() / FZoom));
    QPainter painter(this);
    painter.drawImage(QRect(source.topLeft() * FZoom, source.size() * FZoom), FPicture, source);
}

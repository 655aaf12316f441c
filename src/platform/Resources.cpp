/*
 * Registers the compiled-in resource file once, then renders SVG resources into transparent
 * pictures. The pixmap form is built on the image form, so a missing or invalid resource gives a
 * null result in both.
 */
#include "platform/Resources.h"

#include <QPainter>
#include <QSvgRenderer>

void InitResources()
{
    // A function-local static runs the registration exactly once, even when threads call at the
    // same time.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}

QImage RenderSvgResourceImage(const QString &path, const QSize &size)
{
    InitResources();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QPixmap RenderSvgResource(const QString &path, const QSize &size)
{
    const QImage image = RenderSvgResourceImage(path, size);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

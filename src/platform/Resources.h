#pragma once
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The resource file is compiled into a static library, so nothing links its
// data in unless it is registered by name; call this before reading any ":/"
// path directly. Cheap after the first call.
void InitResources();

// Renders an SVG resource at exactly `size` on a transparent background; a
// null pixmap when the resource is missing or not a valid SVG.
QPixmap RenderSvgResource(const QString &path, const QSize &size);

// The same as a picture in memory, which any thread may draw.
QImage RenderSvgResourceImage(const QString &path, const QSize &size);

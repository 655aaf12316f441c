/*
 * Writes a colour drag payload into the private MIME type and reads it back. QDataStream writes
 * the fields in a fixed order: the class name, then tag, colour and line as 32-bit integers, then
 * the source as 64 bits. Reading must follow the same order.
 */
#include "controls/ColorDrag.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

QMimeData *CreateColorDragData(const ColorDragPayload &payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << payload.className << qint32(payload.tag) << qint32(payload.color) << qint32(payload.line)
        << quint64(payload.source);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kColorDragMimeType), bytes);
    return data;
}

std::optional<ColorDragPayload> ReadColorDragData(const QMimeData *data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kColorDragMimeType)))
        return std::nullopt;
    QDataStream in(data->data(QString::fromLatin1(kColorDragMimeType)));
    ColorDragPayload payload;
    // These defaults never reach the caller on a failed read: the whole payload is dropped, not
    // returned in part.
    qint32 tag = 0, color = clNone, line = -1;
    quint64 source = 0;
    in >> payload.className >> tag >> color >> line >> source;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    payload.tag = tag;
    payload.color = color;
    payload.line = line;
    payload.source = static_cast<quintptr>(source);
    return payload;
}

bool IsColorDragData(const QMimeData *data)
{
    const auto payload = ReadColorDragData(data);
    if (!payload)
        return false;
    const QString &cls = payload->className;
    // A payload with any other class name still reads, but does not count as a colour drag here.
    return cls == kDragPanel || cls == kDragListBox || cls == kDragShape || cls == kDragLabel
           || cls == kDragStaticText;
}

TColor ColorOfDragData(const QMimeData *data)
{
    // clNone also covers data that is missing or does not belong to the program.
    return IsColorDragData(data) ? ReadColorDragData(data)->color : clNone;
}

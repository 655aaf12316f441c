#pragma once
// Metafiles for the benchmarks, made the same way every run: a diagram as
// drawing programs write them (pens, brushes and fonts made, chosen and
// dropped; rectangles, ellipses, polygons, lines, curves and labels), and
// pictures made of nothing but single pixels.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include "MetafileWriter.h"

namespace metafile_samples {

using namespace metafile_writing;

// A small linear congruential generator: the same drawing on every machine.
class Dice
{
public:
    int Next(int below)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state_ >> 33) % quint64(below));
    }

private:
    quint64 state_ = 20240611;
};

const QList<QString> kLabels = {QStringLiteral("Input"),  QStringLiteral("Filter"), QStringLiteral("Colour 12"),
                                QStringLiteral("Output"), QStringLiteral("Step 3"), QStringLiteral("Total: 42")};

quint32 SomeColour(Dice &dice)
{
    return Rgb(dice.Next(256), dice.Next(256), dice.Next(256));
}

// A diagram EMF of `records` records on a 1000 x 750 picture.
inline QByteArray DiagramEmf(int records)
{
    EmfWriter emf(QRect(0, 0, 1000, 750));
    Dice dice;
    emf.Font(3, -14, QStringLiteral("Arial"));
    emf.Select(3);
    emf.Record(18, {1});  // transparent text background
    while (emf.RecordCount() + 8 <= records) {
        emf.Pen(1, dice.Next(3), 1 + dice.Next(3), SomeColour(dice));
        emf.Select(1);
        emf.Brush(2, 0, SomeColour(dice));
        emf.Select(2);
        const int x = dice.Next(900), y = dice.Next(680), w = 20 + dice.Next(80), h = 15 + dice.Next(60);
        switch (dice.Next(5)) {
        case 0:
            emf.Rectangle(QRect(x, y, w, h));
            break;
        case 1:
            emf.Ellipse(QRect(x, y, w, h));
            break;
        case 2:
            emf.Points16(86, {{x, y}, {x + w, y + h / 3}, {x + w / 2, y + h}, {x - w / 4, y + h / 2}});
            break;
        case 3:
            emf.Points16(87, {{x, y}, {x + w / 3, y + h}, {x + 2 * w / 3, y}, {x + w, y + h}});
            break;
        default:
            emf.Points16(85, {{x, y}, {x + w / 3, y - h}, {x + 2 * w / 3, y + 2 * h}, {x + w, y}});
            break;
        }
        emf.Record(24, Fields().U32(SomeColour(dice)).bytes);  // text colour
        emf.TextOutW(QPoint(x, y + h + 2), kLabels[dice.Next(int(kLabels.size()))]);
        emf.Record(27, {x + w / 2, y});  // a connector
        emf.Record(54, {dice.Next(1000), dice.Next(750)});
        emf.Delete(1);
        emf.Delete(2);
    }
    while (emf.RecordCount() < records)
        emf.Record(54, {dice.Next(1000), dice.Next(750)});
    return emf.File();
}

// A diagram WMF of `records` records: a 1000 x 750 picture, drawn in twips.
inline QByteArray DiagramWmf(int records)
{
    constexpr int kTwips = 15;  // a pixel at 96 dots an inch
    WmfWriter wmf(QRect(0, 0, 1000 * kTwips, 750 * kTwips), 1440);
    Dice dice;
    wmf.Record(0x0103, {8});  // anisotropic
    wmf.Window(QRect(0, 0, 1000 * kTwips, 750 * kTwips));
    const int font = wmf.Font(-14 * kTwips, "Arial");
    wmf.Select(font);
    wmf.Record(0x0102, {1});  // transparent text background
    while (wmf.RecordCount() + 8 <= records) {
        const int pen = wmf.Pen(dice.Next(3), (1 + dice.Next(3)) * kTwips, SomeColour(dice));
        wmf.Select(pen);
        const int brush = wmf.Brush(0, SomeColour(dice));
        wmf.Select(brush);
        const int x = dice.Next(900) * kTwips, y = dice.Next(680) * kTwips;
        const int w = (20 + dice.Next(80)) * kTwips, h = (15 + dice.Next(60)) * kTwips;
        switch (dice.Next(4)) {
        case 0:
            wmf.Rectangle(QRect(x, y, w, h));
            break;
        case 1:
            wmf.Ellipse(QRect(x, y, w, h));
            break;
        case 2:
            wmf.Polygon({{x, y}, {x + w, y + h / 3}, {x + w / 2, y + h}, {x - w / 4, y + h / 2}});
            break;
        default:
            wmf.Polyline({{x, y}, {x + w / 3, y + h}, {x + 2 * w / 3, y}, {x + w, y + h}});
            break;
        }
        wmf.Record(0x0209, Fields().U32(SomeColour(dice)).bytes);  // text colour
        wmf.TextOut(QPoint(x, y + h + 2 * kTwips), kLabels[dice.Next(int(kLabels.size()))].toLatin1());
        wmf.Delete(pen);
        wmf.Delete(brush);
    }
    while (wmf.RecordCount() < records)
        wmf.Record(0x0213, {dice.Next(750) * kTwips, dice.Next(1000) * kTwips});  // LINETO
    return wmf.File();
}

// A placeable WMF of `width` x `height` pixels, each set by a record of its
// own (14 bytes a pixel), row by row. Written straight into one buffer: the
// larger ones have millions of records.
inline QByteArray PixelWmf(int width, int height)
{
    const qint64 records = qint64(width) * height;
    QByteArray file;
    file.reserve(22 + 18 + records * 14 + 6);
    Fields placeable;
    placeable.U32(0x9AC6CDD7).U16(0).S16(0).S16(0).S16(width).S16(height).U16(96).U32(0);
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(placeable.bytes.constData() + i);
    placeable.U16(checksum);
    file += placeable.bytes;
    Fields header;
    header.U16(1).U16(9).U16(0x0300).U32(quint32((18 + records * 14 + 6) / 2)).U16(0).U32(7).U16(0);
    file += header.bytes;
    char record[14] = {7, 0, 0, 0, 0x1F, 0x04};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 colour = Rgb(x & 255, y & 255, (x + y) & 255);
            qToLittleEndian<quint32>(colour, record + 6);
            qToLittleEndian<quint16>(quint16(y), record + 10);
            qToLittleEndian<quint16>(quint16(x), record + 12);
            file.append(record, sizeof record);
        }
    }
    file += Fields().U32(3).U16(0).bytes;
    return file;
}

} // namespace metafile_samples

#pragma once
// WMF and EMF files written record by record, for the tests, the benchmarks
// and the fuzz seeds: the headers are filled in from what was written (sizes,
// record and object counts, the largest record), the records are given as
// their parameters.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace metafile_writing {

// Little-endian fields appended one after the other.
class Fields
{
public:
    Fields &U8(quint8 v)
    {
        bytes.append(char(v));
        return *this;
    }
    Fields &U16(quint16 v) { return U8(quint8(v & 0xFF)).U8(quint8(v >> 8)); }
    Fields &S16(qint32 v) { return U16(quint16(qint16(v))); }
    Fields &U32(quint32 v) { return U16(quint16(v & 0xFFFF)).U16(quint16(v >> 16)); }
    Fields &S32(qint32 v) { return U32(quint32(v)); }
    Fields &F32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    Fields &Words(std::initializer_list<qint32> values)
    {
        for (qint32 v : values)
            S16(v);
        return *this;
    }
    Fields &Dwords(std::initializer_list<qint32> values)
    {
        for (qint32 v : values)
            S32(v);
        return *this;
    }
    Fields &Bytes(const QByteArray &more)
    {
        bytes.append(more);
        return *this;
    }
    // Pads with zeros to a multiple of `unit` bytes.
    Fields &Pad(int unit)
    {
        while (bytes.size() % unit)
            bytes.append('\0');
        return *this;
    }
    // UTF-16 text, little-endian, without a terminator.
    Fields &Utf16(const QString &text)
    {
        for (QChar c : text)
            U16(c.unicode());
        return *this;
    }

    QByteArray bytes;
};

// COLORREF 0x00BBGGRR from red, green, blue.
constexpr quint32 Rgb(int r, int g, int b)
{
    return quint32(r) | quint32(g) << 8 | quint32(b) << 16;
}

// A packed DIB (BITMAPINFOHEADER, colour table, rows) as metafiles carry
// them. `rows` are as the file holds them, each padded to four bytes.
struct Dib
{
    qint32 width = 1, height = 1;  // a negative height: top-down rows
    int bits = 24;
    quint32 compression = 0;
    QList<quint32> colours;  // 0x00RRGGBB, written as RGBQUAD
    QList<quint32> masks;    // for bit fields, after the header
    QByteArray rows;

    QByteArray Header() const
    {
        Fields f;
        f.U32(40).S32(width).S32(height).U16(1).U16(quint16(bits)).U32(compression).U32(quint32(rows.size()));
        f.U32(3780).U32(3780).U32(quint32(colours.size())).U32(0);
        for (quint32 mask : masks)
            f.U32(mask);
        for (quint32 c : colours)
            f.U8(quint8(c)).U8(quint8(c >> 8)).U8(quint8(c >> 16)).U8(0);
        return f.bytes;
    }
    QByteArray Packed() const { return Header() + rows; }
};

// ---- WMF --------------------------------------------------------------------

class WmfWriter
{
public:
    // A placeable file whose frame is `frame` in units of 1/`inch` inch.
    WmfWriter(QRect frame, int inch) : frame_(frame), inch_(inch) {}
    // A plain file, without the placeable header.
    WmfWriter() = default;

    void Record(quint16 function, const QByteArray &parameters = {})
    {
        Fields f;
        f.U32(quint32(3 + parameters.size() / 2)).U16(function).Bytes(parameters);
        if (f.bytes.size() % 2)
            f.U8(0);
        largest_ = std::max<quint32>(largest_, quint32(f.bytes.size() / 2));
        records_.append(f.bytes);
    }
    void Record(quint16 function, std::initializer_list<qint32> words)
    {
        Record(function, Fields().Words(words).bytes);
    }

    // Objects take the lowest free slot, as the player counts them.
    int Create(quint16 function, const QByteArray &parameters)
    {
        Record(function, parameters);
        int slot = firstFree_;
        while (slot < int(used_.size()) && used_[size_t(slot)])
            ++slot;
        if (slot == int(used_.size()))
            used_.push_back(false);
        used_[size_t(slot)] = true;
        firstFree_ = slot + 1;
        return slot;
    }
    int Pen(int style, int width, quint32 colour)
    {
        return Create(0x02FA, Fields().Words({style, width, 0}).U32(colour).bytes);
    }
    int Brush(int style, quint32 colour, int hatch = 0)
    {
        return Create(0x02FC, Fields().U16(quint16(style)).U32(colour).U16(quint16(hatch)).bytes);
    }
    // A font of `height` logical units; `face` in the charset's code page.
    int Font(int height, const QByteArray &face, int charset = 0, int weight = 400, int escapement = 0,
             bool italic = false, bool underline = false)
    {
        Fields f;
        f.Words({height, 0, escapement, escapement, weight});
        f.U8(italic).U8(underline).U8(0).U8(quint8(charset)).U8(0).U8(0).U8(0).U8(0);
        f.Bytes(face).U8(0).Pad(2);
        return Create(0x02FB, f.bytes);
    }
    void Select(int object) { Record(0x012D, {object}); }
    void Delete(int object)
    {
        Record(0x01F0, {object});
        used_[size_t(object)] = false;
        firstFree_ = std::min(firstFree_, object);
    }
    void Window(QRect window)
    {
        Record(0x020B, {window.top(), window.left()});
        Record(0x020C, {window.height(), window.width()});
    }
    void Rectangle(QRect r) { Record(0x041B, {r.top() + r.height(), r.left() + r.width(), r.top(), r.left()}); }
    void Ellipse(QRect r) { Record(0x0418, {r.top() + r.height(), r.left() + r.width(), r.top(), r.left()}); }
    void Points(quint16 function, const QList<QPoint> &points)
    {
        Fields f;
        f.S16(qint32(points.size()));
        for (QPoint p : points)
            f.S16(p.x()).S16(p.y());
        Record(function, f.bytes);
    }
    void Polygon(const QList<QPoint> &points) { Points(0x0324, points); }
    void Polyline(const QList<QPoint> &points) { Points(0x0325, points); }
    void TextOut(QPoint at, const QByteArray &text)
    {
        Record(0x0521, Fields().S16(qint32(text.size())).Bytes(text).Pad(2).S16(at.y()).S16(at.x()).bytes);
    }

    int RecordCount() const { return int(records_.size()) + 1; }

    QByteArray File() const
    {
        QByteArray body;
        for (const QByteArray &r : records_)
            body += r;
        body += Fields().U32(3).U16(0).bytes;  // the end record
        Fields header;
        header.U16(1).U16(9).U16(0x0300).U32(quint32((18 + body.size()) / 2));
        header.U16(quint16(used_.size())).U32(std::max<quint32>(largest_, 3)).U16(0);
        if (inch_ == 0)
            return header.bytes + body;
        Fields placeable;
        placeable.U32(0x9AC6CDD7).U16(0);
        placeable.S16(frame_.left()).S16(frame_.top());
        placeable.S16(frame_.left() + frame_.width()).S16(frame_.top() + frame_.height());
        placeable.U16(quint16(inch_)).U32(0);
        quint16 checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<quint16>(placeable.bytes.constData() + i);
        placeable.U16(checksum);
        return placeable.bytes + header.bytes + body;
    }

private:
    QRect frame_;
    int inch_ = 0;
    QList<QByteArray> records_;
    std::vector<bool> used_;
    int firstFree_ = 0;  // no slot below it is free
    quint32 largest_ = 0;
};

// ---- EMF --------------------------------------------------------------------

class EmfWriter
{
public:
    // `frame` in pixels of a 96-dots-an-inch reference device, so that, with
    // no mapping of its own, a logical unit is a pixel of the picture.
    explicit EmfWriter(QRect frame) : EmfWriter(frame, QSize(960, 960), QSize(254, 254)) {}
    // The frame in pixels of a reference device of `devicePixels` over
    // `deviceMm` millimetres.
    EmfWriter(QRect frame, QSize devicePixels, QSize deviceMm)
        : frame_(frame), devicePixels_(devicePixels), deviceMm_(deviceMm)
    {
    }

    void Record(quint32 type, const QByteArray &parameters = {})
    {
        Fields f;
        f.U32(type).U32(quint32(8 + (parameters.size() + 3) / 4 * 4)).Bytes(parameters).Pad(4);
        body_ += f.bytes;
        ++records_;
    }
    void Record(quint32 type, std::initializer_list<qint32> dwords) { Record(type, Fields().Dwords(dwords).bytes); }

    // Object slots are the writer's to choose; the header counts them.
    int Slot(int slot)
    {
        handles_ = std::max(handles_, slot + 1);
        return slot;
    }
    void Pen(int slot, int style, int width, quint32 colour)
    {
        Record(38, Fields().Dwords({Slot(slot), style, width, 0}).U32(colour).bytes);
    }
    void Brush(int slot, int style, quint32 colour, int hatch = 0)
    {
        Record(39, Fields().Dwords({Slot(slot), style}).U32(colour).S32(hatch).bytes);
    }
    void Font(int slot, int height, const QString &face, int charset = 1, int weight = 400, int escapement = 0,
              bool italic = false, bool underline = false)
    {
        Fields f;
        f.Dwords({Slot(slot), height, 0, escapement, escapement, weight});
        f.U8(italic).U8(underline).U8(0).U8(quint8(charset)).U8(0).U8(0).U8(0).U8(0);
        f.Utf16(face.left(31));
        for (qsizetype i = face.left(31).size(); i < 32; ++i)
            f.U16(0);
        Record(82, f.bytes);
    }
    void Select(quint32 object) { Record(37, Fields().U32(object).bytes); }
    void Delete(int slot) { Record(40, {slot}); }
    void Rectangle(QRect r) { Record(43, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}); }
    void Ellipse(QRect r) { Record(42, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}); }
    // POLYGON16, POLYLINE16, POLYBEZIER16 and their kin: bounds, count,
    // 16-bit points.
    void Points16(quint32 type, const QList<QPoint> &points)
    {
        Fields f;
        f.Dwords({0, 0, -1, -1}).U32(quint32(points.size()));
        for (QPoint p : points)
            f.S16(p.x()).S16(p.y());
        Record(type, f.bytes);
    }
    // EXTTEXTOUTW at `at` with no rectangle and no spacing.
    void TextOutW(QPoint at, const QString &text, quint32 options = 0)
    {
        Fields f;
        f.Dwords({0, 0, -1, -1, 1}).F32(1).F32(1);
        f.Dwords({at.x(), at.y(), int(text.size()), 76, int(options), 0, 0, 0, 0, 0});
        f.Utf16(text).Pad(4);
        Record(84, f.bytes);
    }

    int RecordCount() const { return records_ + 2; }

    QByteArray File() const
    {
        constexpr int kHeaderSize = 108;
        // The frame in 0.01 mm of the reference device.
        auto hundredthsX = [&](int x) { return qint32(qint64(x) * deviceMm_.width() * 100 / devicePixels_.width()); };
        auto hundredthsY = [&](int y) { return qint32(qint64(y) * deviceMm_.height() * 100 / devicePixels_.height()); };
        const QByteArray end = Fields().U32(14).U32(20).U32(0).U32(16).U32(20).bytes;
        Fields h;
        h.U32(1).U32(kHeaderSize);
        h.Dwords({frame_.left(), frame_.top(), frame_.right(), frame_.bottom()});
        h.Dwords({hundredthsX(frame_.left()), hundredthsY(frame_.top()), hundredthsX(frame_.left() + frame_.width()),
                  hundredthsY(frame_.top() + frame_.height())});
        h.U32(0x464D4520).U32(0x10000);
        h.U32(quint32(kHeaderSize + body_.size() + end.size())).U32(quint32(records_ + 2));
        h.U16(quint16(handles_)).U16(0).U32(0).U32(0).U32(0);
        h.Dwords({devicePixels_.width(), devicePixels_.height(), deviceMm_.width(), deviceMm_.height()});
        h.Dwords({0, 0, 0, deviceMm_.width() * 1000, deviceMm_.height() * 1000});
        return h.bytes + body_ + end;
    }

private:
    QRect frame_;
    QSize devicePixels_, deviceMm_;
    QByteArray body_;
    int records_ = 0;
    int handles_ = 1;
};

// ---- EMF records with their own layout ---------------------------------------------

// RGNDATA: its header (size, type, count, bytes, bounds), the rectangles.
inline QByteArray EmfRegion(const QList<QRect> &rects)
{
    Fields f;
    f.U32(32).U32(1).U32(quint32(rects.size())).U32(quint32(16 * rects.size())).Dwords({0, 0, 0, 0});
    for (const QRect &r : rects)
        f.Dwords({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return f.bytes;
}

// STRETCHDIBITS's fields: the destination, the source (rows counted from
// the bottom of a bottom-up bitmap), the bitmap, its usage, the operation.
inline QByteArray EmfStretchDibits(const Dib &dib, QRect destination, QRect source, quint32 rop = 0x00CC0020,
                                   int usage = 0)
{
    const QByteArray info = dib.Header();
    return Fields()
        .Dwords({0, 0, -1, -1, destination.x(), destination.y(), source.x(), source.y(), source.width(),
                 source.height(), 80, int(info.size()), 80 + int(info.size()), int(dib.rows.size()), usage})
        .U32(rop)
        .Dwords({destination.width(), destination.height()})
        .Bytes(info)
        .Bytes(dib.rows)
        .bytes;
}

// BITBLT's fields (STRETCHBLT's, ALPHABLEND's and TRANSPARENTBLT's with a
// source size): the destination, the operation (or the blend, or the
// transparent colour), the source's corner, its transform and colour, the
// bitmap if any.
inline QByteArray EmfBitBlt(QRect destination, quint32 rop, QPoint source, const Dib *dib, QSize sourceSize = {})
{
    const QByteArray info = dib ? dib->Header() : QByteArray();
    const int fixed = sourceSize.isValid() ? 108 : 100;
    Fields f;
    f.Dwords({0, 0, -1, -1, destination.x(), destination.y(), destination.width(), destination.height()});
    f.U32(rop).Dwords({source.x(), source.y()}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    if (dib)
        f.Dwords({fixed, int(info.size()), fixed + int(info.size()), int(dib->rows.size())});
    else
        f.Dwords({0, 0, 0, 0});
    if (sourceSize.isValid())
        f.Dwords({sourceSize.width(), sourceSize.height()});
    if (dib)
        f.Bytes(info).Bytes(dib->rows);
    return f.bytes;
}

// MASKBLT's fields: the destination, the ROP4, the source (as large as the
// destination) at its corner, and the mask at its own.
inline QByteArray EmfMaskBlt(QRect destination, quint32 rop4, const Dib &source, const Dib &mask)
{
    const QByteArray info = source.Header(), maskInfo = mask.Header();
    const int bitsAt = 128 + int(info.size()), maskAt = bitsAt + int(source.rows.size());
    Fields f;
    f.Dwords({0, 0, -1, -1, destination.x(), destination.y(), destination.width(), destination.height()});
    f.U32(rop4).Dwords({0, 0}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0);
    f.Dwords({128, int(info.size()), bitsAt, int(source.rows.size())});
    f.Dwords({0, 0, 0, maskAt, int(maskInfo.size()), maskAt + int(maskInfo.size()), int(mask.rows.size())});
    f.Bytes(info).Bytes(source.rows).Bytes(maskInfo).Bytes(mask.rows);
    return f.bytes;
}

} // namespace metafile_writing

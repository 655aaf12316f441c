#include "platform/metafile/MetafileFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/PictureDecoders.h"

namespace {

constexpr int kScreenDpi = 96;

// Placeable WMF: a 22-byte header with the frame in logical units and the
// units an inch. Then, as in a plain WMF, the metafile header of 9 words and
// records of (size in words, function, parameters) up to the end record
// (function 0).
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qint64 kPlaceableSize = 22;
constexpr qint64 kWmfHeaderSize = 18;
constexpr quint16 kWmfHeaderWords = 9;
constexpr qint64 kWmfMinRecordWords = 3;
constexpr quint16 kWmfEnd = 0x0000;
constexpr quint16 kWmfSetMapMode = 0x0103;
constexpr quint16 kWmfSetWindowOrg = 0x020B;
constexpr quint16 kWmfSetWindowExt = 0x020C;

// EMF: records of (type, size in bytes); the first is the header with the
// bounds in device pixels, the frame in 0.01 mm, and the reference device's
// size in pixels and millimetres; the last is the end record (type 14).
constexpr qint64 kEmfMinHeaderSize = 88;
constexpr qint64 kEmfMinRecordSize = 8;
constexpr quint32 kEmfEnd = 14;
constexpr qint64 kHundredthMmPerInch = 2540;

// value x numerator / denominator, rounded half away from zero, as
// Windows' MulDiv does.
qint64 MulDiv(qint64 value, qint64 numerator, qint64 denominator)
{
    const qint64 product = value * numerator;
    const qint64 half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

TPictureRefusal CheckSize(TMetafileFrame &frame, qint64 width, qint64 height, qint64 pixelLimit)
{
    if (width <= 0 || height <= 0)
        return TPictureRefusal::Damaged;
    if (!PictureSizeAllowed(width, height, pixelLimit))
        return TPictureRefusal::TooLarge;
    frame.Width = int(width);
    frame.Height = int(height);
    return TPictureRefusal::None;
}

// The millimetres of a logical unit in the fixed mapping modes; 0 for the
// modes whose unit is a device pixel (text) or the file's to choose.
double MillimetresPerUnit(int mapMode)
{
    switch (mapMode) {
    case 2:  // MM_LOMETRIC
        return 0.1;
    case 3:  // MM_HIMETRIC
        return 0.01;
    case 4:  // MM_LOENGLISH
        return 0.254;
    case 5:  // MM_HIENGLISH
        return 0.0254;
    case 6:  // MM_TWIPS
        return 25.4 / 1440;
    default:
        return 0;
    }
}

// The points a WMF record draws through, for a plain file that sets no
// window: its picture is what it draws.
class TWmfBounds
{
public:
    void Add(double x, double y)
    {
        left_ = std::min(left_, x), right_ = std::max(right_, x);
        top_ = std::min(top_, y), bottom_ = std::max(bottom_, y);
    }
    bool Empty() const { return left_ > right_; }
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return right_ - left_; }
    double Height() const { return bottom_ - top_; }

    // Parameters are words after the function; coordinates run from the
    // last parameter backwards, y before x.
    void AddRecord(const TLittleEndian &in, qint64 at, qint64 words, quint16 function)
    {
        const qint64 parameters = words - 3;
        auto word = [&](qint64 i) { return double(in.S16(at + 6 + 2 * i)); };
        // The last `count` parameters as (y, x) pairs, last pair first.
        auto trailingPairs = [&](qint64 count) {
            if (parameters < count)
                return;
            for (qint64 i = parameters - 2; i >= parameters - count; i -= 2)
                Add(word(i + 1), word(i));
        };
        switch (function) {
        case 0x0213:  // LINETO
        case 0x0214:  // MOVETO
        case 0x041F:  // SETPIXEL
            trailingPairs(2);
            break;
        case 0x041B:  // RECTANGLE
        case 0x0418:  // ELLIPSE
        case 0x061C:  // ROUNDRECT
        case 0x0817:  // ARC
        case 0x081A:  // PIE
        case 0x0830:  // CHORD
            if (parameters >= 4)
                trailingPairs(4);
            break;
        case 0x061D:  // PATBLT: height, width, y, x
        case 0x0940:  // DIBBITBLT: ..., height, width, y, x (+ the bitmap)
        case 0x0B41:  // DIBSTRETCHBLT
        case 0x0F43:  // STRETCHDIB
            if (parameters >= 4) {
                const qint64 last = function == 0x061D ? parameters - 1 : DestinationEnd(function);
                if (last >= 3 && last < parameters) {
                    const double x = word(last), y = word(last - 1), w = word(last - 2), h = word(last - 3);
                    Add(x, y);
                    Add(x + w, y + h);
                }
            }
            break;
        case 0x0324:  // POLYGON
        case 0x0325:  // POLYLINE
            if (parameters >= 1) {
                const qint64 count = std::min<qint64>(in.U16(at + 6), (parameters - 1) / 2);
                for (qint64 i = 0; i < count; ++i)
                    Add(word(1 + 2 * i), word(2 + 2 * i));
            }
            break;
        case 0x0538:  // POLYPOLYGON
            if (parameters >= 1) {
                const qint64 polygons = std::min<qint64>(in.U16(at + 6), parameters - 1);
                qint64 points = 0;
                for (qint64 i = 0; i < polygons; ++i)
                    points += in.U16(at + 8 + 2 * i);
                const qint64 first = 1 + polygons;
                points = std::min(points, (parameters - first) / 2);
                for (qint64 i = 0; i < points; ++i)
                    Add(word(first + 2 * i), word(first + 2 * i + 1));
            }
            break;
        case 0x0521:  // TEXTOUT: length, text, y, x
            trailingPairs(2);
            break;
        case 0x0A32:  // EXTTEXTOUT: y, x, ...
            if (parameters >= 2)
                Add(word(1), word(0));
            break;
        default:
            break;
        }
    }

private:
    // The index of the destination's x among the parameters of the DIB
    // records, which carry the bitmap after it.
    static qint64 DestinationEnd(quint16 function)
    {
        switch (function) {
        case 0x0940:  // rop (2 words), ySrc, xSrc, height, width, y, x
            return 7;
        case 0x0B41:  // rop (2), srcHeight, srcWidth, ySrc, xSrc, height, width, y, x
            return 9;
        default:      // STRETCHDIB: rop (2), usage, srcHeight, srcWidth, ySrc, xSrc, height, width, y, x
            return 10;
        }
    }

    double left_ = std::numeric_limits<double>::infinity(), top_ = left_;
    double right_ = -left_, bottom_ = -left_;
};

TPictureRefusal ReadWmf(const TLittleEndian &in, qint64 pixelLimit, TMetafileFrame &frame)
{
    const bool placeable = in.Has(0, 4) && in.U32(0) == kPlaceableKey;
    const qint64 header = placeable ? kPlaceableSize : 0;
    if (!in.Has(0, header + kWmfHeaderSize) || in.U16(header + 2) != kWmfHeaderWords)
        return TPictureRefusal::Damaged;
    if (placeable) {
        quint16 checksum = 0;
        for (qsizetype at = 0; at < kPlaceableSize - 2; at += 2)
            checksum ^= in.U16(at);
        const qint64 left = in.S16(6), top = in.S16(8), right = in.S16(10), bottom = in.S16(12);
        const qint64 inch = in.U16(14);
        if (checksum != in.U16(20) || inch == 0)
            return TPictureRefusal::Damaged;
        // Judged before the records are walked: a picture beyond the limits
        // is refused whatever the file holds.
        const TPictureRefusal size = CheckSize(frame, MulDiv(right - left, kScreenDpi, inch),
                                               MulDiv(bottom - top, kScreenDpi, inch), pixelLimit);
        if (size != TPictureRefusal::None)
            return size;
        frame.Left = double(left);
        frame.Top = double(top);
        frame.FrameWidth = double(right - left);
        frame.FrameHeight = double(bottom - top);
    }

    // A plain file's picture is the window it sets first, in the units of
    // the mapping mode it sets before; without a window, what it draws.
    int mapMode = 1;
    bool hasOrigin = false, hasExtent = false;
    double originX = 0, originY = 0, extentX = 0, extentY = 0;
    TWmfBounds bounds;
    // A file that ends without its end record is whole when it ends where
    // its header says it does.
    const qint64 declaredEnd = header + 2 * qint64(in.U32(header + 6));
    qint64 at = header + kWmfHeaderSize;
    qint64 records = 1;
    for (;;) {
        if (at == in.Size() && at == declaredEnd)
            break;
        if (!in.Has(at, 6))
            return TPictureRefusal::Damaged;
        const qint64 words = in.U32(at);
        if (words < kWmfMinRecordWords || !in.Has(at, 2 * words))
            return TPictureRefusal::Damaged;
        if (++records > kMetafileMaxRecords)
            return TPictureRefusal::TooLarge;
        const quint16 function = in.U16(at + 4);
        if (function == kWmfEnd) {
            at += 2 * words;
            break;
        }
        if (!placeable) {
            if (function == kWmfSetMapMode && words >= 4 && !hasExtent) {
                mapMode = in.U16(at + 6);
            } else if (function == kWmfSetWindowOrg && words >= 5 && !hasOrigin) {
                hasOrigin = true;
                originY = in.S16(at + 6);
                originX = in.S16(at + 8);
            } else if (function == kWmfSetWindowExt && words >= 5 && !hasExtent) {
                hasExtent = true;
                extentY = in.S16(at + 6);
                extentX = in.S16(at + 8);
            } else if (!hasExtent) {
                bounds.AddRecord(in, at, words, function);
            }
        }
        at += 2 * words;
    }
    frame.Format = TPictureFormat::Wmf;
    frame.FirstRecord = header + kWmfHeaderSize;
    frame.Length = at;
    if (placeable)
        return TPictureRefusal::None;

    if (hasExtent) {
        frame.Left = originX;
        frame.Top = originY;
        frame.FrameWidth = extentX;
        frame.FrameHeight = extentY;
    } else if (!bounds.Empty()) {
        frame.Left = bounds.Left();
        frame.Top = bounds.Top();
        frame.FrameWidth = bounds.Width() + 1;
        frame.FrameHeight = bounds.Height() + 1;
    } else {
        return TPictureRefusal::Damaged;
    }
    // A window in a fixed mapping mode has a size on paper; otherwise a
    // logical unit is a pixel.
    const double millimetres = MillimetresPerUnit(mapMode);
    const double scale = millimetres > 0 ? millimetres * kScreenDpi / 25.4 : 1;
    const double width = std::abs(frame.FrameWidth) * scale, height = std::abs(frame.FrameHeight) * scale;
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return TPictureRefusal::TooLarge;
    return CheckSize(frame, qint64(std::lround(width)), qint64(std::lround(height)), pixelLimit);
}

TPictureRefusal ReadEmf(const TLittleEndian &in, qint64 pixelLimit, TMetafileFrame &frame)
{
    if (!in.Has(0, kEmfMinHeaderSize))
        return TPictureRefusal::Damaged;
    const qint64 headerSize = in.U32(4);
    const qint64 left = in.S32(24), top = in.S32(28), right = in.S32(32), bottom = in.S32(36);
    const qint64 descriptionLength = in.U32(64), descriptionAt = in.U32(68);
    const qint64 devicePixelsX = in.S32(72), devicePixelsY = in.S32(76);
    const qint64 deviceMmX = in.S32(80), deviceMmY = in.S32(84);
    if (headerSize < kEmfMinHeaderSize || devicePixelsX <= 0 || devicePixelsY <= 0 || deviceMmX <= 0 || deviceMmY <= 0)
        return TPictureRefusal::Damaged;
    // A description that does not lie inside the header is a header that
    // does not hold together.
    if (descriptionLength > 0
        && (descriptionAt < kEmfMinHeaderSize || descriptionAt + 2 * descriptionLength > headerSize))
        return TPictureRefusal::Damaged;
    const TPictureRefusal size = CheckSize(frame, MulDiv(right - left, kScreenDpi, kHundredthMmPerInch),
                                           MulDiv(bottom - top, kScreenDpi, kHundredthMmPerInch), pixelLimit);
    if (size != TPictureRefusal::None)
        return size;

    // A file that ends without its end record is whole when it ends where
    // its header says it does.
    const qint64 declaredEnd = in.U32(48);
    qint64 at = 0;
    qint64 records = 0;
    for (;;) {
        if (at > 0 && at == in.Size() && at == declaredEnd)
            break;
        if (!in.Has(at, kEmfMinRecordSize))
            return TPictureRefusal::Damaged;
        const quint32 type = in.U32(at);
        const qint64 bytes = in.U32(at + 4);
        if (bytes < kEmfMinRecordSize || bytes % 4 != 0 || !in.Has(at, bytes))
            return TPictureRefusal::Damaged;
        if (++records > kMetafileMaxRecords)
            return TPictureRefusal::TooLarge;
        at += bytes;
        if (type == kEmfEnd)
            break;
    }

    frame.Format = TPictureFormat::Emf;
    frame.FirstRecord = headerSize;
    frame.Length = at;
    frame.DotsPerMmX = double(devicePixelsX) / double(deviceMmX);
    frame.DotsPerMmY = double(devicePixelsY) / double(deviceMmY);
    frame.Left = left / 100.0 * frame.DotsPerMmX;
    frame.Top = top / 100.0 * frame.DotsPerMmY;
    frame.FrameWidth = (right - left) / 100.0 * frame.DotsPerMmX;
    frame.FrameHeight = (bottom - top) / 100.0 * frame.DotsPerMmY;
    return TPictureRefusal::None;
}

} // namespace

TPictureRefusal ReadMetafileFrame(QByteArrayView bytes, qint64 pixelLimit, TMetafileFrame &frame)
{
    frame = TMetafileFrame();
    const TLittleEndian in(bytes);
    switch (PictureFormatOf(bytes)) {
    case TPictureFormat::Wmf:
        return ReadWmf(in, pixelLimit, frame);
    case TPictureFormat::Emf:
        return ReadEmf(in, pixelLimit, frame);
    default:
        return TPictureRefusal::Damaged;
    }
}

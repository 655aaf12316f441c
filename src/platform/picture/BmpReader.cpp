// The BMP reader: every depth from 1 to 32 bits, RLE4 and RLE8, bit fields,
// top-down rows, the OS/2 headers. Our own reader rather than the toolkit's,
// so that every field is checked against the bytes that are there, a pixel
// that names a colour the palette lacks or a run that leaves the picture
// refuses the file, and the size is judged before anything is allocated.
// The metafile player reads the bitmaps inside metafiles with it too.
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <vector>

#include "platform/PictureDecoders.h"

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12;     // OS/2 1.x and Windows 2.x
constexpr qint64 kInfoHeaderSize = 40;     // BITMAPINFOHEADER
constexpr qint64 kOs2HeaderSize = 64;      // OS/2 2.x, also cut down to 16
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
constexpr quint32 kBiRle4 = 2;
constexpr quint32 kBiBitfields = 3;
constexpr quint32 kBiAlphaBitfields = 6;

bool KnownHeaderSize(qint64 size)
{
    return size == kCoreHeaderSize || size == 16 || size == kInfoHeaderSize || size == 52 || size == 56
        || size == kOs2HeaderSize || size == 108 || size == 124;
}

// One colour channel of a pixel with bit fields, widened to eight bits.
class TChannel
{
public:
    explicit TChannel(quint32 mask)
        : mask_(mask)
        , shift_(mask ? std::countr_zero(mask) : 0)
        , max_(mask ? quint64(mask >> shift_) : 0)
    {
    }

    quint32 Of(quint32 pixel) const
    {
        if (max_ == 0)
            return 0;
        const quint64 value = (pixel & mask_) >> shift_;
        if (max_ == 255)
            return quint32(value);
        return quint32((value * 255 + max_ / 2) / max_);
    }

private:
    quint32 mask_;
    int shift_;
    quint64 max_;
};

struct TBmpHeader
{
    qint64 width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    quint32 compression = kBiRgb;
    quint32 masks[3] = {0, 0, 0};
    std::vector<QRgb> palette;
    qint64 pixelOffset = 0;
};

// Reads the headers and the palette; a refusal when they are not those of
// a picture we can show within the limits.
TPictureRefusal ReadHeader(const TLittleEndian &in, qint64 pixelLimit, TBmpHeader &header)
{
    constexpr TPictureRefusal kDamaged = TPictureRefusal::Damaged;
    if (!in.Has(0, kFileHeaderSize + 4) || in.U8(0) != 'B' || in.U8(1) != 'M')
        return kDamaged;
    const qint64 infoSize = in.U32(kFileHeaderSize);
    if (!KnownHeaderSize(infoSize) || !in.Has(kFileHeaderSize, infoSize))
        return kDamaged;
    const qint64 info = kFileHeaderSize;
    const bool core = infoSize == kCoreHeaderSize;
    if (core) {
        header.width = in.U16(info + 4);
        header.height = in.U16(info + 6);
        header.bits = in.U16(info + 10);
    } else {
        header.width = in.S32(info + 4);
        header.height = in.S32(info + 8);
        header.bits = in.U16(info + 14);
        header.compression = infoSize >= 20 ? in.U32(info + 16) : kBiRgb;
    }
    // OS/2 2.x numbers its Huffman and RLE24 compressions where Windows has
    // bit fields and JPEG; neither is read here.
    if (infoSize == 16 || infoSize == kOs2HeaderSize) {
        if (header.compression != kBiRgb && header.compression != kBiRle8 && header.compression != kBiRle4)
            return kDamaged;
    }
    header.topDown = header.height < 0;
    header.height = std::abs(header.height);
    if (header.width <= 0 || header.height <= 0)
        return kDamaged;
    if (!PictureSizeAllowed(header.width, header.height, pixelLimit))
        return TPictureRefusal::TooLarge;

    const int bits = header.bits;
    switch (header.compression) {
    case kBiRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return kDamaged;
        break;
    case kBiRle8:
    case kBiRle4:
        // Runs start at the bottom row; a top-down run-length picture does
        // not exist.
        if (bits != (header.compression == kBiRle8 ? 8 : 4) || header.topDown)
            return kDamaged;
        break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (bits != 16 && bits != 32)
            return kDamaged;
        break;
    default:
        return kDamaged;
    }

    qint64 next = info + infoSize;
    if (header.compression == kBiBitfields || header.compression == kBiAlphaBitfields) {
        // The masks follow a plain info header and lie inside the longer ones.
        const qint64 masks = infoSize == kInfoHeaderSize ? next : info + kInfoHeaderSize;
        if (!in.Has(masks, 12))
            return kDamaged;
        for (int i = 0; i < 3; ++i)
            header.masks[i] = in.U32(masks + 4 * i);
        if (infoSize == kInfoHeaderSize)
            next += header.compression == kBiAlphaBitfields ? 16 : 12;
    } else if (bits == 16) {
        header.masks[0] = 0x7C00, header.masks[1] = 0x03E0, header.masks[2] = 0x001F;
    } else if (bits == 32) {
        header.masks[0] = 0xFF0000, header.masks[1] = 0x00FF00, header.masks[2] = 0x0000FF;
    }

    const qint64 declaredOffset = in.U32(10);
    if (bits <= 8) {
        const qint64 entrySize = core ? 3 : 4;
        const qint64 used = core || infoSize < 36 ? 0 : in.U32(info + 32);
        qint64 count = used > 0 && used < (qint64(1) << bits) ? used : qint64(1) << bits;
        // Some writers store fewer entries than they announce; the pixel
        // data's offset tells how many are really there.
        const qint64 room = (declaredOffset > next && declaredOffset <= in.Size() ? declaredOffset : in.Size()) - next;
        count = std::min(count, std::max<qint64>(room, 0) / entrySize);
        if (count == 0)
            return kDamaged;
        header.palette.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 at = next + i * entrySize;
            header.palette.push_back(qRgb(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
        }
        next += count * entrySize;
    }
    // An offset that points into the headers is a writer's slip; the pixels
    // then follow the palette.
    header.pixelOffset = declaredOffset >= next ? declaredOffset : next;
    if (header.pixelOffset > in.Size())
        return kDamaged;
    return TPictureRefusal::None;
}

// Rows stored one after the other, each padded to four bytes (the last one's
// padding may be missing).
bool ReadPlainRows(const TLittleEndian &in, const TBmpHeader &header, QImage &picture)
{
    const qint64 width = header.width, height = header.height;
    const int bits = header.bits;
    const qint64 rowBytes = (width * bits + 7) / 8;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (!in.Has(header.pixelOffset, stride * (height - 1) + rowBytes))
        return false;
    const TChannel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
    const std::vector<QRgb> &palette = header.palette;
    for (qint64 row = 0; row < height; ++row) {
        const quint8 *source = in.Data(header.pixelOffset + row * stride);
        auto *target = reinterpret_cast<QRgb *>(picture.scanLine(int(header.topDown ? row : height - 1 - row)));
        switch (bits) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / bits;
            const quint32 mask = (1u << bits) - 1;
            for (qint64 x = 0; x < width; ++x) {
                const int shift = bits * (perByte - 1 - int(x % perByte));
                const quint32 index = (source[x / perByte] >> shift) & mask;
                if (index >= palette.size())
                    return false;
                target[x] = palette[index];
            }
            break;
        }
        case 16:
        case 32:
            for (qint64 x = 0; x < width; ++x) {
                const quint32 pixel = bits == 16 ? qFromLittleEndian<quint16>(source + 2 * x)
                                                 : qFromLittleEndian<quint32>(source + 4 * x);
                target[x] = qRgb(red.Of(pixel), green.Of(pixel), blue.Of(pixel));
            }
            break;
        case 24:
            for (qint64 x = 0; x < width; ++x, source += 3)
                target[x] = qRgb(source[2], source[1], source[0]);
            break;
        }
    }
    return true;
}

// Run-length pictures: pairs of a count and a colour index (two alternating
// indices in RLE4), or an escape: end of line, end of picture, a jump, or a
// run of literal indices padded to a 16-bit boundary. Pixels no record
// reaches keep the first palette colour. A record that would write beyond
// its row or the picture, or an index beyond the palette, refuses the file;
// data that ends between two records ends the picture.
bool ReadRunLengthRows(const TLittleEndian &in, const TBmpHeader &header, QImage &picture)
{
    const bool four = header.compression == kBiRle4;
    const qint64 width = header.width, height = header.height;
    const std::vector<QRgb> &palette = header.palette;
    picture.fill(palette[0]);
    qint64 x = 0, y = 0;
    qint64 at = header.pixelOffset;
    // The next pixel of the current row.
    auto put = [&](quint32 index) {
        if (index >= palette.size())
            return false;
        reinterpret_cast<QRgb *>(picture.scanLine(int(height - 1 - y)))[x++] = palette[index];
        return true;
    };
    while (in.Has(at, 2)) {
        const quint32 count = in.U8(at), value = in.U8(at + 1);
        at += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return false;
            for (quint32 i = 0; i < count; ++i)
                if (!put(four ? (i % 2 ? value & 0x0F : value >> 4) : value))
                    return false;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (!in.Has(at, 2))
                return false;
            x += in.U8(at);
            y += in.U8(at + 1);
            at += 2;
            if (x > width || y > height)
                return false;
        } else {
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (!in.Has(at, bytes) || y >= height || x + value > width)
                return false;
            for (quint32 i = 0; i < value; ++i) {
                const quint32 byte = in.U8(at + (four ? i / 2 : i));
                if (!put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte))
                    return false;
            }
            at += (bytes + 1) / 2 * 2;
        }
    }
    // A lone byte left over is a record cut in two.
    return at >= in.Size();
}

} // namespace

TPictureResult DecodeBmp(QByteArrayView bytes, qint64 pixelLimit)
{
    const TLittleEndian in(bytes);
    TBmpHeader header;
    const TPictureRefusal refusal = ReadHeader(in, pixelLimit, header);
    if (refusal != TPictureRefusal::None)
        return TPictureResult::Refused(refusal);
    QImage picture(int(header.width), int(header.height), QImage::Format_RGB32);
    if (picture.isNull())
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    const bool read = header.compression == kBiRle8 || header.compression == kBiRle4
                    ? ReadRunLengthRows(in, header, picture)
                    : ReadPlainRows(in, header, picture);
    if (!read)
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    return TPictureResult::Accepted(std::move(picture));
}


/*
 * Turns the bitmaps in metafiles into images by rebuilding each one as a whole BMP file in memory
 * and passing it to DecodeBmp, so one reader decodes every kind. ReadDib copies the header and
 * masks, copies or resolves the colour table, adds a file header through BmpFileOf, and can take
 * alpha from 32-bit rows. ReadPackedDib only finds where the bits begin in a packed bitmap and
 * hands both halves to ReadDib. ReadBitmap16 writes a top-down 40-byte header and colour table and
 * pads the rows. Any failure gives an empty TDib.
 */
#include "platform/metafile/MetafileBitmaps.h"

#include <QByteArray>
#include <algorithm>

#include "platform/PictureDecoders.h"

namespace gdi {

namespace {

constexpr qint64 kCoreHeaderSize = 12;
constexpr qint64 kInfoHeaderSize = 40;
constexpr quint32 kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Little-endian, low byte first: 0x1234 appends 0x34 then 0x12.
void Put16(QByteArray &bytes, quint16 v)
{
    bytes.append(char(v & 0xFF)).append(char(v >> 8));
}

void Put32(QByteArray &bytes, quint32 v)
{
    Put16(bytes, quint16(v & 0xFFFF));
    Put16(bytes, quint16(v >> 16));
}

// A BMP file of the headers and colour table `info` and the rows `bits`.
QByteArray BmpFileOf(const QByteArray &info, QByteArrayView bits)
{
    QByteArray file;
    file.reserve(14 + info.size() + bits.size());
    // The 14-byte file header: the signature, the file's total size, a reserved zero and the
    // offset of the bits. A 40-byte header with 16 quads (104 bytes) puts the bits at 118.
    file.append("BM");
    Put32(file, quint32(14 + info.size() + bits.size()));
    Put32(file, 0);
    Put32(file, quint32(14 + info.size()));
    file.append(info);
    file.append(bits.data(), bits.size());
    return file;
}

// The rows' premultiplied alpha from a 32-bit bitmap's fourth bytes.
QImage WithAlpha(const QImage &colours, QByteArrayView bits, bool bottomUp)
{
    const int width = colours.width(), height = colours.height();
    // Rows too short to hold four bytes a pixel keep the colours as decoded, opaque.
    if (bits.size() < qsizetype(width) * height * 4)
        return colours;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        // The decoded image runs top-down while `bits` keep file order. With height 10, a
        // bottom-up bitmap's y 0 is stored row 9.
        const int row = bottomUp ? height - 1 - y : y;
        const auto *from = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        // Offset 3 is each pixel's fourth byte; rows of width × 4 bytes need no padding.
        const auto *alpha = reinterpret_cast<const quint8 *>(bits.data()) + qsizetype(row) * width * 4 + 3;
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha[4 * x];
            // Each channel is clamped to alpha so the pixel stays valid premultiplied: red 200 at
            // alpha 128 becomes 128.
            to[x] = qRgba(std::min(qRed(from[x]), a), std::min(qGreen(from[x]), a), std::min(qBlue(from[x]), a), a);
        }
    }
    return image;
}

} // namespace

TDib ReadDib(QByteArrayView info, QByteArrayView bits, int usage, const std::vector<QRgb> &palette,
             qint64 pixelLimit, bool alpha)
{
    const TLittleEndian in(info);
    if (!in.Has(0, 4))
        return {};
    const qint64 headerSize = in.U32(0);
    if (headerSize < kCoreHeaderSize || !in.Has(0, headerSize))
        return {};
    const bool core = headerSize == kCoreHeaderSize;
    // An info header needs at least 16 bytes to reach the bit count at offset 14.
    if (!core && headerSize < 16)
        return {};
    const int bitCount = core ? in.U16(10) : in.U16(14);
    // A core height is unsigned and so never negative; an info height is signed, and negative
    // means top-down.
    const qint64 height = core ? qint64(in.U16(6)) : qint64(in.S32(8));
    // Headers too short for the compression or used-colours fields count as uncompressed with a
    // full table.
    const quint32 compression = core || headerSize < 20 ? kBiRgb : in.U32(16);
    const qint64 used = core || headerSize < 36 ? 0 : in.U32(32);
    // At 8 bits or fewer: `used` if between 1 and 2^bits − 1, else 2^bits. A 4-bit bitmap with
    // used 0 or 20 gets 16; with used 5, 5.
    qint64 colours = bitCount <= 8 ? (used > 0 && used < (qint64(1) << bitCount) ? used : qint64(1) << bitCount) : 0;
    qint64 masks = 0;
    // Only a 40-byte header is followed by separate masks: three (12 bytes) for bitfields, four
    // (16) with alpha.
    if (headerSize == kInfoHeaderSize)
        masks = compression == kBiBitfields ? 12 : compression == kBiAlphaBitfields ? 16 : 0;

    // The headers as they are, then the colour table as RGB quads.
    QByteArray header(info.data(), qsizetype(headerSize));
    if (!in.Has(headerSize, masks))
        return {};
    header.append(info.data() + headerSize, qsizetype(masks));
    const qint64 tableAt = headerSize + masks;
    if (usage == 1) {
        // DIB_PAL_COLORS: 16-bit indices into the selected palette.
        colours = std::min(colours, (in.Size() - tableAt) / 2);
        // The table is cut to the whole entries `info` holds. An index past the palette becomes
        // opaque black; core entries are three bytes, others have a zero fourth.
        for (qint64 i = 0; i < colours; ++i) {
            const size_t index = in.U16(qsizetype(tableAt + 2 * i));
            const QRgb c = index < palette.size() ? palette[index] : 0xFF000000;
            header.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (!core)
                header.append('\0');
        }
    } else {
        const qint64 entry = core ? 3 : 4;
        // Copied as is, cut to the whole entries present.
        colours = std::min(colours, (in.Size() - tableAt) / entry);
        header.append(info.data() + tableAt, qsizetype(colours * entry));
    }

    const TPictureResult read = DecodeBmp(BmpFileOf(header, bits), pixelLimit);
    if (!read.Ok())
        return {};
    TDib dib;
    dib.bottomUp = height > 0;
    dib.monochrome = bitCount == 1;
    // Alpha is taken only from uncompressed 32-bit rows; bitfield images stay as decoded.
    dib.image = alpha && bitCount == 32 && compression == kBiRgb ? WithAlpha(read.Picture, bits, dib.bottomUp)
                                                                 : read.Picture;
    return dib;
}

TDib ReadPackedDib(QByteArrayView packed, int usage, const std::vector<QRgb> &palette, qint64 pixelLimit)
{
    const TLittleEndian in(packed);
    if (!in.Has(0, 4))
        return {};
    const qint64 headerSize = in.U32(0);
    if (headerSize < kCoreHeaderSize || !in.Has(0, headerSize))
        return {};
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize < 16)
        return {};
    // Where the bits begin: after the headers, the masks and the colour
    // table, as large as the header says.
    const int bitCount = core ? in.U16(10) : in.U16(14);
    const quint32 compression = core || headerSize < 20 ? kBiRgb : in.U32(16);
    const qint64 used = core || headerSize < 36 ? 0 : in.U32(32);
    // Above 8 bits the table holds `used` entries, at most 65536, so a large `used` cannot push
    // the bits' offset far.
    const qint64 colours = bitCount <= 8 ? (used > 0 && used < (qint64(1) << bitCount) ? used : qint64(1) << bitCount)
                                         : std::min<qint64>(used, 1 << 16);
    qint64 masks = 0;
    if (headerSize == kInfoHeaderSize)
        masks = compression == kBiBitfields ? 12 : compression == kBiAlphaBitfields ? 16 : 0;
    // A 40-byte 8-bit header with used 0 and RGB entries puts the bits at 40 + 256 × 4 = 1064.
    const qint64 entry = usage == 1 ? 2 : core ? 3 : 4;
    const qint64 bitsAt = headerSize + masks + colours * entry;
    if (!in.Has(0, bitsAt))
        return {};
    return ReadDib(packed.first(qsizetype(bitsAt)), packed.sliced(qsizetype(bitsAt)), usage, palette, pixelLimit);
}

TDib ReadBitmap16(QByteArrayView header, QByteArrayView bits, qint64 pixelLimit)
{
    const TLittleEndian in(header);
    if (!in.Has(0, 10))
        return {};
    const qint64 width = in.S16(2), height = in.S16(4), rowBytes = in.S16(6);
    const int planes = in.U8(8), bitCount = in.U8(9);
    if (width <= 0 || height <= 0 || planes != 1 || rowBytes <= 0
        || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24))
        return {};
    // Each source row must hold the pixels in whole bytes: width 10 at 4 bits needs 5.
    if (rowBytes < (width * bitCount + 7) / 8 || bits.size() < rowBytes * height)
        return {};
    if (!PictureSizeAllowed(width, height, pixelLimit))
        return {};
    // As a top-down BMP: rows padded to four bytes, the colours of a 1-bit
    // bitmap black and white, the others the first ones of the default
    // palette.
    QByteArray info;
    Put32(info, 40);
    Put32(info, quint32(width));
    // A negative height makes the BMP top-down, matching the Bitmap16's row order.
    Put32(info, quint32(-height));
    Put16(info, 1);
    Put16(info, quint16(bitCount));
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 0);
    if (bitCount <= 8) {
        static const QRgb kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        const int count = 1 << bitCount;
        for (int i = 0; i < count; ++i) {
            // Palette colours are written low byte first as blue, green, red, zero. In an 8-bit
            // bitmap, index 16 repeats index 0.
            const QRgb c = bitCount == 1 ? (i ? 0xFFFFFF : 0) : kVga[i % 16];
            Put32(info, c);
        }
    }
    // Rows padded to four bytes: width 10 at 4 bits is 40 bits, so 8 bytes, of which 5 are copied
    // and the rest stay zero.
    const qsizetype stride = qsizetype((width * bitCount + 31) / 32 * 4);
    QByteArray rows(stride * height, '\0');
    for (qint64 y = 0; y < height; ++y)
        std::copy_n(bits.data() + y * rowBytes, (width * bitCount + 7) / 8, rows.data() + y * stride);
    const TPictureResult read = DecodeBmp(BmpFileOf(info, rows), pixelLimit);
    if (!read.Ok())
        return {};
    TDib dib;
    dib.image = read.Picture;
    dib.monochrome = bitCount == 1;
    return dib;
}

} // namespace gdi

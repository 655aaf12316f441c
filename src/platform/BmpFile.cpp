// The 24-bit BMP writer (platform/PictureFile.h); the reader is in
// BmpReader.cpp.
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/AtomicFile.h"
#include "platform/PictureFile.h"

namespace {

// The two header sizes add up to 54, the offset of the pixel data.
constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40;
constexpr quint32 kBiRgb = 0;
// Buffered pixel bytes go to the file once they reach 1 MiB.
constexpr int kWriterChunk = 1 << 20;
constexpr quint32 kHeaders = quint32(kFileHeaderSize + kInfoHeaderSize);

// A converted picture is written beside the user's own files: until it is
// done its temporary file says what it is ("照片.bmp.綺彩匣轉換中.tmp"), in
// case a crash leaves it there.
const QString kConvertingLabel = QStringLiteral("綺彩匣轉換中");

// Lays `count` pixels out as a BMP row does (blue, green, red), pads the row
// with zeros to `stride` bytes. Four pixels go out as three 32-bit words at a
// time.
void PackBgrRow(const QRgb *in, quint32 count, quint8 *out, qsizetype stride)
{
    // end marks the row's padded length; the bytes after the pixels are zeroed.
    quint8 *const end = out + stride;
    for (; count >= 4; count -= 4, in += 4, out += 12) {
        const quint32 p0 = in[0], p1 = in[1], p2 = in[2], p3 = in[3];
        // A QRgb is 0xAARRGGBB, so its low three bytes in little-endian order are blue, green,
        // red. Each word takes the three bytes of one pixel plus the low bytes of the next, and
        // alpha is dropped: four pixels make 12 bytes.
        const quint32 words[3] = {
            qToLittleEndian((p0 & 0xFFFFFFu) | p1 << 24),
            qToLittleEndian((p1 >> 8 & 0xFFFFu) | p2 << 16),
            qToLittleEndian((p2 >> 16 & 0xFFu) | p3 << 8),
        };
        std::memcpy(out, words, sizeof words);
    }
    // The zero to three pixels left over are written byte by byte.
    for (; count > 0; --count, ++in, out += 3) {
        const QRgb pixel = *in;
        out[0] = quint8(qBlue(pixel));
        out[1] = quint8(qGreen(pixel));
        out[2] = quint8(qRed(pixel));
    }
    std::fill(out, end, quint8(0));
}

qsizetype Bmp24Stride(int width)
{
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, padded to 16.
    return (qsizetype(width) * 3 + 3) / 4 * 4;
}

// The file and information headers of a 24-bit BMP file, 96 dots per inch.
QByteArray Bmp24Headers(quint32 width, quint32 height)
{
    const quint32 pixelBytes = quint32(Bmp24Stride(int(width))) * height;
    constexpr quint32 kPixelsPerMetre = 3780;
    QByteArray headers;
    headers.reserve(kHeaders);
    auto put16 = [&](quint16 v) { headers.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    headers.append("BM");
    // The file size is the 54 header bytes plus stride * height.
    put32(kHeaders + pixelBytes);
    put32(0);
    put32(kHeaders);
    put32(quint32(kInfoHeaderSize));
    put32(width);
    // A positive height means the rows are stored bottom-up.
    put32(height);
    put16(1);
    put16(24);
    put32(kBiRgb);
    put32(pixelBytes);
    // 3780 pixels per metre is about 96 dots per inch.
    put32(kPixelsPerMetre);
    put32(kPixelsPerMetre);
    put32(0);
    put32(0);
    return headers;
}

bool Fail(QString *error, const QString &reason)
{
    // A null error pointer is allowed; the reason is then dropped.
    if (error)
        *error = reason;
    return false;
}

bool TooLargeForBmp(int width, int height)
{
    return width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide;
}

} // namespace

TBmp24Rows::TBmp24Rows(int width, int height)
{
    // On refusal or a failed allocation the fields stay unset; SaveBmp24 refuses a TBmp24Rows
    // whose Width is 0.
    if (TooLargeForBmp(width, height))
        return;
    try {
        FBytes = QByteArray(Bmp24Stride(width) * height, Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        return;
    }
    FWidth = width;
    FHeight = height;
    FStride = Bmp24Stride(width);
    FData = reinterpret_cast<quint8 *>(FBytes.data());
}

void TBmp24Rows::SetRow(int y, const QRgb *pixels)
{
    // Row y counted from the top is stored bottom-up: with height 3, row 0 goes at 2 * stride.
    // pixels must hold FWidth entries.
    PackBgrRow(pixels, quint32(FWidth), FData + (FHeight - 1 - y) * FStride, FStride);
}

bool SaveBmp24(const QImage &picture, const QString &path, QString *error, const std::atomic<bool> *stop)
{
    if (picture.isNull() || TooLargeForBmp(picture.width(), picture.height()))
        return Fail(error, FileWriteFailure(path, QStringLiteral("圖片是空的或太大。")));
    // Both 32-bit formats are read as QRgb scanlines directly, and their alpha is dropped when
    // packing; other formats are converted first.
    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_RGB32);
    const quint32 width = quint32(source.width()), height = quint32(source.height());
    const qsizetype stride = Bmp24Stride(int(width));

    QByteArray chunk = Bmp24Headers(width, height);
    // A flush happens once the buffer reaches 1 MiB, so it never holds more than that plus one
    // row.
    chunk.reserve(std::max<qsizetype>(kWriterChunk, kHeaders) + stride);
    AtomicFileWriter file(path);
    file.SetTemporaryLabel(kConvertingLabel);
    if (!file.Open())
        return Fail(error, file.Error());
    // BMP stores the bottom row first, so rows are read from the last upward.
    for (int row = int(height) - 1; row >= 0; --row) {
        // Cancelling discards the temporary file and returns an empty reason, which is not the
        // same as a failure message.
        if (stop && stop->load(std::memory_order_relaxed)) {
            file.Discard();
            return Fail(error, QString());
        }
        const qsizetype start = chunk.size();
        chunk.resize(start + stride);
        PackBgrRow(reinterpret_cast<const QRgb *>(source.constScanLine(row)), width,
                   reinterpret_cast<quint8 *>(chunk.data() + start), stride);
        // The headers go out with the first flush; row 0 forces the final, shorter one.
        if (chunk.size() >= kWriterChunk || row == 0) {
            if (!file.Write(chunk))
                return Fail(error, file.Error());
            chunk.resize(0);
        }
    }
    if (!file.Commit())
        return Fail(error, file.Error());
    return true;
}

bool SaveBmp24(const TBmp24Rows &rows, const QString &path, QString *error, const std::atomic<bool> *stop)
{
    // A Width of 0 is how a refused or failed TBmp24Rows shows.
    if (rows.Width() == 0)
        return Fail(error, FileWriteFailure(path, QStringLiteral("圖片是空的或太大。")));
    AtomicFileWriter file(path);
    file.SetTemporaryLabel(kConvertingLabel);
    if (!file.Open())
        return Fail(error, file.Error());
    if (!file.Write(Bmp24Headers(quint32(rows.Width()), quint32(rows.Height()))))
        return Fail(error, file.Error());
    const QByteArrayView bytes = rows.Bytes();
    // The bytes are already bottom-up and padded; they go out in 1 MiB slices, the last slice
    // shorter.
    for (qsizetype at = 0; at < bytes.size(); at += kWriterChunk) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            file.Discard();
            return Fail(error, QString());
        }
        if (!file.Write(bytes.sliced(at, std::min<qsizetype>(kWriterChunk, bytes.size() - at))))
            return Fail(error, file.Error());
    }
    if (!file.Commit())
        return Fail(error, file.Error());
    return true;
}

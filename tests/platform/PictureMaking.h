#pragma once
// Picture files made byte by byte for the loader's tests: BMP with any
// header, depth and compression, placeable WMF and EMF with filled
// rectangles, and JPEG in every colour space libjpeg writes.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QtEndian>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace picture_making {

inline void Put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

inline void Put32(QByteArray &bytes, quint32 value)
{
    Put16(bytes, quint16(value & 0xFFFF));
    Put16(bytes, quint16(value >> 16));
}

inline void Set32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

// ---- BMP ----------------------------------------------------------------

struct BmpSpec
{
    int headerSize = 40;  // 12 (OS/2 1.x), 40, 64 (OS/2 2.x), 108, 124
    qint32 width = 1, height = 1;  // a negative height: top-down rows
    int bits = 24;
    quint32 compression = 0;
    QList<QRgb> palette;  // written with 3-byte entries after a 12-byte header
    QList<quint32> masks;  // after a 40-byte header, inside the longer ones
    QByteArray pixels;     // as they stand in the file
};

inline QByteArray BmpFile(const BmpSpec &spec)
{
    QByteArray info;
    if (spec.headerSize == 12) {
        Put32(info, 12);
        Put16(info, quint16(spec.width));
        Put16(info, quint16(spec.height));
        Put16(info, 1);
        Put16(info, quint16(spec.bits));
    } else {
        Put32(info, quint32(spec.headerSize));
        Put32(info, quint32(spec.width));
        Put32(info, quint32(spec.height));
        Put16(info, 1);
        Put16(info, quint16(spec.bits));
        Put32(info, spec.compression);
        Put32(info, quint32(spec.pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, quint32(spec.palette.size()));
        Put32(info, 0);
        if (spec.headerSize > 40) {
            for (int i = 0; i < 4; ++i)
                Put32(info, i < spec.masks.size() ? spec.masks[i] : 0);
            info.append(spec.headerSize - info.size(), '\0');
        }
    }
    if (spec.headerSize == 40)
        for (quint32 mask : spec.masks)
            Put32(info, mask);
    for (QRgb colour : spec.palette) {
        info.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        if (spec.headerSize != 12)
            info.append('\0');
    }
    QByteArray file("BM");
    Put32(file, quint32(14 + info.size() + spec.pixels.size()));
    Put32(file, 0);
    Put32(file, quint32(14 + info.size()));
    return file + info + spec.pixels;
}

// ---- WMF and EMF ------------------------------------------------------------

// A rectangle filled with a colour (0x00BBGGRR), no outline.
struct FilledRect
{
    QRect rect;  // left, top and the exclusive right and bottom edges
    quint32 colour;
};

// A placeable WMF whose frame is `frame` in units of 1/`inch` inch, with the
// window set to the frame.
inline QByteArray WmfFile(QRect frame, int inch, const QList<FilledRect> &rects)
{
    QByteArray file;
    Put32(file, 0x9AC6CDD7);
    Put16(file, 0);
    Put16(file, quint16(frame.left()));
    Put16(file, quint16(frame.top()));
    Put16(file, quint16(frame.left() + frame.width()));
    Put16(file, quint16(frame.top() + frame.height()));
    Put16(file, quint16(inch));
    Put32(file, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(file.constData() + i);
    Put16(file, checksum);

    QByteArray records;
    auto record = [&](quint16 function, const QList<quint16> &parameters) {
        Put32(records, quint32(3 + parameters.size()));
        Put16(records, function);
        for (quint16 p : parameters)
            Put16(records, p);
    };
    record(0x020B, {quint16(frame.top()), quint16(frame.left())});      // SETWINDOWORG
    record(0x020C, {quint16(frame.height()), quint16(frame.width())});  // SETWINDOWEXT
    record(0x02FA, {5, 0, 0, 0, 0});                                    // CREATEPENINDIRECT, null pen
    record(0x012D, {0});                                                // SELECTOBJECT
    quint16 object = 1;
    for (const FilledRect &r : rects) {
        record(0x02FC, {0, quint16(r.colour & 0xFFFF), quint16(r.colour >> 16), 0});  // CREATEBRUSHINDIRECT
        record(0x012D, {object});
        record(0x041B, {quint16(r.rect.top() + r.rect.height()), quint16(r.rect.left() + r.rect.width()),
                        quint16(r.rect.top()), quint16(r.rect.left())});  // RECTANGLE
        record(0x01F0, {object});                                          // DELETEOBJECT
        record(0x012D, {0});
    }
    record(0x0000, {});  // EOF

    QByteArray header;
    Put16(header, 1);
    Put16(header, 9);
    Put16(header, 0x0300);
    Put32(header, quint32((18 + records.size()) / 2));
    Put16(header, quint16(1 + rects.size()));
    Put32(header, 9);  // the largest record, in words
    Put16(header, 0);
    return file + header + records;
}

// An EMF drawn on a 96-dpi reference device, so that a logical unit is a
// pixel of the picture; `frame` in pixels.
inline QByteArray EmfFile(QRect frame, const QList<FilledRect> &rects)
{
    constexpr qint32 kHundredthMmPerPixel = 2540;  // over 96
    QByteArray file;
    Put32(file, 1);
    Put32(file, 108);
    Put32(file, quint32(frame.left()));
    Put32(file, quint32(frame.top()));
    Put32(file, quint32(frame.right()));
    Put32(file, quint32(frame.bottom()));
    Put32(file, quint32(frame.left() * kHundredthMmPerPixel / 96));
    Put32(file, quint32(frame.top() * kHundredthMmPerPixel / 96));
    Put32(file, quint32((frame.left() + frame.width()) * kHundredthMmPerPixel / 96));
    Put32(file, quint32((frame.top() + frame.height()) * kHundredthMmPerPixel / 96));
    Put32(file, 0x464D4520);
    Put32(file, 0x10000);
    Put32(file, 0);  // size, set below
    Put32(file, 0);  // records, set below
    Put16(file, quint16(2 + rects.size()));
    Put16(file, 0);
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 960);  // the reference device: 960 x 960 pixels at 96 dpi
    Put32(file, 960);
    Put32(file, 254);
    Put32(file, 254);
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, 254000);
    Put32(file, 254000);
    quint32 count = 1;
    auto record = [&](quint32 type, const QList<quint32> &parameters) {
        Put32(file, type);
        Put32(file, quint32(8 + 4 * parameters.size()));
        for (quint32 p : parameters)
            Put32(file, p);
        ++count;
    };
    record(38, {1, 5, 0, 0, 0});  // CREATEPEN, null pen
    record(37, {1});              // SELECTOBJECT
    for (const FilledRect &r : rects) {
        record(39, {2, 0, r.colour, 0});  // CREATEBRUSHINDIRECT
        record(37, {2});
        record(43, {quint32(r.rect.left()), quint32(r.rect.top()), quint32(r.rect.left() + r.rect.width()),
                    quint32(r.rect.top() + r.rect.height())});  // RECTANGLE
        record(40, {2});                                        // DELETEOBJECT
    }
    record(14, {0, 16, 20});  // EOF
    Set32(file, 48, quint32(file.size()));
    Set32(file, 52, count);
    return file;
}

// ---- JPEG -------------------------------------------------------------------

// The picture through libjpeg at quality 100 without chroma subsampling, in
// `space` (JCS_GRAYSCALE, JCS_YCbCr, JCS_RGB, JCS_CMYK or JCS_YCCK).
// CMYK is written as Adobe writes it: inverted inks with Adobe's marker.
inline QByteArray JpegFile(const QImage &picture, J_COLOR_SPACE space)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    const bool cmyk = space == JCS_CMYK || space == JCS_YCCK;
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = space == JCS_GRAYSCALE ? 1 : cmyk ? 4 : 3;
    info.in_color_space = space == JCS_GRAYSCALE ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, space);
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(picture.width() * info.input_components, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        auto *out = reinterpret_cast<unsigned char *>(row.data());
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (space == JCS_GRAYSCALE) {
                *out++ = JSAMPLE(qGray(pixel));
            } else if (cmyk) {
                const int k = 255 - std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
                *out++ = JSAMPLE(255 - ink(qRed(pixel)));
                *out++ = JSAMPLE(255 - ink(qGreen(pixel)));
                *out++ = JSAMPLE(255 - ink(qBlue(pixel)));
                *out++ = JSAMPLE(255 - k);
            } else {
                *out++ = JSAMPLE(qRed(pixel));
                *out++ = JSAMPLE(qGreen(pixel));
                *out++ = JSAMPLE(qBlue(pixel));
            }
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const QByteArray file(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

} // namespace picture_making

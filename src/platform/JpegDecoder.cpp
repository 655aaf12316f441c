// JPEG pictures through libjpeg itself. libjpeg reports a fatal error by
// calling a handler that must not return; ours jumps back to the decoder,
// which refuses the picture, so no file can end the program. Warnings are
// silent: a picture with a damaged stretch shows what libjpeg recovers,
// except one that ends early, which is refused as cut short.
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "platform/PictureDecoders.h"

namespace {

// A progressive file may hold any number of scans over the same pixels;
// genuine ones have a dozen or so.
constexpr int kMaxScans = 1000;
constexpr int kRowsAtOnce = 16;
// Straight into the picture's 32-bit pixels, with an opaque alpha byte.
constexpr J_COLOR_SPACE kPictureColorSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct TJpegDecode
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf failed;
    qint64 pixelLimit = 0;
    bool tooLarge = false;
    QImage picture;
    std::vector<JSAMPLE> cmykRow;
};

TJpegDecode &DecodeOf(j_common_ptr info)
{
    return *static_cast<TJpegDecode *>(info->client_data);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(DecodeOf(info).failed, 1);
}

void EmitMessage(j_common_ptr info, int level)
{
    // libjpeg fills a file that ends early with grey; we refuse it instead.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(info);
}

void OutputMessage(j_common_ptr) {}

void MonitorProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        ErrorExit(info);
}

quint8 Ink(int value, int black)
{
    return quint8((value * black + 127) / 255);
}

// CMYK rows to RGB. Adobe's files, nearly all CMYK JPEGs there are, store
// the inks inverted.
void CmykRowToRgb(const TJpegDecode &d, QRgb *target)
{
    const bool inverted = d.info.saw_Adobe_marker;
    const JSAMPLE *ink = d.cmykRow.data();
    for (JDIMENSION x = 0; x < d.info.output_width; ++x, ink += 4) {
        const int c = inverted ? ink[0] : 255 - ink[0];
        const int m = inverted ? ink[1] : 255 - ink[1];
        const int y = inverted ? ink[2] : 255 - ink[2];
        const int k = inverted ? ink[3] : 255 - ink[3];
        target[x] = qRgb(Ink(c, k), Ink(m, k), Ink(y, k));
    }
}

bool MakePicture(TJpegDecode &d)
{
    d.picture = QImage(int(d.info.output_width), int(d.info.output_height), QImage::Format_RGB32);
    if (d.info.out_color_space == JCS_CMYK)
        d.cmykRow.resize(size_t(d.info.output_width) * 4);
    return !d.picture.isNull();
}

// Every libjpeg call may jump out of here, so this frame holds nothing
// with a destructor.
bool Decode(TJpegDecode &d)
{
    jpeg_read_header(&d.info, TRUE);
    if (d.info.image_width == 0 || d.info.image_height == 0)
        return false;
    if (!PictureSizeAllowed(d.info.image_width, d.info.image_height, d.pixelLimit)) {
        d.tooLarge = true;
        return false;
    }
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        d.info.out_color_space = kPictureColorSpace;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d.info.out_color_space = JCS_CMYK;
        break;
    default:
        return false;
    }
    // Multi-scan files keep all coefficients; within the pixel limit that
    // is at most two bytes a sample of four components.
    d.info.mem->max_memory_to_use = long(8 * d.pixelLimit + (16 << 20));
    jpeg_start_decompress(&d.info);
    if (!MakePicture(d)) {
        d.tooLarge = true;
        return false;
    }
    const bool cmyk = d.info.out_color_space == JCS_CMYK;
    JSAMPROW rows[kRowsAtOnce];
    while (d.info.output_scanline < d.info.output_height) {
        const JDIMENSION first = d.info.output_scanline;
        JDIMENSION count = 1;
        if (cmyk) {
            rows[0] = d.cmykRow.data();
        } else {
            count = std::min<JDIMENSION>(kRowsAtOnce, d.info.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = d.picture.scanLine(int(first + i));
        }
        if (jpeg_read_scanlines(&d.info, rows, count) == 0)
            return false;
        if (cmyk)
            CmykRowToRgb(d, reinterpret_cast<QRgb *>(d.picture.scanLine(int(first))));
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

TPictureResult DecodeJpeg(QByteArrayView bytes, qint64 pixelLimit)
{
    if (PictureFormatOf(bytes) != TPictureFormat::Jpeg)
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    const auto decode = std::make_unique<TJpegDecode>();
    TJpegDecode *const d = decode.get();
    d->pixelLimit = pixelLimit;
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = ErrorExit;
    d->errors.emit_message = EmitMessage;
    d->errors.output_message = OutputMessage;
    d->info.client_data = d;
    d->progress.progress_monitor = MonitorProgress;
    if (setjmp(d->failed)) {
        jpeg_destroy_decompress(&d->info);
        return TPictureResult::Refused(d->tooLarge ? TPictureRefusal::TooLarge : TPictureRefusal::Damaged);
    }
    jpeg_create_decompress(&d->info);
    d->info.progress = &d->progress;
    jpeg_mem_src(&d->info, reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    const bool decoded = Decode(*d);
    jpeg_destroy_decompress(&d->info);
    if (!decoded)
        return TPictureResult::Refused(d->tooLarge ? TPictureRefusal::TooLarge : TPictureRefusal::Damaged);
    return TPictureResult::Accepted(std::move(d->picture));
}

#pragma once
// The bitmaps inside metafiles, read by the program's own BMP reader:
// device-independent bitmaps (a BITMAPINFO and the bits, apart as EMF keeps
// them or packed together as WMF does) and WMF's old device-dependent
// bitmaps. A bitmap the reader refuses comes back null and is not drawn.
#include <QByteArrayView>
#include <QImage>
#include <QRgb>
#include <vector>

namespace gdi {

struct TDib
{
    QImage image;           // RGB32; ARGB32 premultiplied when its alpha was asked for
    bool bottomUp = false;  // rows stored from the bottom: source y counts from there
    bool monochrome = false;
};

// `usage` 1 (DIB_PAL_COLORS): the colour table holds indices into `palette`.
// `alpha`: a 32-bit bitmap keeps its fourth byte as premultiplied alpha.
TDib ReadDib(QByteArrayView info, QByteArrayView bits, int usage, const std::vector<QRgb> &palette,
             qint64 pixelLimit, bool alpha = false);
TDib ReadPackedDib(QByteArrayView packed, int usage, const std::vector<QRgb> &palette, qint64 pixelLimit);
// A Bitmap16: `header` its ten bytes (type, width, height, bytes a row,
// planes, bits a pixel), `bits` its rows from the top.
TDib ReadBitmap16(QByteArrayView header, QByteArrayView bits, qint64 pixelLimit);

} // namespace gdi

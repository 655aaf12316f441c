// The records of EMF files: (type, size in bytes, fields), fields of 32 bits
// unless the record says 16. The objects' slots are the file's to name;
// stock objects have the top bit set. Comments, EMF+ records among them,
// are passed over: an EMF+ file that carries GDI records too is drawn
// through those.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/metafile/MetafileBitmaps.h"
#include "platform/metafile/RecordPlayers.h"

namespace gdi {

namespace {

// Record type numbers as they stand in the first 32-bit field of each record. Play handles the
// types it names, and any other type reaches its default and draws nothing. The name EOF itself
// would be replaced by the standard EOF macro wherever <cstdio> is seen, hence the trailing
// underscore.
enum EmfType : quint32
{
    POLYBEZIER = 2,
    POLYGON = 3,
    POLYLINE = 4,
    POLYBEZIERTO = 5,
    POLYLINETO = 6,
    POLYPOLYLINE = 7,
    POLYPOLYGON = 8,
    SETWINDOWEXTEX = 9,
    SETWINDOWORGEX = 10,
    SETVIEWPORTEXTEX = 11,
    SETVIEWPORTORGEX = 12,
    SETBRUSHORGEX = 13,
    EOF_ = 14,
    SETPIXELV = 15,
    SETMAPMODE = 17,
    SETBKMODE = 18,
    SETPOLYFILLMODE = 19,
    SETROP2 = 20,
    SETTEXTALIGN = 22,
    SETTEXTCOLOR = 24,
    SETBKCOLOR = 25,
    OFFSETCLIPRGN = 26,
    MOVETOEX = 27,
    EXCLUDECLIPRECT = 29,
    INTERSECTCLIPRECT = 30,
    SCALEVIEWPORTEXTEX = 31,
    SCALEWINDOWEXTEX = 32,
    SAVEDC = 33,
    RESTOREDC = 34,
    SETWORLDTRANSFORM = 35,
    MODIFYWORLDTRANSFORM = 36,
    SELECTOBJECT = 37,
    CREATEPEN = 38,
    CREATEBRUSHINDIRECT = 39,
    DELETEOBJECT = 40,
    ANGLEARC = 41,
    ELLIPSE = 42,
    RECTANGLE = 43,
    ROUNDRECT = 44,
    ARC = 45,
    CHORD = 46,
    PIE = 47,
    SELECTPALETTE = 48,
    CREATEPALETTE = 49,
    SETPALETTEENTRIES = 50,
    RESIZEPALETTE = 51,
    LINETO = 54,
    ARCTO = 55,
    POLYDRAW = 56,
    SETARCDIRECTION = 57,
    SETMITERLIMIT = 58,
    BEGINPATH = 59,
    ENDPATH = 60,
    CLOSEFIGURE = 61,
    FILLPATH = 62,
    STROKEANDFILLPATH = 63,
    STROKEPATH = 64,
    WIDENPATH = 66,
    SELECTCLIPPATH = 67,
    ABORTPATH = 68,
    FILLRGN = 71,
    FRAMERGN = 72,
    INVERTRGN = 73,
    PAINTRGN = 74,
    EXTSELECTCLIPRGN = 75,
    BITBLT = 76,
    STRETCHBLT = 77,
    MASKBLT = 78,
    PLGBLT = 79,
    SETDIBITSTODEVICE = 80,
    STRETCHDIBITS = 81,
    EXTCREATEFONTINDIRECTW = 82,
    EXTTEXTOUTA = 83,
    EXTTEXTOUTW = 84,
    POLYBEZIER16 = 85,
    POLYGON16 = 86,
    POLYLINE16 = 87,
    POLYBEZIERTO16 = 88,
    POLYLINETO16 = 89,
    POLYPOLYLINE16 = 90,
    POLYPOLYGON16 = 91,
    POLYDRAW16 = 92,
    CREATEMONOBRUSH = 93,
    CREATEDIBPATTERNBRUSHPT = 94,
    EXTCREATEPEN = 95,
    POLYTEXTOUTA = 96,
    POLYTEXTOUTW = 97,
    SMALLTEXTOUT = 108,
    ALPHABLEND = 114,
    TRANSPARENTBLT = 116,
    GRADIENTFILL = 118,
};

// A set top bit in an object index marks a stock object; SELECTOBJECT and SELECTPALETTE clear it
// and pass the rest to SelectStock, so 0x80000005 selects stock object 5.
constexpr quint32 kStockObject = 0x80000000;
// Compared with a record's graphics-mode field; only an exact 2 sets TTextOut::advancedMode in
// Text and SmallText.
constexpr int kAdvancedGraphicsMode = 2;

// Plays one record. It is built for each record in PlayEmfRecords and holds only references, so it
// must not outlive that record, the context or the decoder. Field offsets count from the record's
// start, its type and size included, so the first field after them is at 8. A TDamagedRecord
// thrown while reading is caught in PlayEmfRecords and ends only this record.
class TEmfPlayer
{
public:
    TEmfPlayer(const TRecord &r, TGdiContext &dc, TTextDecoder &text) : r_(r), dc_(dc), text_(text) {}

    void Play(quint32 type);

private:
    // A signed 32-bit field as a double, so later sums of coordinates cannot overflow int; a field
    // of 0xFFFFFFFF gives -1.0.
    double L(qint64 offset) const { return r_.S32(offset); }
    // An x then a y, each a signed 32-bit field, 8 bytes in all.
    QPointF Point(qint64 offset) const { return QPointF(L(offset), L(offset + 4)); }
    // A RECTL: left, top, right, bottom.
    QRectF Box(qint64 offset) const { return QRectF(Point(offset), Point(offset + 8)); }
    QPolygonF Points(qint64 offset, qint64 count, bool small) const;
    void Poly(quint32 type, bool small);
    void PolyPoly(quint32 type, bool small);
    void PolyDraw(bool small);

    void Create(qint64 slot, const std::function<TObject()> &read, TObject placeholder);
    TPen ReadPen() const;
    TPen ReadExtPen() const;
    TBrush ReadBrush() const;
    TBrush ReadDibBrush(bool mono) const;
    TFont ReadFont() const;
    TPalette ReadPalette(qint64 countAt, qint64 entriesAt) const;
    TRegion ReadRegion(qint64 offset, qint64 size) const;
    const TBrush *BrushAt(quint32 slot) const;

    TDib Dib(qint64 infoAt, qint64 infoSize, qint64 bitsAt, qint64 bitsSize, int usage, bool alpha = false) const;
    QImage Mask(qint64 infoAt, qint64 infoSize, qint64 bitsAt, qint64 bitsSize) const;
    void BitBlt(quint32 type);
    void DibBits(quint32 type);
    void PlgBlt();
    void GradientFill();

    void Text(qint64 emrText, int graphicsMode, bool wide);
    void SmallText();

    const TRecord &r_;
    TGdiContext &dc_;
    TTextDecoder &text_;
};

// Reads count points of 4 bytes (two signed 16-bit values) when small, else of 8 bytes (two signed
// 32-bit values).
QPolygonF TEmfPlayer::Points(qint64 offset, qint64 count, bool small) const
{
    const qint64 size = small ? 4 : 8;
    // The count is checked against the record's size before it is multiplied, so size * count
    // cannot overflow; a 100-byte record allows at most 12 points of 8 bytes or 25 of 4.
    if (count < 0 || count > r_.Size() / size)
        throw TDamagedRecord();
    // The whole run is checked once, before the loop reads it point by point.
    r_.Need(offset, size * count);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        if (small)
            points << QPointF(r_.S16(offset + 4 * i), r_.S16(offset + 4 * i + 2));
        else
            points << Point(offset + 8 * i);
    }
    return points;
}

void TEmfPlayer::Poly(quint32 type, bool small)
{
    // Bounds, a count, the points.
    const QPolygonF points = Points(28, r_.U32(24), small);
    // Play sends only the ten single-figure types here, so the default case stands for POLYLINETO
    // and POLYLINETO16.
    switch (type) {
    case POLYBEZIER:
    case POLYBEZIER16:
        dc_.PolyBezier(points);
        break;
    case POLYGON:
    case POLYGON16:
        dc_.Polygon(points);
        break;
    case POLYLINE:
    case POLYLINE16:
        dc_.Polyline(points);
        break;
    case POLYBEZIERTO:
    case POLYBEZIERTO16:
        dc_.PolyBezierTo(points);
        break;
    default:
        dc_.PolylineTo(points);
        break;
    }
}

void TEmfPlayer::PolyPoly(quint32 type, bool small)
{
    // Bounds, the number of figures, the number of points, the figures'
    // counts, the points.
    const qint64 figures = r_.U32(24), total = r_.U32(28);
    // Bounding the figure count by a quarter of the record's size keeps 4 * figures below that
    // size, as Points does for its own count.
    if (figures > r_.Size() / 4)
        throw TDamagedRecord();
    r_.Need(32, 4 * figures);
    // The points begin after one 4-byte count per figure; with 2 figures they start at 32 + 8 =
    // 40.
    const QPolygonF points = Points(32 + 4 * figures, total, small);
    std::vector<QPolygonF> shapes;
    shapes.reserve(size_t(figures));
    qint64 at = 0;
    for (qint64 i = 0; i < figures; ++i) {
        const qint64 count = r_.U32(32 + 4 * i);
        // Each figure must fit in the points not yet used: with a total of 5, counts 3 and 3 fail
        // at the second figure. Counts that sum to less than the total leave the last points
        // undrawn.
        if (count > total - at)
            throw TDamagedRecord();
        shapes.push_back(points.mid(qsizetype(at), qsizetype(count)));
        at += count;
    }
    if (type == POLYPOLYGON || type == POLYPOLYGON16)
        dc_.PolyPolygon(shapes);
    else
        dc_.PolyPolyline(shapes);
}

void TEmfPlayer::PolyDraw(bool small)
{
    const qint64 count = r_.U32(24);
    const QPolygonF points = Points(28, count, small);
    // One type byte per point follows the points, so 3 points of 8 bytes put the types at 28 + 24
    // = 52. Points has already bounded count, so this product stays within the record's size.
    const qint64 typesAt = 28 + count * (small ? 4 : 8);
    const QByteArrayView types = r_.Bytes(typesAt, count);
    dc_.PolyDraw(points, std::vector<quint8>(types.begin(), types.end()));
}

// Stores what read returns in the slot, or the placeholder when read throws TDamagedRecord, so a
// damaged create still fills the slot it names. Any other exception passes on to the caller.
void TEmfPlayer::Create(qint64 slot, const std::function<TObject()> &read, TObject placeholder)
{
    TObject object = std::move(placeholder);
    try {
        object = read();
    } catch (const TDamagedRecord &) {
    }
    dc_.Store(slot, std::move(object));
}

TPen TEmfPlayer::ReadPen() const
{
    // A LOGPEN: style, width (x; y unused), colour.
    TPen pen;
    const quint32 style = r_.U32(12);
    // Only the low four bits of the style are kept as the line style.
    pen.style = int(style & 0x0F);
    // The width's sign is dropped, so -3 and 3 give the same pen; the colour is read at 24, past
    // the unused y at 20.
    pen.width = std::abs(L(16));
    pen.colour = r_.U32(24);
    return pen;
}

TPen TEmfPlayer::ReadExtPen() const
{
    // The pattern bitmap's place (unused: its colour stands for it), then a
    // LOGPEN_EX: style, width, brush style, colour, hatch, the user style's
    // entries.
    TPen pen;
    // The style packs fields in nibbles: bits 0–3 the line style, 8–11 the end cap, 12–15 the
    // join, and bits 16–19 zero for a cosmetic pen. For example 0x00010200 gives style 0, end cap
    // 2, join 0 and a geometric pen.
    const quint32 style = r_.U32(28);
    pen.extended = true;
    pen.style = int(style & 0x0F);
    pen.cosmetic = (style & 0x000F0000) == 0;
    pen.endCap = int(style >> 8 & 0x0F);
    pen.join = int(style >> 12 & 0x0F);
    // A cosmetic pen's width field is ignored and its width set to 0.
    pen.width = pen.cosmetic ? 0 : double(r_.U32(32));
    // A brush style equal to TBrush::NONE makes the whole pen TPen::NONE, whatever its line style.
    if (r_.U32(36) == TBrush::NONE)
        pen.style = TPen::NONE;
    pen.colour = r_.U32(40);
    // At most 16 dash entries are taken, and only while they lie inside the record, so a short
    // record gives fewer dashes instead of failing.
    const qint64 entries = std::min<qint64>(r_.U32(48), 16);
    for (qint64 i = 0; i < entries && r_.Has(52 + 4 * i, 4); ++i)
        pen.dashes.push_back(r_.U32(52 + 4 * i));
    return pen;
}

TBrush TEmfPlayer::ReadBrush() const
{
    TBrush brush;
    const quint32 style = r_.U32(12);
    brush.colour = r_.U32(16);
    brush.hatch = int(r_.U32(20));
    // The style, colour and hatch come from 12, 16 and 20. Any style other than NONE or HATCHED,
    // pattern styles included, becomes SOLID in that colour.
    brush.style = style == TBrush::NONE ? TBrush::NONE : style == TBrush::HATCHED ? TBrush::HATCHED : TBrush::SOLID;
    return brush;
}

TBrush TEmfPlayer::ReadDibBrush(bool mono) const
{
    // Usage, the bitmap header's offset and size, the bits' offset and size.
    TBrush brush;
    brush.style = TBrush::DIBPATTERNPT;
    // A mono brush is decoded as DIB_RGB_COLORS; otherwise the usage field at 12 is passed on to
    // ReadDib.
    const TDib dib = Dib(r_.U32(16), r_.U32(20), r_.U32(24), r_.U32(28), mono ? DIB_RGB_COLORS : int(r_.U32(12)));
    // The decoded image's byte count goes to dc_.Reserve before the brush keeps the image.
    dc_.Reserve(dib.image.sizeInBytes());
    brush.pattern = dib.image;
    brush.monochrome = mono;
    // A null image turns the brush into NONE instead of a pattern.
    if (brush.pattern.isNull())
        brush.style = TBrush::NONE;
    return brush;
}

TFont TEmfPlayer::ReadFont() const
{
    // A LOGFONTW: height, width, escapement, orientation, weight, italic,
    // underline, strike-out, character set, four bytes of precision and
    // pitch, a face name of 32 characters.
    TFont font;
    // The LOGFONTW starts at 12; the orientation at 24 is not read.
    font.height = L(12);
    font.width = L(16);
    font.escapement = int(L(20));
    font.weight = int(L(28));
    font.italic = r_.U8(32);
    font.underline = r_.U8(33);
    font.strikeOut = r_.U8(34);
    font.charset = r_.U8(35);
    // The face is read as UTF-16 until a zero, 32 characters or the record's end, whichever comes
    // first, so a short record does not fail here.
    for (qint64 i = 0; i < 32 && r_.Has(40 + 2 * i, 2); ++i) {
        const char16_t c = r_.U16(40 + 2 * i);
        if (c == 0)
            break;
        font.face += QChar(c);
    }
    return font;
}

TPalette TEmfPlayer::ReadPalette(qint64 countAt, qint64 entriesAt) const
{
    TPalette palette;
    // Only the low 16 bits of the count field are used, capped at 1024, so a field of 0x00010010
    // gives 16 entries. Each entry is 4 bytes: red, green, blue and a fourth byte that is not
    // read.
    const qint64 count = std::min<qint64>(r_.U32(countAt) & 0xFFFF, 1024);
    r_.Need(entriesAt, 4 * count);
    for (qint64 i = 0; i < count; ++i)
        palette.entries.push_back(
            qRgb(r_.U8(entriesAt + 4 * i), r_.U8(entriesAt + 4 * i + 1), r_.U8(entriesAt + 4 * i + 2)));
    return palette;
}

TRegion TEmfPlayer::ReadRegion(qint64 offset, qint64 size) const
{
    // RGNDATA: a header (its size, type, count, size of the rectangles,
    // bounds), then the rectangles.
    TRegion region;
    r_.Need(offset, size);
    const qint64 headerSize = r_.U32(offset), count = r_.U32(offset + 8);
    // The header must be at least 32 bytes, the count is bounded by size / 16 before 16 * count is
    // formed, and header plus rectangles must fit in size. With size 64 and a 32-byte header, at
    // most 2 rectangles pass.
    if (headerSize < 32 || count > size / 16 || headerSize + 16 * count > size)
        throw TDamagedRecord();
    region.rects.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = offset + headerSize + 16 * i;
        const qint32 left = r_.S32(at), top = r_.S32(at + 4), right = r_.S32(at + 8), bottom = r_.S32(at + 12);
        // Right and bottom are taken as exclusive, so the QRect gets right - 1 and bottom - 1: (0,
        // 0, 10, 5) becomes a 10 by 5 QRect. Empty or inverted rectangles, or ones too wide or
        // tall for int, are dropped without failing the region.
        if (right > left && bottom > top && right - qint64(left) <= INT_MAX && bottom - qint64(top) <= INT_MAX)
            region.rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    return region;
}

const TBrush *TEmfPlayer::BrushAt(quint32 slot) const
{
    // Null when ObjectAt finds no object or the object is not a brush; FILLRGN and FRAMERGN then
    // draw nothing.
    const TObject *object = dc_.ObjectAt(slot);
    return object ? std::get_if<TBrush>(object) : nullptr;
}

TDib TEmfPlayer::Dib(qint64 infoAt, qint64 infoSize, qint64 bitsAt, qint64 bitsSize, int usage, bool alpha) const
{
    // Decodes a bitmap from the record's header and bits ranges, with the context's current
    // palette and pixel limit passed to ReadDib.
    return ReadDib(r_.Bytes(infoAt, infoSize), r_.Bytes(bitsAt, bitsSize), usage, dc_.Palette(), dc_.PixelLimit(),
                   alpha);
}

QImage TEmfPlayer::Mask(qint64 infoAt, qint64 infoSize, qint64 bitsAt, qint64 bitsSize) const
{
    // A mask counts by its bits, whatever colours its table gives them: the
    // table is made black and white.
    QByteArray info = r_.Bytes(infoAt, infoSize).toByteArray();
    const TLittleEndian in(info);
    if (in.Has(0, 4)) {
        const qint64 headerSize = in.U32(0);
        // Only a header of at least 16 bytes whose 16-bit field at 14 is 1, with 8 more bytes
        // after it, is changed: those 8 bytes, the first two colour-table entries, become black
        // and white. With a 40-byte header, bytes 40 to 47 are replaced; other headers pass
        // through as they are.
        if (headerSize >= 16 && in.Has(0, headerSize + 8) && in.U16(14) == 1) {
            const char blackAndWhite[8] = {0, 0, 0, 0, char(0xFF), char(0xFF), char(0xFF), 0};
            info.replace(qsizetype(headerSize), 8, blackAndWhite, 8);
        }
    }
    // The mask is always decoded as DIB_RGB_COLORS, whatever usage the record gives it.
    return ReadDib(info, r_.Bytes(bitsAt, bitsSize), DIB_RGB_COLORS, dc_.Palette(), dc_.PixelLimit()).image;
}

void TEmfPlayer::BitBlt(quint32 type)
{
    // Bounds, the destination (x, y, width, height), the raster operation
    // (or the blend, or the transparent colour), the source's corner, its
    // transform and background, the bitmap's usage, places and sizes, and
    // for the stretching ones the source's size.
    TBlit blit;
    blit.destination = QRectF(L(24), L(28), L(32), L(36));
    blit.rop = r_.U32(40);
    // BITBLT and MASKBLT copy a source as big as the destination; STRETCHBLT, ALPHABLEND and
    // TRANSPARENTBLT read the source's width and height at 100 and 104.
    const bool stretching = type != BITBLT && type != MASKBLT;
    const double sourceWidth = stretching ? L(100) : blit.destination.width();
    const double sourceHeight = stretching ? L(104) : blit.destination.height();
    blit.sourceRect = QRectF(L(44), L(48), sourceWidth, sourceHeight);
    if (type == ALPHABLEND) {
        blit.kind = TBlit::AlphaBlend;
        // Here the field at 40 is a blend description: byte 42 is the constant alpha, and bit 0 of
        // byte 43 is passed to ReadDib as alpha further down.
        blit.constantAlpha = r_.U8(42);
    } else if (type == TRANSPARENTBLT) {
        blit.kind = TBlit::Transparent;
        // Here the field at 40 is a colour, resolved through the context.
        blit.transparentColour = dc_.Resolve(r_.U32(40));
    } else if (type == MASKBLT) {
        // A ROP4: the foreground operation where the mask is 1, the
        // background one (the top byte) where it is 0.
        const quint32 rop4 = blit.rop;
        blit.rop = rop4 & 0x00FFFFFF;
        // The top byte is moved down to where the foreground code keeps its operation byte:
        // 0xAACC0020 gives rop 0xCC0020 and backgroundRop 0x00AA0000.
        blit.backgroundRop = (rop4 >> 8) & 0x00FF0000;
        // A mask is read only when its header size at 116 is nonzero; its header place is at 112,
        // its bits' place and size at 120 and 124, and its origin at 100 and 104.
        if (r_.U32(116) > 0) {
            blit.mask = Mask(r_.U32(112), r_.U32(116), r_.U32(120), r_.U32(124));
            blit.maskOrigin = QPointF(L(100), L(104));
        }
    }
    const qint64 infoSize = r_.U32(88);
    // A header size of 0 means no bitmap: a blit whose kind is still TBlit::Raster goes on without
    // a source, while a blend or transparent copy draws nothing. A bitmap that decodes to a null
    // image also draws nothing.
    if (infoSize > 0) {
        const bool alpha = type == ALPHABLEND && (r_.U8(43) & 0x01);
        const TDib dib = Dib(r_.U32(84), infoSize, r_.U32(92), r_.U32(96), int(r_.U32(80)), alpha);
        if (dib.image.isNull())
            return;
        blit.source = dib.image;
    } else if (blit.kind != TBlit::Raster) {
        return;
    }
    dc_.Blit(blit);
}

void TEmfPlayer::DibBits(quint32 type)
{
    // Bounds, the destination's corner, the source (x, y, width, height),
    // the bitmap's places and sizes, its usage; then SETDIBITSTODEVICE's
    // scan lines, or STRETCHDIBITS's raster operation and destination size.
    TBlit blit;
    const QPointF corner = Point(24);
    blit.sourceRect = QRectF(L(32), L(36), L(40), L(44));
    const int usage = int(r_.U32(64));
    // SETDIBITSTODEVICE keeps TBlit's own rop and draws at the source's size.
    if (type == STRETCHDIBITS) {
        blit.rop = r_.U32(68);
        blit.destination = QRectF(corner, QSizeF(L(72), L(76)));
    } else {
        blit.destination = QRectF(corner, blit.sourceRect.size());
    }
    const quint8 code = quint8(blit.rop >> 16);
    // The bitmap is decoded only when this is nonzero, that is when the code differs from itself
    // shifted right by two in bit 0, 1, 4 or 5. For 0xCC it gives 0x33, so the bitmap is read; for
    // 0xF0 it gives 0, and the blit goes on without one.
    if (((code >> 2) ^ code) & 0x33) {
        const TDib dib = Dib(r_.U32(48), r_.U32(52), r_.U32(56), r_.U32(60), usage);
        if (dib.image.isNull())
            return;
        blit.source = dib.image;
        if (dib.bottomUp) {
            // The source's rows count from the bottom.
            blit.sourceRect.moveTop(dib.image.height() - blit.sourceRect.top() - blit.sourceRect.height());
        }
    }
    dc_.Blit(blit);
}

void TEmfPlayer::PlgBlt()
{
    // Three corners of the destination parallelogram, the source rectangle,
    // its transform and background, the bitmap, the mask (left out).
    const QPointF a = Point(24), b = Point(32), c = Point(40);
    const QRectF source(L(48), L(52), L(56), L(60));
    const TDib dib = Dib(r_.U32(96), r_.U32(100), r_.U32(104), r_.U32(108), int(r_.U32(92)));
    // A bitmap that decodes to a null image, or a source of zero width or height, draws nothing.
    if (dib.image.isNull() || source.width() == 0 || source.height() == 0)
        return;
    TBlit blit;
    blit.corners = std::array<QPointF, 3>{a, b, c};
    blit.source = dib.image;
    blit.sourceRect = source;
    // The mask is read when its header size at 128 is nonzero, with its header place at 124, its
    // bits at 132 and 136, and its origin at 112 and 116.
    if (r_.U32(128) > 0) {
        blit.mask = Mask(r_.U32(124), r_.U32(128), r_.U32(132), r_.U32(136));
        blit.maskOrigin = QPointF(L(112), L(116));
    }
    dc_.Blit(blit);
}

void TEmfPlayer::GradientFill()
{
    // Bounds, the number of vertices and of shapes, the mode (0 and 1:
    // rectangles across and down, 2 triangles), the vertices (x, y and
    // 16-bit red, green, blue, alpha), the shapes' vertex indices.
    const qint64 vertices = r_.U32(24), shapes = r_.U32(28);
    const quint32 mode = r_.U32(32);
    // Both counts are bounded by the record's size before 16 * vertices is formed, and all
    // vertices are checked as one run.
    if (vertices > r_.Size() / 16 || shapes > r_.Size() / 8)
        throw TDamagedRecord();
    r_.Need(36, 16 * vertices);
    auto vertex = [&](qint64 i, QPointF &at, QRgb &colour) {
        // A shape that names a vertex outside 0..vertices-1 fails the whole record, though shapes
        // already passed to the context stay drawn.
        if (i < 0 || i >= vertices)
            throw TDamagedRecord();
        const qint64 v = 36 + 16 * i;
        at = Point(v);
        // Each colour keeps the top 8 bits of its 16-bit channel, so 0xFF00 gives 0xFF and 0x80FF
        // gives 0x80; the alpha at 14 is not read.
        colour = qRgb(r_.U16(v + 8) >> 8, r_.U16(v + 10) >> 8, r_.U16(v + 12) >> 8);
    };
    const qint64 shapesAt = 36 + 16 * vertices;
    for (qint64 s = 0; s < shapes; ++s) {
        // Triangles take three 4-byte indices, 12 bytes each; rectangles take two, 8 bytes each,
        // with mode 1 passed as true. Any other mode runs the loop and draws nothing.
        if (mode == 2) {
            QPointF corners[3];
            QRgb colours[3];
            for (int k = 0; k < 3; ++k)
                vertex(r_.U32(shapesAt + 12 * s + 4 * k), corners[k], colours[k]);
            dc_.GradientTriangle(corners, colours);
        } else if (mode <= 1) {
            QPointF from, to;
            QRgb fromColour, toColour;
            vertex(r_.U32(shapesAt + 8 * s), from, fromColour);
            vertex(r_.U32(shapesAt + 8 * s + 4), to, toColour);
            dc_.GradientRect(QRectF(from, to), fromColour, toColour, mode == 1);
        }
    }
}

// emrText is the EMRTEXT's offset in the record; the string and spacing places stored inside it
// count from the record's start, like every other offset here.
void TEmfPlayer::Text(qint64 emrText, int graphicsMode, bool wide)
{
    // An EMRTEXT: the reference point, the number of characters, the
    // string's place, the options, the rectangle, the spacing's place.
    TTextOut out;
    out.advancedMode = graphicsMode == kAdvancedGraphicsMode;
    out.reference = Point(emrText);
    const qint64 count = r_.U32(emrText + 8);
    const qint64 stringAt = r_.U32(emrText + 12);
    out.options = r_.U32(emrText + 16);
    const QRectF rect = Box(emrText + 20);
    // The rectangle is kept only for an opaque or clipped string.
    if (out.options & (ETO_OPAQUE | ETO_CLIPPED))
        out.rect = rect;
    const qint64 spacingAt = r_.U32(emrText + 36);
    // With ETO_PDY each character has an x and a y advance, 8 bytes, else only an x, 4 bytes.
    const int step = out.options & ETO_PDY ? 8 : 4;
    // Bounding count by the record's size keeps 2 * count and step * count from overflowing.
    if (count > r_.Size())
        throw TDamagedRecord();
    // A spacing array that is absent or does not fit leaves every advance NaN, marking that the
    // record gave none, instead of failing the record.
    const bool spaced = spacingAt > 0 && r_.Has(spacingAt, step * count);
    const TFont &font = dc_.Font();
    if (wide) {
        const QByteArrayView bytes = r_.Bytes(stringAt, 2 * count);
        QString text(qsizetype(count), Qt::Uninitialized);
        for (qint64 i = 0; i < count; ++i)
            text[qsizetype(i)] = QChar(char16_t(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
        text = ShowableText(text, font.face);
        for (qint64 i = 0; i < count; ++i) {
            // A pair of surrogates is one character with one advance.
            const bool pair = text[qsizetype(i)].isHighSurrogate() && i + 1 < count
                           && text[qsizetype(i + 1)].isLowSurrogate();
            // Both spacing entries of a pair are summed: advances 10 and 0 give one piece with
            // advance 10, and i then steps past the low surrogate.
            const int units = pair ? 2 : 1;
            double advance = spaced ? 0 : std::nan(""), rise = 0;
            for (int k = 0; spaced && k < units; ++k) {
                advance += r_.S32(spacingAt + step * (i + k));
                if (step == 8)
                    rise += r_.S32(spacingAt + step * (i + k) + 4);
            }
            out.pieces.push_back({text.mid(qsizetype(i), units), advance, rise});
            i += units - 1;
        }
    } else {
        // Spacing is indexed by byte, not by unit: a two-byte character with entries 12 and 0 gets
        // an advance of 12 and moves byte on by 2.
        qint64 byte = 0;
        for (const TTextUnit &unit : text_.Decode(r_.Bytes(stringAt, count), font.charset, font.face)) {
            double advance = spaced ? 0 : std::nan(""), rise = 0;
            for (int k = 0; spaced && k < unit.bytes; ++k) {
                advance += r_.S32(spacingAt + step * (byte + k));
                if (step == 8)
                    rise += r_.S32(spacingAt + step * (byte + k) + 4);
            }
            byte += unit.bytes;
            out.pieces.push_back({unit.text, advance, rise});
        }
    }
    dc_.Text(out);
}

void TEmfPlayer::SmallText()
{
    // x, y, the number of characters, the options, the graphics mode, the
    // scales, the rectangle unless ETO_NO_RECT, the characters: bytes with
    // ETO_SMALL_CHARS, else UTF-16.
    constexpr quint32 kNoRect = 0x0100, kSmallChars = 0x0200;
    TTextOut out;
    out.reference = Point(8);
    const qint64 count = r_.U32(16);
    out.options = r_.U32(20);
    out.advancedMode = r_.S32(24) == kAdvancedGraphicsMode;
    // Characters start at 36, or at 52 when a 16-byte rectangle sits before them.
    qint64 at = 36;
    if (!(out.options & kNoRect)) {
        out.rect = Box(36);
        at = 52;
    }
    // A rectangle read without ETO_OPAQUE or ETO_CLIPPED is dropped again.
    if (!(out.options & (ETO_OPAQUE | ETO_CLIPPED)))
        out.rect.reset();
    if (count > r_.Size())
        throw TDamagedRecord();
    const TFont &font = dc_.Font();
    // Neither form carries spacing, so every piece has a NaN advance; the wide form is a single
    // piece for the whole string.
    if (out.options & kSmallChars) {
        for (const TTextUnit &unit : text_.Decode(r_.Bytes(at, count), font.charset, font.face))
            out.pieces.push_back({unit.text, std::nan(""), 0});
    } else {
        const QByteArrayView bytes = r_.Bytes(at, 2 * count);
        QString text;
        for (qint64 i = 0; i < count; ++i)
            text += QChar(char16_t(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
        out.pieces.push_back({ShowableText(text, font.face), std::nan(""), 0});
    }
    // The two layout flags are cleared before dc_.Text sees the options.
    out.options &= ~(kNoRect | kSmallChars);
    dc_.Text(out);
}

void TEmfPlayer::Play(quint32 type)
{
    switch (type) {
    case POLYBEZIER:
    case POLYGON:
    case POLYLINE:
    case POLYBEZIERTO:
    case POLYLINETO:
        Poly(type, false);
        break;
    case POLYBEZIER16:
    case POLYGON16:
    case POLYLINE16:
    case POLYBEZIERTO16:
    case POLYLINETO16:
        Poly(type, true);
        break;
    case POLYPOLYLINE:
    case POLYPOLYGON:
        PolyPoly(type, false);
        break;
    case POLYPOLYLINE16:
    case POLYPOLYGON16:
        PolyPoly(type, true);
        break;
    case POLYDRAW:
    case POLYDRAW16:
        PolyDraw(type == POLYDRAW16);
        break;
    case SETWINDOWEXTEX:
        dc_.SetWindowExt(QSizeF(L(8), L(12)));
        break;
    case SETWINDOWORGEX:
        dc_.SetWindowOrg(Point(8));
        break;
    case SETVIEWPORTEXTEX:
        dc_.SetViewportExt(QSizeF(L(8), L(12)));
        break;
    case SETVIEWPORTORGEX:
        dc_.SetViewportOrg(Point(8));
        break;
    case SETBRUSHORGEX:
        dc_.SetBrushOrg(Point(8));
        break;
    case SETPIXELV:
        dc_.SetPixel(Point(8), r_.U32(16));
        break;
    case SETMAPMODE:
        dc_.SetMapMode(int(r_.U32(8)));
        break;
    case SETBKMODE:
        dc_.SetBkMode(int(r_.U32(8)));
        break;
    case SETPOLYFILLMODE:
        dc_.SetPolyFillMode(int(r_.U32(8)));
        break;
    case SETROP2:
        dc_.SetRop2(int(r_.U32(8)));
        break;
    case SETTEXTALIGN:
        dc_.SetTextAlign(r_.U32(8));
        break;
    case SETTEXTCOLOR:
        dc_.SetTextColor(r_.U32(8));
        break;
    case SETBKCOLOR:
        dc_.SetBkColor(r_.U32(8));
        break;
    case OFFSETCLIPRGN:
        dc_.OffsetClip(Point(8));
        break;
    case MOVETOEX:
        dc_.MoveTo(Point(8));
        break;
    case LINETO:
        dc_.LineTo(Point(8));
        break;
    case EXCLUDECLIPRECT:
        dc_.ExcludeClipRect(Box(8));
        break;
    case INTERSECTCLIPRECT:
        dc_.IntersectClipRect(Box(8));
        break;
    case SCALEVIEWPORTEXTEX:
        dc_.ScaleViewportExt(L(8), L(12), L(16), L(20));
        break;
    case SCALEWINDOWEXTEX:
        dc_.ScaleWindowExt(L(8), L(12), L(16), L(20));
        break;
    case SAVEDC:
        dc_.SaveDC();
        break;
    case RESTOREDC:
        // The level is read signed, so a negative (relative) level keeps its sign.
        dc_.RestoreDC(r_.S32(8));
        break;
    case SETWORLDTRANSFORM:
    case MODIFYWORLDTRANSFORM: {
        // Six 32-bit floats from 8; SETWORLDTRANSFORM passes a fixed mode of 4, while
        // MODIFYWORLDTRANSFORM passes the mode stored at 32.
        const QTransform transform(r_.F32(8), r_.F32(12), r_.F32(16), r_.F32(20), r_.F32(24), r_.F32(28));
        dc_.ModifyWorldTransform(transform, type == SETWORLDTRANSFORM ? 4 : int(r_.U32(32)));
        break;
    }
    case SELECTOBJECT: {
        const quint32 object = r_.U32(8);
        if (object & kStockObject)
            dc_.SelectStock(object & ~kStockObject);
        else
            dc_.Select(object);
        break;
    }
    case DELETEOBJECT:
        dc_.Delete(r_.U32(8));
        break;
    case CREATEPEN:
        // Each create record names its slot at 8 and keeps the object's fields after it.
        Create(r_.U32(8), [this] { return TObject(ReadPen()); }, NullPen());
        break;
    case EXTCREATEPEN:
        Create(r_.U32(8), [this] { return TObject(ReadExtPen()); }, NullPen());
        break;
    case CREATEBRUSHINDIRECT:
        Create(r_.U32(8), [this] { return TObject(ReadBrush()); }, NullBrush());
        break;
    case CREATEDIBPATTERNBRUSHPT:
    case CREATEMONOBRUSH:
        Create(r_.U32(8), [this, type] { return TObject(ReadDibBrush(type == CREATEMONOBRUSH)); },
               NullBrush());
        break;
    case EXTCREATEFONTINDIRECTW:
        Create(r_.U32(8), [this] { return TObject(ReadFont()); }, TFont());
        break;
    case CREATEPALETTE:
        // A LOGPALETTE: version and count (16 bits each), the entries.
        Create(r_.U32(8), [this] {
            TPalette palette;
            // The count is capped at 1024 and the entries are checked as one run before reading;
            // the fourth byte of each entry is not read.
            const qint64 count = std::min<qint64>(r_.U16(14), 1024);
            r_.Need(16, 4 * count);
            for (qint64 i = 0; i < count; ++i)
                palette.entries.push_back(qRgb(r_.U8(16 + 4 * i), r_.U8(17 + 4 * i), r_.U8(18 + 4 * i)));
            return TObject(palette);
        }, TPalette());
        break;
    case SELECTPALETTE: {
        const quint32 palette = r_.U32(8);
        if (palette & kStockObject)
            dc_.SelectStock(palette & ~kStockObject);
        else
            dc_.SelectPalette(palette);
        break;
    }
    case SETPALETTEENTRIES: {
        // The palette, the first entry, the count, the entries.
        const TPalette entries = ReadPalette(16, 20);
        dc_.SetPaletteEntries(r_.U32(8), int(r_.U32(12)), entries.entries);
        break;
    }
    case RESIZEPALETTE:
        dc_.ResizePalette(r_.U32(8), int(r_.U32(12)));
        break;
    case ANGLEARC:
        // The radius is read unsigned, the start and sweep angles as 32-bit floats.
        dc_.AngleArc(Point(8), double(r_.U32(16)), r_.F32(20), r_.F32(24));
        break;
    case ELLIPSE:
        dc_.Ellipse(Box(8));
        break;
    case RECTANGLE:
        dc_.Rectangle(Box(8));
        break;
    case ROUNDRECT:
        dc_.RoundRect(Box(8), QSizeF(L(24), L(28)));
        break;
    case ARC:
    case CHORD:
    case PIE:
    case ARCTO:
        // All four kinds take the box at 8, then the start and end points at 24 and 32.
        dc_.Arc(Box(8), Point(24), Point(32),
                type == ARC     ? TGdiContext::ArcOnly
                : type == CHORD ? TGdiContext::Chord
                : type == PIE   ? TGdiContext::Pie
                                : TGdiContext::ArcTo);
        break;
    case SETARCDIRECTION:
        dc_.SetArcDirection(int(r_.U32(8)));
        break;
    case SETMITERLIMIT:
        // The limit is clamped to 1..1000, so 0 gives 1 and 5000 gives 1000.
        dc_.SetMiterLimit(std::clamp<double>(r_.U32(8), 1, 1000));
        break;
    case BEGINPATH:
        dc_.BeginPath();
        break;
    case ENDPATH:
        dc_.EndPath();
        break;
    case CLOSEFIGURE:
        dc_.CloseFigure();
        break;
    case FILLPATH:
        dc_.FillPath();
        break;
    case STROKEANDFILLPATH:
        dc_.StrokeAndFillPath();
        break;
    case STROKEPATH:
        dc_.StrokePath();
        break;
    case WIDENPATH:
        dc_.WidenPath();
        break;
    case SELECTCLIPPATH:
        dc_.SelectClipPath(int(r_.U32(8)));
        break;
    case ABORTPATH:
        dc_.AbortPath();
        break;
    case FILLRGN:
    case FRAMERGN: {
        // Bounds, the region's size, the brush, (the frame's width and
        // height,) the region.
        const TBrush *brush = BrushAt(r_.U32(28));
        if (!brush)
            break;
        const TBrush chosen = *brush;
        if (type == FILLRGN)
            dc_.FillRegion(ReadRegion(32, r_.U32(24)), chosen);
        else
            dc_.FrameRegion(ReadRegion(40, r_.U32(24)), chosen, QSizeF(L(32), L(36)));
        break;
    }
    // The region's size is at 24 and the region at 28.
    case INVERTRGN:
        dc_.InvertRegion(ReadRegion(28, r_.U32(24)));
        break;
    case PAINTRGN:
        dc_.PaintRegion(ReadRegion(28, r_.U32(24)));
        break;
    case EXTSELECTCLIPRGN: {
        // The region's size, the mode, the region in device units; none
        // with RGN_COPY: no clip.
        const qint64 size = r_.U32(8);
        const int mode = int(r_.U32(12));
        // A size of 0 passes no region, together with the record's mode.
        if (size == 0) {
            dc_.SelectClipRegion(nullptr, mode, true);
        } else {
            const TRegion region = ReadRegion(16, size);
            dc_.SelectClipRegion(&region, mode, true);
        }
        break;
    }
    case BITBLT:
    case STRETCHBLT:
    case MASKBLT:
    case ALPHABLEND:
    case TRANSPARENTBLT:
        BitBlt(type);
        break;
    case PLGBLT:
        PlgBlt();
        break;
    case SETDIBITSTODEVICE:
    case STRETCHDIBITS:
        DibBits(type);
        break;
    case GRADIENTFILL:
        GradientFill();
        break;
    case EXTTEXTOUTA:
    case EXTTEXTOUTW:
        // The graphics mode is at 24 and the EMRTEXT at 36.
        Text(36, r_.S32(24), type == EXTTEXTOUTW);
        break;
    case POLYTEXTOUTA:
    case POLYTEXTOUTW: {
        // Each EMRTEXT takes 40 bytes from 40 on; bounding strings by Size / 40 keeps 40 * i in
        // range, and every string uses the graphics mode at 24.
        const qint64 strings = r_.U32(36);
        if (strings > r_.Size() / 40)
            throw TDamagedRecord();
        for (qint64 i = 0; i < strings; ++i)
            Text(40 + 40 * i, r_.S32(24), type == POLYTEXTOUTW);
        break;
    }
    case SMALLTEXTOUT:
        SmallText();
        break;
    default:
        // Comments (EMF+ among them), flattening (curves are drawn as
        // curves), stretching modes (bitmaps are stretched pixel by pixel),
        // colour management, flood fills and whatever else: nothing to
        // draw.
        break;
    }
}

} // namespace

// Walks the records from frame.FirstRecord while the position is below frame.Length, reading each
// one's type and size from its first 8 bytes.
void PlayEmfRecords(const TLittleEndian &file, const TMetafileFrame &frame, TGdiContext &dc, TTextDecoder &text)
{
    qsizetype at = frame.FirstRecord;
    while (at < frame.Length) {
        const quint32 type = file.U32(at);
        const qsizetype size = qsizetype(file.U32(at + 4));
        // The EOF record ends play at once, before a TRecord is made for it.
        if (type == EOF_)
            break;
        const TRecord record(file, at, size);
        // A damaged record is caught here, so it loses only its own drawing and play goes on with
        // the next record.
        try {
            TEmfPlayer(record, dc, text).Play(type);
        } catch (const TDamagedRecord &) {
            // A record whose fields point outside it draws nothing.
        }
        // The next record starts size bytes on, as this record's own size field says.
        at += size;
    }
}

} // namespace gdi

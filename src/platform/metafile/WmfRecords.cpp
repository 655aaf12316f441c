// The records of WMF files. Parameters are 16-bit words after the size and
// the function; most records give their coordinates last first (y before
// x, bottom and right before top and left).
#include <cmath>
#include <cstring>

#include "platform/metafile/MetafileBitmaps.h"
#include "platform/metafile/RecordPlayers.h"

namespace gdi {

// Takes the 32 bits as the float they encode; memcpy copies them without casting between pointer
// types.
float TRecord::F32(qint64 offset) const
{
    const quint32 bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

// EOF_ ends the record walk; PlayWmfRecords hands every other function to TWmfPlayer::Play, whose
// default case skips any function not listed here. Bitmap reads the count of parameter words from
// the high byte of the blit functions.
enum WmfFunction : quint16
{
    EOF_ = 0x0000,
    SAVEDC = 0x001E,
    SETPALENTRIES = 0x0037,
    CREATEPALETTE = 0x00F7,
    SETBKMODE = 0x0102,
    SETMAPMODE = 0x0103,
    SETROP2 = 0x0104,
    SETPOLYFILLMODE = 0x0106,
    SETTEXTCHAREXTRA = 0x0108,
    RESTOREDC = 0x0127,
    INVERTREGION = 0x012A,
    PAINTREGION = 0x012B,
    SELECTCLIPREGION = 0x012C,
    SELECTOBJECT = 0x012D,
    SETTEXTALIGN = 0x012E,
    RESIZEPALETTE = 0x0139,
    DIBCREATEPATTERNBRUSH = 0x0142,
    DELETEOBJECT = 0x01F0,
    CREATEPATTERNBRUSH = 0x01F9,
    SETBKCOLOR = 0x0201,
    SETTEXTCOLOR = 0x0209,
    SETWINDOWORG = 0x020B,
    SETWINDOWEXT = 0x020C,
    SETVIEWPORTORG = 0x020D,
    SETVIEWPORTEXT = 0x020E,
    OFFSETWINDOWORG = 0x020F,
    OFFSETVIEWPORTORG = 0x0211,
    LINETO = 0x0213,
    MOVETO = 0x0214,
    OFFSETCLIPRGN = 0x0220,
    FILLREGION = 0x0228,
    SELECTPALETTE = 0x0234,
    CREATEPENINDIRECT = 0x02FA,
    CREATEFONTINDIRECT = 0x02FB,
    CREATEBRUSHINDIRECT = 0x02FC,
    POLYGON = 0x0324,
    POLYLINE = 0x0325,
    SCALEWINDOWEXT = 0x0410,
    SCALEVIEWPORTEXT = 0x0412,
    EXCLUDECLIPRECT = 0x0415,
    INTERSECTCLIPRECT = 0x0416,
    ELLIPSE = 0x0418,
    RECTANGLE = 0x041B,
    SETPIXEL = 0x041F,
    FRAMEREGION = 0x0429,
    ANIMATEPALETTE = 0x0436,
    TEXTOUT = 0x0521,
    POLYPOLYGON = 0x0538,
    ROUNDRECT = 0x061C,
    PATBLT = 0x061D,
    CREATEREGION = 0x06FF,
    ARC = 0x0817,
    PIE = 0x081A,
    CHORD = 0x0830,
    BITBLT = 0x0922,
    DIBBITBLT = 0x0940,
    EXTTEXTOUT = 0x0A32,
    STRETCHBLT = 0x0B23,
    DIBSTRETCHBLT = 0x0B41,
    SETDIBTODEV = 0x0D33,
    STRETCHDIB = 0x0F43,
};

// Plays one record. A new player is built around the TRecord of each record; it reads the
// parameters by their index and passes them to the device context, which keeps the objects, the
// mapping and the drawing state from one record to the next. A field outside the record throws
// TDamagedRecord out of Play.
class TWmfPlayer
{
public:
    TWmfPlayer(const TRecord &r, TGdiContext &dc, TTextDecoder &text) : r_(r), dc_(dc), text_(text) {}

    void Play(quint16 function);

private:
    // Parameter i: a signed or unsigned word, or two words as one number.
    double W(int i) const { return r_.S16(6 + 2 * qint64(i)); }
    quint16 U(int i) const { return r_.U16(6 + 2 * qint64(i)); }
    quint32 D(int i) const { return r_.U32(6 + 2 * qint64(i)); }
    int Parameters() const { return int((r_.Size() - 6) / 2); }
    // Four parameters from i on: bottom, right, top, left.
    QRectF Box(int i) const { return QRectF(QPointF(W(i + 3), W(i + 2)), QPointF(W(i + 1), W(i))); }
    // A point given y first: parameter i is y and parameter i+1 is x.
    QPointF At(int i) const { return QPointF(W(i + 1), W(i)); }
    QPolygonF Points(qint64 offset, qint64 count) const;

    void CreateObject(const std::function<TObject()> &read, TObject placeholder);
    TPen ReadPen() const;
    TBrush ReadBrush() const;
    TFont ReadFont() const;
    TPalette ReadPalette() const;
    TRegion ReadRegion() const;
    TBrush ReadPatternBrush() const;
    TBrush ReadDibPatternBrush() const;
    void TextOut();
    void ExtTextOut();
    void Bitmap(quint16 function);
    void Regions(quint16 function);
    const TRegion *RegionAt(int i) const;

    const TRecord &r_;
    TGdiContext &dc_;
    TTextDecoder &text_;
};

// Checks the whole run of (x, y) pairs before reading any, so a count the record cannot hold
// throws before anything is reserved. Example: 3 points at offset 8 need bytes 8..19.
QPolygonF TWmfPlayer::Points(qint64 offset, qint64 count) const
{
    r_.Need(offset, 4 * count);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i)
        points << QPointF(r_.S16(offset + 4 * i), r_.S16(offset + 4 * i + 2));
    return points;
}

void TWmfPlayer::CreateObject(const std::function<TObject()> &read, TObject placeholder)
{
    // The object takes its slot even when it cannot be read, so that the
    // records after it name the objects they mean.
    const int slot = dc_.FirstFreeSlot();
    TObject object = std::move(placeholder);
    try {
        // Only TDamagedRecord is caught here; a limit reached or a failed allocation passes on and
        // ends the drawing.
        object = read();
    } catch (const TDamagedRecord &) {
    }
    dc_.Store(slot, std::move(object));
}

// The style word holds the line style in its low four bits, the end cap in bits 8..11 and the join
// in bits 12..15. The width is the absolute value of parameter 1, parameter 2 is not read, and the
// colour is the two words from parameter 3.
TPen TWmfPlayer::ReadPen() const
{
    TPen pen;
    const quint16 style = U(0);
    pen.style = style & 0x0F;
    pen.endCap = style >> 8 & 0x0F;
    pen.join = style >> 12 & 0x0F;
    pen.width = std::abs(W(1));
    pen.colour = D(3);
    return pen;
}

// The style, then the colour in two words, then the hatch; any style other than none or hatched
// becomes solid.
TBrush TWmfPlayer::ReadBrush() const
{
    TBrush brush;
    const quint16 style = U(0);
    brush.colour = D(1);
    brush.hatch = U(3);
    // Patterns come by records of their own; here they stand for their colour.
    brush.style = style == TBrush::NONE ? TBrush::NONE : style == TBrush::HATCHED ? TBrush::HATCHED : TBrush::SOLID;
    return brush;
}

// The words are, in order, height, width, escapement, a word that is not read, and weight. Italic,
// underline, strike-out and the character set follow as single bytes at offsets 16..19. The face
// begins at byte 24 and runs for at most 32 bytes, stopping at a zero or at the record's end.
TFont TWmfPlayer::ReadFont() const
{
    TFont font;
    font.height = W(0);
    font.width = W(1);
    font.escapement = int(W(2));
    font.weight = int(W(4));
    font.italic = r_.U8(16);
    font.underline = r_.U8(17);
    font.strikeOut = r_.U8(18);
    font.charset = r_.U8(19);
    // The face name, in the character set's code page, up to its end.
    const qint64 faceAt = 24;
    qint64 length = 0;
    while (length < 32 && r_.Has(faceAt + length, 1) && r_.U8(faceAt + length) != 0)
        ++length;
    // The face name of a symbol-set font is read as 1252 text, because decoding it in the symbol
    // set would take its bytes as glyph codes instead of letters.
    font.face = text_.DecodeString(r_.Bytes(faceAt, length), font.charset == SYMBOL_CHARSET ? ANSI_CHARSET
                                                                                             : font.charset, {});
    return font;
}

// Parameter 0 is not read here; for SETPALENTRIES it is the first index, which Play reads.
// Parameter 1 is the count, and each entry takes four bytes from offset 10, of which the first
// three are red, green and blue.
TPalette TWmfPlayer::ReadPalette() const
{
    TPalette palette;
    const qint64 count = U(1);
    r_.Need(10, 4 * count);
    palette.entries.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        palette.entries.push_back(qRgb(r_.U8(10 + 4 * i), r_.U8(11 + 4 * i), r_.U8(12 + 4 * i)));
    return palette;
}

TRegion TWmfPlayer::ReadRegion() const
{
    // nextInChain, type, count (2 words), size, scans, largest scan, then
    // the bounds (left, top, right, bottom) and the scans: a count of x
    // values, the scan's top and bottom, the (left, right) pairs, the count
    // again.
    TRegion region;
    // Parameter 5 is the count of scans and parameters 7..10 are the bounds. Their right and
    // bottom are exclusive, hence the minus one for QRect's inclusive corners.
    const qint64 scans = U(5);
    const QRect bounds(QPoint(int(W(7)), int(W(8))), QPoint(int(W(9)) - 1, int(W(10)) - 1));
    // With no scans the region is its bounds, or empty when the bounds are empty.
    if (scans == 0) {
        if (!bounds.isEmpty())
            region.rects.push_back(bounds);
        return region;
    }
    // The scans begin after the 11 parameter words, at byte 28.
    qint64 at = 6 + 2 * 11;
    for (qint64 s = 0; s < scans; ++s) {
        const qint64 values = r_.U16(at);
        const int top = r_.S16(at + 2), bottom = r_.S16(at + 4);
        // The x values and the trailing count must lie inside the record before any pair is read.
        // Each pair's right edge and the scan's bottom are exclusive; empty pairs are dropped, and
        // an odd last value is ignored.
        r_.Need(at + 6, 2 * values + 2);
        for (qint64 i = 0; i + 1 < values; i += 2) {
            const int left = r_.S16(at + 6 + 2 * i), right = r_.S16(at + 8 + 2 * i);
            if (right > left && bottom > top)
                region.rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
        }
        // Example: a scan of 2 values takes 6 + 4 + 2 = 12 bytes.
        at += 6 + 2 * values + 2;
    }
    return region;
}

TBrush TWmfPlayer::ReadPatternBrush() const
{
    // A Bitmap16's ten bytes, its bits' address, eighteen bytes of nothing,
    // then the pattern's rows.
    TBrush brush;
    brush.style = TBrush::PATTERN;
    const QByteArrayView header = r_.Bytes(6, 10);
    // The Bitmap16 header is bytes 6..15, and the rows begin at byte 38 (6 + 10 + 4 + 18).
    const TDib dib = ReadBitmap16(header, r_.Bytes(38, r_.Size() - 38), dc_.PixelLimit());
    // The pattern's bytes are counted against the device context's memory budget.
    dc_.Reserve(dib.image.sizeInBytes());
    brush.pattern = dib.image;
    brush.monochrome = dib.monochrome;
    // A bitmap that cannot be read leaves a brush that paints nothing, but the brush still takes
    // its slot.
    if (brush.pattern.isNull())
        brush.style = TBrush::NONE;
    return brush;
}

TBrush TWmfPlayer::ReadDibPatternBrush() const
{
    TBrush brush;
    brush.style = TBrush::DIBPATTERN;
    const quint16 style = U(0), usage = U(1);
    TDib dib;
    // With the PATTERN style, the bitmap is a Bitmap16 header at byte 10 with its rows from byte
    // 20. With any other style it is a packed DIB from byte 10, whose colours are read by the use
    // in parameter 1 against the device context's palette.
    if (style == TBrush::PATTERN) {
        dib = ReadBitmap16(r_.Bytes(10, 10), r_.Bytes(20, r_.Size() - 20), dc_.PixelLimit());
        brush.monochrome = dib.monochrome;
    } else {
        dib = ReadPackedDib(r_.Bytes(10, r_.Size() - 10), usage, dc_.Palette(), dc_.PixelLimit());
    }
    dc_.Reserve(dib.image.sizeInBytes());
    brush.pattern = dib.image;
    if (brush.pattern.isNull())
        brush.style = TBrush::NONE;
    return brush;
}

// The string's length in bytes comes first. The string is padded to a whole word, and the
// reference point follows it, y first. Example: a 5-byte string ends at 8 + 6 = 14, so y is at
// byte 14 and x at byte 16. The pieces carry a NaN advance, so they give no spacing of their own.
void TWmfPlayer::TextOut()
{
    const qint64 length = U(0);
    const QByteArrayView bytes = r_.Bytes(8, length);
    const qint64 after = 8 + (length + 1) / 2 * 2;
    TTextOut out;
    out.reference = QPointF(r_.S16(after + 2), r_.S16(after));
    const TFont &font = dc_.Font();
    for (const TTextUnit &unit : text_.Decode(bytes, font.charset, font.face))
        out.pieces.push_back({unit.text, std::nan(""), 0});
    dc_.Text(out);
}

// The parameters are y, x, the string's length and the options. A clip rectangle (left, top,
// right, bottom) follows at byte 14 only when an option asks for one; after it come the string,
// padded to a word, and possibly one spacing word per byte.
void TWmfPlayer::ExtTextOut()
{
    TTextOut out;
    out.reference = QPointF(W(1), W(0));
    const qint64 length = U(2);
    out.options = U(3);
    qint64 at = 14;
    // Some writers name a rectangle they leave out: a record of just the
    // size without one, and not of the size with one, has none.
    const qint64 padded = (length + 1) / 2 * 2;
    // Example: length 3 (4 with padding) and options that ask for a rectangle. A record of 18 or
    // 24 bytes fits without a rectangle, and neither size fits with one (26 or 32), so the string
    // is read from byte 14.
    auto fits = [&](qint64 before) { return r_.Size() == before + padded || r_.Size() == before + padded + 2 * length; };
    const bool rectLeftOut = fits(14) && !fits(22);
    if ((out.options & (ETO_OPAQUE | ETO_CLIPPED)) && !rectLeftOut) {
        out.rect = QRectF(QPointF(r_.S16(14), r_.S16(16)), QPointF(r_.S16(18), r_.S16(20)));
        at = 22;
    }
    const QByteArrayView bytes = r_.Bytes(at, length);
    const qint64 spacingAt = at + padded;
    // Without room for one spacing word per byte, every piece carries a NaN advance; with it, a
    // two-byte character's advance is the sum of its two words.
    const bool spaced = r_.Has(spacingAt, 2 * length);
    const TFont &font = dc_.Font();
    qint64 byte = 0;
    for (const TTextUnit &unit : text_.Decode(bytes, font.charset, font.face)) {
        double advance = std::nan("");
        if (spaced) {
            advance = 0;
            for (int i = 0; i < unit.bytes; ++i)
                advance += r_.S16(spacingAt + 2 * (byte + i));
        }
        byte += unit.bytes;
        out.pieces.push_back({unit.text, advance, 0});
    }
    dc_.Text(out);
}

void TWmfPlayer::Bitmap(quint16 function)
{
    // The records without a bitmap are one word longer than their function's
    // high byte says, for a word of nothing before the destination.
    const bool withoutBitmap = function != STRETCHDIB && function != SETDIBTODEV && r_.Size() == 2 * ((function >> 8) + 3);
    TBlit blit;
    // The raster operation is the first two words in every form.
    blit.rop = D(0);
    int p = 2;
    double sourceHeight = 0, sourceWidth = 0;
    int usage = DIB_RGB_COLORS;
    const bool stretch = function == STRETCHBLT || function == DIBSTRETCHBLT || function == STRETCHDIB;
    // SETDIBTODEV is given a fixed raster operation. Parameter 0 is the colour use, parameters 1
    // and 2 are not read, then come the source's y, x, height and width and the destination's y
    // and x; its bitmap follows parameter 9.
    if (function == SETDIBTODEV) {
        blit.rop = 0x00CC0020;
        usage = U(0);
        const double ySource = W(3), xSource = W(4), height = W(5), width = W(6);
        blit.destination = QRectF(W(8), W(7), width, height);
        blit.sourceRect = QRectF(xSource, ySource, width, height);
        p = 9;
    } else {
        if (function == STRETCHDIB)
            usage = U(p++);
        if (stretch) {
            sourceHeight = W(p);
            sourceWidth = W(p + 1);
            p += 2;
        }
        const double ySource = W(p), xSource = W(p + 1);
        p += 2;
        if (withoutBitmap)
            ++p;
        const double height = W(p), width = W(p + 1), y = W(p + 2), x = W(p + 3);
        p += 4;
        blit.destination = QRectF(x, y, width, height);
        // Without stretching, the source is as large as the destination.
        blit.sourceRect = QRectF(xSource, ySource, stretch ? sourceWidth : width, stretch ? sourceHeight : height);
    }
    const quint8 code = quint8(blit.rop >> 16);
    // Whether the operation's result depends on the source: the top byte is a truth table in which
    // bits two apart differ only in the source's input. Example: 0xCC gives (0x33 ^ 0xCC) & 0x33 =
    // 0x33, so the source is used; 0xF0 gives 0xCC & 0x33 = 0, so no bitmap is read.
    const bool usesSource = ((code >> 2) ^ code) & 0x33;
    if (!withoutBitmap && usesSource) {
        const qint64 at = 6 + 2 * qint64(p);
        TDib dib;
        // BITBLT and STRETCHBLT carry a Bitmap16, a ten-byte header followed by the rows; the DIB
        // forms carry a packed DIB, read with the colour use and the palette.
        if (function == BITBLT || function == STRETCHBLT)
            dib = ReadBitmap16(r_.Bytes(at, 10), r_.Bytes(at + 10, r_.Size() - at - 10), dc_.PixelLimit());
        else
            dib = ReadPackedDib(r_.Bytes(at, r_.Size() - at), usage, dc_.Palette(), dc_.PixelLimit());
        // A bitmap that cannot be read skips the whole blit, so it is not drawn without its
        // source.
        if (dib.image.isNull())
            return;
        blit.source = dib.image;
        if (dib.bottomUp && (function == STRETCHDIB || function == SETDIBTODEV)) {
            // These count the source's rows from the bottom.
            blit.sourceRect.moveTop(dib.image.height() - blit.sourceRect.top() - blit.sourceRect.height());
        }
    }
    dc_.Blit(blit);
}

// The object named by parameter i, when there is one and it is a region; otherwise null.
const TRegion *TWmfPlayer::RegionAt(int i) const
{
    const TObject *object = dc_.ObjectAt(U(i));
    return object ? std::get_if<TRegion>(object) : nullptr;
}

// Parameter 0 names the region. FILLREGION and FRAMEREGION also need a brush named by parameter 1,
// and the frame's width and height are parameters 3 and 2. A missing object, or one of the wrong
// kind, draws nothing; PAINTREGION takes the default case.
void TWmfPlayer::Regions(quint16 function)
{
    const TRegion *region = RegionAt(0);
    if (!region)
        return;
    switch (function) {
    case FILLREGION:
    case FRAMEREGION: {
        const TObject *object = dc_.ObjectAt(U(1));
        const TBrush *brush = object ? std::get_if<TBrush>(object) : nullptr;
        if (!brush)
            return;
        if (function == FILLREGION)
            dc_.FillRegion(*region, *brush);
        else
            dc_.FrameRegion(*region, *brush, QSizeF(W(3), W(2)));
        break;
    }
    case INVERTREGION:
        dc_.InvertRegion(*region);
        break;
    default:
        dc_.PaintRegion(*region);
        break;
    }
}

void TWmfPlayer::Play(quint16 function)
{
    // Each case reads only the fields it needs; one that lies outside the record throws, and
    // PlayWmfRecords skips that record.
    switch (function) {
    case SAVEDC:
        dc_.SaveDC();
        break;
    case RESTOREDC:
        // Read signed, so a negative value reaches RestoreDC as it is.
        dc_.RestoreDC(int(W(0)));
        break;
    case SETBKMODE:
        dc_.SetBkMode(U(0));
        break;
    case SETBKCOLOR:
        dc_.SetBkColor(D(0));
        break;
    case SETTEXTCOLOR:
        dc_.SetTextColor(D(0));
        break;
    case SETMAPMODE:
        dc_.SetMapMode(U(0));
        break;
    case SETROP2:
        dc_.SetRop2(U(0));
        break;
    case SETPOLYFILLMODE:
        dc_.SetPolyFillMode(U(0));
        break;
    case SETTEXTALIGN:
        dc_.SetTextAlign(U(0));
        break;
    case SETTEXTCHAREXTRA:
        dc_.SetTextCharExtra(W(0));
        break;
    case SETWINDOWORG:
        dc_.SetWindowOrg(At(0));
        break;
    case SETWINDOWEXT:
        dc_.SetWindowExt(QSizeF(W(1), W(0)));
        break;
    case SETVIEWPORTORG:
        dc_.SetViewportOrg(At(0));
        break;
    case SETVIEWPORTEXT:
        dc_.SetViewportExt(QSizeF(W(1), W(0)));
        break;
    case OFFSETWINDOWORG:
        dc_.OffsetWindowOrg(At(0));
        break;
    case OFFSETVIEWPORTORG:
        dc_.OffsetViewportOrg(At(0));
        break;
    case SCALEWINDOWEXT:
        // The four words are passed last first, as the other records give theirs.
        dc_.ScaleWindowExt(W(3), W(2), W(1), W(0));
        break;
    case SCALEVIEWPORTEXT:
        dc_.ScaleViewportExt(W(3), W(2), W(1), W(0));
        break;
    case LINETO:
        dc_.LineTo(At(0));
        break;
    case MOVETO:
        dc_.MoveTo(At(0));
        break;
    case EXCLUDECLIPRECT:
        dc_.ExcludeClipRect(Box(0));
        break;
    case INTERSECTCLIPRECT:
        dc_.IntersectClipRect(Box(0));
        break;
    case OFFSETCLIPRGN:
        dc_.OffsetClip(At(0));
        break;
    case SELECTCLIPREGION:
        dc_.SelectClipRegion(RegionAt(0), RGN_COPY, false);
        break;
    case ARC:
    case PIE:
    case CHORD:
        // The box is parameters 4..7, and the two points are parameters 2..3 and 0..1, each y
        // first.
        dc_.Arc(Box(4), At(2), At(0),
                function == ARC ? TGdiContext::ArcOnly : function == PIE ? TGdiContext::Pie : TGdiContext::Chord);
        break;
    case ELLIPSE:
        dc_.Ellipse(Box(0));
        break;
    case RECTANGLE:
        dc_.Rectangle(Box(0));
        break;
    case ROUNDRECT:
        dc_.RoundRect(Box(2), QSizeF(W(1), W(0)));
        break;
    case SETPIXEL:
        // The colour is parameters 0..1, and the point follows at parameters 2..3.
        dc_.SetPixel(At(2), D(0));
        break;
    case POLYGON:
    case POLYLINE: {
        // A count word, then that many points from byte 8.
        const QPolygonF points = Points(8, U(0));
        if (function == POLYGON)
            dc_.Polygon(points);
        else
            dc_.Polyline(points);
        break;
    }
    case POLYPOLYGON: {
        const qint64 polygons = U(0);
        // Every polygon's count must lie inside the record; each polygon's points follow those of
        // the one before, and Points checks them. Example: 2 polygons of 3 and 4 points have their
        // counts at bytes 8 and 10 and their points at 12..23 and 24..39.
        r_.Need(8, 2 * polygons);
        std::vector<QPolygonF> shapes;
        qint64 at = 8 + 2 * polygons;
        for (qint64 i = 0; i < polygons; ++i) {
            const qint64 count = r_.U16(8 + 2 * i);
            shapes.push_back(Points(at, count));
            at += 4 * count;
        }
        dc_.PolyPolygon(shapes);
        break;
    }
    case TEXTOUT:
        TextOut();
        break;
    case EXTTEXTOUT:
        ExtTextOut();
        break;
    case PATBLT: {
        TBlit blit;
        blit.rop = D(0);
        // PATBLT has no source: the destination's x, y, width and height are parameters 5 down to
        // 2.
        blit.destination = QRectF(W(5), W(4), W(3), W(2));
        dc_.Blit(blit);
        break;
    }
    case BITBLT:
    case STRETCHBLT:
    case DIBBITBLT:
    case DIBSTRETCHBLT:
    case STRETCHDIB:
    case SETDIBTODEV:
        Bitmap(function);
        break;
    case FILLREGION:
    case FRAMEREGION:
    case INVERTREGION:
    case PAINTREGION:
        Regions(function);
        break;
    case SELECTOBJECT:
        dc_.Select(U(0));
        break;
    case DELETEOBJECT:
        dc_.Delete(U(0));
        break;
    case SELECTPALETTE:
        dc_.SelectPalette(U(0));
        break;
    case SETPALENTRIES:
    case ANIMATEPALETTE: {
        // Parameter 0 is the first entry to set, and ReadPalette reads the count and the entries
        // after it; both records work on the selected palette.
        const int first = U(0);
        TPalette entries = ReadPalette();
        dc_.SetPaletteEntries(dc_.SelectedPalette(), first, entries.entries);
        break;
    }
    case RESIZEPALETTE:
        dc_.ResizePalette(dc_.SelectedPalette(), U(0));
        break;
    case CREATEPENINDIRECT:
        // Each create record fills the first free slot with its object, or with the placeholder
        // when its fields cannot be read.
        CreateObject([this] { return TObject(ReadPen()); }, NullPen());
        break;
    case CREATEBRUSHINDIRECT:
        CreateObject([this] { return TObject(ReadBrush()); }, NullBrush());
        break;
    case CREATEFONTINDIRECT:
        CreateObject([this] { return TObject(ReadFont()); }, TFont());
        break;
    case CREATEPALETTE:
        CreateObject([this] { return TObject(ReadPalette()); }, TPalette());
        break;
    case CREATEREGION:
        CreateObject([this] { return TObject(ReadRegion()); }, TRegion());
        break;
    case CREATEPATTERNBRUSH:
        CreateObject([this] { return TObject(ReadPatternBrush()); }, NullBrush());
        break;
    case DIBCREATEPATTERNBRUSH:
        CreateObject([this] { return TObject(ReadDibPatternBrush()); }, NullBrush());
        break;
    default:
        // Escapes, the palette's realisation, mapper flags, relative
        // coordinates, justification, stretching modes (bitmaps are
        // stretched pixel by pixel), and whatever else: nothing to draw.
        break;
    }
}

} // namespace

void PlayWmfRecords(const TLittleEndian &file, const TMetafileFrame &frame, TGdiContext &dc, TTextDecoder &text)
{
    // The picture shows the frame: the window is the frame, the viewport
    // the picture's pixels, until the file sets its own.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(QPointF(frame.Left, frame.Top));
    dc.SetWindowExt(QSizeF(frame.FrameWidth, frame.FrameHeight));
    dc.SetViewportExt(QSizeF(frame.Width, frame.Height));
    // The walk starts after the header and stops at the length ReadMetafileFrame found, which has
    // already seen each record lie inside the file; for that reason each record's size and
    // function are read here without a check.
    qsizetype at = frame.FirstRecord;
    while (at < frame.Length) {
        // The size counts 16-bit words, so it is doubled to get bytes.
        const qsizetype size = qsizetype(2 * qint64(file.U32(at)));
        const quint16 function = file.U16(at + 4);
        // The end record ends the drawing even when the frame's length has not been reached.
        if (function == EOF_)
            break;
        const TRecord record(file, at, size);
        try {
            // A new player for each record. A limit reached and a failed allocation are not caught
            // here; they end the whole drawing.
            TWmfPlayer(record, dc, text).Play(function);
        } catch (const TDamagedRecord &) {
            // A record whose fields point outside it draws nothing.
        }
        at += size;
    }
}

} // namespace gdi

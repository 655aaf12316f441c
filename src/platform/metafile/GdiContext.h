#pragma once
// The device context the records of a WMF or EMF file are played on: the
// state GDI keeps for a drawing (mapping, world transform, selected
// objects, colours, modes, clipping, the current position, the path being
// built, the saved states) and the drawing operations, in logical
// coordinates, carried out with QPainter on the picture.
//
// Everything is drawn in the picture's pixels: the shapes are built in
// logical units, mapped, and stroked with pens whose widths were mapped as
// GDI maps them, so that no mapping, however small or lopsided its units,
// reaches the painter.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/metafile/GdiObjects.h"

namespace gdi {

// One piece of text with the room the file gives it (NaN: its own advance).
struct TTextPiece
{
    QString text;
    double advance;  // logical units along the baseline
    double rise;     // logical units across it (ETO_PDY)
};

struct TTextOut
{
    QPointF reference;
    std::vector<TTextPiece> pieces;
    quint32 options = 0;
    std::optional<QRectF> rect;  // logical; for ETO_OPAQUE and ETO_CLIPPED
    bool advancedMode = false;   // GM_ADVANCED: the world transform shapes the glyphs
};

// A bitmap operation: the destination in logical units, the source (if the
// raster operation uses one) and the part of it, in its pixels.
struct TBlit
{
    QRectF destination;  // x, y, width, height; a negative size mirrors
    // Or a parallelogram: the corners the source's top left, top right and
    // bottom left go to.
    std::optional<std::array<QPointF, 3>> corners;
    QImage source;       // RGB32, or ARGB32 premultiplied for alpha blending
    QRectF sourceRect;
    quint32 rop = 0x00CC0020;  // SRCCOPY
    // A 1-bit mask over the source (white its 1 bits): where it is 0, the
    // background operation instead (the destination kept, by default).
    QImage mask;
    QPointF maskOrigin;
    quint32 backgroundRop = 0x00AA0029;
    enum Kind
    {
        Raster,
        AlphaBlend,
        Transparent,
    } kind = Raster;
    int constantAlpha = 255;       // AlphaBlend
    QRgb transparentColour = 0;    // Transparent
};

class TGdiContext
{
public:
    // Draws on `picture` (RGB32, white). `deviceToPicture` maps the file's
    // device units onto it; `dotsPerMm` are the device's pixels a
    // millimetre, for the fixed mapping modes.
    TGdiContext(QImage &picture, const QTransform &deviceToPicture, double dotsPerMmX, double dotsPerMmY);
    ~TGdiContext();
    TGdiContext(const TGdiContext &) = delete;
    TGdiContext &operator=(const TGdiContext &) = delete;

    // The memory the pictures made while drawing (patterns, bitmaps,
    // scratch) may take besides the picture itself.
    void SetMemoryBudget(qint64 bytes) { budget_ = bytes; }
    // Throws TLimitReached when `bytes` more would go beyond the budget.
    void Reserve(qint64 bytes) const;
    qint64 PixelLimit() const;

    // ---- mapping ----
    void SetMapMode(int mode);
    void SetWindowOrg(QPointF origin);
    void SetWindowExt(QSizeF extent);
    void SetViewportOrg(QPointF origin);
    void SetViewportExt(QSizeF extent);
    void OffsetWindowOrg(QPointF by);
    void OffsetViewportOrg(QPointF by);
    void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    // SetWorldTransform and ModifyWorldTransform's modes (1 identity, 2 left
    // multiply, 3 right multiply, 4 set).
    void ModifyWorldTransform(const QTransform &transform, int mode);

    // ---- state ----
    void SaveDC();
    void RestoreDC(int which);
    void SetBkMode(int mode) { state_.bkMode = mode; }
    void SetBkColor(ColorRef colour) { state_.bkColour = colour; }
    void SetTextColor(ColorRef colour) { state_.textColour = colour; }
    void SetTextAlign(quint32 align) { state_.textAlign = align; }
    void SetTextCharExtra(double extra) { state_.charExtra = extra; }
    void SetRop2(int rop) { state_.rop2 = rop; }
    void SetPolyFillMode(int mode) { state_.polyFillMode = mode; }
    void SetArcDirection(int direction) { state_.arcDirection = direction; }
    void SetMiterLimit(double limit) { state_.miterLimit = limit; }
    void SetBrushOrg(QPointF origin) { state_.brushOrg = origin; }
    const TFont &Font() const { return state_.font; }

    // ---- objects ----
    // The table of objects: slots the file fills (WMF: the lowest free one;
    // EMF: the one it names), selects and deletes.
    int FirstFreeSlot();
    void Store(qint64 slot, TObject object);
    void Delete(qint64 slot);
    // Selects the object in `slot`; nothing when the slot is empty or out of
    // range.
    void Select(qint64 slot);
    // EMF's stock objects (0x80000000 + index).
    void SelectStock(quint32 index);
    const TObject *ObjectAt(qint64 slot) const;
    void SelectPalette(qint64 slot);
    qint64 SelectedPalette() const { return state_.palette; }
    void SetPaletteEntries(qint64 slot, int first, const std::vector<QRgb> &entries);
    void ResizePalette(qint64 slot, int entries);
    // The colour a COLORREF stands for with the selected palette.
    QRgb Resolve(ColorRef colour) const;
    // The selected palette's colours (or the default palette's).
    const std::vector<QRgb> &Palette() const;

    // ---- drawing ----
    void MoveTo(QPointF to);
    void LineTo(QPointF to);
    void Polyline(const QPolygonF &points);
    void PolylineTo(const QPolygonF &points);
    void Polygon(const QPolygonF &points);
    void PolyPolygon(const std::vector<QPolygonF> &polygons);
    void PolyPolyline(const std::vector<QPolygonF> &polylines);
    void PolyBezier(const QPolygonF &points);
    void PolyBezierTo(const QPolygonF &points);
    // Points with PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4, PT_CLOSEFIGURE 1.
    void PolyDraw(const QPolygonF &points, const std::vector<quint8> &types);
    void Rectangle(QRectF box);
    void RoundRect(QRectF box, QSizeF corner);
    void Ellipse(QRectF box);
    enum ArcKind
    {
        ArcOnly,
        ArcTo,
        Chord,
        Pie,
    };
    void Arc(QRectF box, QPointF start, QPointF end, ArcKind kind);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF at, ColorRef colour);
    void Text(const TTextOut &text);
    void Blit(const TBlit &blit);
    void GradientRect(QRectF box, QRgb from, QRgb to, bool vertical);
    // A triangle whose corners have colours of their own.
    void GradientTriangle(const QPointF corners[3], const QRgb colours[3]);

    // ---- regions ----
    void FillRegion(const TRegion &region, const TBrush &brush);
    void FrameRegion(const TRegion &region, const TBrush &brush, QSizeF stroke);
    void InvertRegion(const TRegion &region);
    void PaintRegion(const TRegion &region);

    // ---- paths ----
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void WidenPath();
    void SelectClipPath(int mode);

    // ---- clipping ----
    void IntersectClipRect(QRectF rect);
    void ExcludeClipRect(QRectF rect);
    void OffsetClip(QPointF by);
    // A region in logical units (WMF) or in device units (EMF), combined with
    // the clip by `mode`; a null region with RGN_COPY clears the clip.
    void SelectClipRegion(const TRegion *region, int mode, bool deviceUnits);

private:
    struct TState
    {
        int mapMode = MM_TEXT;
        QPointF windowOrg, viewportOrg;
        QSizeF windowExt{1, 1}, viewportExt{1, 1};
        QTransform world;
        TPen pen;
        TBrush brush;
        TFont font;
        qint64 palette = -1;  // the slot of the selected palette
        ColorRef textColour = 0, bkColour = 0xFFFFFF;
        int bkMode = OPAQUE;
        quint32 textAlign = 0;
        double charExtra = 0;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        double miterLimit = 10;
        QPointF brushOrg;
        QPointF position;
        std::optional<QRegion> clip;  // picture pixels; none: the whole picture
    };

    const QTransform &ToPicture();
    QPointF Map(QPointF logical) { return ToPicture().map(logical); }
    // The picture pixels of a logical length along x and y.
    double ScaleX();
    double ScaleY();
    void MappingChanged() { mapped_.reset(); }

    // Adds a figure to the open path, or draws it: filled with the brush,
    // stroked with the pen, as asked.
    void Emit(const QPainterPath &devicePath, bool fill, bool stroke, bool closedFigure);
    void PaintPath(const QPainterPath &devicePath, bool fill, bool stroke);
    void FillWith(const QPainterPath &devicePath, const TBrush &brush);
    void StrokeWith(const QPainterPath &devicePath, const TPen &pen);
    QPen DevicePen(const TPen &pen, const QColor &colour);
    QPainterPath DeviceBox(QRectF box, const std::function<void(QPainterPath &, QRectF)> &shape);
    // Sets the painter's composition for the binary raster operation; false
    // when nothing is to be drawn.
    bool ApplyRop2(QColor &colour);
    void ApplyClip();
    void SetClip(std::optional<QRegion> clip);
    QRegion DeviceRegion(const TRegion &region, bool deviceUnits);
    QRegion RegionOfPath(const QPainterPath &devicePath) const;
    void CombineClip(const QRegion &region, int mode);
    QImage PatternImage(const TBrush &brush);
    QColor Colour(ColorRef colour) const { return QColor::fromRgb(Resolve(colour)); }
    void CheckPathPoints(qint64 more) const;
    void ContinueFigure();
    QPainterPath ArcPath(QRectF box, QPointF start, QPointF end, ArcKind kind, QPointF *arcStart, QPointF *arcEnd);
    void TrackImage(const TObject &object, qint64 sign);

    QImage &picture_;
    QPainter painter_;
    QTransform deviceToPicture_;
    double dotsPerMmX_, dotsPerMmY_;
    TState state_;
    std::vector<TState> saved_;
    std::vector<TObject> objects_;
    size_t firstFree_ = 0;
    std::optional<QTransform> mapped_;
    bool clipApplied_ = false;
    // The path, in picture pixels: being built between BeginPath and
    // EndPath, then waiting to be filled, stroked or made the clip.
    bool building_ = false, figureOpen_ = false;
    QPainterPath path_;
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
    qint64 budget_ = qint64(256) << 20;
    qint64 held_ = 0;  // bytes of the pictures the objects hold
};

} // namespace gdi

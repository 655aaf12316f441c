#include "platform/metafile/GdiContext.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/PictureFile.h"

namespace gdi {

namespace {

// The twenty colours of the default palette.
const std::vector<QRgb> &DefaultPalette()
{
    // A function-local static, built once on first use; Palette falls back to it whenever the
    // selected palette slot holds no palette.
    static const std::vector<QRgb> colours = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
        0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
        0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
    };
    return colours;
}

// Coordinates far beyond any picture are brought in to where the raster
// engine's fixed-point arithmetic still holds; what lies that far out is
// never seen.
constexpr double kFarOut = double(1 << 22);

// True only when all six affine coefficients are finite; ModifyWorldTransform and Blit refuse a
// transform that fails this, since a NaN or an infinity would spread to every point it maps.
bool Finite(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// A path fit for the painter: its points within reach, or empty when a
// point is not a number.
QPainterPath Tamed(QPainterPath path)
{
    // Each element is checked in turn. The first non-finite coordinate discards the whole path,
    // while a finite point beyond kFarOut is clamped axis by axis, so (1e9, 5) becomes (kFarOut,
    // 5).
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return {};
        if (std::abs(e.x) > kFarOut || std::abs(e.y) > kFarOut)
            path.setElementPositionAt(i, std::clamp(e.x, -kFarOut, kFarOut), std::clamp(e.y, -kFarOut, kFarOut));
    }
    return path;
}

// A number of pixels, brought within reach (and 0 for what is not a number).
int Pixels(double value)
{
    // Rounds before clamping, so 2.5 becomes 3 and -1e12 becomes -kFarOut; the clamp keeps the
    // cast to int in range.
    return std::isfinite(value) ? int(std::clamp(std::round(value), -kFarOut, kFarOut)) : 0;
}

bool AxisAligned(const QTransform &t)
{
    // No rotation or shear, only scaling, mirroring and translation. A rectangle then maps to a
    // rectangle, so callers can use mapRect and PixelRect instead of building a polygon region.
    return t.m12() == 0 && t.m21() == 0;
}

// The pixels a rectangle of picture coordinates covers: the left and top
// edges in, the right and bottom ones out, as GDI counts them.
QRect PixelRect(const QRectF &r)
{
    // Each edge is rounded on its own, and the right and bottom edges lose a pixel because QRect's
    // corners are inclusive. For example, (0.4, 0.6)-(10.5, 3.2) rounds to 0, 1, 11 and 3, giving
    // a QRect from (0,1) to (10,2): 11 pixels wide and 2 high. A sliver whose edges round to the
    // same value gives an empty rectangle.
    const QRectF n = r.normalized();
    const double left = std::clamp(std::round(n.left()), -kFarOut, kFarOut);
    const double top = std::clamp(std::round(n.top()), -kFarOut, kFarOut);
    const double right = std::clamp(std::round(n.right()), -kFarOut, kFarOut);
    const double bottom = std::clamp(std::round(n.bottom()), -kFarOut, kFarOut);
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

// The union of many regions, two at a time, so that it costs no more than
// sorting them would.
QRegion UnionOf(std::vector<QRegion> parts)
{
    // Each pass unites neighbours and carries an odd last part over, halving the count: five parts
    // become three, then two, then one. No parts gives an empty region.
    if (parts.empty())
        return {};
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(parts.size() / 2 + 1);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            next.push_back(parts.back());
        parts.swap(next);
    }
    return parts.front();
}

// Maps a rop2 code to a Qt raster composition mode; any code with no case here paints plainly with
// source-over.
QPainter::CompositionMode RasterMode(int rop2)
{
    switch (rop2) {
    case 2:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3:
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4:
        return QPainter::RasterOp_NotSource;
    case 5:
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6:
        return QPainter::RasterOp_NotDestination;
    case 7:
        return QPainter::RasterOp_SourceXorDestination;
    case 8:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9:
        return QPainter::RasterOp_SourceAndDestination;
    case 10:
        return QPainter::RasterOp_NotSourceXorDestination;
    case 12:
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14:
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// One pixel of a ternary raster operation: the operation's code is the
// result for pattern 0xF0, source 0xCC and destination 0xAA, bit by bit.
quint32 Rop3(quint8 code, quint32 p, quint32 s, quint32 d)
{
    // Each set bit i of the code picks the minterm where pattern, source and destination take the
    // bits that 0xF0, 0xCC and 0xAA have at i, and the OR of those minterms is computed across all
    // 32 bits at once. With code 0xCC the chosen minterms are exactly those with the source bit
    // set, so the result is s; with 0xF0 it is p.
    quint32 result = 0;
    for (int i = 0; i < 8; ++i) {
        if (code >> i & 1)
            result |= ((0xF0 >> i & 1) ? p : ~p) & ((0xCC >> i & 1) ? s : ~s) & ((0xAA >> i & 1) ? d : ~d);
    }
    return result;
}

bool UsesSource(quint8 code)
{
    // Code bits i and i+2, for i in 0, 1, 4 and 5, differ only in the source input, so any
    // disagreement between them means the result depends on the source. For 0xF0, (0xF0 >> 2) ^
    // 0xF0 is 0xCC and 0xCC & 0x33 is 0, so a plain pattern copy needs no source.
    return ((code >> 2) ^ code) & 0x33;
}
bool UsesPattern(quint8 code)
{
    // The same test over bit pairs four apart, which differ only in the pattern input.
    return ((code >> 4) ^ code) & 0x0F;
}
bool UsesDestination(quint8 code)
{
    // The same test over neighbouring bits, which differ only in the destination input. Blit reads
    // the picture under a blit only when this test, or the same test on the mask's background
    // code, is true.
    return ((code >> 1) ^ code) & 0x55;
}

// The lines of the six hatch styles on an 8 x 8 tile.
bool HatchAt(int hatch, int x, int y)
{
    // x and y are positions within the tile, 0 to 7; every hatch value above 4 draws the diagonal
    // cross.
    switch (hatch) {
    case 0:  // HS_HORIZONTAL
        return y == 7;
    case 1:  // HS_VERTICAL
        return x == 7;
    case 2:  // HS_FDIAGONAL: top left to bottom right
        return x == y;
    case 3:  // HS_BDIAGONAL: bottom left to top right
        return x + y == 7;
    case 4:  // HS_CROSS
        return x == 7 || y == 7;
    default:  // HS_DIAGCROSS
        return x == y || x + y == 7;
    }
}

// The part of a polygon inside a rectangle (Sutherland and Hodgman): each
// edge of the rectangle cuts away what lies beyond it. What is left of the
// polygon outside runs along the rectangle's edges, so every point inside
// keeps its winding number, whatever the fill rule.
QPolygonF ClippedTo(const QPolygonF &polygon, const QRectF &r)
{
    // Four passes, one per rectangle edge, each working on the output of the pass before; an empty
    // polygon stays empty through them all.
    QPolygonF current = polygon;
    const auto cut = [&current](auto inside, auto crossing) {
        if (current.isEmpty())
            return;
        QPolygonF next;
        next.reserve(current.size() + 4);
        // Starting from the last point closes the polygon, so the edge from the last point back to
        // the first is tested like the others.
        QPointF previous = current.last();
        bool previousIn = inside(previous);
        for (const QPointF &p : std::as_const(current)) {
            const bool in = inside(p);
            // A crossing is made only between a point inside and one outside, whose coordinates
            // across the cutting edge differ, so the interpolation never divides by zero for
            // finite points.
            if (in != previousIn)
                next << crossing(previous, p);
            if (in)
                next << p;
            previous = p;
            previousIn = in;
        }
        current.swap(next);
    };
    auto atX = [](double x) {
        // The point where segment ab meets the vertical line at x, found by linear interpolation
        // of y: from (0,0) to (10,20), x = 5 gives (5,10).
        return [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    };
    auto atY = [](double y) {
        return [y](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    };
    // Points exactly on an edge count as inside, so a polygon already within the rectangle comes
    // back unchanged.
    cut([&](QPointF p) { return p.x() >= r.left(); }, atX(r.left()));
    cut([&](QPointF p) { return p.x() <= r.right(); }, atX(r.right()));
    cut([&](QPointF p) { return p.y() >= r.top(); }, atY(r.top()));
    cut([&](QPointF p) { return p.y() <= r.bottom(); }, atY(r.bottom()));
    return current;
}

// The parametric angle, in degrees, of the point of an ellipse that lies on
// the ray from its centre through `p`, as QPainterPath::arcTo counts it.
double AngleOf(QRectF box, QPointF p)
{
    // Offsets are divided by the semi-axes so the angle is taken on the unit circle, and y is
    // negated because picture y grows downward. For box (0,0,100,50) and p = (50,0), the centre is
    // (50,25) and atan2(1, 0) gives 90 degrees, the ellipse's top. A box with no width or height
    // would divide by zero; ArcPath returns before calling this in that case.
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
}

QPointF PointAt(QRectF box, double degrees)
{
    // The inverse of AngleOf for points on the ellipse: PointAt((0,0,100,50), 90) is (50,0).
    const double a = qDegreesToRadians(degrees);
    return {box.center().x() + box.width() / 2 * std::cos(a), box.center().y() - box.height() / 2 * std::sin(a)};
}

} // namespace

TGdiContext::TGdiContext(QImage &picture, const QTransform &deviceToPicture, double dotsPerMmX, double dotsPerMmY)
    : picture_(picture), deviceToPicture_(deviceToPicture), dotsPerMmX_(dotsPerMmX), dotsPerMmY_(dotsPerMmY)
{
    // Aliased drawing keeps edges on whole pixels, matching the pixel counting of PixelRect and of
    // Rectangle's fast path, while text stays smoothed. bits_ and stride_ are taken once so that
    // SetPixel and Blit can address rows of the picture directly.
    painter_.begin(&picture_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    bits_ = picture_.bits();
    stride_ = picture_.bytesPerLine();
}

TGdiContext::~TGdiContext()
{
    painter_.end();
}

void TGdiContext::Reserve(qint64 bytes) const
{
    // Only checks: held_ is left unchanged. A negative request, or one that would take held_ past
    // budget_, throws TLimitReached.
    if (bytes < 0 || held_ + bytes > budget_)
        throw TLimitReached();
}

qint64 TGdiContext::PixelLimit() const
{
    // The remaining budget at four bytes a pixel, never below 1 and never above
    // kDefaultPixelLimit: 4000 bytes left allow 1000 pixels, and a spent or overdrawn budget still
    // allows 1.
    return std::clamp<qint64>((budget_ - held_) / 4, 1, kDefaultPixelLimit);
}

// ---- mapping -------------------------------------------------------------------

const QTransform &TGdiContext::ToPicture()
{
    // The product is rebuilt only when mapped_ holds nothing; each mapping setter here calls
    // MappingChanged after changing the state.
    if (!mapped_) {
        const TState &s = state_;
        // The page scale is viewport extent over window extent on each axis; the extent setters
        // refuse zero sizes, which keeps this division finite.
        double sx = s.viewportExt.width() / s.windowExt.width();
        double sy = s.viewportExt.height() / s.windowExt.height();
        if (s.mapMode == MM_ISOTROPIC) {
            // The smaller scale for both axes, each keeping its direction.
            const double m = std::min(std::abs(sx), std::abs(sy));
            // For example, extents giving sx = 2 and sy = -3 become 2 and -2.
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        // The page mapping sends x to (x - windowOrg.x) * sx + viewportOrg.x: with window origin
        // 100, viewport origin 10 and sx = 2, logical x 100 lands on 10 and x 105 on 20.
        const QTransform page(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx,
                              s.viewportOrg.y() - s.windowOrg.y() * sy);
        // Qt composes left to right for row vectors: a point goes through the world transform
        // first, then the page mapping, then the device-to-picture transform.
        mapped_ = s.world * page * deviceToPicture_;
    }
    return *mapped_;
}

double TGdiContext::ScaleX()
{
    const QTransform &t = ToPicture();
    // The length of the picture-space image of one logical unit along x, with rotation removed: a
    // 90-degree turn at scale 3 still gives 3.
    return std::hypot(t.m11(), t.m12());
}

double TGdiContext::ScaleY()
{
    const QTransform &t = ToPicture();
    return std::hypot(t.m21(), t.m22());
}

void TGdiContext::SetMapMode(int mode)
{
    // An unknown mode, or the current one, changes nothing, so selecting the anisotropic mode
    // again keeps its extents.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC || mode == state_.mapMode)
        return;
    // The fixed modes set both extents; the isotropic mode starts from the
    // low metric one; the anisotropic one keeps what there is.
    double millimetres = 0;
    switch (mode) {
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        millimetres = 0.1;
        break;
    case MM_HIMETRIC:
        millimetres = 0.01;
        break;
    case MM_LOENGLISH:
        millimetres = 0.254;
        break;
    case MM_HIENGLISH:
        millimetres = 0.0254;
        break;
    case MM_TWIPS:
        millimetres = 25.4 / 1440;
        break;
    default:
        break;
    }
    // Window extent 1 with a viewport extent in dots makes one logical unit that many millimetres,
    // and the negative y extent makes logical y grow upward. At 4 dots per millimetre, MM_LOMETRIC
    // gives a viewport extent of (0.4, -0.4).
    if (mode == MM_TEXT) {
        state_.windowExt = {1, 1};
        state_.viewportExt = {1, 1};
    } else if (millimetres > 0) {
        state_.windowExt = {1, 1};
        state_.viewportExt = {millimetres * dotsPerMmX_, -millimetres * dotsPerMmY_};
    }
    state_.mapMode = mode;
    MappingChanged();
}

void TGdiContext::SetWindowOrg(QPointF origin)
{
    state_.windowOrg = origin;
    MappingChanged();
}

void TGdiContext::SetWindowExt(QSizeF extent)
{
    // Extents count only in the two scalable modes; in the others SetMapMode fixes them. A zero
    // width or height is refused because ToPicture divides by the window extent.
    if ((state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC) || extent.width() == 0
        || extent.height() == 0)
        return;
    state_.windowExt = extent;
    MappingChanged();
}

void TGdiContext::SetViewportOrg(QPointF origin)
{
    state_.viewportOrg = origin;
    MappingChanged();
}

void TGdiContext::SetViewportExt(QSizeF extent)
{
    // A zero viewport extent would collapse the mapping onto a line and make it singular, so it is
    // refused too.
    if ((state_.mapMode != MM_ISOTROPIC && state_.mapMode != MM_ANISOTROPIC) || extent.width() == 0
        || extent.height() == 0)
        return;
    state_.viewportExt = extent;
    MappingChanged();
}

void TGdiContext::OffsetWindowOrg(QPointF by)
{
    SetWindowOrg(state_.windowOrg + by);
}

void TGdiContext::OffsetViewportOrg(QPointF by)
{
    SetViewportOrg(state_.viewportOrg + by);
}

void TGdiContext::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    // The extent is multiplied by num / denom on each axis: 1000 by 1000 with 1/2 and 3/1 becomes
    // 500 by 3000. A zero denominator is ignored, and a zero numerator is then refused by
    // SetWindowExt.
    if (xDenom == 0 || yDenom == 0)
        return;
    SetWindowExt(QSizeF(state_.windowExt.width() * xNum / xDenom, state_.windowExt.height() * yNum / yDenom));
}

void TGdiContext::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    // Works like ScaleWindowExt on the viewport extent; the scaled result still has to pass
    // SetViewportExt's checks.
    if (xDenom == 0 || yDenom == 0)
        return;
    SetViewportExt(QSizeF(state_.viewportExt.width() * xNum / xDenom, state_.viewportExt.height() * yNum / yDenom));
}

void TGdiContext::ModifyWorldTransform(const QTransform &transform, int mode)
{
    // Mode 1 resets the world transform and ignores the one given. The other modes need a finite,
    // invertible transform, which keeps the mapping invertible for Text when it moves the current
    // position back into logical units.
    if (mode != 1 && (!Finite(transform) || !transform.isInvertible()))
        return;
    switch (mode) {
    case 1:
        state_.world.reset();
        break;
    case 2:
        // transform * world applies the given transform to the logical point before the current
        // world transform; mode 3 applies it after.
        state_.world = transform * state_.world;
        break;
    case 3:
        state_.world = state_.world * transform;
        break;
    case 4:
        state_.world = transform;
        break;
    // Any other mode changes nothing and leaves the cached mapping alone.
    default:
        return;
    }
    MappingChanged();
}

// ---- state ---------------------------------------------------------------------

void TGdiContext::SaveDC()
{
    // Past kMaxSavedStates, further saves are dropped silently, so a RestoreDC(-1) then restores
    // the last state that fit.
    if (saved_.size() < size_t(kMaxSavedStates))
        saved_.push_back(state_);
}

void TGdiContext::RestoreDC(int which)
{
    const qint64 count = qint64(saved_.size());
    // Negative values count back from the newest save, and positive ones are 1-based from the
    // oldest. With three saved, -1 gives index 2 and leaves two saved, while 1 gives index 0 and
    // leaves none. Zero, or an index out of range, does nothing.
    const qint64 index = which < 0 ? count + which : qint64(which) - 1;
    if (which == 0 || index < 0 || index >= count)
        return;
    state_ = saved_[size_t(index)];
    saved_.resize(size_t(index));
    MappingChanged();
    // The restored clip may differ from what the painter holds, so it is handed to the painter
    // again before the next drawing.
    clipApplied_ = false;
}

// ---- objects -------------------------------------------------------------------

int TGdiContext::FirstFreeSlot()
{
    // No slot below firstFree_ is free: a file that makes many objects and
    // keeps them costs no search through them all each time.
    for (size_t i = firstFree_; i < objects_.size(); ++i)
        if (std::holds_alternative<std::monostate>(objects_[i])) {
            firstFree_ = i;
            return int(i);
        }
    // The table grows only when no slot is free, up to kMaxObjects.
    if (objects_.size() >= size_t(kMaxObjects))
        throw TLimitReached();
    objects_.emplace_back();
    firstFree_ = objects_.size() - 1;
    return int(firstFree_);
}

void TGdiContext::TrackImage(const TObject &object, qint64 sign)
{
    // Only brush patterns count against the budget: sign -1 releases an object's bytes and +1
    // charges them.
    if (const TBrush *brush = std::get_if<TBrush>(&object))
        held_ += sign * brush->pattern.sizeInBytes();
}

void TGdiContext::Store(qint64 slot, TObject object)
{
    if (slot < 0 || slot >= kMaxObjects)
        return;
    // A slot past the end grows the table and fills the gap with empty slots. The old object's
    // bytes are released before the new one's are charged, so a replacement is not counted twice.
    if (size_t(slot) >= objects_.size())
        objects_.resize(size_t(slot) + 1);
    TrackImage(objects_[size_t(slot)], -1);
    objects_[size_t(slot)] = std::move(object);
    TrackImage(objects_[size_t(slot)], +1);
    // firstFree_ moves only when the slot it names is filled; empty slots left by a resize lie
    // above it and are found by the next search.
    if (size_t(slot) == firstFree_ && !std::holds_alternative<std::monostate>(objects_[size_t(slot)]))
        ++firstFree_;
}

void TGdiContext::Delete(qint64 slot)
{
    if (slot < 0 || size_t(slot) >= objects_.size())
        return;
    TrackImage(objects_[size_t(slot)], -1);
    // The current pen, brush and font are copies and stay in use after deletion, while a deleted
    // palette's slot makes Palette fall back to the default.
    objects_[size_t(slot)] = std::monostate();
    // A freed slot below firstFree_ lowers it, keeping the rule that no slot below it is free.
    firstFree_ = std::min(firstFree_, size_t(slot));
}

const TObject *TGdiContext::ObjectAt(qint64 slot) const
{
    if (slot < 0 || size_t(slot) >= objects_.size())
        return nullptr;
    // The pointer points into objects_ and is valid only until Store or FirstFreeSlot resizes the
    // table.
    return &objects_[size_t(slot)];
}

void TGdiContext::Select(qint64 slot)
{
    const TObject *object = ObjectAt(slot);
    if (!object)
        return;
    // Pens, brushes and fonts are copied into the state, so a later Store into the same slot does
    // not change what is selected. A palette is kept by slot, so SetPaletteEntries on it shows in
    // later colours. A region replaces the clip, in logical units, and an empty or out-of-range
    // slot does nothing.
    if (const TPen *pen = std::get_if<TPen>(object))
        state_.pen = *pen;
    else if (const TBrush *brush = std::get_if<TBrush>(object))
        state_.brush = *brush;
    else if (const TFont *font = std::get_if<TFont>(object))
        state_.font = *font;
    else if (std::holds_alternative<TPalette>(*object))
        state_.palette = slot;
    else if (const TRegion *region = std::get_if<TRegion>(object))
        SelectClipRegion(region, RGN_COPY, false);
}

void TGdiContext::SelectStock(quint32 index)
{
    // Stock objects are built here rather than kept in slots, so selecting one needs no free slot;
    // indices with no case, 9 among them, change nothing.
    auto solid = SolidBrush;
    auto pen = [](int style, ColorRef colour) {
        TPen p;
        p.style = style;
        p.colour = colour;
        return p;
    };
    switch (index) {
    case 0:  // WHITE_BRUSH
    case 18:  // DC_BRUSH
        state_.brush = solid(0xFFFFFF);
        break;
    case 1:
        state_.brush = solid(0xC0C0C0);
        break;
    case 2:
        state_.brush = solid(0x808080);
        break;
    case 3:
        state_.brush = solid(0x404040);
        break;
    case 4:
        state_.brush = solid(0);
        break;
    case 5:  // NULL_BRUSH
        state_.brush = solid(0);
        state_.brush.style = TBrush::NONE;
        break;
    case 6:  // WHITE_PEN
        state_.pen = pen(TPen::SOLID, 0xFFFFFF);
        break;
    case 7:  // BLACK_PEN
    case 19:  // DC_PEN
        state_.pen = pen(TPen::SOLID, 0);
        break;
    case 8:  // NULL_PEN
        state_.pen = pen(TPen::NONE, 0);
        break;
    case 15:  // DEFAULT_PALETTE
        state_.palette = -1;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:  // the system's fonts
        state_.font = TFont();
        // Indices 10, 11 and 16 get a monospace face; the other stock fonts keep TFont's default
        // face.
        if (index == 10 || index == 11 || index == 16)
            state_.font.face = QStringLiteral("monospace");
        break;
    default:
        break;
    }
}

void TGdiContext::SelectPalette(qint64 slot)
{
    const TObject *object = ObjectAt(slot);
    if (object && std::holds_alternative<TPalette>(*object))
        state_.palette = slot;
}

void TGdiContext::SetPaletteEntries(qint64 slot, int first, const std::vector<QRgb> &entries)
{
    // Entries are written from first onward only while both lists last: a palette of 16 entries
    // with first 14 and five new entries takes two of them and drops the rest. A slot that holds
    // no palette, or a negative first, changes nothing.
    if (slot < 0 || size_t(slot) >= objects_.size())
        return;
    TPalette *palette = std::get_if<TPalette>(&objects_[size_t(slot)]);
    if (!palette || first < 0)
        return;
    for (size_t i = 0; i < entries.size() && size_t(first) + i < palette->entries.size(); ++i)
        palette->entries[size_t(first) + i] = entries[i];
}

void TGdiContext::ResizePalette(qint64 slot, int entries)
{
    // Sizes from 0 to 1024 are accepted; growth adds opaque black entries, and shrinking drops
    // entries from the end.
    if (slot < 0 || size_t(slot) >= objects_.size() || entries < 0 || entries > 1024)
        return;
    if (TPalette *palette = std::get_if<TPalette>(&objects_[size_t(slot)]))
        palette->entries.resize(size_t(entries), 0xFF000000);
}

const std::vector<QRgb> &TGdiContext::Palette() const
{
    // state_.palette is -1 for the default palette, and it may name a slot that has since been
    // deleted or refilled. Each of these cases, like any slot holding no palette, gives the
    // default palette.
    const TObject *object = ObjectAt(state_.palette);
    if (object)
        if (const TPalette *palette = std::get_if<TPalette>(object))
            return palette->entries;
    return DefaultPalette();
}

QRgb TGdiContext::Resolve(ColorRef colour) const
{
    // A top byte of 0x01 marks a palette index in the low 16 bits; an index past the current
    // palette's end gives opaque black.
    if ((colour >> 24) == 0x01) {
        const std::vector<QRgb> &palette = Palette();
        const size_t index = colour & 0xFFFF;
        return index < palette.size() ? palette[index] : 0xFF000000;
    }
    // Otherwise red is the low byte, green the next and blue the third, so 0x0000FF resolves to
    // opaque pure red; the top byte is dropped.
    return qRgb(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

// ---- drawing -----------------------------------------------------------------

void TGdiContext::CheckPathPoints(qint64 more) const
{
    // Counts QPainterPath elements, where a line adds one and a cubic adds three, and throws
    // before an addition would pass kMaxPathPoints.
    if (qint64(path_.elementCount()) + more > kMaxPathPoints)
        throw TLimitReached();
}

void TGdiContext::ContinueFigure()
{
    // The first line or curve after MoveTo, CloseFigure or a finished figure starts a new subpath
    // at the current position, mapped to the picture; later ones continue it.
    if (!figureOpen_) {
        path_.moveTo(Map(state_.position));
        figureOpen_ = true;
    }
}

void TGdiContext::Emit(const QPainterPath &devicePath, bool fill, bool stroke, bool closedFigure)
{
    // While a path is being built, the shape joins path_ instead of being painted. closedFigure
    // marks the figure as finished, so a following LineTo starts a new subpath instead of
    // continuing from the shape's last point.
    if (building_) {
        CheckPathPoints(devicePath.elementCount());
        path_.addPath(devicePath);
        if (closedFigure)
            figureOpen_ = false;
        return;
    }
    PaintPath(devicePath, fill, stroke);
}

void TGdiContext::PaintPath(const QPainterPath &devicePath, bool fill, bool stroke)
{
    const QPainterPath path = Tamed(devicePath);
    // A path with a non-finite point comes back empty from Tamed and draws nothing.
    if (path.isEmpty())
        return;
    ApplyClip();
    if (fill && state_.brush.style != TBrush::NONE)
        FillWith(path, state_.brush);
    if (stroke && state_.pen.style != TPen::NONE)
        StrokeWith(path, state_.pen);
    // ApplyRop2 may have left a raster op in the painter; resetting to source-over keeps it from
    // reaching later drawing that sets no mode of its own.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool TGdiContext::ApplyRop2(QColor &colour)
{
    // Returns false only for R2_NOP, whose drawing is then skipped. R2_BLACK and R2_WHITE replace
    // the colour, and the composition mode is set from RasterMode for the caller to reset
    // afterwards.
    switch (state_.rop2) {
    case R2_NOP:
        return false;
    case R2_BLACK:
        colour = Qt::black;
        break;
    case R2_WHITE:
        colour = Qt::white;
        break;
    default:
        break;
    }
    painter_.setCompositionMode(RasterMode(state_.rop2));
    return true;
}

QImage TGdiContext::PatternImage(const TBrush &brush)
{
    if (brush.style == TBrush::HATCHED) {
        // A hatch tile is 8 by 8, with the lines in the brush colour on transparent pixels, so
        // FillWith can lay it over a background fill or over what is already there.
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        const QRgb ink = Resolve(brush.colour);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, HatchAt(brush.hatch, x, y) ? ink : 0);
        return tile;
    }
    if (!brush.monochrome)
        return brush.pattern;
    // A 1-bit pattern: its 0 bits in the text colour, its 1 bits in the
    // background colour.
    QImage tile = brush.pattern.convertToFormat(QImage::Format_RGB32);
    const QRgb text = Resolve(state_.textColour), background = Resolve(state_.bkColour);
    for (int y = 0; y < tile.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x)
            row[x] = qGray(row[x]) < 128 ? text : background;
    }
    return tile;
}

void TGdiContext::FillWith(const QPainterPath &devicePath, const TBrush &brush)
{
    QPainterPath path = devicePath;
    // The fill rule comes from the poly-fill mode at painting time, not from when the path was
    // built.
    path.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    QColor colour = Colour(brush.colour);
    // Under R2_NOP the fill is skipped; otherwise the raster op is now set in the painter and
    // applies to the fill below.
    if (!ApplyRop2(colour))
        return;
    if (brush.style == TBrush::SOLID) {
        painter_.fillPath(path, colour);
        return;
    }
    // A patterned brush with no image draws nothing, rather than a solid fill.
    if (brush.style == TBrush::NONE || (brush.style != TBrush::HATCHED && brush.pattern.isNull()))
        return;
    // In OPAQUE mode the spaces between hatch lines show the background colour; otherwise they
    // stay transparent and what lies below shows through.
    if (brush.style == TBrush::HATCHED && state_.bkMode == OPAQUE)
        painter_.fillPath(path, Colour(state_.bkColour));
    // The tiles start at the brush origin; an origin any number of tiles
    // away is the same one.
    QBrush tiles(PatternImage(brush));
    const QSize tile = tiles.textureImage().size();
    const QPointF origin = deviceToPicture_.map(state_.brushOrg);
    if (tile.isEmpty() || !std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return;
    // fmod keeps only the remainder: an origin at x = 21 with an 8-pixel tile shifts the tiles by
    // 5. The brush origin is in device units, so it goes only through the device-to-picture
    // transform, not through the logical mapping.
    tiles.setTransform(QTransform::fromTranslate(std::fmod(origin.x(), tile.width()), std::fmod(origin.y(), tile.height())));
    painter_.fillPath(path, tiles);
}

QPen TGdiContext::DevicePen(const TPen &pen, const QColor &colour)
{
    // The square root of the determinant is the geometric mean of the two axis scales. A pen under
    // a mapping that doubles x and halves y therefore keeps its logical width, and mirroring does
    // not change it.
    const double scale = std::sqrt(std::abs(ToPicture().determinant()));
    // Extended cosmetic pens are one pixel wide; other widths never drop below one pixel, so a
    // zero-width pen draws one pixel wide.
    double width = pen.extended && pen.cosmetic ? 1 : std::max(1.0, pen.width * scale);
    // A width that overflowed or became non-finite falls back to one pixel.
    if (!std::isfinite(width) || width > kFarOut)
        width = 1;
    QPen q(colour, width);
    if (pen.extended) {
        // For endCap and join, 1 chooses square caps and bevel joins, 2 flat caps and miter joins,
        // and any other value round.
        q.setCapStyle(pen.endCap == 1 ? Qt::SquareCap : pen.endCap == 2 ? Qt::FlatCap : Qt::RoundCap);
        q.setJoinStyle(pen.join == 1 ? Qt::BevelJoin : pen.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
        q.setMiterLimit(state_.miterLimit);
    } else {
        q.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    // A plain pen wider than a pixel draws its dashes solid, as GDI does.
    const bool onePixel = width <= 1;
    const bool geometric = pen.extended && !pen.cosmetic;
    if (!pen.extended && !onePixel)
        return q;
    // Qt measures dash patterns in pen widths. For one-pixel pens these numbers are therefore
    // pixels, and for geometric pens they grow with the width.
    QList<qreal> dashes;
    switch (pen.style) {
    case TPen::DASH:
        dashes = geometric ? QList<qreal>{3, 1} : QList<qreal>{18, 6};
        break;
    case TPen::DOT:
        dashes = geometric ? QList<qreal>{1, 1} : QList<qreal>{3, 3};
        break;
    case TPen::DASHDOT:
        dashes = geometric ? QList<qreal>{3, 1, 1, 1} : QList<qreal>{9, 6, 3, 6};
        break;
    case TPen::DASHDOTDOT:
        dashes = geometric ? QList<qreal>{3, 1, 1, 1, 1, 1} : QList<qreal>{9, 3, 3, 3, 3, 3};
        break;
    case TPen::ALTERNATE:
        dashes = {1, 1};
        break;
    case TPen::USERSTYLE:
        for (size_t i = 0; i < pen.dashes.size() && i < 16; ++i)
            dashes << std::clamp(pen.dashes[i] * (geometric ? scale / width : 1), 0.01, 1e4);
        // An odd list is doubled so that dashes and gaps keep alternating over repeats: {2, 1, 3}
        // becomes {2, 1, 3, 2, 1, 3}.
        if (dashes.size() % 2)
            dashes << dashes;
        break;
    default:
        break;
    }
    if (!dashes.isEmpty()) {
        if (geometric && q.capStyle() != Qt::FlatCap) {
            // GDI's dashes end where they end; Qt's caps would lengthen them.
            q.setCapStyle(Qt::FlatCap);
        }
        q.setDashPattern(dashes);
    }
    return q;
}

void TGdiContext::StrokeWith(const QPainterPath &devicePath, const TPen &pen)
{
    QColor colour = Colour(pen.colour);
    if (!ApplyRop2(colour))
        return;
    const QPen q = DevicePen(pen, colour);
    // In OPAQUE mode a solid stroke in the background colour is laid first and the dashes are
    // drawn over it, so the gaps show the background colour. Both strokes go through the raster op
    // that ApplyRop2 set.
    if (q.style() != Qt::SolidLine && state_.bkMode == OPAQUE) {
        QPen gaps = q;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(Colour(state_.bkColour));
        painter_.strokePath(devicePath, gaps);
    }
    painter_.strokePath(devicePath, q);
}

void TGdiContext::MoveTo(QPointF to)
{
    // Ends any open figure, so in a path the next line starts a new subpath here rather than
    // joining the old one.
    state_.position = to;
    figureOpen_ = false;
}

void TGdiContext::LineTo(QPointF to)
{
    // In a path the segment extends the open figure; otherwise a single segment from the current
    // position is stroked. Either way the current position moves to the end.
    if (building_) {
        ContinueFigure();
        CheckPathPoints(1);
        path_.lineTo(Map(to));
    } else {
        QPainterPath line(Map(state_.position));
        line.lineTo(Map(to));
        PaintPath(line, false, true);
    }
    state_.position = to;
}

void TGdiContext::Polyline(const QPolygonF &points)
{
    // Neither reads nor moves the current position; fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    QPainterPath line;
    line.addPolygon(ToPicture().map(points));
    Emit(line, false, true, true);
}

void TGdiContext::PolylineTo(const QPolygonF &points)
{
    // Starts at the current position and leaves it on the last point, in logical units.
    if (points.isEmpty())
        return;
    if (building_) {
        ContinueFigure();
        CheckPathPoints(points.size());
        for (const QPointF &p : points)
            path_.lineTo(Map(p));
    } else {
        QPainterPath line(Map(state_.position));
        for (const QPointF &p : points)
            line.lineTo(Map(p));
        PaintPath(line, false, true);
    }
    state_.position = points.last();
}

void TGdiContext::Polygon(const QPolygonF &points)
{
    // Closing the subpath joins the last point to the first for the stroke, and the brush fills
    // with the current poly-fill mode.
    if (points.size() < 2)
        return;
    QPainterPath shape;
    shape.addPolygon(ToPicture().map(points));
    shape.closeSubpath();
    Emit(shape, true, true, true);
}

void TGdiContext::PolyPolygon(const std::vector<QPolygonF> &polygons)
{
    QPainterPath shape;
    for (const QPolygonF &polygon : polygons) {
        // Polygons with fewer than two points are skipped; if all of them are, the empty shape
        // draws nothing and adds nothing to a path.
        if (polygon.size() < 2)
            continue;
        shape.addPolygon(ToPicture().map(polygon));
        shape.closeSubpath();
    }
    Emit(shape, true, true, true);
}

void TGdiContext::PolyPolyline(const std::vector<QPolygonF> &polylines)
{
    QPainterPath lines;
    for (const QPolygonF &polyline : polylines)
        if (polyline.size() >= 2)
            lines.addPolygon(ToPicture().map(polyline));
    Emit(lines, false, true, true);
}

void TGdiContext::PolyBezier(const QPolygonF &points)
{
    // The first point starts the curve, and each following triple of control, control and end
    // points adds a cubic; points left over at the end are ignored. With 6 points, one curve uses
    // points 0 to 3 and points 4 and 5 go unused. The current position is neither used nor
    // changed.
    if (points.size() < 4)
        return;
    QPainterPath curve(Map(points[0]));
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        curve.cubicTo(Map(points[i]), Map(points[i + 1]), Map(points[i + 2]));
    Emit(curve, false, true, true);
}

void TGdiContext::PolyBezierTo(const QPolygonF &points)
{
    if (points.size() < 3)
        return;
    // whole is the number of points in full triples, rounded down: with 5 points it is 3, one
    // curve is drawn and the current position moves to points[2].
    const qsizetype whole = points.size() / 3 * 3;
    if (building_) {
        ContinueFigure();
        CheckPathPoints(whole);
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            path_.cubicTo(Map(points[i]), Map(points[i + 1]), Map(points[i + 2]));
    } else {
        QPainterPath curve(Map(state_.position));
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            curve.cubicTo(Map(points[i]), Map(points[i + 1]), Map(points[i + 2]));
        PaintPath(curve, false, true);
    }
    state_.position = points[whole - 1];
}

void TGdiContext::PolyDraw(const QPolygonF &points, const std::vector<quint8> &types)
{
    // A type's low bit asks for the figure to be closed after its point; the remaining bits choose
    // a move, a line or the first of three Bézier points.
    constexpr quint8 kClose = 1, kLine = 2, kBezier = 4, kMove = 6;
    QPainterPath figures;
    QPointF position = state_.position;
    // The figures begin at the current position, so a leading line or curve continues from it.
    figures.moveTo(Map(position));
    for (qsizetype i = 0; i < points.size() && size_t(i) < types.size(); ++i) {
        const quint8 type = types[size_t(i)] & ~kClose;
        if (type == kMove) {
            figures.moveTo(Map(points[i]));
        } else if (type == kLine) {
            figures.lineTo(Map(points[i]));
        } else if (type == kBezier && i + 2 < points.size()) {
            figures.cubicTo(Map(points[i]), Map(points[i + 1]), Map(points[i + 2]));
            i += 2;
        } else {
            break;
        }
        position = points[i];
        if (types[size_t(i)] & kClose)
            figures.closeSubpath();
    }
    if (building_) {
        CheckPathPoints(figures.elementCount());
        path_.addPath(figures);
        // The figures count as finished, so a later line in the path starts a new subpath.
        figureOpen_ = false;
    } else {
        PaintPath(figures, false, true);
    }
    // The current position becomes the last point read, even when a later point stopped the loop.
    state_.position = position;
}

QPainterPath TGdiContext::DeviceBox(QRectF box, const std::function<void(QPainterPath &, QRectF)> &shape)
{
    // Normalising first makes a box given right to left or bottom to top draw the same shape.
    box = box.normalized();
    // An inside-frame pen keeps within the box: the figure shrinks by half
    // its width.
    if (state_.pen.style == TPen::INSIDEFRAME && state_.pen.width > 0) {
        const double half = state_.pen.width / 2;
        // The pen width is in logical units: a box from 0 to 10 with a 4-unit pen shrinks to 2 to
        // 8. A box no larger than the pen width is left as it is.
        if (box.width() > 2 * half && box.height() > 2 * half)
            box.adjust(half, half, -half, -half);
    }
    QPainterPath logical;
    shape(logical, box);
    return ToPicture().map(logical);
}

void TGdiContext::Rectangle(QRectF box)
{
    const QTransform &t = ToPicture();
    // The fast path needs painting at once, a mapping without rotation or shear, and a pen other
    // than inside-frame, which would change the box's size.
    if (!building_ && AxisAligned(t) && state_.pen.style != TPen::INSIDEFRAME) {
        // The pixels of the right and bottom edges are not the rectangle's.
        const QRect pixels = PixelRect(t.mapRect(box.normalized()));
        // With the identity mapping, logical (0,0)-(10,10) covers pixels 0 to 9 each way, and the
        // brush fills that 10 by 10 square.
        if (pixels.isEmpty())
            return;
        ApplyClip();
        if (state_.brush.style != TBrush::NONE) {
            QPainterPath inside;
            inside.addRect(QRectF(pixels.left(), pixels.top(), pixels.width(), pixels.height()));
            FillWith(Tamed(inside), state_.brush);
        }
        if (state_.pen.style != TPen::NONE) {
            QPainterPath frame;
            // The frame rectangle is one pixel smaller, so the one-pixel outline runs through the
            // first and last columns and rows, 0 and 9 in the example, and stays inside what was
            // filled.
            frame.addRect(QRectF(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1));
            StrokeWith(Tamed(frame), state_.pen);
        }
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // Otherwise the rectangle becomes a mapped path, which also serves rotated mappings and path
    // building.
    Emit(DeviceBox(box, [](QPainterPath &p, QRectF r) { p.addRect(r); }), true, true, true);
}

void TGdiContext::RoundRect(QRectF box, QSizeF corner)
{
    Emit(DeviceBox(box,
                   [corner](QPainterPath &p, QRectF r) {
                       // corner gives the full width and height of the corner ellipse, so half of
                       // each is the radius, capped at half the box: a 20 by 10 corner on a 30 by
                       // 30 box gives radii 10 and 5.
                       p.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
                   }),
         true, true, true);
}

void TGdiContext::Ellipse(QRectF box)
{
    Emit(DeviceBox(box, [](QPainterPath &p, QRectF r) { p.addEllipse(r); }), true, true, true);
}

QPainterPath TGdiContext::ArcPath(QRectF box, QPointF start, QPointF end, ArcKind kind, QPointF *arcStart,
                                  QPointF *arcEnd)
{
    // A box with no width or height gives an empty path, and the caller then draws nothing.
    box = box.normalized();
    QPainterPath logical;
    if (box.width() <= 0 || box.height() <= 0)
        return logical;
    // start and end only choose directions: each is projected onto the ellipse along its ray from
    // the centre.
    const double from = AngleOf(box, start), to = AngleOf(box, end);
    // GDI turns the arc's way on the screen: a mapping that mirrors turns it
    // in logical units.
    const bool counterClockwise = (state_.arcDirection == AD_COUNTERCLOCKWISE) != (ToPicture().determinant() < 0);
    // The sweep is brought into (0, 360], so equal start and end angles draw the full ellipse.
    // Counter-clockwise from 90 to 0 degrees, -90 becomes 270; clockwise, 90 - 0 = 90 is negated
    // to -90.
    double sweep = counterClockwise ? to - from : from - to;
    while (sweep <= 0)
        sweep += 360;
    if (sweep > 360)
        sweep = std::fmod(sweep, 360);
    if (!counterClockwise)
        sweep = -sweep;
    *arcStart = PointAt(box, from);
    *arcEnd = PointAt(box, from + sweep);
    // arcStart and arcEnd are returned in logical units for ArcTo's use. A pie runs from the
    // centre to the arc's start, and closing the subpath brings it back to the centre; a chord
    // closes straight across.
    if (kind == Pie) {
        logical.moveTo(box.center());
        logical.lineTo(*arcStart);
    } else {
        logical.moveTo(*arcStart);
    }
    logical.arcTo(box, from, sweep);
    if (kind == Pie || kind == Chord)
        logical.closeSubpath();
    return ToPicture().map(logical);
}

void TGdiContext::Arc(QRectF box, QPointF start, QPointF end, ArcKind kind)
{
    QPointF arcStart, arcEnd;
    // An empty arc draws nothing and leaves the current position unchanged, ArcTo included.
    QPainterPath arc = ArcPath(box, start, end, kind, &arcStart, &arcEnd);
    if (arc.isEmpty())
        return;
    if (kind == ArcTo) {
        // A line from the current position to where the arc begins.
        QPainterPath joined(Map(state_.position));
        joined.lineTo(Map(arcStart));
        // connectPath joins the arc's first point to the line's end instead of opening a new
        // subpath, so the stroke forms one figure.
        joined.connectPath(arc);
        if (building_) {
            ContinueFigure();
            CheckPathPoints(joined.elementCount());
            path_.connectPath(joined);
        } else {
            PaintPath(joined, false, true);
        }
        state_.position = arcEnd;
        return;
    }
    const bool closed = kind == Chord || kind == Pie;
    // An arc is only stroked, while chords and pies are filled too; every kind ends its figure in
    // a path.
    Emit(arc, closed, true, true);
}

void TGdiContext::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    // A negative radius or a non-finite angle is ignored.
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius < 0)
        return;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QPointF start = PointAt(box, startDegrees);
    // The sweep is kept to at most ten turns either way, so the arc may wind more than once.
    const double sweep = std::clamp(sweepDegrees, -3600.0, 3600.0);
    // The figure starts at the current position and runs straight to the arc's start before the
    // arc itself.
    QPainterPath logical(state_.position);
    logical.lineTo(start);
    logical.arcTo(box, startDegrees, sweep);
    const QPainterPath arc = ToPicture().map(logical);
    if (building_) {
        ContinueFigure();
        CheckPathPoints(arc.elementCount());
        path_.connectPath(arc);
    } else {
        PaintPath(arc, false, true);
    }
    // The current position ends on the arc's last point, at the start angle plus the clamped
    // sweep.
    state_.position = PointAt(box, startDegrees + sweep);
}

void TGdiContext::SetPixel(QPointF at, ColorRef colour)
{
    // The point is rounded to the nearest pixel with halves going up, so 2.5 lands on pixel 3 and
    // -0.5 on pixel 0.
    const QPointF p = Map(at);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return;
    const double fx = std::floor(p.x() + 0.5), fy = std::floor(p.y() + 0.5);
    if (fx < 0 || fy < 0 || fx >= picture_.width() || fy >= picture_.height())
        return;
    const int x = int(fx), y = int(fy);
    // The clip is honoured but no raster op is: the resolved, opaque colour replaces the pixel.
    if (state_.clip && !state_.clip->contains(QPoint(x, y)))
        return;
    // The pixel is written straight: the painter writes to the same memory
    // and keeps nothing back.
    reinterpret_cast<QRgb *>(bits_ + y * stride_)[x] = Resolve(colour);
}

// ---- text ----------------------------------------------------------------------

void TGdiContext::Text(const TTextOut &text)
{
    // The clip is applied and source-over is used, whatever raster op is current.
    const QTransform &t = ToPicture();
    ApplyClip();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The ETO_OPAQUE box is filled in the background colour before any early return, so it appears
    // even when no text follows; it is skipped while a path is being built.
    if (text.rect && (text.options & ETO_OPAQUE) && !building_) {
        QPainterPath box;
        box.addPolygon(t.map(QPolygonF(text.rect->normalized())));
        box.closeSubpath();
        painter_.fillPath(Tamed(box), Colour(state_.bkColour));
    }
    // Glyph indices name glyphs of the font the file was made with, which
    // is not the one drawn here: they are left out rather than drawn wrong.
    if ((text.options & ETO_GLYPH_INDEX) || text.pieces.empty())
        return;

    const TFont &f = state_.font;
    const double scaleX = ScaleX(), scaleY = ScaleY();
    QFont font;
    QString face = f.face;
    // A leading '@' is dropped from the face name.
    if (face.startsWith(u'@'))
        face.remove(0, 1);
    if (!face.isEmpty())
        font.setFamilies({face});
    // A weight of 0 means the default 400; other weights are kept within 100 to 900.
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    font.setItalic(f.italic);
    // The picture is 96 dots an inch: a pixel is three quarters of a point.
    constexpr double kPointsPerPixel = 0.75;
    constexpr double kDefaultHeight = 16;
    constexpr double kLargest = 16384;
    // A negative height gives the character height and a positive one the cell height, while zero
    // takes 16 pixels. Heights under half a pixel draw nothing, and any height over 16384 pixels
    // is capped.
    double pixels = f.height == 0 ? kDefaultHeight : std::abs(f.height) * scaleY;
    if (!std::isfinite(pixels) || pixels < 0.5)
        return;
    pixels = std::min(pixels, kLargest);
    font.setPointSizeF(pixels * kPointsPerPixel);
    if (f.height > 0) {
        // The height of the character cell, leading included.
        const QFontMetricsF cell(font, &picture_);
        // The size is scaled by the ratio of the asked to the measured cell height. For 20 pixels,
        // a font at that size with 25-pixel cells is reset to 20 * 20 / 25 = 16 pixels, whose cell
        // comes to about 20.
        if (cell.height() > 0)
            font.setPointSizeF(std::min(pixels * pixels / cell.height(), kLargest) * kPointsPerPixel);
    }
    // The width asks for an average character width: the stretch is that width over the font's
    // measured average, in percent, so 5 pixels against an average of 10 gives 50.
    if (f.width != 0) {
        const double average = QFontMetricsF(font, &picture_).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(Pixels(100 * std::abs(f.width) * scaleX / average), 1, 4000));
    }
    const QFontMetricsF metrics(font, &picture_);

    // Escapement is in tenths of a degree, so 900 is a quarter turn; in advanced mode the
    // mapping's own rotation is added.
    double angle = f.escapement / 10.0;
    if (text.advancedMode)
        angle += qRadiansToDegrees(std::atan2(-t.m12(), t.m11()));
    // With TA_UPDATECP the text starts at the current position and the reference point is ignored.
    const bool updateCp = state_.textAlign & TA_UPDATECP;
    const QPointF origin = Map(updateCp ? state_.position : text.reference);
    // Text whose origin lies beyond kFarOut is not drawn, and the current position does not move.
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || std::abs(origin.x()) > kFarOut
        || std::abs(origin.y()) > kFarOut)
        return;

    std::vector<double> advances;
    advances.reserve(text.pieces.size());
    double total = 0;
    for (const TTextPiece &piece : text.pieces) {
        // A piece with no advance of its own (NaN) is measured and given the extra character
        // spacing; a given advance is in logical units and is scaled.
        double advance = std::isnan(piece.advance) ? metrics.horizontalAdvance(piece.text) + state_.charExtra * scaleX
                                                   : piece.advance * scaleX;
        if (!std::isfinite(advance))
            advance = 0;
        advance = std::clamp(advance, -kFarOut, kFarOut);
        advances.push_back(advance);
        total += advance;
    }
    double start = 0;
    // The horizontal alignment shifts the start along the baseline: right-aligned text ends at the
    // origin, and centred text straddles it.
    switch (state_.textAlign & TA_HORIZONTAL) {
    case TA_RIGHT:
        start = -total;
        break;
    case TA_CENTER:
        start = -total / 2;
        break;
    default:
        break;
    }
    double baseline = 0;
    // The vertical alignment places the baseline. Top, the default, puts it an ascent below the
    // origin; bottom puts it a descent above; baseline leaves it on the origin.
    switch (state_.textAlign & TA_VERTICAL) {
    case TA_BOTTOM:
        baseline = -metrics.descent();
        break;
    case TA_BASELINE:
        break;
    default:
        baseline = metrics.ascent();
        break;
    }

    QTransform place;
    place.translate(origin.x(), origin.y());
    // Rotating by -angle turns the text counter-clockwise on the picture, whose y grows downward.
    place.rotate(-angle);
    // In a path the glyph outlines join path_ and end the figure; nothing is painted and no
    // background box is drawn.
    if (building_) {
        QPainterPath glyphs;
        double x = start, rise = 0;
        for (size_t i = 0; i < text.pieces.size(); ++i) {
            glyphs.addText(QPointF(x, baseline + rise), font, text.pieces[i].text);
            x += advances[i];
            // Each piece's rise lifts the pieces after it, accumulating, with logical units scaled
            // to the picture.
            rise -= text.pieces[i].rise * scaleY;
        }
        const QPainterPath placed = place.map(glyphs);
        CheckPathPoints(placed.elementCount());
        path_.addPath(placed);
        figureOpen_ = false;
    } else {
        // save and restore keep the text clip and transform from reaching later drawing.
        painter_.save();
        if (text.rect && (text.options & ETO_CLIPPED)) {
            QPainterPath box;
            box.addPolygon(t.map(QPolygonF(text.rect->normalized())));
            // ETO_CLIPPED intersects with the clip already applied rather than replacing it.
            painter_.setClipPath(Tamed(box), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        painter_.setTransform(place);
        // The background box spans the whole run, from the ascent down to the descent.
        if (state_.bkMode == OPAQUE)
            painter_.fillRect(QRectF(start, baseline - metrics.ascent(), total, metrics.height()),
                              Colour(state_.bkColour));
        painter_.setFont(font);
        painter_.setPen(Colour(state_.textColour));
        const bool spaced = std::any_of(text.pieces.begin(), text.pieces.end(),
                                        [](const TTextPiece &p) { return !std::isnan(p.advance) || p.rise != 0; })
                         || state_.charExtra != 0;
        // Pieces with their own advances or rises, or with extra spacing, are placed one by one;
        // otherwise the run is drawn as a single string, so shaping and kerning carry across
        // pieces.
        if (spaced) {
            double x = start, rise = 0;
            for (size_t i = 0; i < text.pieces.size(); ++i) {
                painter_.drawText(QPointF(x, baseline + rise), text.pieces[i].text);
                x += advances[i];
                rise -= text.pieces[i].rise * scaleY;
            }
        } else {
            QString whole;
            for (const TTextPiece &piece : text.pieces)
                whole += piece.text;
            painter_.drawText(QPointF(start, baseline), whole);
        }
        const QColor ink = Colour(state_.textColour);
        // Underline and strike-out span the total advance in the text colour and are at least one
        // pixel thick.
        if (f.underline)
            painter_.fillRect(QRectF(start, baseline + metrics.underlinePos(), total, std::max(1.0, metrics.lineWidth())),
                              ink);
        if (f.strikeOut)
            painter_.fillRect(QRectF(start, baseline - metrics.strikeOutPos(), total, std::max(1.0, metrics.lineWidth())),
                              ink);
        painter_.restore();
    }
    if (updateCp) {
        // The current position moves along the baseline: past the text's end when left-aligned, to
        // its start when right-aligned, and nowhere when centred. The new position is mapped back
        // through the inverse of the logical mapping, and it stays where it was if that mapping
        // cannot be inverted.
        const double along = (state_.textAlign & TA_HORIZONTAL) == TA_RIGHT ? -total
                           : (state_.textAlign & TA_HORIZONTAL) == TA_CENTER ? 0
                                                                             : total;
        const QPointF end = place.map(QPointF(along, 0));
        bool invertible = false;
        const QTransform back = t.inverted(&invertible);
        if (invertible)
            state_.position = back.map(end);
    }
}

// ---- bitmaps -------------------------------------------------------------------

void TGdiContext::Blit(const TBlit &blit)
{
    // Bitmaps are not recorded in a path; during one they are dropped.
    if (building_)
        return;
    // The ternary raster code sits in bits 16 to 23 of the rop value, and the cast keeps just that
    // byte.
    const quint8 code = quint8(blit.rop >> 16);
    // Alpha and transparent blits always read the source; a raster blit reads it only when its
    // code depends on it, so a pattern fill needs no source image.
    const bool withSource = blit.kind != TBlit::Raster || UsesSource(code);
    if (withSource && (blit.source.isNull() || blit.sourceRect.width() == 0 || blit.sourceRect.height() == 0))
        return;
    const QTransform &t = ToPicture();
    const QRectF &d = blit.destination;
    // With corners, the destination is the parallelogram they give, with corners 0, 1 and 2 at the
    // top-left, top-right and bottom-left; otherwise it is the destination rectangle.
    const QPointF p0 = t.map(blit.corners ? (*blit.corners)[0] : d.topLeft());
    const QPointF p1 = t.map(blit.corners ? (*blit.corners)[1] : d.topRight());
    const QPointF p2 = t.map(blit.corners ? (*blit.corners)[2] : d.bottomLeft());
    for (const QPointF &p : {p0, p1, p2})
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > kFarOut || std::abs(p.y()) > kFarOut)
            return;
    // The destination's parallelogram as the image of the unit square: each
    // pixel of it is traced back to where it lies in the source (and in the
    // unit square), so that any mapping, mirrored, turned or sheared, is
    // drawn the same way, pixel by pixel, within the picture.
    const QTransform square(p1.x() - p0.x(), p1.y() - p0.y(), p2.x() - p0.x(), p2.y() - p0.y(), p0.x(), p0.y());
    bool invertible = false;
    const QTransform back = square.inverted(&invertible);
    if (!invertible || !Finite(back))
        return;
    const QPointF p3 = p1 + (p2 - p0);
    // The bounding box of the four corners, widened by a pixel to hold partly covered pixels, then
    // cut to the picture and to the clip's bounds; only these pixels are computed.
    QRect box = PixelRect(QPolygonF({p0, p1, p2, p3}).boundingRect()).adjusted(0, 0, 1, 1).intersected(picture_.rect());
    if (state_.clip)
        box = box.intersected(state_.clip->boundingRect());
    if (box.isEmpty())
        return;
    // The layer's four bytes per pixel are checked against the budget before allocating, and a
    // failed allocation is treated as going past the limit too.
    Reserve(qint64(box.width()) * box.height() * 4);
    QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        throw TLimitReached();
    // The layer starts transparent, so pixels outside the parallelogram or off the source leave
    // the picture as it was.
    layer.fill(0);

    const bool masked = !blit.mask.isNull();
    const quint8 backCode = quint8(blit.backgroundRop >> 16);
    // With a mask, the background code counts too, since any pixel may use it.
    const bool pattern = blit.kind == TBlit::Raster && (UsesPattern(code) || (masked && UsesPattern(backCode)));
    const bool destination =
        blit.kind == TBlit::Raster && (UsesDestination(code) || (masked && UsesDestination(backCode)));
    // The brush as a tile, or one colour; a hatch is drawn on the
    // background colour here.
    QImage tile;
    QRgb solid = Resolve(state_.brush.colour);
    // Hatches and patterns are drawn onto an opaque image in the background colour, so every tile
    // pixel has a colour for the raster op; a NONE brush acts as black.
    if (pattern && state_.brush.style != TBrush::SOLID) {
        if (state_.brush.style == TBrush::NONE) {
            solid = 0xFF000000;
        } else {
            tile = PatternImage(state_.brush);
            QImage opaque(tile.size(), QImage::Format_RGB32);
            if (opaque.isNull() || tile.isNull()) {
                tile = QImage();
            } else {
                opaque.fill(Resolve(state_.bkColour));
                QPainter onto(&opaque);
                onto.drawImage(0, 0, tile);
                onto.end();
                tile = opaque;
            }
        }
    }
    const QPointF brushOrigin = deviceToPicture_.map(state_.brushOrg);
    // The brush origin, in device units, is rounded to whole pixels for tiling.
    const QPoint origin(Pixels(brushOrigin.x()), Pixels(brushOrigin.y()));
    const QRectF s = blit.sourceRect;
    const QImage &from = blit.source;
    const int alpha = std::clamp(blit.constantAlpha, 0, 255);
    const QRgb key = blit.transparentColour & 0xFFFFFF;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(layer.scanLine(y - box.top()));
        const auto *dst = reinterpret_cast<const QRgb *>(bits_ + y * stride_);
        const QRgb *tileRow = nullptr;
        if (!tile.isNull()) {
            // Adding the tile height before the second modulo keeps the row non-negative: a row 3
            // above the origin, on an 8-pixel tile, reads row 5.
            const int ty = ((y - origin.y()) % tile.height() + tile.height()) % tile.height();
            tileRow = reinterpret_cast<const QRgb *>(tile.constScanLine(ty));
        }
        for (int x = box.left(); x <= box.right(); ++x) {
            // Each pixel centre is traced back to the unit square, and only centres inside [0, 1)
            // on both axes belong to the destination.
            const QPointF unit = back.map(QPointF(x + 0.5, y + 0.5));
            if (unit.x() < 0 || unit.x() >= 1 || unit.y() < 0 || unit.y() >= 1)
                continue;
            quint32 sp = 0;
            if (withSource) {
                // The unit position scales linearly across the source rectangle, taking the
                // nearest pixel below, so a negative source width or height reads the source
                // mirrored. Each source pixel is read as a 32-bit value.
                const double sx = std::floor(s.left() + unit.x() * s.width());
                const double sy = std::floor(s.top() + unit.y() * s.height());
                if (!(sx >= 0 && sy >= 0 && sx < from.width() && sy < from.height()))
                    continue;
                sp = reinterpret_cast<const QRgb *>(from.constScanLine(int(sy)))[int(sx)];
            }
            switch (blit.kind) {
            case TBlit::AlphaBlend:
                // The source is scaled by the constant alpha as premultiplied values: an opaque
                // pixel with red 255 at alpha 128 becomes red 128, alpha 128. Drawing the layer
                // then blends it over the picture.
                out[x - box.left()] = qRgba(qRed(sp) * alpha / 255, qGreen(sp) * alpha / 255, qBlue(sp) * alpha / 255,
                                            qAlpha(sp) * alpha / 255);
                break;
            case TBlit::Transparent:
                // Pixels of the key colour, compared with alpha ignored, stay transparent; all
                // others are drawn opaque.
                if ((sp & 0xFFFFFF) != key)
                    out[x - box.left()] = sp | 0xFF000000;
                break;
            default: {
                const quint32 pp =
                    tileRow ? tileRow[((x - origin.x()) % tile.width() + tile.width()) % tile.width()] : solid;
                // The destination is read from the picture's memory only when the code needs it.
                const quint32 dp = destination ? dst[x] : 0;
                quint8 chosen = code;
                if (masked) {
                    const double mx = std::floor(blit.maskOrigin.x() + unit.x() * s.width());
                    const double my = std::floor(blit.maskOrigin.y() + unit.y() * s.height());
                    // A mask pixel of grey 128 or more selects the main code; darker pixels, and
                    // pixels off the mask, select the background code. The mask is addressed from
                    // maskOrigin at the source rectangle's scale.
                    const bool set = mx >= 0 && my >= 0 && mx < blit.mask.width() && my < blit.mask.height()
                                  && qGray(blit.mask.pixel(int(mx), int(my))) >= 128;
                    chosen = set ? code : backCode;
                }
                // The raster result is forced opaque, so drawing the layer replaces what it
                // covers.
                out[x - box.left()] = Rop3(chosen, pp, sp, dp) | 0xFF000000;
                break;
            }
            }
        }
    }
    // The layer goes through the painter so that the clip region itself, not only its bounds,
    // limits it.
    ApplyClip();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(box.topLeft(), layer);
}

void TGdiContext::GradientRect(QRectF box, QRgb from, QRgb to, bool vertical)
{
    // Skipped in a path. The gradient runs from the box's top-left to its bottom-left when
    // vertical, and to its top-right otherwise, both mapped; the colours are used as given, with
    // no palette lookup.
    if (building_)
        return;
    const QTransform &t = ToPicture();
    box = box.normalized();
    QLinearGradient gradient(t.map(box.topLeft()), t.map(vertical ? box.bottomLeft() : box.topRight()));
    gradient.setColorAt(0, QColor::fromRgb(from));
    gradient.setColorAt(1, QColor::fromRgb(to));
    QPainterPath area;
    area.addPolygon(t.map(QPolygonF(box)));
    area.closeSubpath();
    ApplyClip();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillPath(Tamed(area), gradient);
}

void TGdiContext::GradientTriangle(const QPointF corners[3], const QRgb colours[3])
{
    if (building_)
        return;
    // area is twice the triangle's signed area; a degenerate or non-finite triangle draws nothing.
    const QPointF a = Map(corners[0]), b = Map(corners[1]), c = Map(corners[2]);
    const double area = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
    if (!std::isfinite(area) || area == 0)
        return;
    QRect box = PixelRect(QPolygonF({a, b, c}).boundingRect()).adjusted(0, 0, 1, 1).intersected(picture_.rect());
    if (state_.clip)
        box = box.intersected(state_.clip->boundingRect());
    if (box.isEmpty())
        return;
    Reserve(qint64(box.width()) * box.height() * 4);
    QImage shaded(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (shaded.isNull())
        throw TLimitReached();
    shaded.fill(0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(shaded.scanLine(y - box.top()));
        for (int x = box.left(); x <= box.right(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Barycentric weights are the signed sub-areas against the pixel centre divided by
            // area, so the winding order of the corners does not matter. At corner a, wa is 1 and
            // the other two are 0.
            const double wa = ((b.x() - px) * (c.y() - py) - (c.x() - px) * (b.y() - py)) / area;
            const double wb = ((c.x() - px) * (a.y() - py) - (a.x() - px) * (c.y() - py)) / area;
            const double wc = 1 - wa - wb;
            // A centre outside the triangle has a negative weight and leaves the layer transparent
            // there.
            if (wa < 0 || wb < 0 || wc < 0)
                continue;
            auto mix = [&](int (*channel)(QRgb)) {
                // Each channel mixes the corner colours by weight, rounded and kept within 0 to
                // 255, and the pixel is opaque.
                return std::clamp(int(std::lround(wa * channel(colours[0]) + wb * channel(colours[1])
                                                  + wc * channel(colours[2]))),
                                  0, 255);
            };
            row[x - box.left()] = qRgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    ApplyClip();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(box.topLeft(), shaded);
}

// ---- regions -------------------------------------------------------------------

QRegion TGdiContext::DeviceRegion(const TRegion &region, bool deviceUnits)
{
    // deviceUnits skips the logical mapping and uses only the device-to-picture transform.
    const QTransform t = deviceUnits ? deviceToPicture_ : ToPicture();
    std::vector<QRegion> parts;
    parts.reserve(region.rects.size());
    for (const QRect &r : region.rects) {
        // Stored rectangles are inclusive, so each logical rectangle reaches right + 1 and bottom
        // + 1: QRect(0,0,10,10) covers 0 to 10.
        const QRectF logical(QPointF(r.left(), r.top()), QPointF(r.right() + 1, r.bottom() + 1));
        // Without rotation or shear each rectangle stays a rectangle of pixels; otherwise it
        // becomes a polygon region.
        if (AxisAligned(t)) {
            parts.emplace_back(PixelRect(t.mapRect(logical)));
        } else {
            QPainterPath p;
            p.addRect(logical);
            parts.push_back(RegionOfPath(t.map(p)));
        }
    }
    return UnionOf(std::move(parts));
}

QRegion TGdiContext::RegionOfPath(const QPainterPath &devicePath) const
{
    // The figures as one polygon, as the painter turns a path into a region:
    // the fill rule decides, across the figures too. Only the part on the
    // picture matters, and the region's bands grow with the polygon's
    // height: it is cut to the picture first.
    const QPainterPath path = Tamed(devicePath);
    // The one-pixel margin puts the cutting edges just off the picture, and the final intersection
    // trims them away; an empty path gives an empty region.
    const QRectF around = QRectF(picture_.rect()).adjusted(-1, -1, 1, 1);
    const QPolygonF cut = ClippedTo(path.toFillPolygon(), around);
    return QRegion(cut.toPolygon(), path.fillRule()) & picture_.rect();
}

void TGdiContext::FillRegion(const TRegion &region, const TBrush &brush)
{
    if (building_)
        return;
    QPainterPath area;
    // The region is in logical units. The brush is the one given, not the selected one, and the
    // raster op applies through FillWith.
    area.addRegion(DeviceRegion(region, false));
    ApplyClip();
    FillWith(area, brush);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TGdiContext::FrameRegion(const TRegion &region, const TBrush &brush, QSizeF stroke)
{
    if (building_)
        return;
    const QRegion inside = DeviceRegion(region, false);
    // Stroke sizes are logical and become 1 to 32768 pixels.
    const int w = std::clamp(Pixels(std::abs(stroke.width()) * ScaleX()), 1, 1 << 15);
    const int h = std::clamp(Pixels(std::abs(stroke.height()) * ScaleY()), 1, 1 << 15);
    // The core is what stays inside when the region is shifted by w and h each way, and the border
    // is the rest. For a 10 by 10 square with w = h = 1, the core is 8 by 8, leaving a one-pixel
    // ring.
    const QRegion core = inside.translated(w, 0) & inside.translated(-w, 0) & inside.translated(0, h)
                       & inside.translated(0, -h);
    QPainterPath border;
    border.addRegion(inside - core);
    ApplyClip();
    FillWith(border, brush);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TGdiContext::InvertRegion(const TRegion &region)
{
    if (building_)
        return;
    QPainterPath area;
    area.addRegion(DeviceRegion(region, false));
    ApplyClip();
    // NotDestination inverts each pixel's colour; the black fill only marks where.
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillPath(area, Qt::black);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TGdiContext::PaintRegion(const TRegion &region)
{
    // Uses the selected brush.
    FillRegion(region, state_.brush);
}

// ---- paths -----------------------------------------------------------------------

void TGdiContext::BeginPath()
{
    // Any earlier path is discarded; from here on, drawing calls add to path_ in picture
    // coordinates.
    building_ = true;
    figureOpen_ = false;
    path_ = QPainterPath();
}

void TGdiContext::EndPath()
{
    // path_ is kept for the calls that consume it.
    building_ = false;
    figureOpen_ = false;
}

void TGdiContext::AbortPath()
{
    building_ = false;
    figureOpen_ = false;
    path_ = QPainterPath();
}

void TGdiContext::CloseFigure()
{
    if (building_) {
        // Outside a path this does nothing.
        path_.closeSubpath();
        figureOpen_ = false;
    }
}

void TGdiContext::FillPath()
{
    // EndPath runs first, so the path is used as built so far even without a closing EndPath;
    // afterwards it is emptied.
    EndPath();
    PaintPath(path_, true, false);
    path_ = QPainterPath();
}

void TGdiContext::StrokePath()
{
    EndPath();
    PaintPath(path_, false, true);
    path_ = QPainterPath();
}

void TGdiContext::StrokeAndFillPath()
{
    EndPath();
    PaintPath(path_, true, true);
    path_ = QPainterPath();
}

void TGdiContext::WidenPath()
{
    EndPath();
    if (state_.pen.style == TPen::NONE)
        return;
    // The outline of the stroke with the current pen, in picture units, becomes the path; the
    // colour does not matter. With no pen the path is kept as it is and can still be filled or
    // stroked.
    const QPen pen = DevicePen(state_.pen, Qt::black);
    QPainterPathStroker stroker(pen);
    const QPainterPath outline = stroker.createStroke(Tamed(path_));
    // Only the growth over the old path counts against the limit, since the old points are
    // replaced.
    CheckPathPoints(outline.elementCount() - path_.elementCount());
    path_ = outline;
}

void TGdiContext::SelectClipPath(int mode)
{
    EndPath();
    QPainterPath path = path_;
    // The poly-fill mode decides how overlapping figures make up the region.
    path.setFillRule(state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    CombineClip(RegionOfPath(path), mode);
    path_ = QPainterPath();
}

// ---- clipping ------------------------------------------------------------------

void TGdiContext::ApplyClip()
{
    // clipApplied_ records that the painter already holds state_.clip. SetClip and RestoreDC clear
    // it, so the painter is updated only before the next drawing.
    if (clipApplied_)
        return;
    if (state_.clip)
        painter_.setClipRegion(*state_.clip);
    else
        painter_.setClipping(false);
    clipApplied_ = true;
}

void TGdiContext::SetClip(std::optional<QRegion> clip)
{
    state_.clip = std::move(clip);
    clipApplied_ = false;
}

void TGdiContext::CombineClip(const QRegion &region, int mode)
{
    // No clip counts as the whole picture, so RGN_DIFF with no clip leaves the picture minus the
    // region. An unknown mode changes nothing.
    const QRegion current = state_.clip.value_or(QRegion(picture_.rect()));
    switch (mode) {
    case RGN_AND:
        SetClip(current & region);
        break;
    case RGN_OR:
        SetClip(current | region);
        break;
    case RGN_XOR:
        SetClip(current ^ region);
        break;
    case RGN_DIFF:
        SetClip(current - region);
        break;
    case RGN_COPY:
        SetClip(region);
        break;
    default:
        break;
    }
}

void TGdiContext::IntersectClipRect(QRectF rect)
{
    const QRectF n = rect.normalized();
    const QTransform &t = ToPicture();
    if (AxisAligned(t)) {
        // The rectangle is logical; with an axis-aligned mapping its pixels follow PixelRect,
        // which leaves the right and bottom edges out.
        CombineClip(QRegion(PixelRect(t.mapRect(n))), RGN_AND);
        return;
    }
    QPainterPath p;
    p.addRect(n);
    CombineClip(RegionOfPath(t.map(p)), RGN_AND);
}

void TGdiContext::ExcludeClipRect(QRectF rect)
{
    const QRectF n = rect.normalized();
    const QTransform &t = ToPicture();
    if (AxisAligned(t)) {
        // Same mapping as IntersectClipRect, but these pixels are taken away from the clip.
        CombineClip(QRegion(PixelRect(t.mapRect(n))), RGN_DIFF);
        return;
    }
    QPainterPath p;
    p.addRect(n);
    CombineClip(RegionOfPath(t.map(p)), RGN_DIFF);
}

void TGdiContext::OffsetClip(QPointF by)
{
    // With no clip there is nothing to move.
    if (!state_.clip)
        return;
    // The logical offset becomes a picture displacement, with the origin's image subtracted so
    // that translations cancel: at scale 2, (3, 0) moves the clip by (6, 0) pixels. The shift is
    // then rounded to whole pixels.
    const QPointF shift = Map(by) - Map(QPointF(0, 0));
    if (!std::isfinite(shift.x()) || !std::isfinite(shift.y()))
        return;
    const QPoint pixels(Pixels(shift.x()), Pixels(shift.y()));
    SetClip(state_.clip->translated(pixels));
}

void TGdiContext::SelectClipRegion(const TRegion *region, int mode, bool deviceUnits)
{
    // A null region with RGN_COPY removes the clip; with any other mode it is ignored.
    if (!region) {
        if (mode == RGN_COPY)
            SetClip(std::nullopt);
        return;
    }
    CombineClip(DeviceRegion(*region, deviceUnits), mode);
}

} // namespace gdi

// The metafile player, run in this process on WMF and EMF files made here:
// each family of records (mapping, clipping, shapes and paths, text,
// bitmaps and raster operations, objects, EMF+ files) to the picture's size
// and pixels; records it does not know and records that do not hold
// together; its limits. A few files go through the helper process too.
#include <QFontMetricsF>
#include <QPainter>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "MetafileWriter.h"
#include "PictureChecks.h"
#include "platform/PictureDecoders.h"
#include "platform/PictureFile.h"
#include "platform/metafile/MetafilePlayer.h"
#include "platform/metafile/MetafileText.h"

using namespace metafile_writing;
using namespace picture_checks;

namespace {

// ARGB pixel values for yellow and cyan; cyan is red with every channel inverted, which the
// exclusive-or and inversion cases expect.
constexpr QRgb Y = 0xFFFFFF00, C = 0xFF00FFFF;
// Colours in the form the writers put into records, built by Rgb; black is zero.
constexpr quint32 kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255);
constexpr quint32 kWhite = Rgb(255, 255, 255), kBlack = 0;

// EMF record types.
enum Emr : quint32
{
    // Record type numbers written into EMF records. A few other types appear as bare numbers in
    // the tests, such as 43, 44, 78, 79, 84 and 86.
    kPolyBezier = 2,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetPixelV = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kCreatePalette = 49,
    kSelectPalette = 48,
    kPie = 47,
    kChord = 46,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kWidenPath = 66,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kComment = 70,
    kFillRgn = 71,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kStretchDiBits = 81,
    kPolyBezierTo16 = 88,
    kPolyPolygon16 = 91,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
    kGradientFill = 118,
};

// Stock objects, marked by the high bit; Select takes these as well as slot numbers.
constexpr quint32 kNullPen = 0x80000008, kNullBrush = 0x80000005;

// Plays with the default pixel limit; the limits test calls PlayMetafile with its own limit.
TPictureResult Play(const QByteArray &file)
{
    return PlayMetafile(file, kDefaultPixelLimit);
}

// An EMF of width x height pixels with the records `draw` writes, drawn with
// no outline unless they choose a pen.
QByteArray Emf(int width, int height, const std::function<void(EmfWriter &)> &draw)
{
    // The frame is the picture's size in pixels.
    EmfWriter emf(QRect(0, 0, width, height));
    // The null pen leaves shapes without outlines, so pixels near edges show only the fill.
    emf.Select(kNullPen);
    draw(emf);
    return emf.File();
}

// Makes a brush of style 0 with the colour in the slot and selects it. Cases that need a second
// brush use another slot, such as 2, so the first brush object is kept.
void Brush(EmfWriter &emf, quint32 colour, int slot = 1)
{
    emf.Brush(slot, 0, colour);
    emf.Select(quint32(slot));
}

// The whole picture filled red through the clip.
void FillRed(EmfWriter &emf, int width = 100, int height = 100)
{
    // Slot 9 keeps FillRed from replacing a brush a case has already made in slot 1 or 2.
    Brush(emf, kRed, 9);
    emf.Rectangle(QRect(0, 0, width, height));
}

void SelectClipRegion(EmfWriter &emf, const QList<QRect> &rects, int mode)
{
    const QByteArray region = EmfRegion(rects);
    // Record body: the region's byte size, the combine mode, then the region data. The cases use
    // mode 5 to copy the region as the clip and mode 4 to take it away from the current clip.
    emf.Record(kExtSelectClipRgn, Fields().U32(quint32(region.size())).U32(quint32(mode)).Bytes(region).bytes);
}

// A WMF of width x height pixels (96 units an inch) with a null pen chosen.
QByteArray Wmf(int width, int height, const std::function<void(WmfWriter &)> &draw)
{
    // 96 units to an inch makes one unit one pixel.
    WmfWriter wmf(QRect(0, 0, width, height), 96);
    // A pen of style 5, the null pen, so shapes have no outline.
    wmf.Select(wmf.Pen(5, 0, 0));
    draw(wmf);
    return wmf.File();
}

int WmfRedBrush(WmfWriter &wmf)
{
    // Returns the object index so that a caller can select it again later.
    const int brush = wmf.Brush(0, kRed);
    wmf.Select(brush);
    return brush;
}

// A picture to play, the size it must have and pixels sampled from it.
struct Case
{
    const char *name;
    QByteArray file;
    int width, height;
    QList<Pixel> pixels;
};

void ExpectCases(const QList<Case> &cases, int tolerance = 0)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is passed on to ShowsPixels; only the blending cases use a nonzero one.
        EXPECT_TRUE(ShowsPixels(Play(c.file), c.width, c.height, c.pixels, tolerance));
    }
}

// ---- mapping ------------------------------------------------------------------

// A red square from 20 to 60 pixels drawn in a fixed mapping mode of
// `millimetres` a unit (the y axis up).
QByteArray FixedModeSquare(int mode, double millimetres)
{
    // Logical units per pixel. For MM_LOMETRIC, 25.4 / 96 / 0.1 is about 2.646, so the square runs
    // from round(52.9) = 53 to round(158.75) = 159 units.
    const double perPixel = 25.4 / 96 / millimetres;
    const int from = int(std::lround(20 * perPixel)), to = int(std::lround(60 * perPixel));
    return Emf(100, 100, [&](EmfWriter &e) {
        e.Record(kSetMapMode, {mode});
        Brush(e, kRed);
        // The y values are negated because the y axis points up in these modes; record 43 takes
        // the box's corners.
        e.Record(43, {from, -from, to, -to});
    });
}

TEST(MetafilePlayer, MapsEveryMappingMode)
{
    // Samples sit just inside two corners at 22 and 58 and outside on each side, so a pixel of
    // rounding in the scale still passes.
    const QList<Pixel> square = {{40, 40, R}, {22, 22, R}, {58, 58, R}, {10, 40, W}, {40, 70, W}, {70, 70, W}};
    ExpectCases({
        {"MM_LOMETRIC", FixedModeSquare(2, 0.1), 100, 100, square},
        {"MM_HIMETRIC", FixedModeSquare(3, 0.01), 100, 100, square},
        {"MM_LOENGLISH", FixedModeSquare(4, 0.254), 100, 100, square},
        {"MM_HIENGLISH", FixedModeSquare(5, 0.0254), 100, 100, square},
        {"MM_TWIPS", FixedModeSquare(6, 25.4 / 1440), 100, 100, square},
        {"MM_TEXT with the window's and viewport's origins",
         Emf(100, 100,
             [](EmfWriter &e) {
                 // A logical point maps to itself minus the window origin plus the viewport
                 // origin: (0, 0) lands at (40, 20), so the 20-unit square covers x 40 to 60 and y
                 // 20 to 40.
                 e.Record(kSetWindowOrgEx, {-10, -20});
                 e.Record(kSetViewportOrgEx, {30, 0});
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 20, 20));
             }),
         100, 100, {{45, 30, R}, {41, 21, R}, {35, 30, W}, {45, 45, W}}},
        {"MM_ANISOTROPIC: each axis its own scale",
         Emf(200, 100,
             [](EmfWriter &e) {
                 // Mode 8, anisotropic: the 100-unit window becomes 200 pixels across and 100
                 // down, so the 50-unit square becomes 100 by 50.
                 e.Record(kSetMapMode, {8});
                 e.Record(kSetWindowExtEx, {100, 100});
                 e.Record(kSetViewportExtEx, {200, 100});
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 50, 50));
             }),
         200, 100, {{90, 40, R}, {10, 10, R}, {110, 40, W}, {90, 60, W}}},
        {"MM_ISOTROPIC: the smaller scale for both",
         Emf(200, 100,
             [](EmfWriter &e) {
                 // Mode 7, isotropic: the scales would be 2 and 1, and the smaller one applies to
                 // both axes, so the square stays 50 by 50.
                 e.Record(kSetMapMode, {7});
                 e.Record(kSetWindowExtEx, {100, 100});
                 e.Record(kSetViewportExtEx, {200, 100});
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 50, 50));
             }),
         200, 100, {{40, 40, R}, {60, 40, W}, {90, 40, W}}},
        {"a world transform, then one multiplied on its left",
         Emf(100, 100,
             [](EmfWriter &e) {
                 // Scale 2 with a shift of 10: the 10-unit square covers 10 to 30.
                 e.Record(kSetWorldTransform, Fields().F32(2).F32(0).F32(0).F32(2).F32(10).F32(10).bytes);
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 10, 10));
                 // Mode 2 multiplies the new matrix on the left, so its shift of 20 comes before
                 // the scale: x becomes 2 × (x + 20) + 10, and the 5-unit square lands at x 50 to
                 // 60 and y 10 to 20.
                 e.Record(kModifyWorldTransform,
                          Fields().F32(1).F32(0).F32(0).F32(1).F32(20).F32(0).U32(2).bytes);
                 Brush(e, kBlue, 2);
                 e.Rectangle(QRect(0, 0, 5, 5));
             }),
         100, 100, {{20, 25, R}, {28, 28, R}, {55, 15, B}, {45, 15, W}, {35, 35, W}}},
        {"a saved state brought back",
         Emf(100, 100,
             [](EmfWriter &e) {
                 // -1 restores the most recently saved state, so the origin change between save
                 // and restore is undone and the square stays at 0 to 20.
                 e.Record(kSaveDc);
                 e.Record(kSetWindowOrgEx, {-50, -50});
                 e.Record(kRestoreDc, {-1});
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 20, 20));
             }),
         100, 100, {{10, 10, R}, {60, 60, W}}},
        {"a placeable WMF whose window is not its frame",
         Wmf(100, 100,
             [](WmfWriter &w) {
                 // A 200-unit window on a 100-pixel frame halves everything, so the 100-unit
                 // rectangle covers only 0 to 50.
                 w.Window(QRect(0, 0, 200, 200));
                 WmfRedBrush(w);
                 w.Rectangle(QRect(0, 0, 100, 100));
             }),
         100, 100, {{25, 25, R}, {48, 48, R}, {52, 25, W}, {25, 52, W}}},
        {"a WMF with its viewport moved",
         Wmf(100, 100,
             [](WmfWriter &w) {
                 // The viewport origin becomes x 40 and y 10, so the square covers x 40 to 60 and
                 // y 10 to 30.
                 w.Record(0x020D, {10, 40});  // SETVIEWPORTORG: y, x
                 WmfRedBrush(w);
                 w.Rectangle(QRect(0, 0, 20, 20));
             }),
         100, 100, {{50, 20, R}, {30, 20, W}}},
    });
}

// With no placeable header, the picture's size comes from the window the file sets or, without
// one, from the bounds of what it draws.
TEST(MetafilePlayer, APlainWmfShowsTheWindowItSetsOrWhatItDraws)
{
    WmfWriter windowed;
    windowed.Record(0x0103, {8});  // SETMAPMODE anisotropic
    // The picture is the 120 by 80 window, with (-20, -10) at pixel (0, 0), so the rectangle
    // covers pixels 0 to 60 by 0 to 40.
    windowed.Window(QRect(-20, -10, 120, 80));
    windowed.Select(windowed.Pen(5, 0, 0));
    windowed.Select(WmfRedBrush(windowed));
    windowed.Rectangle(QRect(-20, -10, 60, 40));

    WmfWriter metric;
    metric.Record(0x0103, {2});  // MM_LOMETRIC: 254 units are 96 pixels
    metric.Record(0x020B, {0, 0});
    // Window origin 0 and extent given y first: x 254 and y -254, one inch each way with y up,
    // which makes 96 by 96 pixels; the 127-unit square becomes 48 pixels.
    metric.Record(0x020C, {-254, 254});
    metric.Select(metric.Pen(5, 0, 0));
    metric.Select(WmfRedBrush(metric));
    metric.Rectangle(QRect(0, -127, 127, 127));

    WmfWriter drawn;
    drawn.Select(drawn.Pen(5, 0, 0));
    drawn.Select(WmfRedBrush(drawn));
    drawn.Rectangle(QRect(10, 10, 40, 20));
    // The bounds run from (10, 10) to (90, 70) inclusive, which gives 81 by 61 with (10, 10) at
    // pixel (0, 0); the move draws nothing but still counts.
    drawn.Record(0x0214, {70, 90});  // MOVETO y, x: the drawing reaches (90, 70)

    ExpectCases({
        {"the window, in pixels", windowed.File(), 120, 80, {{10, 10, R}, {58, 38, R}, {62, 20, W}, {20, 42, W}}},
        {"the window, in tenths of a millimetre", metric.File(), 96, 96, {{20, 20, R}, {46, 46, R}, {50, 20, W}, {20, 50, W}}},
        {"what it draws", drawn.File(), 81, 61, {{0, 0, R}, {39, 19, R}, {41, 10, W}, {10, 21, W}, {80, 60, W}}},
    });
    // The format check also recognizes a WMF without the placeable header.
    EXPECT_EQ(PictureFormatOf(windowed.File()), TPictureFormat::Wmf);
    // Nothing drawn and no window: no picture.
    WmfWriter empty;
    EXPECT_EQ(Play(empty.File()).Refusal, TPictureRefusal::Damaged);
}

// ---- clipping -------------------------------------------------------------------

TEST(MetafilePlayer, ClipsToRectanglesRegionsAndPaths)
{
    ExpectCases({
        {"intersected with a rectangle",
         Emf(100, 100,
             [](EmfWriter &e) {
                 // The right and bottom edges are left out, so pixel 59 is inside and 60 outside.
                 e.Record(kIntersectClipRect, {20, 20, 60, 60});
                 FillRed(e);
             }),
         100, 100, {{40, 40, R}, {20, 20, R}, {59, 59, R}, {60, 60, W}, {10, 10, W}, {70, 40, W}}},
        {"a rectangle excluded",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kExcludeClipRect, {20, 20, 60, 60});
                 FillRed(e);
             }),
         100, 100, {{40, 40, W}, {10, 10, R}, {70, 40, R}}},
        {"a region of two rectangles",
         Emf(100, 100,
             [](EmfWriter &e) {
                 SelectClipRegion(e, {QRect(0, 0, 30, 100), QRect(70, 0, 30, 100)}, 5);
                 FillRed(e);
             }),
         100, 100, {{15, 50, R}, {50, 50, W}, {85, 50, R}}},
        {"a region taken away from a rectangle",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kIntersectClipRect, {0, 0, 100, 50});
                 // Mode 4 takes the strip from 40 to 60 away from the top half already clipped to.
                 SelectClipRegion(e, {QRect(40, 0, 20, 100)}, 4);
                 FillRed(e);
             }),
         100, 100, {{20, 20, R}, {50, 20, W}, {80, 20, R}, {20, 70, W}}},
        {"an empty region: no clip",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kIntersectClipRect, {0, 0, 10, 10});
                 // A region of size 0 with mode 5 removes the clip, so the fill covers the whole
                 // picture despite the 10 by 10 intersect before it.
                 e.Record(kExtSelectClipRgn, {0, 5});
                 FillRed(e);
             }),
         100, 100, {{50, 50, R}}},
        {"a path: an ellipse",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kBeginPath);
                 e.Ellipse(QRect(20, 20, 60, 60));
                 e.Record(kEndPath);
                 // Mode 5 makes the closed path, here the ellipse, the clip, so the corners of its
                 // box stay white.
                 e.Record(kSelectClipPath, {5});
                 FillRed(e);
             }),
         100, 100, {{50, 50, R}, {50, 22, R}, {22, 22, W}, {78, 78, W}, {5, 50, W}}},
        {"moved by an offset",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kIntersectClipRect, {0, 0, 20, 20});
                 // The 20-pixel clip moves from the origin to 50 to 70.
                 e.Record(kOffsetClipRgn, {50, 50});
                 FillRed(e);
             }),
         100, 100, {{60, 60, R}, {10, 10, W}}},
        {"brought back with a saved state",
         Emf(100, 100,
             [](EmfWriter &e) {
                 e.Record(kSaveDc);
                 e.Record(kIntersectClipRect, {0, 0, 10, 10});
                 e.Record(kRestoreDc, {-1});
                 FillRed(e);
             }),
         100, 100, {{50, 50, R}}},
        {"WMF: a region made and chosen as the clip",
         Wmf(100, 100,
             [](WmfWriter &w) {
                 // CREATEREGION: one scan of two rectangles.
                 Fields region;
                 // The region's words as the CREATEREGION object holds them.
                 region.Words({0, 6, 0, 0, 50, 1, 4, 10, 30, 90, 70});
                 region.Words({4, 30, 70, 10, 40, 60, 90, 4});
                 // 0x06FF makes the region object and 0x012C chooses it as the clip by the index
                 // Create returned.
                 w.Record(0x012C, {w.Create(0x06FF, region.bytes)});
                 WmfRedBrush(w);
                 w.Rectangle(QRect(0, 0, 100, 100));
             }),
         100, 100, {{20, 50, R}, {80, 50, R}, {50, 50, W}, {20, 20, W}, {20, 80, W}}},
        {"WMF: rectangles intersected and excluded",
         Wmf(100, 100,
             [](WmfWriter &w) {
                 // The clip is the square from 20 to 80 with the square from 40 to 60 removed.
                 w.Record(0x0416, {80, 80, 20, 20});  // INTERSECTCLIPRECT bottom, right, top, left
                 w.Record(0x0415, {60, 60, 40, 40});  // EXCLUDECLIPRECT
                 WmfRedBrush(w);
                 w.Rectangle(QRect(0, 0, 100, 100));
             }),
         100, 100, {{30, 30, R}, {50, 50, W}, {10, 10, W}, {90, 90, W}}},
    });
}

// ---- shapes and paths ---------------------------------------------------------------

TEST(MetafilePlayer, DrawsShapesAndPaths)
{
    ExpectCases({
        {"a path of lines, closed and filled",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 e.Record(kBeginPath);
                 e.Record(kMoveToEx, {10, 10});
                 e.Record(kLineTo, {90, 10});
                 e.Record(kLineTo, {50, 90});
                 e.Record(kCloseFigure);
                 e.Record(kEndPath);
                 // The bounds field covers nothing, yet the fill still shows, so the player does
                 // not clip to it.
                 e.Record(kFillPath, {0, 0, -1, -1});
             }),
         100, 100, {{50, 30, R}, {50, 80, R}, {15, 80, W}, {85, 80, W}}},
        {"a path of curves, stroked with a wide pen",
         Emf(100, 100,
             [](EmfWriter &e) {
                 // A blue pen of width 10 in slot 2: pixels 4 above and 3 below the line at y 50
                 // are blue, 10 above is white.
                 e.Pen(2, 0, 10, kBlue);
                 e.Select(2);
                 e.Record(kBeginPath);
                 e.Record(kMoveToEx, {10, 50});
                 e.Points16(kPolyBezierTo16, {{40, 50}, {60, 50}, {90, 50}});
                 e.Record(kEndPath);
                 e.Record(kStrokePath, {0, 0, -1, -1});
             }),
         100, 100, {{50, 50, B}, {50, 46, B}, {50, 53, B}, {50, 40, W}, {2, 50, W}}},
        {"a path filled and stroked",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 // A pen of width 6 centred on the edge at 20 paints the edge pixels blue over the
                 // red fill.
                 e.Pen(2, 0, 6, kBlue);
                 e.Select(2);
                 e.Record(kBeginPath);
                 e.Rectangle(QRect(20, 20, 60, 60));
                 e.Record(kEndPath);
                 e.Record(kStrokeAndFillPath, {0, 0, -1, -1});
             }),
         100, 100, {{50, 50, R}, {20, 50, B}, {50, 79, B}, {10, 10, W}}},
        {"a path widened into the pen's outline",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 e.Pen(2, 0, 10, kBlue);
                 e.Select(2);
                 e.Record(kBeginPath);
                 e.Record(kMoveToEx, {10, 50});
                 e.Record(kLineTo, {90, 50});
                 e.Record(kEndPath);
                 // Turns the path into the outline of the pen's stroke, so the fill after it
                 // paints that band red with the brush, not blue with the pen.
                 e.Record(kWidenPath);
                 e.Record(kFillPath, {0, 0, -1, -1});
             }),
         100, 100, {{50, 47, R}, {50, 53, R}, {50, 40, W}}},
        {"an abandoned path draws nothing",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 e.Record(kBeginPath);
                 e.Rectangle(QRect(0, 0, 100, 100));
                 // The aborted path is thrown away, so the fill that follows has no path to fill.
                 e.Record(kAbortPath);
                 e.Record(kFillPath, {0, 0, -1, -1});
             }),
         100, 100, {{50, 50, W}}},
        {"nested squares, alternate filling",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 Fields f;
                 // The bounds, 2 polygons, 8 points in all, and 4 points in each.
                 f.Dwords({0, 0, -1, -1, 2, 8, 4, 4});
                 for (QPoint p : {QPoint(10, 10), QPoint(90, 10), QPoint(90, 90), QPoint(10, 90), QPoint(30, 30),
                                  QPoint(70, 30), QPoint(70, 70), QPoint(30, 70)})
                     f.S16(p.x()).S16(p.y());
                 e.Record(kPolyPolygon16, f.bytes);
             }),
         100, 100, {{20, 20, R}, {50, 50, W}}},
        {"nested squares, winding filling",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 // Mode 2, winding: both squares run the same way, so the inner one is filled too,
                 // unlike the alternate filling above.
                 e.Record(kSetPolyFillMode, {2});
                 Fields f;
                 f.Dwords({0, 0, -1, -1, 2, 8, 4, 4});
                 for (QPoint p : {QPoint(10, 10), QPoint(90, 10), QPoint(90, 90), QPoint(10, 90), QPoint(30, 30),
                                  QPoint(70, 30), QPoint(70, 70), QPoint(30, 70)})
                     f.S16(p.x()).S16(p.y());
                 e.Record(kPolyPolygon16, f.bytes);
             }),
         100, 100, {{20, 20, R}, {50, 50, R}}},
        {"a pie: the quarter from three o'clock to twelve",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 // The box, then the points that fix the start and end of the arc, which runs
                 // counter-clockwise from (90, 50) to (50, 10), so only the upper right quarter is
                 // red.
                 e.Record(kPie, {10, 10, 90, 90, 90, 50, 50, 10});
             }),
         100, 100, {{65, 35, R}, {35, 35, W}, {35, 65, W}, {65, 65, W}}},
        {"a chord: the half above the line",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 // The arc from (90, 50) counter-clockwise to (10, 50) goes over the top, and the
                 // chord closes it along y 50.
                 e.Record(kChord, {10, 10, 90, 90, 90, 50, 10, 50});
             }),
         100, 100, {{50, 30, R}, {50, 70, W}}},
        {"an ellipse and a rounded rectangle",
         Emf(100, 100,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 e.Ellipse(QRect(0, 0, 50, 50));
                 e.Record(44, {50, 50, 100, 100, 20, 20});  // ROUNDRECT with 20 x 20 corners
             }),
         100, 100, {{25, 25, R}, {2, 2, W}, {75, 75, R}, {51, 51, W}, {75, 51, R}}},
        {"single pixels",
         Emf(10, 10,
             [](EmfWriter &e) {
                 // Coordinates first, then the colour; the pixel between the two stays white.
                 e.Record(kSetPixelV, Fields().Dwords({3, 4}).U32(kRed).bytes);
                 e.Record(kSetPixelV, Fields().Dwords({5, 4}).U32(kBlue).bytes);
             }),
         10, 10, {{3, 4, R}, {5, 4, B}, {4, 4, W}}},
        {"WMF: polygon, polyline and pixel",
         Wmf(100, 100,
             [](WmfWriter &w) {
                 WmfRedBrush(w);
                 w.Polygon({{10, 10}, {50, 10}, {10, 50}});
                 w.Select(w.Pen(0, 5, kBlue));
                 w.Polyline({{60, 80}, {95, 80}});
                 // A pen of width 5 on the line at y 80 leaves y 84 white.
                 w.Record(0x041F, Fields().U32(kGreen).S16(90).S16(5).bytes);  // SETPIXEL: colour, y, x
             }),
         100, 100, {{20, 20, R}, {45, 45, W}, {80, 80, B}, {80, 84, W}, {5, 90, G}}},
    });
}

TEST(MetafilePlayer, FillsWithHatchesAndPatterns)
{
    // A cross hatch on its own and on an opaque background.
    const QByteArray transparent = Emf(64, 64, [](EmfWriter &e) {
        // Mode 1 leaves the gaps between the hatch lines as they were, white.
        e.Record(kSetBkMode, {1});
        // Style 2 is a hatched brush, and hatch 4 is the cross hatch these counts expect.
        e.Brush(1, 2, kRed, 4);
        e.Select(1);
        e.Rectangle(QRect(0, 0, 64, 64));
    });
    const QByteArray opaque = Emf(64, 64, [](EmfWriter &e) {
        // The default background mode is opaque, so the gaps take the green background colour and
        // nothing stays white.
        e.Record(kSetBkColor, Fields().U32(kGreen).bytes);
        e.Brush(1, 2, kRed, 4);
        e.Select(1);
        e.Rectangle(QRect(0, 0, 64, 64));
    });
    const QImage hatched = Play(transparent).Picture, onGreen = Play(opaque).Picture;
    ASSERT_FALSE(hatched.isNull());
    ASSERT_FALSE(onGreen.isNull());
    // A cross hatch: every eighth row and column.
    EXPECT_EQ(CountOf(hatched, R), 64 * 64 - 56 * 56);
    EXPECT_EQ(CountOf(hatched, W), 56 * 56);
    EXPECT_EQ(CountOf(onGreen, G), 56 * 56);
    EXPECT_EQ(CountOf(onGreen, W), 0);

    // A 2 x 2 pattern of a bitmap, repeated.
    Dib checker{2, 2, 24, 0, {}, {}, QByteArray("\x00\x00\xFF\xFF\x00\x00\x00\x00\xFF\x00\x00\x00\x00\xFF\x00\x00", 16)};
    const QByteArray patterned = Emf(8, 8, [&](EmfWriter &e) {
        const QByteArray info = checker.Header();
        // Slot 1, usage 0, then the info's offset and size and the bits' offset and size, counted
        // from the record's start: 8 bytes of type and size plus 6 fields make 32.
        e.Record(kCreateDibPatternBrushPt, Fields()
                                               .Dwords({1, 0, 32, int(info.size()), 32 + int(info.size()),
                                                        int(checker.rows.size())})
                                               .Bytes(info)
                                               .Bytes(checker.rows)
                                               .bytes);
        e.Select(1);
        e.Rectangle(QRect(0, 0, 8, 8));
    });
    // Bottom row first: red, blue; top row: blue, red.
    EXPECT_TRUE(ShowsPixels(Play(patterned), 8, 8, {{0, 0, B}, {1, 0, R}, {0, 1, R}, {1, 1, B}, {2, 0, B}, {7, 7, B}}));
}

TEST(MetafilePlayer, DrawsWithTheBinaryRasterOperations)
{
    // Red under, then a white square over its left half with the operation.
    auto with = [](int rop2) {
        return Emf(100, 50, [rop2](EmfWriter &e) {
            Brush(e, kRed);
            e.Rectangle(QRect(0, 0, 100, 50));
            // The binary raster operation applies to everything drawn after it, here the white
            // square.
            e.Record(kSetRop2, {rop2});
            Brush(e, kWhite, 2);
            e.Rectangle(QRect(0, 0, 50, 50));
        });
    };
    // White over red: copy gives white, exclusive or gives cyan, and gives red, inverting the red
    // gives cyan, 11 leaves red and 1 paints black.
    ExpectCases({
        {"copy", with(13), 100, 50, {{25, 25, W}, {75, 25, R}}},
        {"exclusive or", with(7), 100, 50, {{25, 25, C}, {75, 25, R}}},
        {"and", with(9), 100, 50, {{25, 25, R}}},
        {"the destination inverted", with(6), 100, 50, {{25, 25, C}}},
        {"nothing", with(11), 100, 50, {{25, 25, R}}},
        {"black", with(1), 100, 50, {{25, 25, K}}},
    });
}

// ---- text ---------------------------------------------------------------------------

TEST(MetafilePlayer, DecodesTextInTheCodePageItsFontNames)
{
    gdi::TTextDecoder decoder;
    // Charset 136 with the named face: each double-byte character becomes one unit taking 2 bytes,
    // and the ASCII signs take 1 byte each.
    const auto units = decoder.Decode(QByteArray("\xA4\xA4\xA4\xE5&<", 6), 136, QStringLiteral("新細明體"));
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[0].text, QStringLiteral("中"));
    EXPECT_EQ(units[0].bytes, 2);
    EXPECT_EQ(units[1].text, QStringLiteral("文"));
    EXPECT_EQ(units[2].text, QStringLiteral("&"));
    EXPECT_EQ(units[3].text, QStringLiteral("<"));
    EXPECT_EQ(units[3].bytes, 1);
    // The system's code page is the program's own.
    EXPECT_EQ(decoder.DecodeString(QByteArray("\xA6\x72", 2), 1, {}), QStringLiteral("字"));
    EXPECT_EQ(decoder.DecodeString(QByteArray("\x93\xfa\x96\x7b", 4), 128, {}), QStringLiteral("日本"));
    EXPECT_EQ(decoder.DecodeString(QByteArray("caf\xE9", 4), 0, {}), QStringLiteral("café"));
    EXPECT_EQ(decoder.DecodeString(QByteArray("\xCF\xF1", 2), 204, {}), QStringLiteral("Пс"));
    // Charset 2 with the symbol font the test names turns Latin letters into the Greek ones
    // expected.
    EXPECT_EQ(decoder.DecodeString("apb", 2, QStringLiteral("Symbol")), QStringLiteral("απβ"));
    // A private-use code at 0xF000 plus a letter in that symbol font is shown as the Greek letter;
    // text in other fonts is left as it is.
    EXPECT_EQ(gdi::ShowableText(QString(QChar(0xF061)), QStringLiteral("Symbol")), QStringLiteral("α"));
    EXPECT_EQ(gdi::ShowableText(QStringLiteral("a"), QStringLiteral("Arial")), QStringLiteral("a"));
}

// A WMF of 300 x 100 with `text` (bytes of the font's character set) at
// (x, y) in red, 40 pixels high, aligned by `align`.
QByteArray WmfText(const QByteArray &text, int charset, const QByteArray &face, int x = 10, int y = 10, int align = 0)
{
    return Wmf(300, 100, [&](WmfWriter &w) {
        // A negative height asks for characters 40 pixels high.
        w.Select(w.Font(-40, face, charset));
        w.Record(0x0209, Fields().U32(kRed).bytes);  // SETTEXTCOLOR
        w.Record(0x0102, {1});                       // SETBKMODE transparent
        w.Record(0x012E, {align});                   // SETTEXTALIGN
        // The text's bytes are in the font's character set, so decoding depends on the charset
        // chosen above.
        w.TextOut(QPoint(x, y), text);
    });
}

QByteArray EmfText(const QString &text, int x = 10, int y = 10, int align = 0, int escapement = 0)
{
    return Emf(300, 300, [&](EmfWriter &e) {
        // The last argument is the escapement in tenths of a degree; 900 is a quarter turn.
        e.Font(3, -40, QStringLiteral("Noto Sans CJK TC"), 1, 400, escapement);
        e.Select(3);
        e.Record(kSetTextColor, Fields().U32(kRed).bytes);
        e.Record(kSetBkMode, {1});
        e.Record(kSetTextAlign, {align});
        // Writes the text as UTF-16, with no code page involved.
        e.TextOutW(QPoint(x, y), text);
    });
}

// The red pixels' bounding box.
QRect RedInk(const QByteArray &file)
{
    // Any failure to play is reported with its reason, and an empty box is returned.
    const TPictureResult result = Play(file);
    EXPECT_TRUE(result.Ok()) << result.Reason().toStdString();
    QImage picture = result.Picture;
    // Anti-aliased edges blend with white: anything with more red than
    // green or blue is ink.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // A margin of 60 counts the anti-aliased edge pixels as ink while leaving white and
            // pale pixels out.
            if (qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

TEST(MetafilePlayer, DrawsTextWithItsSignsAndCharacters)
{
    // Three Chinese characters are about three ems wide, whatever the font.
    const QRect big5 = RedInk(WmfText(QByteArray("\xA4\xA4\xA4\xE5\xA6\x72", 6), 136, QByteArray("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9")));
    EXPECT_GE(big5.width(), 100);
    EXPECT_LE(big5.width(), 125);
    EXPECT_GE(big5.left(), 10);
    EXPECT_GE(big5.top(), 10);
    // Top-aligned at y 10 and 40 pixels high, the ink must end by y 55.
    EXPECT_LE(big5.bottom(), 55);

    // The signs & and < must be drawn as characters, not dropped.
    const QRect signs = RedInk(WmfText("A&B<C", 0, "Arial"));
    EXPECT_GT(signs.width(), 60);
    EXPECT_GE(signs.left(), 10);

    // ETO_CLIPPED named and its rectangle left out: the text all the same.
    const QByteArray rectLeftOut = Wmf(300, 100, [](WmfWriter &w) {
        w.Select(w.Font(-40, "Arial"));
        w.Record(0x0209, Fields().U32(kRed).bytes);
        w.Record(0x0102, {1});
        // y 10, x 10, 3 characters and option 4 with no rectangle after it; Pad(2) keeps the
        // record in whole words.
        w.Record(0x0A32, Fields().Words({10, 10, 3, 4}).Bytes("ABC").Pad(2).bytes);
    });
    EXPECT_GT(RedInk(rectLeftOut).width(), 40);

    const QRect utf16 = RedInk(EmfText(QStringLiteral("中文字")));
    EXPECT_GE(utf16.width(), 100);
    EXPECT_LE(utf16.width(), 125);
    const QRect utf16Signs = RedInk(EmfText(QStringLiteral("中&<")));
    // The signs must take up real width, more than half of the three characters.
    EXPECT_GT(utf16Signs.width(), utf16.width() / 2);
}

TEST(MetafilePlayer, AlignsTextOnItsReferencePoint)
{
    const QString text = QStringLiteral("文字");
    const QRect left = RedInk(EmfText(text, 150, 150));
    // With centred and baseline alignment the text straddles x 150 and its ink lies above y 150.
    const QRect centre = RedInk(EmfText(text, 150, 150, 6 | 24));  // TA_CENTER | TA_BASELINE
    // With right and bottom alignment the ink ends at the reference point.
    const QRect right = RedInk(EmfText(text, 150, 150, 2 | 8));    // TA_RIGHT | TA_BOTTOM
    EXPECT_GE(left.left(), 150);
    EXPECT_GE(left.top(), 150);
    EXPECT_LT(centre.left(), 150);
    EXPECT_GT(centre.right(), 150);
    EXPECT_LT(centre.top(), 150);
    EXPECT_LE(right.right(), 150);
    EXPECT_LE(right.bottom(), 150);
    // Turned a quarter: the line goes up.
    const QRect up = RedInk(EmfText(text, 150, 150, 0, 900));
    EXPECT_GT(up.height(), up.width());
    // Turned a quarter, the line runs upward from the reference point, so it is taller than wide
    // and ends at y 150.
    EXPECT_LE(up.bottom(), 151);
}

TEST(MetafilePlayer, FillsTextBackgroundsAndRectangles)
{
    const QByteArray opaque = Emf(200, 100, [](EmfWriter &e) {
        e.Font(3, -30, QStringLiteral("Arial"));
        e.Select(3);
        e.Record(kSetBkColor, Fields().U32(kGreen).bytes);
        // The default background mode is opaque, so the text's cell is filled with the green
        // background colour.
        e.TextOutW(QPoint(10, 10), QStringLiteral("Ab"));
        // ETO_OPAQUE with its rectangle.
        Fields f;
        // The bounds, graphics mode 1 and x and y scales of 1.
        f.Dwords({0, 0, -1, -1, 1}).F32(1).F32(1);
        // The reference point, 0 characters, a string offset of 76, option 2 (ETO_OPAQUE) and the
        // rectangle from (100, 50) to (190, 90). The offset counts 8 header bytes, 16 of bounds,
        // 12 of mode and scales and 40 of the text fields.
        f.Dwords({120, 60, 0, 76, 2, 100, 50, 190, 90, 0});
        e.Record(84, f.bytes);
    });
    const TPictureResult result = Play(opaque);
    ASSERT_TRUE(result.Ok());
    // More than 200 green pixels in the text's area show the background behind the glyphs.
    EXPECT_GT(CountOf(result.Picture, G, QRect(10, 10, 60, 40)), 200);
    // With no characters, only the opaque rectangle is painted: (150, 70) is green while points
    // outside it stay white.
    EXPECT_TRUE(ShowsPixels(result, 200, 100, {{150, 70, G}, {5, 5, W}, {195, 95, W}}));
}

// ---- bitmaps ------------------------------------------------------------------------

// Four pixels: red, green at the top; blue, white at the bottom; each depth
// as it stands in a bitmap, bottom row first.
struct DibCase
{
    const char *name;
    // A bitmap as Dib holds it: size, depth, compression, palette and the packed rows. A negative
    // height stores the top row first, and compression 1 is run-length coding.
    Dib dib;
};

QList<DibCase> FourPixelDibs()
{
    const QByteArray pad2("\0\0", 2);
    return {
        {"1 bit", {2, 2, 1, 0, {0x0000FF, 0xFFFFFF}, {}, QByteArray("\x80\0\0\0\x40\0\0\0", 8)}},
        {"4 bits", {2, 2, 4, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x23\0\0\0\x01\0\0\0", 8)}},
        {"8 bits", {2, 2, 8, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x02\x03\0\0\x00\x01\0\0", 8)}},
        {"16 bits", {2, 2, 16, 0, {}, {}, QByteArray("\x1F\x00\xFF\x7F\x00\x7C\xE0\x03", 8)}},
        {"24 bits",
         {2, 2, 24, 0, {}, {},
          QByteArray("\xFF\x00\x00\xFF\xFF\xFF\0\0\x00\x00\xFF\x00\xFF\x00\0\0", 16)}},
        {"32 bits",
         {2, 2, 32, 0, {}, {},
          QByteArray("\xFF\x00\x00\x00\xFF\xFF\xFF\x00\x00\x00\xFF\x00\x00\xFF\x00\x00", 16)}},
        {"8 bits, top-down",
         {2, -2, 8, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x00\x01\0\0\x02\x03\0\0", 8)}},
        {"8 bits, run-length",
         {2, 2, 8, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x01\x02\x01\x03\0\0\x01\x00\x01\x01\0\x01", 12)}},
    };
}

// What the four pixels show stretched over 40 x 40; the 1-bit one has
// blue for red, white for green, white for blue and blue for white.
QList<Pixel> Quadrants(const char *name)
{
    if (QByteArray(name) == "1 bit")
        return {{10, 10, B}, {30, 10, W}, {10, 30, W}, {30, 30, B}};
    return {{10, 10, R}, {30, 10, G}, {10, 30, B}, {30, 30, W}};
}

TEST(MetafilePlayer, DrawsBitmapsOfEveryDepthThroughTheBmpReader)
{
    for (const DibCase &c : FourPixelDibs()) {
        SCOPED_TRACE(c.name);
        const QByteArray emf = Emf(40, 40, [&](EmfWriter &e) {
            // The 2 by 2 source is stretched over 40 by 40, so each pixel becomes a 20 by 20
            // block.
            e.Record(kStretchDiBits, EmfStretchDibits(c.dib, QRect(0, 0, 40, 40), QRect(0, 0, 2, 2)));
        });
        EXPECT_TRUE(ShowsPixels(Play(emf), 40, 40, Quadrants(c.name)));

        // WMF: STRETCHDIB, DIBSTRETCHBLT and (unstretched) DIBBITBLT.
        const QByteArray packed = c.dib.Packed();
        const QByteArray stretchDib = Wmf(40, 40, [&](WmfWriter &w) {
            // 0x00CC0020 is SRCCOPY, as in the raster operation cases; the words follow the
            // record's reversed order, with the destination last.
            w.Record(0x0F43, Fields().U32(0x00CC0020).Words({0, 2, 2, 0, 0, 40, 40, 0, 0}).Bytes(packed).bytes);
        });
        EXPECT_TRUE(ShowsPixels(Play(stretchDib), 40, 40, Quadrants(c.name)));
        const QByteArray dibStretchBlt = Wmf(40, 40, [&](WmfWriter &w) {
            w.Record(0x0B41, Fields().U32(0x00CC0020).Words({2, 2, 0, 0, 40, 40, 0, 0}).Bytes(packed).bytes);
        });
        EXPECT_TRUE(ShowsPixels(Play(dibStretchBlt), 40, 40, Quadrants(c.name)));
        const QByteArray dibBitBlt = Wmf(4, 4, [&](WmfWriter &w) {
            // The 2 by 2 bitmap is copied unstretched to (1, 1) of a 4 by 4 picture, so the edge
            // pixels stay white.
            w.Record(0x0940, Fields().U32(0x00CC0020).Words({0, 0, 2, 2, 1, 1}).Bytes(packed).bytes);
        });
        const QList<Pixel> quadrants = Quadrants(c.name);
        EXPECT_TRUE(ShowsPixels(Play(dibBitBlt), 4, 4,
                                {{1, 1, quadrants[0].rgb}, {2, 1, quadrants[1].rgb}, {1, 2, quadrants[2].rgb},
                                 {2, 2, quadrants[3].rgb}, {0, 0, W}, {3, 3, W}}));
    }
}

TEST(MetafilePlayer, TakesPartsOfBitmapsAndMirrorsThem)
{
    // Index 4 is the 24-bit bitmap.
    const Dib dib = FourPixelDibs()[4].dib;  // 24 bits
    ExpectCases({
        // The source's rows count from the bottom: row 0 is the bottom one.
        {"the bottom right pixel",
         Emf(10, 10, [&](EmfWriter &e) { e.Record(kStretchDiBits, EmfStretchDibits(dib, QRect(0, 0, 10, 10), QRect(1, 0, 1, 1))); }),
         10, 10, {{5, 5, W}}},
        {"the top left pixel",
         Emf(10, 10, [&](EmfWriter &e) { e.Record(kStretchDiBits, EmfStretchDibits(dib, QRect(0, 0, 10, 10), QRect(0, 1, 1, 1))); }),
         10, 10, {{5, 5, R}}},
        {"mirrored by a negative width",
         Emf(40, 40, [&](EmfWriter &e) { e.Record(kStretchDiBits, EmfStretchDibits(dib, QRect(40, 0, -40, 40), QRect(0, 0, 2, 2))); }),
         40, 40, {{10, 10, G}, {30, 10, R}, {10, 30, W}, {30, 30, B}}},
        {"PLGBLT: turned a quarter onto its parallelogram",
         Emf(40, 40,
             [&](EmfWriter &e) {
                 const QByteArray info = dib.Header();
                 // The bounds; three points that take the source's top left to (40, 0), its top
                 // right to (40, 40) and its bottom left to (0, 0); the source box; an identity
                 // transform; then background colour, usage and the offsets. 140 is 8 header
                 // bytes, 16 of bounds, 24 of points, 16 of source box, 24 of transform, 24 of
                 // source fields and 28 of mask fields.
                 e.Record(79, Fields()
                                  .Dwords({0, 0, -1, -1, 40, 0, 40, 40, 0, 0, 0, 0, 2, 2})
                                  .F32(1).F32(0).F32(0).F32(1).F32(0).F32(0)
                                  .Dwords({0, 0, 140, int(info.size()), 140 + int(info.size()), int(dib.rows.size()),
                                           0, 0, 0, 0, 0, 0, 0})
                                  .Bytes(info)
                                  .Bytes(dib.rows)
                                  .bytes);
             }),
         40, 40, {{30, 10, R}, {30, 30, G}, {10, 10, B}, {10, 30, W}}},
        {"BITBLT with a bitmap",
         Emf(4, 4, [&](EmfWriter &e) { e.Record(kBitBlt, EmfBitBlt(QRect(2, 2, 2, 2), 0x00CC0020, QPoint(0, 0), &dib)); }),
         4, 4, {{2, 2, R}, {3, 3, W}, {0, 0, W}}},
        {"a bitmap with its colours from the palette",
         Emf(40, 40,
             [&](EmfWriter &e) {
                 // A palette of red, green, blue, white; DIB_PAL_COLORS.
                 e.Record(kCreatePalette, Fields()
                                               .U32(1)
                                               .U16(0x300)
                                               .U16(4)
                                               .U32(0x0000FF)
                                               .U32(0x00FF00)
                                               .U32(0xFF0000)
                                               .U32(0xFFFFFF)
                                               .bytes);
                 // The palette is chosen before the bitmap so that the bitmap's indices can refer
                 // to it.
                 e.Record(kSelectPalette, {1});
                 Fields info;
                 // A 40-byte info header for 2 by 2 at 8 bits, uncompressed, 8 bytes of bits and 4
                 // colours used.
                 info.U32(40).S32(2).S32(2).U16(1).U16(8).U32(0).U32(8).U32(0).U32(0).U32(4).U32(0);
                 // With DIB_PAL_COLORS, the colour table holds 16-bit indices into the chosen
                 // palette, not colours.
                 info.U16(0).U16(1).U16(2).U16(3);
                 const QByteArray rows("\x02\x03\0\0\x00\x01\0\0", 8);
                 // 80 is where the info starts: 8 header bytes, 16 of bounds, 24 of destination,
                 // source and size, 16 of offsets and sizes, 4 of usage, 4 of operation and 8 of
                 // destination size. Usage 1 names the palette.
                 e.Record(kStretchDiBits, Fields()
                                              .Dwords({0, 0, -1, -1, 0, 0, 0, 0, 2, 2, 80, int(info.bytes.size()),
                                                       80 + int(info.bytes.size()), 8, 1})
                                              .U32(0x00CC0020)
                                              .Dwords({40, 40})
                                              .Bytes(info.bytes)
                                              .Bytes(rows)
                                              .bytes);
             }),
         40, 40, Quadrants("4 bits")},
    });
}

TEST(MetafilePlayer, CombinesBitmapsPatternsAndThePictureByTheirOperation)
{
    // One white pixel, its row padded to four bytes.
    const Dib white{1, 1, 24, 0, {}, {}, QByteArray("\xFF\xFF\xFF\0", 4)};
    // Red under everything; the operation on the left half.
    auto with = [&](quint32 rop, bool source) {
        return Emf(100, 50, [=, &white](EmfWriter &e) {
            Brush(e, kRed);
            e.Rectangle(QRect(0, 0, 100, 50));
            Brush(e, kBlue, 2);
            // With a source, the 1 by 1 bitmap is stretched over the left half; without one, only
            // the selected blue brush and the red picture are combined.
            if (source)
                e.Record(kStretchBlt, EmfBitBlt(QRect(0, 0, 50, 50), rop, QPoint(0, 0), &white, QSize(1, 1)));
            else
                e.Record(kBitBlt, EmfBitBlt(QRect(0, 0, 50, 50), rop, QPoint(0, 0), nullptr));
        });
    };
    // Worked against red with the blue pattern and a white source: PATINVERT gives blue xor red,
    // magenta; SRCAND gives white and red, red; NOTSRCCOPY gives black; MERGECOPY gives blue and
    // white, blue.
    ExpectCases({
        {"PATCOPY", with(0x00F00021, false), 100, 50, {{25, 25, B}, {75, 25, R}}},
        {"PATINVERT", with(0x005A0049, false), 100, 50, {{25, 25, qRgb(255, 0, 255)}}},
        {"DSTINVERT", with(0x00550009, false), 100, 50, {{25, 25, C}}},
        {"BLACKNESS", with(0x00000042, false), 100, 50, {{25, 25, K}}},
        {"WHITENESS", with(0x00FF0062, false), 100, 50, {{25, 25, W}}},
        {"SRCCOPY", with(0x00CC0020, true), 100, 50, {{25, 25, W}, {75, 25, R}}},
        {"SRCINVERT", with(0x00660046, true), 100, 50, {{25, 25, C}}},
        {"SRCAND", with(0x008800C6, true), 100, 50, {{25, 25, R}}},
        {"SRCPAINT", with(0x00EE0086, true), 100, 50, {{25, 25, W}}},
        {"NOTSRCCOPY", with(0x00330008, true), 100, 50, {{25, 25, K}}},
        {"MERGECOPY (the pattern and the source)", with(0x00C000CA, true), 100, 50, {{25, 25, B}}},
        {"MASKBLT: the source where the mask is set, the picture where not",
         Emf(2, 1,
             [](EmfWriter &e) {
                 Brush(e, kRed);
                 e.Rectangle(QRect(0, 0, 2, 1));
                 const Dib source{2, 1, 24, 0, {}, {}, QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\0\0", 8)};
                 // Its colours say nothing: the left bit is set.
                 const Dib mask{2, 1, 1, 0, {0x00FF00, 0x0000FF}, {}, QByteArray("\x80\0\0\0", 4)};
                 // The operation's high byte 0xAA keeps the picture where the mask is clear and
                 // 0xCC0020 copies the source where it is set, so the left pixel turns white and
                 // the right stays red.
                 e.Record(78, EmfMaskBlt(QRect(0, 0, 2, 1), 0xAACC0020, source, mask));
             }),
         2, 1, {{0, 0, W}, {1, 0, R}}},
    });
}

TEST(MetafilePlayer, BlendsAndLeavesOutColours)
{
    const Dib redAndWhite{2, 1, 24, 0, {}, {}, QByteArray("\x00\x00\xFF\xFF\xFF\xFF\0\0", 8)};
    ExpectCases({
        {"half of the red over black",
         Emf(20, 10,
             [&](EmfWriter &e) {
                 Brush(e, kBlack);
                 e.Rectangle(QRect(0, 0, 20, 10));
                 Fields blend;
                 // Blend operation 0, flags 0, constant alpha 128 and no per-pixel alpha.
                 blend.U8(0).U8(0).U8(128).U8(0);
                 QByteArray fields = EmfBitBlt(QRect(0, 0, 20, 10), 0, QPoint(0, 0), &redAndWhite, QSize(2, 1));
                 // The alpha-blend record has the same fields as the bitblt one except that the
                 // blend function sits in the four bytes at 32 in place of the raster operation.
                 fields.replace(32, 4, blend.bytes);
                 e.Record(kAlphaBlend, fields);
             }),
         20, 10, {{5, 5, qRgb(128, 0, 0)}, {15, 5, qRgb(128, 128, 128)}}},
        {"the white left out",
         Emf(20, 10,
             [&](EmfWriter &e) {
                 Brush(e, kBlue);
                 e.Rectangle(QRect(0, 0, 20, 10));
                 // The colour passed in place of the operation is the one left out, so the white
                 // pixel shows the blue underneath.
                 e.Record(kTransparentBlt,
                          EmfBitBlt(QRect(0, 0, 20, 10), kWhite, QPoint(0, 0), &redAndWhite, QSize(2, 1)));
             }),
         20, 10, {{5, 5, R}, {15, 5, B}}},
        {"a gradient across",
         Emf(100, 10,
             [](EmfWriter &e) {
                 Fields f;
                 // The bounds, 2 vertices, 1 rectangle and mode 0, a gradient from left to right.
                 f.Dwords({0, 0, -1, -1, 2, 1, 0});
                 // Each vertex holds x, y and then 16-bit red, green, blue and alpha; the first is
                 // black at (0, 0).
                 f.Dwords({0, 0}).U16(0).U16(0).U16(0).U16(0);
                 // The second is white at (100, 10). The rectangle line below joins vertex 0 to
                 // vertex 1, so the middle is about 128 grey.
                 f.Dwords({100, 10}).U16(0xFF00).U16(0xFF00).U16(0xFF00).U16(0);
                 f.Dwords({0, 1});
                 e.Record(kGradientFill, f.bytes);
             }),
         100, 10, {{0, 5, K}, {50, 5, qRgb(128, 128, 128)}, {99, 5, W}}},
    }, 4);
}

// ---- files as other programs write them ----------------------------------------------

TEST(MetafilePlayer, DrawsAnEmfPlusFileThroughItsGdiRecords)
{
    // EMF+ records travel in comments: a header that says the file carries
    // GDI records too, a green fill of its own, the end; the GDI records
    // draw the same picture in red.
    auto emfPlus = [](const QByteArray &records) {
        // A comment's body: the data size, which counts the 4-byte identifier, then the identifier
        // that marks EMF+ records, then the records.
        return Fields().U32(quint32(4 + records.size())).U32(0x2B464D45).Bytes(records).bytes;
    };
    Fields header;
    // The EMF+ header record of 28 bytes, 16 of them data, with 96 by 96 dots an inch; its flags
    // are the part that says GDI records follow too.
    header.U16(0x4001).U16(1).U32(28).U32(16).U32(0xDBC01002).U32(1).U32(96).U32(96);
    Fields fill;
    // A fill of the whole 100 by 100 in green by the EMF+ records alone.
    fill.U16(0x400A).U16(0x8000).U32(32).U32(20).U32(0xFF00FF00).U32(1).F32(0).F32(0).F32(100).F32(100);
    Fields end;
    end.U16(0x4002).U16(0).U32(12).U32(0);
    const QByteArray dual = Emf(100, 100, [&](EmfWriter &e) {
        e.Record(kComment, emfPlus(header.bytes));
        e.Record(kComment, emfPlus(fill.bytes));
        FillRed(e);
        e.Record(kComment, emfPlus(end.bytes));
    });
    // Red everywhere, even at (1, 1): the GDI records are drawn and the EMF+ green fill is not.
    EXPECT_TRUE(ShowsPixels(Play(dual), 100, 100, {{50, 50, R}, {1, 1, R}}));
}

TEST(MetafilePlayer, SkipsRecordsItDoesNotKnowOrThatDoNotHoldTogether)
{
    const QByteArray emf = Emf(100, 100, [](EmfWriter &e) {
        // Type 250 is not a known record and is skipped by its size.
        e.Record(250, Fields().Dwords({1, 2, 3, 4}).bytes);
        // A polygon of a thousand points that brings two.
        e.Record(86, Fields().Dwords({0, 0, -1, -1, 1000}).Words({0, 0, 100, 100}).bytes);
        // A region bigger than its record.
        e.Record(kExtSelectClipRgn, {1000, 5});
        FillRed(e);
    });
    // After each damaged record is skipped, the fill still covers the picture.
    EXPECT_TRUE(ShowsPixels(Play(emf), 100, 100, {{50, 50, R}}));

    const QByteArray wmf = Wmf(100, 100, [](WmfWriter &w) {
        // An unknown WMF function, skipped by its size.
        w.Record(0x0F99, {1, 2, 3});
        w.Record(0x0324, {500, 0, 0});  // POLYGON of 500 points with one
        w.Record(0x0626, {15, 4, 0, 0});  // ESCAPE
        WmfRedBrush(w);
        w.Rectangle(QRect(0, 0, 100, 100));
    });
    EXPECT_TRUE(ShowsPixels(Play(wmf), 100, 100, {{50, 50, R}}));
}

TEST(MetafilePlayer, AFileThatEndsWhereItsHeaderSaysNeedsNoEndRecord)
{
    // Without the end record (6 bytes of WMF, 20 of EMF), the header's size
    // of the whole file made to match, or not.
    QByteArray wmf = Wmf(20, 20, [](WmfWriter &w) {
        WmfRedBrush(w);
        w.Rectangle(QRect(0, 0, 20, 20));
    });
    // Drops the end record.
    wmf.chop(6);
    // This copy keeps the old size, which counts the end record, so its header claims more bytes
    // than the file holds.
    QByteArray wmfUntold = wmf;
    // The placeable header is 22 bytes, and the size of the rest in 16-bit words sits 6 bytes into
    // the standard header after it.
    qToLittleEndian<quint32>(quint32((wmf.size() - 22) / 2), wmf.data() + 22 + 6);
    QByteArray emf = Emf(20, 20, [](EmfWriter &e) { FillRed(e, 20, 20); });
    emf.chop(20);
    QByteArray emfUntold = emf;
    // The EMF header keeps the file's byte count at offset 48.
    qToLittleEndian<quint32>(quint32(emf.size()), emf.data() + 48);
    EXPECT_TRUE(ShowsPixels(Play(wmf), 20, 20, {{10, 10, R}}));
    EXPECT_TRUE(ShowsPixels(Play(emf), 20, 20, {{10, 10, R}}));
    EXPECT_EQ(Play(wmfUntold).Refusal, TPictureRefusal::Damaged);
    EXPECT_EQ(Play(emfUntold).Refusal, TPictureRefusal::Damaged);
}

TEST(MetafilePlayer, ObjectsKeepTheirSlotsWhenTheyCannotBeRead)
{
    // A pen too short to be read still takes slot 1; the brush after it is
    // slot 2, chosen by its number.
    const QByteArray wmf = Wmf(20, 20, [](WmfWriter &w) {
        // The null pen made by Wmf takes the first index, this short pen the second, so the brush
        // gets index 2.
        w.Create(0x02FA, Fields().U16(0).bytes);
        const int brush = w.Brush(0, kRed);
        EXPECT_EQ(brush, 2);
        w.Select(brush);
        w.Rectangle(QRect(0, 0, 20, 20));
    });
    EXPECT_TRUE(ShowsPixels(Play(wmf), 20, 20, {{10, 10, R}}));
}

// ---- limits -----------------------------------------------------------------------

TEST(MetafilePlayer, RefusesFilesBeyondItsLimits)
{
    // More objects at once than any drawing keeps.
    WmfWriter many(QRect(0, 0, 10, 10), 96);
    // The loop runs for i from 0 to 65536, 65537 pens with none deleted, one more than 16-bit
    // object numbers can address.
    for (int i = 0; i <= 1 << 16; ++i)
        many.Pen(0, 1, 0);
    EXPECT_EQ(Play(many.File()).Refusal, TPictureRefusal::TooLarge);

    // A bitmap beyond the memory the drawing may take is left out.
    Dib huge{8192, 8192, 1, 0, {0, 0xFFFFFF}, {}, QByteArray(8192 / 8 * 8192, '\xFF')};
    const QByteArray emf = Emf(10, 10, [&](EmfWriter &e) {
        e.Record(kStretchDiBits, EmfStretchDibits(huge, QRect(0, 0, 10, 10), QRect(0, 0, 8192, 8192)));
        Brush(e, kRed);
        e.Rectangle(QRect(0, 0, 5, 5));
    });
    EXPECT_TRUE(ShowsPixels(Play(emf), 10, 10, {{2, 2, R}, {8, 8, W}}));

    // The picture's own size under the caller's limit.
    EXPECT_EQ(PlayMetafile(Emf(100, 100, [](EmfWriter &) {}), 9999).Refusal, TPictureRefusal::TooLarge);
}

// ---- the helper process --------------------------------------------------------------

TEST(MetafilePlayer, TheHelperDrawsWhatThePlayerDraws)
{
    const QList<QByteArray> files = {
        Emf(100, 100, [](EmfWriter &e) {
            e.Record(kIntersectClipRect, {20, 20, 60, 60});
            FillRed(e);
            e.Record(kStretchDiBits, EmfStretchDibits(FourPixelDibs()[4].dib, QRect(50, 50, 40, 40), QRect(0, 0, 2, 2)));
        }),
        Wmf(100, 100, [](WmfWriter &w) {
            WmfRedBrush(w);
            w.Polygon({{10, 10}, {90, 10}, {50, 90}});
        }),
    };
    for (const QByteArray &file : files) {
        // DecodePicture goes through the helper process, Play through the player in this process.
        const TPictureResult helper = DecodePicture(file), here = Play(file);
        ASSERT_TRUE(helper.Ok()) << helper.Reason().toStdString();
        ASSERT_TRUE(here.Ok());
        // The pictures must match pixel for pixel.
        EXPECT_EQ(helper.Picture, here.Picture);
    }
    // Its refusals come back with their reasons.
    WmfWriter many(QRect(0, 0, 10, 10), 96);
    for (int i = 0; i <= 1 << 16; ++i)
        many.Pen(0, 1, 0);
    // The helper's refusal comes back as the same kind of refusal as the one the player gives.
    EXPECT_EQ(DecodePicture(many.File()).Refusal, TPictureRefusal::TooLarge);
}

} // namespace

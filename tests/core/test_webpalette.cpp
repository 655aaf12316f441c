/*
 * Checks the two 18-by-12 web palettes against formulas in channel levels and against published
 * figures, and checks that each holds all 216 web-safe colours exactly once. It also checks the
 * drawn picture, whose cells sit on an 11-pixel pitch with a bottom row of basic colours. Last, it
 * checks the hit test that maps a point of that picture to its cell, frame and a pixel carrying
 * the cell's colour. Palette kinds other than 1 are shown to give the continuous-tone palette 2.
 */
#include <QRect>
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include "core/WebPalette.h"
#include "platform/core/ColorConvert.h"

namespace {

// "RRGGBB" as the palette figures are written, red first.
TColor FromRrggbb(unsigned rrggbb)
{
    // TColor keeps red in the low byte, so the outer bytes are swapped: 0x990000 becomes 0x000099.
    return static_cast<TColor>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | (rrggbb >> 16));
}

// The two arrangements in channel levels 0..5 (multiples of 51).
struct Levels
{
    int red, green, blue;
};

// Red comes from the 6-wide block and the half, green runs along x and blue runs down y. For
// example, (6, 0) gives red 1, green 0 and blue 0, which is the published 0x330000.
Levels CubeLevels(int x, int y)
{
    return {3 * (y / 6) + x / 6, x % 6, y % 6};
}

// The upper half uses red levels 4, 2, 0 across the blocks and the lower half uses 5, 3, 1. Green
// falls from 5 in the upper half and rises from 0 in the lower one, and blue rises only in the
// middle block. For example, (0, 0) gives red 4, green 5 and blue 5, which is 0xCCFFFF.
Levels ContinuousLevels(int x, int y)
{
    const int c = x / 6, i = x % 6;
    const int upperRed[] = {4, 2, 0}, lowerRed[] = {5, 3, 1};
    return {y < 6 ? upperRed[c] : lowerRed[c], y < 6 ? 5 - y : y - 6, c == 1 ? i : 5 - i};
}

TColor ColorOf(Levels l)
{
    // Multiplication binds tighter than the shift, so each level is scaled to 0..255 before being
    // packed as blue, green, red from high byte to low.
    return (51 * l.blue << 16) | (51 * l.green << 8) | 51 * l.red;
}

TEST(WebPalette, PalettesFollowTheirRules)
{
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 18; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(WebPaletteColor(1, x, y), ColorOf(CubeLevels(x, y)));
            EXPECT_EQ(WebPaletteColor(2, x, y), ColorOf(ContinuousLevels(x, y)));
        }
    }
}

TEST(WebPalette, PalettesShowThePublishedFigures)
{
    const struct
    {
        int palette, x, y;
        unsigned rrggbb;
    } cases[] = {
        {1, 0, 0, 0x000000},  {1, 1, 0, 0x003300},  {1, 2, 0, 0x006600}, {1, 0, 6, 0x990000},
        {1, 17, 11, 0xFFFFFF}, {1, 6, 0, 0x330000}, {1, 0, 1, 0x000033}, {2, 0, 0, 0xCCFFFF},
        {2, 1, 0, 0xCCFFCC},  {2, 17, 11, 0x33FF00}, {2, 6, 0, 0x66FF00}, {2, 0, 6, 0xFF00FF},
        {2, 12, 5, 0x0000FF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.palette << ": " << c.x << "," << c.y);
        EXPECT_EQ(WebPaletteColor(c.palette, c.x, c.y), FromRrggbb(c.rrggbb));
    }
}

// 216 distinct pixels is 6³, so with every channel a multiple of 51 the palette holds every
// web-safe colour exactly once.
TEST(WebPalette, EachPaletteHoldsEveryWebSafeColourOnce)
{
    for (int palette : {1, 2}) {
        SCOPED_TRACE(palette);
        const QImage image = WebPaletteImage(palette);
        ASSERT_EQ(image.size(), QSize(18, 12));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        std::set<QRgb> seen;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 18; ++x) {
                const QRgb pixel = image.pixel(x, y);
                EXPECT_EQ(pixel, ToQRgb(WebPaletteColor(palette, x, y)));
                EXPECT_EQ(qRed(pixel) % 51, 0);
                EXPECT_EQ(qGreen(pixel) % 51, 0);
                EXPECT_EQ(qBlue(pixel) % 51, 0);
                seen.insert(pixel);
            }
        }
        EXPECT_EQ(seen.size(), 216u);
    }
}

TEST(WebPalette, KindsOtherThanOneAreTheContinuousTone)
{
    for (int kind : {0, 3, -1, 10}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(WebPaletteImage(kind), WebPaletteImage(2));
        EXPECT_EQ(WebPalettePicture(kind), WebPalettePicture(2));
    }
    EXPECT_NE(WebPaletteImage(1), WebPaletteImage(2));
}

TEST(WebPalette, PointsOutsideThePaletteHaveNoColour)
{
    // Points one step beyond each edge and corner, and further out, give clNone for both palettes.
    const QPoint outside[] = {{-1, 0}, {0, -1}, {18, 0}, {0, 12}, {17, 12}, {18, 11}, {100, 100}, {-5, -5}};
    for (int palette : {1, 2}) {
        for (QPoint p : outside) {
            SCOPED_TRACE(testing::Message() << palette << ": " << p.x() << "," << p.y());
            EXPECT_EQ(WebPaletteColor(palette, p.x(), p.y()), clNone);
        }
    }
}

// The colour a shown cell carries: a palette cell, or a basic colour in the
// bottom row.
TColor CellColor(int palette, int column, int row)
{
    // Indexing by column is valid only up to column 11 of the bottom row; the callers never reach
    // the empty places there.
    return row == 12 ? kWebBasicColors[column] : WebPaletteColor(palette, column, row);
}

TEST(WebPalette, PictureDrawsCellsOnAnElevenPixelPitch)
{
    const QRgb black = qRgb(0, 0, 0);
    for (int palette : {1, 2}) {
        SCOPED_TRACE(palette);
        const QImage picture = WebPalettePicture(palette);
        // The width 199 is 18·11+1 and the height 144 is 13·11+1: twelve palette rows and the
        // basic row, each 11 pixels, with a black line on every multiple of 11, including the
        // last.
        ASSERT_EQ(picture.size(), QSize(199, 144));
        for (int y = 0; y < 144; ++y) {
            for (int x = 0; x < 199; ++x) {
                const int column = x / 11, row = y / 11;
                const bool border = x % 11 == 0 || y % 11 == 0;
                const bool empty = row == 12 && column >= 12;
                // The conditional is false for border and empty pixels, so CellColor is never
                // called for the bottom row's empty places.
                const QRgb expected = border || empty ? black : ToQRgb(CellColor(palette, column, row));
                ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
    const QImage cube = WebPalettePicture(1);
    const QRgb basics[] = {qRgb(0, 0, 0),       qRgb(0x33, 0x33, 0x33), qRgb(0x66, 0x66, 0x66),
                           qRgb(0x99, 0x99, 0x99), qRgb(0xCC, 0xCC, 0xCC), qRgb(255, 255, 255),
                           qRgb(255, 0, 0),     qRgb(0, 255, 0),        qRgb(0, 0, 255),
                           qRgb(255, 255, 0),   qRgb(0, 255, 255),      qRgb(255, 0, 255)};
    // y = 138 falls in the bottom row (132 to 142), and 11·i+5 is the middle of each of the twelve
    // basic places.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(cube.pixel(11 * i + 5, 138), basics[i]) << i;
}

TEST(WebPalette, PointsFrameTheCellUnderThem)
{
    struct Case
    {
        QPoint point;
        std::optional<QPoint> cell; // column, row
    };
    // A point on a grid line belongs to the cell to its left or above it. The first row and first
    // column of pixels, the bottom row past its twelfth place, and points outside the picture give
    // no cell. For example, (132, 140) is the line right of basic place 11, while (133, 140) is in
    // the empty place after it.
    const Case cases[] = {
        {{5, 5}, QPoint(0, 0)},     {{1, 1}, QPoint(0, 0)},     {{10, 10}, QPoint(0, 0)},
        {{12, 5}, QPoint(1, 0)},    {{100, 60}, QPoint(9, 5)},  {{197, 131}, QPoint(17, 11)},
        // On a border: the cell to the left or above.
        {{11, 5}, QPoint(0, 0)},    {{5, 11}, QPoint(0, 0)},    {{11, 11}, QPoint(0, 0)},
        {{22, 30}, QPoint(1, 2)},   {{30, 22}, QPoint(2, 1)},   {{198, 5}, QPoint(17, 0)},
        {{187, 132}, QPoint(16, 11)},
        // The basic colours' row, up to its twelfth place.
        {{5, 143}, QPoint(0, 12)},  {{5, 133}, QPoint(0, 12)},  {{131, 140}, QPoint(11, 12)},
        {{132, 140}, QPoint(11, 12)},
        // Nothing: the top row, the left column, the empty places, outside.
        {{0, 5}, std::nullopt},     {{5, 0}, std::nullopt},     {{0, 0}, std::nullopt},
        {{11, 0}, std::nullopt},    {{0, 143}, std::nullopt},   {{133, 140}, std::nullopt},
        {{198, 143}, std::nullopt}, {{160, 136}, std::nullopt}, {{-1, 5}, std::nullopt},
        {{5, -1}, std::nullopt},    {{199, 5}, std::nullopt},   {{5, 144}, std::nullopt},
        {{250, 20}, std::nullopt},  {{20, 300}, std::nullopt},  {{-11, -11}, std::nullopt},
    };
    const QImage picture = WebPalettePicture(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        const std::optional<TWebPaletteCell> cell = WebPaletteCellAt(c.point);
        ASSERT_EQ(cell.has_value(), c.cell.has_value());
        if (!cell)
            continue;
        EXPECT_EQ(QPoint(cell->Column, cell->Row), *c.cell);
        // The frame's corner is the cell's top-left grid line, at 11 times its column and row.
        EXPECT_EQ(cell->Frame, 11 * *c.cell);
        EXPECT_EQ(picture.pixel(cell->Pixel), ToQRgb(CellColor(1, cell->Column, cell->Row)));
    }
}

TEST(WebPalette, EveryPointOfACellReadsItsColour)
{
    for (int palette : {1, 2}) {
        SCOPED_TRACE(palette);
        const QImage picture = WebPalettePicture(palette);
        std::set<std::pair<int, int>> reached;
        // The scan starts and ends a few pixels outside the picture. Each hit's point and pixel
        // must lie in its 12-by-12 frame, which covers both bounding lines. The 216 palette cells
        // plus the 12 basic places must all be reached.
        for (int y = -3; y < 150; ++y) {
            for (int x = -3; x < 205; ++x) {
                const std::optional<TWebPaletteCell> cell = WebPaletteCellAt(QPoint(x, y));
                if (!cell)
                    continue;
                const QRect frame(cell->Frame, QSize(12, 12));
                ASSERT_TRUE(frame.contains(x, y)) << x << "," << y;
                ASSERT_TRUE(frame.contains(cell->Pixel)) << x << "," << y;
                ASSERT_EQ(picture.pixel(cell->Pixel), ToQRgb(CellColor(palette, cell->Column, cell->Row)))
                    << x << "," << y;
                reached.insert({cell->Column, cell->Row});
            }
        }
        EXPECT_EQ(reached.size(), 216u + 12u);
    }
}

}  // namespace

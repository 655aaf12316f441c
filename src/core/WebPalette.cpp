#include "core/WebPalette.h"

#include <QPainter>

#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"

namespace {

constexpr int kStep = 51; // 0x33: the web-safe channel step

// Cube: six 6 x 6 slices of constant red, green across, blue down.
TColor CubeColor(int x, int y)
{
    const int red = kStep * (3 * (y / 6) + x / 6);
    const int green = kStep * (x % 6);
    const int blue = kStep * (y % 6);
    return TColorModel::MakeColor(red, green, blue);
}

// Continuous tone: blue falls, rises and falls again across the three
// blocks, green falls down the upper half and rises down the lower half.
TColor ContinuousColor(int x, int y)
{
    static constexpr int kUpperReds[] = {0xCC, 0x66, 0x00};
    static constexpr int kLowerReds[] = {0xFF, 0x99, 0x33};
    const int c = x / 6;
    const int i = x % 6;
    const bool upper = y < 6;
    const int red = upper ? kUpperReds[c] : kLowerReds[c];
    const int green = upper ? 255 - kStep * y : kStep * (y - 6);
    const int blue = c == 1 ? kStep * i : 255 - kStep * i;
    return TColorModel::MakeColor(red, green, blue);
}

} // namespace

TColor WebPaletteColor(int palette, int column, int row)
{
    if (column < 0 || column >= kWebPaletteColumns || row < 0 || row >= kWebPaletteRows)
        return clNone;
    return palette == 1 ? CubeColor(column, row) : ContinuousColor(column, row);
}

QImage WebPaletteImage(int palette)
{
    QImage image(kWebPaletteColumns, kWebPaletteRows, QImage::Format_RGB32);
    for (int y = 0; y < kWebPaletteRows; ++y)
        for (int x = 0; x < kWebPaletteColumns; ++x)
            image.setPixel(x, y, ToQRgb(WebPaletteColor(palette, x, y)));
    return image;
}

QImage WebPalettePicture(int palette)
{
    QImage picture(kWebPictureWidth, kWebPictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Only a cell's inside takes its colour; the black left between cells is
    // the one-pixel border that neighbours share.
    const auto fillCell = [&painter](int column, int row, TColor color) {
        painter.fillRect(kWebCellPitch * column + 1, kWebCellPitch * row + 1, kWebCellSize - 2, kWebCellSize - 2,
                         ToQColor(color));
    };
    for (int y = 0; y < kWebPaletteRows; ++y)
        for (int x = 0; x < kWebPaletteColumns; ++x)
            fillCell(x, y, WebPaletteColor(palette, x, y));
    for (int i = 0; i < static_cast<int>(kWebBasicColors.size()); ++i)
        fillCell(i, kWebBasicRow, kWebBasicColors[i]);
    return picture;
}

std::optional<TWebPaletteCell> WebPaletteCellAt(QPoint point)
{
    int x = point.x();
    int y = point.y();
    if (x < 0 || y < 0 || x >= kWebPictureWidth || y >= kWebPictureHeight)
        return std::nullopt;
    if (x % kWebCellPitch == 0) {
        if (x - 1 <= 0)
            return std::nullopt;
        --x;
    }
    if (y % kWebCellPitch == 0) {
        if (y - 1 <= 0)
            return std::nullopt;
        --y;
    }
    const int column = x / kWebCellPitch;
    const int row = y / kWebCellPitch;
    const int n = column + kWebPaletteColumns * row + 1;
    // Places 229 to 234: the bottom row right of the twelve basic colours.
    if (n > kWebPaletteColumns * kWebPaletteRows + static_cast<int>(kWebBasicColors.size()))
        return std::nullopt;
    return TWebPaletteCell{column, row, QPoint(kWebCellPitch * column, kWebCellPitch * row), QPoint(x, y)};
}

#pragma once
#include <QImage>
#include <QPoint>
#include <array>
#include <optional>

#include "core/ColorTypes.h"

// The 216 web-safe colours in the two arrangements of the main window's
// palette panel, generated from their rule rather than shipped as bitmaps.
// Palette 1 is the colour cube ("WEBPALETTE1"); any other number is the
// continuous-tone arrangement ("WEBPALETTE2"), as the panel draws it.

inline constexpr int kWebPaletteColumns = 18;
inline constexpr int kWebPaletteRows = 12;

// The colour of palette cell (column, row); clNone outside 18 x 12.
TColor WebPaletteColor(int palette, int column, int row);

// One pixel per cell, 18 x 12, Format_RGB32.
QImage WebPaletteImage(int palette);

// The twelve basic colours of the shown palette's bottom row, left to right.
inline constexpr std::array<TColor, 12> kWebBasicColors{
    0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
};

// The palette as shown (Image2): 12-pixel cells on an 11-pixel pitch, so
// neighbours share a one-pixel black border; the 12 x 18 palette cells, then
// a row of the basic colours.
inline constexpr int kWebCellPitch = 11;
inline constexpr int kWebCellSize = 12;
inline constexpr int kWebPictureWidth = 199;
inline constexpr int kWebPictureHeight = 144;
// The bottom row's index: the basic colours.
inline constexpr int kWebBasicRow = kWebPaletteRows;

// Image2's picture, 199 x 144, black where no cell is.
QImage WebPalettePicture(int palette);

// The cell under a point of the shown palette.
struct TWebPaletteCell
{
    int Column;   // 0..17, 0..11 in the basic row
    int Row;      // 0..11 palette rows, kWebBasicRow for the basic colours
    QPoint Frame; // top-left of the white frame, in picture coordinates
    QPoint Pixel; // where the cell's colour is read: inside its fill
};

// A point on a border belongs to the cell left of or above it; the picture's
// top row and left column, the empty places right of the basic colours and
// points outside the picture give no cell.
std::optional<TWebPaletteCell> WebPaletteCellAt(QPoint point);

#pragma once
// The drawing objects a metafile creates, selects and deletes (pens,
// brushes, fonts, palettes, regions), as both formats describe them, and
// the few numbers of the graphics device interface they are played with.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace gdi {

// Where a file goes beyond what the player allows (records, objects, path
// points, memory): the picture is refused as too large.
struct TLimitReached : std::runtime_error
{
    TLimitReached() : std::runtime_error("metafile limit") {}
};

// A record whose own fields point outside it: the file is damaged.
struct TDamagedRecord : std::runtime_error
{
    TDamagedRecord() : std::runtime_error("damaged metafile record") {}
};

inline constexpr int kMaxObjects = 1 << 16;
inline constexpr qint64 kMaxPathPoints = qint64(1) << 22;
inline constexpr int kMaxSavedStates = 1 << 12;

enum MapMode
{
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

enum BackgroundMode
{
    TRANSPARENT = 1,
    OPAQUE = 2,
};

enum PolyFillMode
{
    ALTERNATE = 1,
    WINDING = 2,
};

enum Rop2
{
    R2_BLACK = 1,
    R2_NOP = 11,
    R2_COPYPEN = 13,
    R2_WHITE = 16,
};

enum TextAlign
{
    TA_UPDATECP = 1,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_HORIZONTAL = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_VERTICAL = 24,
};

enum TextOptions
{
    ETO_OPAQUE = 0x0002,
    ETO_CLIPPED = 0x0004,
    ETO_GLYPH_INDEX = 0x0010,
    ETO_PDY = 0x2000,
};

enum RegionMode
{
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5,
};

enum ArcDirection
{
    AD_COUNTERCLOCKWISE = 1,
    AD_CLOCKWISE = 2,
};

enum ColorUsage
{
    DIB_RGB_COLORS = 0,
    DIB_PAL_COLORS = 1,
};

enum CharacterSet
{
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
};

// A colour as the files hold it: 0x00BBGGRR, or with 0x01 in the top byte
// an index into the selected palette.
using ColorRef = quint32;

struct TPen
{
    enum Style
    {
        SOLID = 0,
        DASH = 1,
        DOT = 2,
        DASHDOT = 3,
        DASHDOTDOT = 4,
        NONE = 5,
        INSIDEFRAME = 6,
        USERSTYLE = 7,
        ALTERNATE = 8,
    };
    int style = SOLID;
    double width = 0;  // logical units; 0 is one device pixel
    // Made by ExtCreatePen: a cosmetic pen is one pixel wide, a geometric
    // one has its caps, joins and dashes at any width. A plain pen is round
    // and draws its dashes only while it is a pixel wide.
    bool extended = false;
    bool cosmetic = false;
    int endCap = 0;    // 0 round, 1 square, 2 flat
    int join = 0;      // 0 round, 1 bevel, 2 miter
    ColorRef colour = 0;
    std::vector<double> dashes;  // USERSTYLE, in logical units
};

struct TBrush
{
    enum Style
    {
        SOLID = 0,
        NONE = 1,
        HATCHED = 2,
        PATTERN = 3,
        DIBPATTERN = 5,
        DIBPATTERNPT = 6,
    };
    int style = SOLID;
    ColorRef colour = 0xFFFFFF;
    int hatch = 0;
    QImage pattern;             // PATTERN and DIB patterns
    bool monochrome = false;    // a 1-bit pattern drawn in the text and background colours
};

struct TFont
{
    double height = 0;  // logical units; negative: the characters' height, positive: the cells'
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charset = DEFAULT_CHARSET;
    QString face;
};

struct TPalette
{
    std::vector<QRgb> entries;
};

// A region in logical units, as rectangles.
struct TRegion
{
    std::vector<QRect> rects;
};

inline TPen NullPen()
{
    TPen pen;
    pen.style = TPen::NONE;
    return pen;
}

inline TBrush SolidBrush(ColorRef colour)
{
    TBrush brush;
    brush.colour = colour;
    return brush;
}

inline TBrush NullBrush()
{
    TBrush brush;
    brush.style = TBrush::NONE;
    return brush;
}

using TObject = std::variant<std::monostate, TPen, TBrush, TFont, TPalette, TRegion>;

} // namespace gdi

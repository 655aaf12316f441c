#pragma once
#include <QString>

#include "core/ColorTypes.h"

class TColorModel;

// The fixed notations a colour is copied in.
enum class TColorNotation
{
    Html,       // "#" + RRGGBB
    HtmlBare,   // RRGGBB
    Css,        // "RGB(r,g,b)"
    CssPercent, // "RGB(r%,g%,b%)"
    Hsb,        // "h,s,b"
    Rgb,        // "r,g,b"
    Cmyk,       // "c,m,y,k"
    CHex,       // "0x" + BBGGRR (C, C++ and Java)
    DelphiHex,  // "$" + BBGGRR
    VbHex,      // "&H" + BBGGRR
    BgrHex,     // BBGGRR, the digits of the colour value
    Long,       // the colour value in decimal
};

// The model's colour in the notation (hex digits upper-case).
QString ColorCode(const TColorModel &model, TColorNotation notation);

// A channel 0..255 as a percentage: channel * 100 div 255 (255 gives 100).
int ChannelPercent(int channel);

// A custom code template filled in for a colour: "{R}", "{G}", "{B}" (0..255),
// "{R%}", "{G%}", "{B%}" (percentages), "{hR}", "{hG}", "{hB}" (two hex
// digits), "{h}", "{s}", "{b}" (hue, saturation, brightness) and "{C}",
// "{M}", "{Y}", "{K}"; case matters, everything else stays as written.
QString ExpandCustomCode(TColor color, const QString &pattern);

// Whatever stands in the HTML field as "#" and six upper-case hex digits:
// other characters are dropped, a short code is padded with "0" on the
// right, a long one cut, and an empty text gives "#000000".
QString ParseHtmlColor(const QString &text);

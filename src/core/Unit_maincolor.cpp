/*
 * Holds one colour in RGB, HSB and CMYK at once, in ten int fields. Every setter stores what it
 * was given. It then rebuilds the other two models from that one through FromRgb, FromHsb or
 * FromCmyk, and only then calls OnChange once, so the handler sees consistent fields.
 * ParseColorCode turns pasted text into a single whole-colour setter call. The static helpers do
 * the conversions, truncating to int except where RoundTo is used.
 */
#include "core/Unit_maincolor.h"

#include <algorithm>
#include <cmath>

#include "core/Functions.h"

// The arithmetic below keeps intermediates in float variables and forms every
// product or quotient with a constant in extended precision; each conversion
// to int truncates unless it goes through RoundTo. The figures every window
// shows depend on these exact points, so keep the casts as they are.

namespace {

// Extended-precision constants (nearest 80-bit values).
constexpr Extended kHundredth = 0.01L;
// Quotients are formed as products with these reciprocals, each rounded once to extended
// precision, so the results can differ in the last bit from a true division.
constexpr Extended kSixtieth = 1.0L / 60;
constexpr Extended k255th = 1.0L / 255;
constexpr Extended k51st = 1.0L / 51;
constexpr Extended kThird = 1.0L / 3;

// Narrowing to float is the rounding point every intermediate goes through.
inline float F(Extended x)
{
    return static_cast<float>(x);
}

int RoundToInt(float x)
{
    return static_cast<int>(RoundTo(x, 0));
}

QString Without(QString text, const QString &piece)
{
    // Removes every occurrence, not only a leading one; the text is taken by value, so the
    // caller's string is left as it is.
    return text.remove(piece, Qt::CaseSensitive);
}

int HexDigit(QChar ch)
{
    // Only upper-case A-F are digits here; ParseColorCode upper-cases its text before any check.
    if (ch >= u'0' && ch <= u'9')
        return ch.unicode() - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch.unicode() - u'A' + 10;
    return -1;
}

// Upper-case hex digits with a value of at most `limit`; leading zeros are
// fine, an empty text or a larger value is refused.
bool HexValue(const QString &digits, int limit, int &value)
{
    if (digits.isEmpty())
        return false;
    // Checking the limit after each digit keeps v below limit * 16 + 16, so a long digit string
    // cannot overflow; leading zeros keep v at 0 and pass.
    qint64 v = 0;
    for (QChar ch : digits) {
        const int d = HexDigit(ch);
        if (d < 0)
            return false;
        v = v * 16 + d;
        if (v > limit)
            return false;
    }
    // value is written only on success.
    value = static_cast<int>(v);
    return true;
}

} // namespace

TColorModel::TColorModel() = default;

// ---- setters ---------------------------------------------------------------

void TColorModel::SetComponent(int &field, int v, void (TColorModel::*recompute)())
{
    // An equal value returns before recomputing or notifying, so repeating a value fires nothing.
    if (v == field)
        return;
    field = v;
    (this->*recompute)();
    Changed();
}

void TColorModel::SetR(int v) { SetComponent(FRed, v, &TColorModel::FromRgb); }
void TColorModel::SetG(int v) { SetComponent(FGreen, v, &TColorModel::FromRgb); }
void TColorModel::SetB(int v) { SetComponent(FBlue, v, &TColorModel::FromRgb); }
void TColorModel::SetS(int v) { SetComponent(FSaturation, v, &TColorModel::FromHsb); }
void TColorModel::SetBr(int v) { SetComponent(FBrightness, v, &TColorModel::FromHsb); }
void TColorModel::SetC(int v) { SetComponent(FCyan, v, &TColorModel::FromCmyk); }
void TColorModel::SetM(int v) { SetComponent(FMagenta, v, &TColorModel::FromCmyk); }
void TColorModel::SetY(int v) { SetComponent(FYellow, v, &TColorModel::FromCmyk); }
void TColorModel::SetK(int v) { SetComponent(FBlack, v, &TColorModel::FromCmyk); }

void TColorModel::SetH(int v)
{
    // Compared before folding: with hue 0 stored, 360 still fires.
    if (v == FHue)
        return;
    // Because the raw v is compared, SetH(360) with hue 0 stored still recomputes and notifies,
    // while SetH(0) returns early.
    FHue = v == 360 ? 0 : v;
    FromHsb();
    Changed();
}

void TColorModel::SetColor(TColor c)
{
    SplitColor(c, FRed, FGreen, FBlue);
    FromRgb();
    Changed();
}

void TColorModel::SetRGB(int r, int g, int b)
{
    FRed = r;
    FGreen = g;
    FBlue = b;
    FromRgb();
    Changed();
}

void TColorModel::SetHSB(int h, int s, int br)
{
    // Folding 360 to 0 keeps the stored hue in 0..359 for this setter.
    FHue = h == 360 ? 0 : h;
    FSaturation = s;
    FBrightness = br;
    FromHsb();
    Changed();
}

void TColorModel::SetHex(const QString &rrggbb)
{
    // An unreadable pair gives 0, as does text shorter than six characters; e.g. "ZZ8000" sets red
    // 0, green 128, blue 0.
    FRed = rrggbb.mid(0, 2).toInt(nullptr, 16);
    FGreen = rrggbb.mid(2, 2).toInt(nullptr, 16);
    FBlue = rrggbb.mid(4, 2).toInt(nullptr, 16);
    FromRgb();
    Changed();
}

TColor TColorModel::GetColor() const
{
    return MakeColor(FRed, FGreen, FBlue);
}

QString TColorModel::GetHex() const
{
    return HexOfRGB(FRed, FGreen, FBlue);
}

void TColorModel::Complement()
{
    // Example: hue 200 gives 380, then 20; hue 180 gives 360, which SetHSB folds to 0; a stored
    // 360 from RgbToHsb gives 540, then 180.
    int h = FHue + 180;
    if (h > 360)
        h -= 360;
    SetHSB(h, FSaturation, FBrightness);
}

// The model that was set is never rewritten from the others, so H, S and B stay as entered even
// where converting back would differ.
void TColorModel::FromRgb()
{
    RgbToHsb(FRed, FGreen, FBlue, FHue, FSaturation, FBrightness);
    RgbToCmyk(FRed, FGreen, FBlue, FCyan, FMagenta, FYellow, FBlack);
}

void TColorModel::FromHsb()
{
    HsbToRgb(FHue, FSaturation, FBrightness, FRed, FGreen, FBlue);
    RgbToCmyk(FRed, FGreen, FBlue, FCyan, FMagenta, FYellow, FBlack);
}

void TColorModel::FromCmyk()
{
    CmykToRgb(FCyan, FMagenta, FYellow, FBlack, FRed, FGreen, FBlue);
    RgbToHsb(FRed, FGreen, FBlue, FHue, FSaturation, FBrightness);
}

void TColorModel::Changed()
{
    // With no handler set, the change is silent.
    if (OnChange)
        OnChange(this);
}

// ---- colour-code text ------------------------------------------------------

bool TColorModel::ParseColorCode(const QString &text)
{
    // All the prefixes and hex checks below compare against upper-case text.
    const QString u = AsciiUpperCase(text);

    // CSS form: "RGB(r,g,b)" in values or percentages. Once the text has this
    // shape no other notation is tried.
    if (u.size() >= 10 && u.startsWith(u"RGB(") && u.endsWith(u')')) {
        // Drops "RGB(" and the closing ")"; anything other than three parts is refused.
        QStringList parts = SplitText(u.mid(4, u.size() - 5), QStringLiteral(","));
        if (parts.size() != 3)
            return false;
        for (QString &p : parts)
            p.remove(u' ');
        int ch[3];
        // Percent mode applies only when all three parts contain '%'; in it, each part must also
        // end with '%'.
        const bool percent = std::all_of(parts.cbegin(), parts.cend(),
                                         [](const QString &p) { return p.contains(u'%'); });
        for (int i = 0; i < 3; ++i) {
            if (percent) {
                if (!parts[i].endsWith(u'%'))
                    return false;
                int p;
                if (!DecimalDigitsValue(Without(parts[i], QStringLiteral("%")), 100, p))
                    return false;
                // Truncated: 50% gives 127.5, stored as 127.
                ch[i] = static_cast<int>(static_cast<Extended>(p) * kHundredth * 255);
            } else if (!DecimalDigitsValue(parts[i], 255, ch[i])) {
                return false;
            }
        }
        // One SetRGB call means one notification for all three channels.
        SetRGB(ch[0], ch[1], ch[2]);
        return true;
    }

    // Six bare hex digits, red first, "#" and spaces ignored.
    const QString bare = Without(Without(u, QStringLiteral("#")), QStringLiteral(" "));
    if (bare.size() == 6 && IsHexText(bare)) {
        SetHex(bare);
        return true;
    }

    // Prefix forms carry a colour value: digits in blue, green, red order.
    QString digits;
    // The "&H" form also drops every "&", so "&H0000FF&" leaves the digits "0000FF".
    if (u.startsWith(u"&H"))
        digits = Without(Without(Without(u, QStringLiteral("&H")), QStringLiteral("&")),
                         QStringLiteral(" "));
    else if (u.startsWith(u"0X"))
        digits = Without(Without(u, QStringLiteral("0X")), QStringLiteral(" "));
    else if (u.startsWith(u'$'))
        digits = Without(Without(u, QStringLiteral("$")), QStringLiteral(" "));
    else
        return false;
    int value;
    // Refuses empty digits and values above clMaxColor.
    if (!HexValue(digits, clMaxColor, value))
        return false;
    // The low byte is red, so "0X0000FF" gives red 255.
    SetColor(value);
    return true;
}

bool TColorModel::IsHexText(const QString &text)
{
    // Empty text passes; callers check the length first.
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return HexDigit(ch) >= 0; });
}

QString TColorModel::HexOfRGB(int r, int g, int b)
{
    return QString::asprintf("%02X%02X%02X", r, g, b);
}

QString TColorModel::HexOfColor(TColor c)
{
    int r, g, b;
    SplitColor(c, r, g, b);
    return HexOfRGB(r, g, b);
}

// ---- stateless colour maths ------------------------------------------------

void TColorModel::SplitColor(TColor c, int &r, int &g, int &b)
{
    // Example: 0x123456 gives red 0x56, green 0x34 and blue 0x12; b keeps any bits above 24.
    r = c % 256;
    g = (c / 256) % 256;
    b = c / 65536;
}

TColor TColorModel::MakeColor(int r, int g, int b)
{
    // Inverse of SplitColor for channels 0..255.
    return static_cast<TColor>((static_cast<unsigned>(b) << 16) + (static_cast<unsigned>(g) << 8)
                               + static_cast<unsigned>(r));
}

void TColorModel::RgbToHsb(int r, int g, int b, int &h, int &s, int &br)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    // Integer division: (200,100,50) gives brightness 78 and saturation 100 - 25 = 75.
    br = mx * 100 / 255;
    s = mx == 0 ? 0 : 100 - mn * 100 / mx;
    // The truncated mn * 100 / mx reaches 100 only when mn equals mx, so s is 0 only for greys and
    // black, and d below is never zero.
    if (s == 0) {
        h = 0;
        return;
    }
    const int d = mx - mn;
    const float rc = F(static_cast<Extended>(mx - r) / d);
    const float gc = F(static_cast<Extended>(mx - g) / d);
    const float bc = F(static_cast<Extended>(mx - b) / d);
    float hh;
    // Sector offsets 0, 2 and 4 for red, green and blue maximum. Example (255,128,0): gc =
    // 127/255, about 0.498, and bc = 1, so hh is 0.502, then 30.1 after * 60, which rounds to 30.
    if (r == mx)
        hh = F(static_cast<Extended>(bc) - gc);
    else if (g == mx)
        hh = F(2.0L + rc - bc);
    else
        hh = F(4.0L + gc - rc);
    hh = F(static_cast<Extended>(hh) * 60);
    // With red as maximum and blue above green, hh is negative: (255,0,10) gives -2.35, then
    // 357.6, which rounds to 358.
    if (hh < 0)
        hh = F(static_cast<Extended>(hh) + 360);
    // A raw hue of 359.5 or more comes out as 360 and is passed on.
    h = static_cast<int>(static_cast<Extended>(hh) + 0.5L);
}

void TColorModel::HsbToRgb(int h, int s, int br, int &r, int &g, int &b)
{
    // Saturation and brightness are rescaled to 0..255; with sp 0, brightness 50 gives 127.5 for
    // every channel, truncated to 127.
    const float sp = F(static_cast<Extended>(s * 255) * kHundredth);
    const float vp = F(static_cast<Extended>(br * 255) * kHundredth);
    if (sp == 0) {
        r = g = b = static_cast<int>(vp);
        return;
    }
    if (h == 360)
        h = 0;
    // i is the 60-degree sector and f the fraction within it. Example: h 30, s 100, br 100 gives i
    // 0, f 0.5 and t 127.5, truncated to 127, so the colour is (255,127,0), one below the
    // (255,128,0) it came from.
    const float hp = F(static_cast<Extended>(h) * kSixtieth);
    const int i = static_cast<int>(hp);
    const float f = F(static_cast<Extended>(hp) - i);
    const float s1 = F(static_cast<Extended>(sp) * k255th);
    const int p = static_cast<int>(F(static_cast<Extended>(vp) * (1 - static_cast<Extended>(s1))));
    const int q = static_cast<int>(F(static_cast<Extended>(vp) * (1 - static_cast<Extended>(s1) * f)));
    const int t = static_cast<int>(
        F(static_cast<Extended>(vp) * (1 - static_cast<Extended>(s1) * (1 - static_cast<Extended>(f)))));
    const int v = static_cast<int>(vp);
    // Hues outside 0..360 wrap round the sectors rather than leave the
    // channels undefined.
    switch (((i % 6) + 6) % 6) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}

void TColorModel::RgbToCmyk(int r, int g, int b, int &c, int &m, int &y, int &k)
{
    // cp, mp and yp are 1 - channel/255; kk is their minimum.
    const float cp = F(1 - static_cast<Extended>(r) * k255th);
    const float mp = F(1 - static_cast<Extended>(g) * k255th);
    const float yp = F(1 - static_cast<Extended>(b) * k255th);
    const float kk = std::min({1.0f, cp, mp, yp});
    float cc = 0, mm = 0, yy = 0;
    // kk is 1 only for black, whose C, M and Y stay 0 rather than dividing by zero.
    if (kk != 1) {
        const Extended room = 1 - static_cast<Extended>(kk);
        cc = F((static_cast<Extended>(cp) - kk) / room);
        mm = F((static_cast<Extended>(mp) - kk) / room);
        yy = F((static_cast<Extended>(yp) - kk) / room);
    }
    // Example (255,128,0): cp 0, mp 0.498 and yp 1 give kk 0, and C 0, M 50, Y 100, K 0 after
    // rounding.
    c = RoundToInt(F(static_cast<Extended>(cc) * 100));
    m = RoundToInt(F(static_cast<Extended>(mm) * 100));
    y = RoundToInt(F(static_cast<Extended>(yy) * 100));
    k = RoundToInt(F(static_cast<Extended>(kk) * 100));
}

void TColorModel::CmykToRgb(int c, int m, int y, int k, int &r, int &g, int &b)
{
    const float kp = F(static_cast<Extended>(k) * kHundredth);
    auto channel = [kp](int percent) {
        const float xp = F(static_cast<Extended>(percent) * kHundredth);
        const float x = F((1 - static_cast<Extended>(kp)) * xp + kp);
        // Truncated: C0 M50 Y100 K0 gives green (1 - 0.5) * 255 = 127.5, stored as 127, so red
        // 255, green 127, blue 0.
        return static_cast<int>((1 - static_cast<Extended>(x)) * 255);
    };
    r = channel(c);
    g = channel(m);
    b = channel(y);
}

TColor TColorModel::WebSafeColor(TColor c)
{
    int ch[3];
    SplitColor(c, ch[0], ch[1], ch[2]);
    for (int &v : ch)
        v = static_cast<int>(static_cast<Extended>(RoundTo(F(static_cast<Extended>(v) * k51st), 0)) * 51);
    return MakeColor(ch[0], ch[1], ch[2]);
}

TColor TColorModel::InvertColor(TColor c)
{
    int r, g, b;
    SplitColor(c, r, g, b);
    return MakeColor(255 - r, 255 - g, 255 - b);
}

TColor TColorModel::ComplementOf(TColor c)
{
    int r, g, b, h, s, br;
    SplitColor(c, r, g, b);
    RgbToHsb(r, g, b, h, s, br);
    // A hue of 360 from RgbToHsb becomes 540, then 180; HsbToRgb folds its own 360.
    h += 180;
    if (h > 360)
        h -= 360;
    HsbToRgb(h, s, br, r, g, b);
    return MakeColor(r, g, b);
}

TColor TColorModel::GreyOf(TColor c)
{
    int r, g, b;
    SplitColor(c, r, g, b);
    // Rounded mean: (255,128,0) gives 383 / 3 = 127.67, so 128.
    const int grey = RoundToInt(F(static_cast<Extended>(r + g + b) * kThird));
    return MakeColor(grey, grey, grey);
}

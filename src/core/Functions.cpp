/*
 * Small numeric, colour and text helpers: decimal rounding, a contrast score built from brightness
 * and colour differences, linear steps between values and colours, splitting, ASCII upper-casing
 * and bounded parsing of decimal digits. Rounding and line steps compute in Extended precision and
 * narrow back to float or int only at the end. Both digit parsers share one template that works on
 * QChar or char code units alike.
 */
#include "core/Functions.h"

#include <cmath>

#include "core/Unit_maincolor.h"

namespace {

// 10 to the power d by repeated multiplication, exact for the digit counts in
// use; the swatch list and the image conversion call RoundTo per pixel, so no
// library power function here.
Extended PowerOfTen(int d)
{
    Extended p = 1;
    for (int i = d < 0 ? -d : d; i > 0; --i)
        p *= 10;
    // A negative d builds the positive power and inverts it: d = -2 gives 1 / 100.
    return d < 0 ? 1 / p : p;
}

} // namespace

float RoundTo(float x, int d)
{
    const float factor = static_cast<float>(PowerOfTen(d));
    // Adding a half and flooring sends halves upward, negatives included: RoundTo(1.25, 1) floors
    // 13.0 to 13 and gives 1.3, while RoundTo(-2.5, 0) floors -2.0 and gives -2, not -3.
    const float y = static_cast<float>(std::floor(static_cast<Extended>(x) * factor + 0.5L));
    return static_cast<float>(static_cast<Extended>(y) / factor);
}

float ContrastScore(TColor c1, TColor c2, int &brightnessDiff, int &colourDiff)
{
    int r1, g1, b1, r2, g2, b2;
    TColorModel::SplitColor(c1, r1, g1, b1);
    TColorModel::SplitColor(c2, r2, g2, b2);
    // Weighted brightness with weights summing to 1000 and integer division truncating: pure blue
    // gives 114 * 255 / 1000 = 29.
    const int bright1 = (299 * r1 + 587 * g1 + 114 * b1) / 1000;
    const int bright2 = (299 * r2 + 587 * g2 + 114 * b2) / 1000;
    brightnessDiff = AbsInt(bright2 - bright1);
    // Black against white gives 765 here and 255 in brightness, summing to 1020, the divisor
    // ContrastPercent uses.
    colourDiff = AbsInt(r1 - r2) + AbsInt(g1 - g2) + AbsInt(b1 - b2);
    return ContrastPercent(brightnessDiff + colourDiff);
}

float ContrastPercent(int differenceSum)
{
    // Scales the sum linearly: 510 gives 50, 1020 gives 100.
    return static_cast<float>(static_cast<Extended>(differenceSum) * (1.0L / 1020) * 100);
}

bool IsNeutralColor(TColor c)
{
    int r, g, b;
    TColorModel::SplitColor(c, r, g, b);
    return r == g && g == b;
}

int AbsInt(int v)
{
    return v < 0 ? -v : v;
}

int NegInt(int v)
{
    return -v;
}

QStringList SplitText(const QString &text, const QString &delimiter)
{
    // QString::split with an empty delimiter would cut between characters; here the text stays one
    // piece.
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString AsciiUpperCase(const QString &text)
{
    QString u = text;
    // Only code units a..z shift by the fixed distance to A..Z; accented and other letters keep
    // their case, unlike QString::toUpper.
    for (QChar &ch : u)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    return u;
}

namespace {

int CodeOf(QChar c) { return c.unicode(); }
int CodeOf(char c) { return static_cast<unsigned char>(c); }

template <typename Digits>
bool DigitsValue(Digits digits, qint64 limit, int &value)
{
    if (digits.isEmpty())
        return false;
    qint64 v = 0;
    for (const auto ch : digits) {
        const int code = CodeOf(ch);
        if (code < '0' || code > '9')
            return false;
        v = v * 10 + (code - '0');
        // Checked after every digit, so a long run stops as soon as it passes the limit: with
        // limit 255, "256" fails at its third digit, while "0007" gives 7.
        if (v > limit)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

} // namespace

int LineStep(int from, int to, int i, int n)
{
    // Divides before multiplying, then truncates: from 0 to 10 in n = 3 gives 0, 3, 6 for i = 0..2
    // (10 / 3 * 2 = 6.67 becomes 6).
    return static_cast<int>(static_cast<Extended>(to - from) / n * i + from);
}

TColor ColorLineStep(TColor from, TColor to, int i, int n)
{
    int r0, g0, b0, r1, g1, b1;
    TColorModel::SplitColor(from, r0, g0, b0);
    TColorModel::SplitColor(to, r1, g1, b1);
    return TColorModel::MakeColor(LineStep(r0, r1, i, n), LineStep(g0, g1, i, n), LineStep(b0, b1, i, n));
}

bool DecimalDigitsValue(QStringView digits, qint64 limit, int &value)
{
    return DigitsValue(digits, limit, value);
}

bool DecimalDigitsValue(QByteArrayView digits, qint64 limit, int &value)
{
    return DigitsValue(digits, limit, value);
}

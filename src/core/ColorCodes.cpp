/*
 * Turns a colour into text codes and normalises typed HTML codes. ColorCode picks one fixed
 * notation from the model's components and hex forms; ExpandCustomCode derives every component
 * from a bare colour value and fills placeholders in a fixed order; ParseHtmlColor reduces free
 * text to "#" and six hex digits.
 */
#include "core/ColorCodes.h"

#include <utility>

#include "core/Functions.h"
#include "core/Unit_maincolor.h"

namespace {

QString Joined(std::initializer_list<int> values)
{
    QString text;
    for (int v : values) {
        // Commas go only between values: {10, 20, 30} gives "10,20,30", an empty list an empty
        // text.
        if (!text.isEmpty())
            text += u',';
        text += QString::number(v);
    }
    return text;
}

QString HexPair(int channel)
{
    // Two upper-case hex digits with a leading zero: 10 gives "0A".
    return QString::asprintf("%02X", channel);
}

} // namespace

int ChannelPercent(int channel)
{
    // Integer division truncates: 128 gives 12800 / 255 = 50, 254 gives 99, and only 255 reaches
    // 100.
    return channel * 100 / 255;
}

QString ColorCode(const TColorModel &model, TColorNotation notation)
{
    const int r = model.GetR(), g = model.GetG(), b = model.GetB();
    // The hex forms that follow the colour value put blue first.
    const QString bgr = TColorModel::HexOfRGB(b, g, r);
    switch (notation) {
    case TColorNotation::Html: return QStringLiteral("#") + model.GetHex();
    case TColorNotation::HtmlBare: return model.GetHex();
    case TColorNotation::Css: return QStringLiteral("RGB(%1)").arg(Joined({r, g, b}));
    case TColorNotation::CssPercent:
        return QStringLiteral("RGB(%1%,%2%,%3%)").arg(ChannelPercent(r)).arg(ChannelPercent(g)).arg(ChannelPercent(b));
    case TColorNotation::Hsb: return Joined({model.GetH(), model.GetS(), model.GetBr()});
    case TColorNotation::Rgb: return Joined({r, g, b});
    case TColorNotation::Cmyk: return Joined({model.GetC(), model.GetM(), model.GetY(), model.GetK()});
    case TColorNotation::CHex: return QStringLiteral("0x") + bgr;
    case TColorNotation::DelphiHex: return QStringLiteral("$") + bgr;
    case TColorNotation::VbHex: return QStringLiteral("&H") + bgr;
    case TColorNotation::BgrHex: return bgr;
    case TColorNotation::Long: return QString::number(model.GetColor());
    }
    // Reached only for a value outside the enumerators, giving an empty text.
    return QString();
}

QString ExpandCustomCode(TColor color, const QString &pattern)
{
    int r, g, b, h, s, br, c, m, y, k;
    TColorModel::SplitColor(color, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    TColorModel::RgbToCmyk(r, g, b, c, m, y, k);
    // The percentage and hex forms go first, so "{R%}" is never read as
    // "{R}" followed by "%}".
    const std::pair<const char *, QString> placeholders[] = {
        {"{R%}", QString::number(ChannelPercent(r))},
        {"{G%}", QString::number(ChannelPercent(g))},
        {"{B%}", QString::number(ChannelPercent(b))},
        {"{hR}", HexPair(r)},
        {"{hG}", HexPair(g)},
        {"{hB}", HexPair(b)},
        {"{C}", QString::number(c)},
        {"{M}", QString::number(m)},
        {"{Y}", QString::number(y)},
        {"{K}", QString::number(k)},
        {"{R}", QString::number(r)},
        {"{G}", QString::number(g)},
        {"{B}", QString::number(b)},
        {"{h}", QString::number(h)},
        {"{s}", QString::number(s)},
        {"{b}", QString::number(br)},
    };
    QString text = pattern;
    // Each placeholder is replaced over the whole text in turn; the values hold only digits and
    // hex letters, so no value can form a later placeholder.
    for (const auto &[placeholder, value] : placeholders)
        text.replace(QLatin1String(placeholder), value, Qt::CaseSensitive);
    return text;
}

QString ParseHtmlColor(const QString &text)
{
    QString s = AsciiUpperCase(text);
    // Empty input gives black at once; a text with no valid characters still yields "#000000"
    // through the padding below.
    if (s.isEmpty())
        return QStringLiteral("#000000");
    // With the "#" always in front the loop can skip index 0; any further "#" is dropped like any
    // other non-hex character.
    if (!s.startsWith(u'#'))
        s.prepend(u'#');
    QString result = QStringLiteral("#");
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F'))
            result += ch;
    }
    // Short codes are padded on the right, "#ABC" becoming "#ABC000"; left(7) then cuts long ones
    // to six digits.
    while (result.size() < 7)
        result += u'0';
    return result.left(7);
}

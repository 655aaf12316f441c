/*
 * Decides the kind of a swatch-list line and builds the lines the program writes. A line is a
 * colour when DecimalDigitsValue reads its digits as a value no greater than clMaxColor. Otherwise
 * it is a separator when it equals SeparatorLine(), and a label in every other case.
 */
#include "core/SwatchLine.h"

#include "core/Functions.h"

bool IsDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text) {
        // The comparison is on UTF-16 code units, so only the ASCII digits pass; full-width or
        // other script digits make the text fail.
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

bool IsSeparatorLine(const QString &line)
{
    return line == SeparatorLine();
}

bool SwatchLineColor(const QString &line, TColor &color)
{
    int value;
    if (!DecimalDigitsValue(line, clMaxColor, value))
        return false;
    color = value;
    return true;
}

SwatchLineKind SwatchLineKindOf(const QString &line)
{
    TColor color;
    if (SwatchLineColor(line, color))
        return SwatchLineKind::Colour;
    if (IsSeparatorLine(line))
        return SwatchLineKind::Separator;
    return SwatchLineKind::Label;
}

QString ColorLine(TColor color)
{
    return QString::number(color);
}

QString LabelLine(const QString &label)
{
    // Because of the space, a label whose text is "-" is stored as " -", which is not the
    // separator line.
    return QLatin1Char(' ') + label;
}

bool IsLabelLine(const QString &line)
{
    return line.startsWith(QLatin1Char(' '));
}

QString SeparatorLine()
{
    return QStringLiteral("-");
}

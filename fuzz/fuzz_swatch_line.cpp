// Swatch lines of arbitrary bytes: a line is a colour exactly when it is
// digits only with a value of at most 0xFFFFFF, the colour reads back from
// the line the program writes for it, "-" alone is a separator and anything
// else a label; DecimalDigitsValue takes digits up to each limit its callers
// use and nothing else.
#include <QString>
#include <climits>
#include <iterator>
#include <optional>

#include "FuzzCheck.h"
#include "core/Functions.h"
#include "core/SwatchLine.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

using namespace fuzz_check;

namespace {

bool AllAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return !text.isEmpty();
}

// The value of a digit string, nothing when it has more than ten digits
// after its leading zeros (beyond every limit in use).
std::optional<qint64> DigitsValue(QStringView digits)
{
    if (!AllAsciiDigits(digits))
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    if (digits.size() > 10)
        return std::nullopt;
    return digits.toString().toLongLong();
}

const qint64 kLimits[] = {0, 1, 100, 255, 0xFFFF, clMaxColor, INT_MAX};

void CheckLine(const QString &line, qint64 limit)
{
    const std::optional<qint64> digits = DigitsValue(line);
    Check(IsDigitsOnly(line) == AllAsciiDigits(line));

    int value = -12345;
    const bool inLimit = DecimalDigitsValue(line, limit, value);
    Check(inLimit == (digits && *digits <= limit));
    Check(value == (inLimit ? int(*digits) : -12345));

    TColor color = clNone;
    const bool isColor = SwatchLineColor(line, color);
    Check(isColor == (digits && *digits <= clMaxColor));
    if (isColor) {
        Check(color >= 0 && color <= clMaxColor && color == *digits);
        TColor again = clNone;
        Check(SwatchLineColor(ColorLine(color), again) && again == color);
        QStringView withoutZeros = line;
        while (withoutZeros.size() > 1 && withoutZeros.front() == u'0')
            withoutZeros = withoutZeros.sliced(1);
        Check(ColorLine(color) == withoutZeros);
    } else {
        Check(color == clNone);
    }

    const SwatchLineKind kind = SwatchLineKindOf(line);
    Check(IsSeparatorLine(line) == (line == QStringLiteral("-")));
    Check(kind == (isColor                ? SwatchLineKind::Colour
                   : IsSeparatorLine(line) ? SwatchLineKind::Separator
                                           : SwatchLineKind::Label));
    Check(IsLabelLine(line) == line.startsWith(u' '));

    // A label the program makes stays a label, whatever its text.
    const QString label = LabelLine(line);
    Check(IsLabelLine(label) && label.sliced(1) == line && SwatchLineKindOf(label) == SwatchLineKind::Label);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qint64 limit = kLimits[data[0] % std::size(kLimits)];
    const QByteArrayView lines = Bytes(data + 1, size - 1);
    for (const QByteArray &bytes : SplitLineBytes(lines))
        CheckLine(Cp950Decode(bytes), limit);

    // Any 32-bit value as a colour: only 0..0xFFFFFF makes a colour line.
    if (size >= 5) {
        const TColor color = TColor(quint32(data[1]) | quint32(data[2]) << 8 | quint32(data[3]) << 16 | quint32(data[4]) << 24);
        const QString line = ColorLine(color);
        TColor read = clNone;
        const bool inRange = color >= 0 && color <= clMaxColor;
        Check(SwatchLineColor(line, read) == inRange);
        Check(!inRange || read == color);
        Check(SwatchLineKindOf(line) == (inRange ? SwatchLineKind::Colour : SwatchLineKind::Label));
    }
    return 0;
}

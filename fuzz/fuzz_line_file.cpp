// Line splitting and the CP950 codec on arbitrary bytes: whatever was read
// must be written back byte for byte.
#include <cstdint>
#include <cstdlib>

#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray RoundTrip(QByteArrayView bytes)
{
    QByteArray back;
    Check(Cp950Encode(Cp950Decode(bytes), back));
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    Check(RoundTrip(input) == input);

    const QList<QByteArray> lines = SplitLineBytes(input);
    QByteArray withoutBreaks;
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (c == '\r' || c == '\n') {
            if (!(c == '\n' && i > 0 && input[i - 1] == '\r'))
                ++breaks;
        } else {
            withoutBreaks.append(c);
        }
    }
    const bool endsWithBreak = !input.isEmpty() && (input.back() == '\r' || input.back() == '\n');
    Check(lines.size() == breaks + (input.isEmpty() || endsWithBreak ? 0 : 1));

    QByteArray joined;
    QString decodedLines;
    for (const QByteArray &line : lines) {
        Check(!line.contains('\r') && !line.contains('\n'));
        Check(RoundTrip(line) == line);
        joined.append(line);
        decodedLines.append(Cp950Decode(line));
    }
    Check(joined == withoutBreaks);
    // Lines decode on their own as they do inside the whole text.
    QString decodedWhole = Cp950Decode(input);
    decodedWhole.remove(u'\r').remove(u'\n');
    Check(decodedLines == decodedWhole);

    // Written with CR LF and read again, the lines are the same.
    Check(SplitLineBytes(JoinLineBytes(lines)) == lines);
    return 0;
}

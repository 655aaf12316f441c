// ".color" reader on arbitrary bytes: every line taken, each one encoding
// back to the very bytes it was read from, when one of them is a colour;
// otherwise refused with nothing taken.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Input(data, size);
    QStringList lines;
    const bool accepted = TSwatchExchange::ImportColorBytes(input, lines);
    const QList<QByteArray> byteLines = SplitLineBytes(input);
    bool anyColour = false;
    for (const QByteArray &line : byteLines) {
        TColor color;
        anyColour = anyColour || SwatchLineColor(Cp950Decode(line), color);
    }
    Check(accepted == anyColour);
    CheckStoredReading("COLOR", input, accepted, lines);
    if (!accepted) {
        Check(lines.isEmpty());
        return 0;
    }
    Check(lines.size() == byteLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray back;
        Check(Cp950Encode(lines[i], back) && back == byteLines[i]);
    }
    return 0;
}

// USL reader on arbitrary bytes (the same for stored lines): only colour lines, at most one per line;
// refused, with nothing added, when no line gives a colour.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"
#include "platform/core/LineFile.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Input(data, size);
    QStringList lines;
    const bool accepted = TSwatchExchange::ImportUslBytes(input, lines);
    Check(accepted == !lines.isEmpty());
    CheckStoredReading("USL", input, accepted, lines);
    Check(lines.size() <= SplitLineBytes(input).size());
    CheckColourLines(lines);
    return 0;
}

// USL reader on arbitrary bytes: only colour lines, at most one per line;
// refused, with nothing added, when no line gives a colour.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"
#include "platform/LineFile.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Input(data, size);
    QStringList lines;
    Check(TSwatchExchange::ImportUslBytes(input, lines) == !lines.isEmpty());
    Check(lines.size() <= SplitLineBytes(input).size());
    CheckColourLines(lines);
    return 0;
}

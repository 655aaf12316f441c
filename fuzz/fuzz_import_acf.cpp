// ACF reader on arbitrary bytes: only colour lines, at most one per two lines
// after the "Data:" line, and nothing from a file without one.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"
#include "platform/core/LineFile.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Input(data, size);
    QStringList lines;
    const bool accepted = TSwatchExchange::ImportAcfBytes(input, lines);
    Check(accepted || lines.isEmpty());
    CheckStoredReading("ACF", input, accepted, lines);
    Check(lines.size() <= (SplitLineBytes(input).size() + 1) / 2);
    CheckColourLines(lines);
    return 0;
}

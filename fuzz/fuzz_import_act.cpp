// ACT reader on arbitrary bytes: one colour per whole triplet.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList lines;
    Check(TSwatchExchange::ImportActBytes(Input(data, size), lines));
    Check(lines.size() == qsizetype(size / 3));
    CheckColourLines(lines);
    return 0;
}

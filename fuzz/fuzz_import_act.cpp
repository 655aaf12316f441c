// ACT reader on arbitrary bytes: one colour per whole triplet, except that a
// 772-byte file gives the number its count record names (all 256 for 0 or
// beyond 256); refused, with nothing added, when that is no colour at all.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qsizetype expected = qsizetype(size / 3);
    if (size == 772) {
        const int count = data[768] << 8 | data[769];
        expected = count >= 1 && count <= 256 ? count : 256;
    }
    QStringList lines;
    const bool accepted = TSwatchExchange::ImportActBytes(Input(data, size), lines);
    Check(accepted == (expected > 0));
    CheckStoredReading("ACT", Input(data, size), accepted, lines);
    Check(lines.size() == expected);
    CheckColourLines(lines);
    return 0;
}

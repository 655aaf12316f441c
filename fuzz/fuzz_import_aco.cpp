// ACO reader on arbitrary bytes: accepted exactly when the first section is
// version 1 and gives a colour, never more colours than its count or the
// bytes hold.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList lines;
    const bool accepted = TSwatchExchange::ImportAcoBytes(Input(data, size), lines);
    Check(accepted == !lines.isEmpty());
    CheckStoredReading("ACO", Input(data, size), accepted, lines);
    if (accepted) {
        Check(size >= 4 && data[0] == 0 && data[1] == 1);
        Check(lines.size() <= (data[2] << 8 | data[3]));
        Check(lines.size() <= qsizetype((size - 4) / 10 + 1));
    }
    CheckColourLines(lines);
    return 0;
}

// ".color" reader on arbitrary bytes: every line taken, each one encoding
// back to the very bytes it was read from.
#include "ExchangeFuzzing.h"
#include "core/Eximportclass.h"
#include "platform/Cp950.h"
#include "platform/LineFile.h"

using namespace exchange_fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Input(data, size);
    QStringList lines;
    Check(TSwatchExchange::ImportColorBytes(input, lines));
    const QList<QByteArray> byteLines = SplitLineBytes(input);
    Check(lines.size() == byteLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray back;
        Check(Cp950Encode(lines[i], back) && back == byteLines[i]);
    }
    return 0;
}

#pragma once
// Checks shared by the swatch exchange reader targets.
#include <QStringList>

#include "FuzzCheck.h"
#include "core/Eximportclass.h"
#include "core/SwatchLine.h"
#include "core/SwatchLines.h"

namespace exchange_fuzzing {

using fuzz_check::Check;

// The input as bytes, as the readers take it.
inline QByteArrayView Input(const std::uint8_t *data, std::size_t size)
{
    return fuzz_check::Bytes(data, size);
}

// Every line a reader of a palette format appends is a colour line.
inline void CheckColourLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        TColor color;
        Check(SwatchLineColor(line, color) && ColorLine(color) == line);
    }
}

// The reader for stored lines takes the same lines from the input as the
// reader for text, with the same answer.
inline void CheckStoredReading(const char *format, QByteArrayView input, bool accepted, const QStringList &lines)
{
    TSwatchLines stored;
    const bool storedAccepted = TSwatchExchange::FindFormat(QString::fromLatin1(format))->ReadStored(input, stored, nullptr);
    Check(storedAccepted == accepted);
    Check(stored.ToStringList() == lines);
}

} // namespace exchange_fuzzing

#pragma once
// Checks shared by the swatch exchange reader targets.
#include <QByteArrayView>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "core/SwatchLine.h"

namespace exchange_fuzzing {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline QByteArrayView Input(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Every line a reader of a palette format appends is a colour line.
inline void CheckColourLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        TColor color;
        Check(SwatchLineColor(line, color) && ColorLine(color) == line);
    }
}

} // namespace exchange_fuzzing

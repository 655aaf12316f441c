#pragma once
// What the parser targets share: a check that stops the run, and the input
// as bytes.
#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

namespace fuzz_check {

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

inline QByteArrayView Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzz_check

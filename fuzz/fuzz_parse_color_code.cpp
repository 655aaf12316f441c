// Paste parser on arbitrary text: never crashes, and an accepted text always
// yields a real colour with one notification; a refused one changes nothing.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "core/Unit_maincolor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TColorModel model;
    model.SetRGB(1, 2, 3);
    int fired = 0;
    model.OnChange = [&fired](TColorModel *) { ++fired; };
    const bool accepted = model.ParseColorCode(text);
    if (accepted) {
        if (fired != 1 || model.GetColor() < 0 || model.GetColor() > clMaxColor)
            std::abort();
        for (int v : {model.GetR(), model.GetG(), model.GetB()})
            if (v < 0 || v > 255)
                std::abort();
    } else if (fired != 0 || model.GetColor() != TColorModel::MakeColor(1, 2, 3)) {
        std::abort();
    }
    return 0;
}

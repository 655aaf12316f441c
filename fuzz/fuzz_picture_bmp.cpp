// BMP reader on arbitrary bytes: a picture within the limits or a refusal,
// whatever the headers, palettes and run-length records say.
#include "PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace picture_fuzzing;
    CheckResult(DecodeBmp(fuzz_check::Bytes(data, size), kPixelLimit));
    return 0;
}

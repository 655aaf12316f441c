// JPEG reader on arbitrary bytes: libjpeg's errors come back as refusals,
// never as the end of the process.
#include "PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace picture_fuzzing;
    CheckResult(DecodeJpeg(fuzz_check::Bytes(data, size), kPixelLimit));
    return 0;
}

// WMF reader on arbitrary bytes: the header and record checks here, the
// drawing in the metafile helper, whose failures come back as refusals.
#include "PictureFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace picture_fuzzing;
    CheckResult(DecodeMetafile(fuzz_check::Bytes(data, size), TPictureFormat::Wmf, kPixelLimit));
    return 0;
}

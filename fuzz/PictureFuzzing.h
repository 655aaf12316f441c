#pragma once
// What the picture reader targets share: a small pixel limit, so that any
// picture the bytes may announce is cheap, and the check of the result.
#include "FuzzCheck.h"
#include "platform/PictureDecoders.h"

namespace picture_fuzzing {

inline constexpr qint64 kPixelLimit = 1 << 16;

// A picture within the limits in the one format pictures have, or a
// refusal with a reason and no picture.
inline void CheckResult(const TPictureResult &result)
{
    using fuzz_check::Check;
    if (result.Ok()) {
        const QImage &picture = result.Picture;
        Check(picture.format() == QImage::Format_RGB32);
        Check(PictureSizeAllowed(picture.width(), picture.height(), kPixelLimit));
    } else {
        Check(result.Picture.isNull());
        Check(!result.Reason(kPixelLimit).isEmpty());
    }
}

} // namespace picture_fuzzing

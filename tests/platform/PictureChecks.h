/*
 * The helpers return gtest AssertionResults, so a failing EXPECT_TRUE prints the refusal reason,
 * the wrong format or size, or the first pixel that differs. Colours are compared one channel at a
 * time within a tolerance, and alpha is ignored throughout.
 */
#pragma once
// Checks of decoded pictures: their format, size and pixels at given places.
#include <QImage>
#include <QList>
#include <QRect>
#include <gtest/gtest.h>

#include "platform/PictureFile.h"

namespace picture_checks {

// Fully opaque red, green, blue, white and black in QRgb's 0xAARRGGBB layout.
constexpr QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;

struct Pixel
{
    int x, y;
    QRgb rgb;
};

inline ::testing::AssertionResult ShowsPixels(const TPictureResult &result, int width, int height,
                                              const QList<Pixel> &pixels, int tolerance = 0)
{
    if (!result.Ok())
        return ::testing::AssertionFailure() << "refused: " << result.Reason().toStdString();
    const QImage &picture = result.Picture;
    // Only RGB32 pictures pass, so a decoder that returns another format fails here even when its
    // pixels match.
    if (picture.format() != QImage::Format_RGB32 || picture.width() != width || picture.height() != height)
        return ::testing::AssertionFailure() << "format " << picture.format() << ", size " << picture.width() << " x "
                                             << picture.height();
    for (const Pixel &p : pixels) {
        const QRgb got = picture.pixel(p.x, p.y);
        // Each of red, green and blue must lie within the tolerance on its own; for example, with
        // tolerance 2, 0xFF02FF00 still passes as G.
        if (std::abs(qRed(got) - qRed(p.rgb)) > tolerance || std::abs(qGreen(got) - qGreen(p.rgb)) > tolerance
            || std::abs(qBlue(got) - qBlue(p.rgb)) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << p.x << "," << p.y << " is " << std::hex << got
                                                 << ", not " << p.rgb;
    }
    return ::testing::AssertionSuccess();
}

// The bounding box of the pixels that are not `background`.
inline QRect Ink(const QImage &picture, QRgb background = W)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How many pixels of `area` are within `tolerance` of `rgb`.
inline int CountOf(const QImage &picture, QRgb rgb, QRect area = {}, int tolerance = 0)
{
    // The default empty area means the whole picture.
    if (area.isNull())
        area = picture.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb got = picture.pixel(x, y);
            if (std::abs(qRed(got) - qRed(rgb)) <= tolerance && std::abs(qGreen(got) - qGreen(rgb)) <= tolerance
                && std::abs(qBlue(got) - qBlue(rgb)) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace picture_checks

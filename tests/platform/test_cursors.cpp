/*
 * Checks the eyedropper cursor that PickCursor returns. It must be a 32 by 32 bitmap cursor whose
 * hot spot falls on an opaque pixel, and it must hold both pure black and pure white pixels. Every
 * call must hand back the same cached pixmap.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/Cursors.h"

namespace {

TEST(PickCursor, IsTheDrawnDropperWithItsTipAsHotSpot)
{
    const QCursor cursor = PickCursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    // Converting to ARGB32 first makes qAlpha and the pixel comparisons independent of the
    // pixmap's native format.
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    const QPoint hot = cursor.hotSpot();
    ASSERT_TRUE(image.rect().contains(hot)) << hot.x() << "," << hot.y();
    // The hot spot is on the drawing, not on the transparent background.
    EXPECT_GE(qAlpha(image.pixel(hot)), 128);
}

TEST(PickCursor, ShowsOnAnyColour)
{
    const QImage image = PickCursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    bool black = false;
    bool white = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only fully opaque, exact black or white counts, so a tinted or partly transparent
            // pixel sets neither flag.
            black |= p == qRgba(0, 0, 0, 255);
            white |= p == qRgba(255, 255, 255, 255);
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
}

TEST(PickCursor, IsLoadedOnce)
{
    // Equal cache keys mean both calls share one pixmap rather than drawing it again.
    EXPECT_EQ(PickCursor().pixmap().cacheKey(), PickCursor().pixmap().cacheKey());
}

} // namespace

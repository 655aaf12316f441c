/*
 * Checks ImageList1 against the fixed list of glyph indices the windows use. Each used index must
 * give a distinct, legible 16 by 16 bitmap and an icon that offers 16 and 32 pixel sizes. Any
 * other index must give null results, the list must hold exactly the used glyphs, and repeated
 * requests must return the same cached pixmap and icon.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ImageList.h"

namespace {

// Every index the windows ask the image list for.
const int kUsedIndices[] = {5, 6, 8, 9, 17, 20, 21, 22, 25, 29, 39, 40, 43, 44, 45, 46, 53, 54,
                            60, 61, 62, 63, 64, 65, 66};

// Counts the pixels with an alpha of at least 128, so half-transparent edges count as solid and
// faint ones do not.
int OpaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) >= 128;
    return count;
}

class UsedGlyph : public testing::TestWithParam<int>
{
};

TEST_P(UsedGlyph, RendersVisibleSixteenPixelBitmap)
{
    const int index = GetParam();
    ASSERT_TRUE(ImageList1().Has(index));
    const QPixmap bitmap = ImageList1().GetBitmap(index);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(16, 16));
    // A glyph that can be made out: a fair share of solid pixels, not a stray dot.
    const int opaque = OpaquePixels(bitmap.toImage().convertToFormat(QImage::Format_ARGB32));
    // At least an eighth of the 256 pixels, that is 32, must be solid, and the glyph may not fill
    // the whole square.
    EXPECT_GE(opaque, 16 * 16 / 8);
    EXPECT_LT(opaque, 16 * 16);
}

TEST_P(UsedGlyph, IconOffersNormalAndDoubleSize)
{
    const QIcon icon = ImageList1().Icon(GetParam());
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // The icon's 16 pixel image must match GetBitmap pixel for pixel.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
              ImageList1().GetBitmap(GetParam()).toImage().convertToFormat(QImage::Format_ARGB32));
    const QPixmap large = icon.pixmap(QSize(48, 48));
    // A request for 48 gives the largest size the icon has, 32, because QIcon does not scale
    // pixmaps up.
    EXPECT_EQ(large.size(), QSize(32, 32)) << "the double size, not a blown-up small one";
    // Four times the area needs four times the solid pixels: 128 of 1024.
    EXPECT_GE(OpaquePixels(large.toImage().convertToFormat(QImage::Format_ARGB32)), 4 * 16 * 16 / 8);
    // A 20 pixel request falls back to 16, the largest available size that is not above it.
    EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(16, 16));
    // Disabled buttons show a greyed glyph, as with any other icon.
    EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
              ImageList1().GetBitmap(GetParam()).toImage().convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(Windows, UsedGlyph, testing::ValuesIn(kUsedIndices),
                         [](const testing::TestParamInfo<int> &info) { return "Index" + std::to_string(info.param); });

class MissingGlyph : public testing::TestWithParam<int>
{
};

TEST_P(MissingGlyph, GivesNullBitmapAndEmptyIcon)
{
    EXPECT_FALSE(ImageList1().Has(GetParam()));
    EXPECT_TRUE(ImageList1().GetBitmap(GetParam()).isNull());
    EXPECT_TRUE(ImageList1().Icon(GetParam()).isNull());
}

// Covers a negative index, 0 below the list, 7 and 55 in gaps between used indices, and 999 above
// the list.
INSTANTIATE_TEST_SUITE_P(Unused, MissingGlyph, testing::Values(-1, 0, 7, 55, 999),
                         [](const testing::TestParamInfo<int> &info) {
                             // gtest names may only hold letters, digits and underscores, so -1 is
                             // named Negative rather than Index-1.
                             return info.param < 0 ? std::string("Negative") : "Index" + std::to_string(info.param);
                         });

TEST(ImageList, HoldsExactlyTheUsedGlyphs)
{
    // Since every used index passes Has, a count equal to the number of used indices leaves no
    // room for any other glyph.
    EXPECT_EQ(ImageList1().Count(), static_cast<int>(std::size(kUsedIndices)));
}

TEST(ImageList, GlyphsAreDistinct)
{
    // Compares every pair once: 25 indices give 300 pairs.
    for (size_t i = 0; i < std::size(kUsedIndices); ++i)
        for (size_t j = i + 1; j < std::size(kUsedIndices); ++j)
            EXPECT_NE(ImageList1().GetBitmap(kUsedIndices[i]).toImage(),
                      ImageList1().GetBitmap(kUsedIndices[j]).toImage())
                << kUsedIndices[i] << " and " << kUsedIndices[j] << " look the same";
}

TEST(ImageList, RendersEachGlyphOnce)
{
    // Equal cache keys mean the second request reuses the rendered pixmap and icon rather than
    // drawing them again.
    EXPECT_EQ(ImageList1().GetBitmap(21).cacheKey(), ImageList1().GetBitmap(21).cacheKey());
    EXPECT_EQ(ImageList1().Icon(21).cacheKey(), ImageList1().Icon(21).cacheKey());
}

} // namespace

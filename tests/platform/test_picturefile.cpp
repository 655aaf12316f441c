// The picture loader and the BMP writer: every format read to its size and
// pixels, every kind of bad file refused with its reason before a pixel
// buffer is made, and BMP files written and read back.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QThread>

#include "Eventually.h"
#include "PictureChecks.h"
#include "PictureMaking.h"
#include "ScriptedPictureFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/PictureDecoders.h"
#include "platform/PictureFile.h"

using namespace picture_checks;
using namespace picture_making;

namespace {

// Each int becomes one char, so 0 to 255 become single bytes as written.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// ---- BMP ------------------------------------------------------------------

struct BmpCase
{
    const char *name;
    BmpSpec spec;
    int width, height;
    QList<Pixel> pixels;
};

// Red, green, blue, white: index 0 is R and 3 is W in the cases below.
const QList<QRgb> kRgbw = {R, G, B, W};

QList<BmpCase> BmpCases()
{
    // In the first case three 8-bit pixels are padded to 4 bytes a row and the bottom row comes
    // first, so 3, 2, 1 gives W, B, G on row 1; in the RLE8 case the jump skips pixel 3 of the top
    // row, which keeps index 0 and reads as R.
    return {
        {"8-bit palette, bottom-up",
         {40, 3, 2, 8, 0, kRgbw, {}, Bytes({3, 2, 1, 0, 0, 1, 2, 0})},
         3, 2, {{0, 0, R}, {1, 0, G}, {2, 0, B}, {0, 1, W}, {1, 1, B}, {2, 1, G}}},
        {"RLE8: runs, a literal run, a jump and the end",
         {40, 4, 2, 8, 1, kRgbw, {},
          Bytes({2, 1, 1, 2, 1, 3, 0, 0,  // bottom: G G B W, end of line
                 0, 3, 0, 1, 2, 0,        // top: literal R G B, padded
                 0, 2, 1, 0, 0, 1})},     // jump one right, end of picture
         4, 2, {{0, 1, G}, {1, 1, G}, {2, 1, B}, {3, 1, W}, {0, 0, R}, {1, 0, G}, {2, 0, B}, {3, 0, R}}},
        {"RLE4: alternating indices, a literal run",
         {40, 7, 1, 4, 2, kRgbw, {}, Bytes({4, 0x12, 0, 3, 0x30, 0x20, 0, 1})},
         7, 1, {{0, 0, G}, {1, 0, B}, {2, 0, G}, {3, 0, B}, {4, 0, W}, {5, 0, R}, {6, 0, B}}},
        {"1-bit", {40, 8, 1, 1, 0, {K, W}, {}, Bytes({0xA0, 0, 0, 0})}, 8, 1, {{0, 0, W}, {1, 0, K}, {2, 0, W}, {3, 0, K}}},
        {"4-bit", {40, 3, 1, 4, 0, kRgbw, {}, Bytes({0x01, 0x20, 0, 0})}, 3, 1, {{0, 0, R}, {1, 0, G}, {2, 0, B}}},
        {"16-bit, 5-5-5", {40, 2, 1, 16, 0, {}, {}, Bytes({0x00, 0x7C, 0x1F, 0x00})}, 2, 1, {{0, 0, R}, {1, 0, B}}},
        {"16-bit bit fields, 5-6-5",
         {40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Bytes({0x00, 0xF8, 0xE0, 0x07})},
         2, 1, {{0, 0, R}, {1, 0, G}}},
        {"24-bit, top-down",
         {40, 2, -2, 24, 0, {}, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
         2, 2, {{0, 0, R}, {1, 0, G}, {0, 1, B}, {1, 1, W}}},
        {"32-bit", {40, 2, 1, 32, 0, {}, {}, Bytes({255, 0, 0, 0, 0, 0, 255, 0})}, 2, 1, {{0, 0, B}, {1, 0, R}}},
        {"32-bit bit fields in a version 5 header",
         {124, 2, 1, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, Bytes({255, 0, 0, 255, 0, 255, 0, 255})},
         2, 1, {{0, 0, R}, {1, 0, G}}},
        {"OS/2 1.x header, 3-byte palette", {12, 2, 1, 8, 0, kRgbw, {}, Bytes({1, 0, 0, 0})}, 2, 1, {{0, 0, G}, {1, 0, R}}},
        {"OS/2 2.x header", {64, 1, 1, 24, 0, {}, {}, Bytes({255, 0, 0, 0})}, 1, 1, {{0, 0, B}}},
    };
}

// Each case is told as BMP by its bytes, then decoded to its size and sampled pixels.
TEST(PictureFile, ReadsEveryKindOfBmp)
{
    for (const BmpCase &c : BmpCases()) {
        SCOPED_TRACE(c.name);
        const QByteArray file = BmpFile(c.spec);
        EXPECT_EQ(PictureFormatOf(file), TPictureFormat::Bmp);
        EXPECT_TRUE(ShowsPixels(DecodePicture(file), c.width, c.height, c.pixels));
    }
}

struct RefusalCase
{
    const char *name;
    QByteArray file;
    TPictureRefusal refusal;
};

// With no pixels given the file holds headers only, which the "cut short" and size cases rely on.
QByteArray Bmp24(qint32 width, qint32 height, QByteArray pixels = {})
{
    return BmpFile({40, width, height, 24, 0, {}, {}, pixels});
}

// Compression 1 with the four-colour palette, for the RLE8 refusals.
QByteArray Rle8(qint32 width, qint32 height, const QByteArray &records)
{
    return BmpFile({40, width, height, 8, 1, kRgbw, {}, records});
}

QByteArray RedJpeg()
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(R);
    // A 16 x 16 red JPEG, cut or resized by the cases below.
    return JpegFile(picture, JCS_YCbCr);
}

// A JPEG whose frame header announces another size.
QByteArray JpegSized(int width, int height)
{
    QByteArray file = RedJpeg();
    // The first FF C0 marker; after it come two length bytes and one precision byte, so height
    // sits at +5 and width at +7.
    const qsizetype frame = file.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(quint16(height), file.data() + frame + 5);
    qToBigEndian<quint16>(quint16(width), file.data() + frame + 7);
    return file;
}

// 96 x 48 at 96 units per inch gives a picture of 96 x 48 pixels.
const QRect kFrame(0, 0, 96, 48);
// 0x0000FF is red in the metafiles' blue-green-red order, filling the left square.
const QList<FilledRect> kRedHalf = {{QRect(0, 0, 48, 48), 0x0000FF}};

QList<RefusalCase> RefusalCases()
{
    using enum TPictureRefusal;
    QByteArray wmfPastEnd = WmfFile(kFrame, 96, kRedHalf);
    // The end record is the last 6 bytes, and its size counts 16-bit words.
    Set32(wmfPastEnd, wmfPastEnd.size() - 6, 1000);  // the end record claims 2000 bytes
    QByteArray emfPastEnd = EmfFile(kFrame, kRedHalf);
    Set32(emfPastEnd, emfPastEnd.size() - 16, 64);  // the end record claims 64 bytes
    QByteArray emfBadText = EmfFile(kFrame, kRedHalf);
    Set32(emfBadText, 64, 0x40000000);  // a description of a billion characters
    QByteArray wmfBadSum = WmfFile(kFrame, 96, kRedHalf);
    // Byte 20 is the placeable header's checksum; flipping its low bit leaves the rest intact but
    // the sum wrong.
    wmfBadSum[20] = char(wmfBadSum[20] ^ 1);
    // Unaltered files that the cases cut short.
    const QByteArray wmf = WmfFile(kFrame, 96, kRedHalf), emf = EmfFile(kFrame, kRedHalf), jpeg = RedJpeg();
    // The WMF of 70000 pixels: 7292 units at 10 per inch is 729.2 inches, which at 96 pixels per
    // inch is 70,003 pixels wide.
    return {
        {"empty", {}, Damaged},
        {"not a picture", "GIF89a, or any other text", Damaged},
        {"BMP cut short", Bmp24(2, 2, Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255})), Damaged},
        {"BMP headers cut short", Bmp24(2, 2).left(30), Damaged},
        {"BMP of 70000 x 70000", Bmp24(70000, 70000), TooLarge},
        {"BMP of 20000 x 20000, beyond the pixel limit", Bmp24(20000, 20000), TooLarge},
        {"BMP of zero width", Bmp24(0, 2, QByteArray(8, '\0')), Damaged},
        {"BMP of zero height", Bmp24(2, 0, QByteArray(8, '\0')), Damaged},
        {"BMP pixel beyond the palette", BmpFile({40, 2, 1, 8, 0, {R, G}, {}, Bytes({1, 2, 0, 0})}), Damaged},
        {"RLE8 run past the row", Rle8(2, 1, Bytes({3, 0, 0, 1})), Damaged},
        {"RLE8 literal run past the row", Rle8(2, 1, Bytes({0, 3, 0, 0, 0, 0, 0, 1})), Damaged},
        {"RLE8 jump past the picture", Rle8(2, 2, Bytes({0, 2, 0, 3, 1, 0, 0, 1})), Damaged},
        {"RLE8 run below the last row", Rle8(2, 1, Bytes({0, 0, 1, 0, 0, 1})), Damaged},
        {"RLE8 literal run cut short", Rle8(8, 1, Bytes({0, 5, 1, 2})), Damaged},
        {"RLE8 index beyond the palette", Rle8(2, 1, Bytes({2, 9, 0, 1})), Damaged},
        {"RLE8 top-down", Rle8(2, -1, Bytes({2, 1, 0, 1})), Damaged},
        {"JPEG cut short", jpeg.left(jpeg.size() / 2), Damaged},
        {"JPEG headers only", jpeg.left(20), Damaged},
        {"JPEG of 40000 x 40000", JpegSized(40000, 40000), TooLarge},
        {"JPEG of zero height", JpegSized(16, 0), Damaged},
        {"WMF cut short", wmf.left(wmf.size() - 8), Damaged},
        {"WMF record past the end", wmfPastEnd, Damaged},
        {"WMF with a wrong checksum", wmfBadSum, Damaged},
        {"WMF of zero size", WmfFile(QRect(0, 0, 0, 48), 96, kRedHalf), Damaged},
        {"WMF of 70000 pixels", WmfFile(QRect(0, 0, 7292, 10), 10, kRedHalf), TooLarge},
        {"EMF cut short", emf.left(emf.size() - 4), Damaged},
        {"EMF header only", emf.left(108), Damaged},
        {"EMF record past the end", emfPastEnd, Damaged},
        {"EMF whose description lies outside its header", emfBadText, Damaged},
        {"EMF of zero size", EmfFile(QRect(0, 0, 0, 0), kRedHalf), Damaged},
        {"EMF of 70000 x 70000", EmfFile(QRect(0, 0, 70000, 70000), kRedHalf), TooLarge},
    };
}

TEST(PictureFile, RefusesBadFilesWithTheirReasonBeforeMakingPixels)
{
    for (const RefusalCase &c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        const TPictureResult result = DecodePicture(c.file);
        EXPECT_EQ(result.Refusal, c.refusal);
        // A null picture shows the refusal came before any pixel buffer.
        EXPECT_TRUE(result.Picture.isNull());
        EXPECT_FALSE(result.Reason().isEmpty());
    }
}

TEST(PictureFile, ThePixelLimitIsTheCallers)
{
    // 100 x 100 is 10,000 pixels; 300 bytes a row need no padding.
    const QByteArray file = Bmp24(100, 100, QByteArray(100 * 300, '\0'));
    // The limit is inclusive: 9999 refuses these 10,000 pixels and 10000 accepts them.
    EXPECT_EQ(DecodePicture(file, 9999).Refusal, TPictureRefusal::TooLarge);
    EXPECT_TRUE(DecodePicture(file, 10000).Ok());
    EXPECT_TRUE(DecodePicture(file).Ok());
    // The limit appears in the reason with a thousands separator.
    EXPECT_TRUE(DecodePicture(file, 9999).Reason(9999).contains(QStringLiteral("9,999")));
    // The side cap is apart from the pixel count: one row passes at kMaxPictureSide and fails one
    // wider, under the same limit.
    EXPECT_TRUE(PictureSizeAllowed(kMaxPictureSide, 1, kDefaultPixelLimit));
    EXPECT_FALSE(PictureSizeAllowed(kMaxPictureSide + 1, 1, kDefaultPixelLimit));
}

// ---- JPEG -----------------------------------------------------------------

TEST(PictureFile, ReadsJpegInEveryColourSpace)
{
    const QRgb left = qRgb(200, 30, 40), right = qRgb(20, 60, 220);
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(left);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            picture.setPixel(x, y, right);
    // Grey JPEGs keep only the brightness, so their expected colours come from qGray.
    const QRgb greyLeft = qRgb(qGray(left), qGray(left), qGray(left));
    const QRgb greyRight = qRgb(qGray(right), qGray(right), qGray(right));
    const struct
    {
        const char *name;
        J_COLOR_SPACE space;
        QRgb left, right;
    } cases[] = {
        {"YCbCr", JCS_YCbCr, left, right}, {"RGB", JCS_RGB, left, right},
        {"grey", JCS_GRAYSCALE, greyLeft, greyRight}, {"CMYK", JCS_CMYK, left, right},
        {"YCCK", JCS_YCCK, left, right},
    };
    // The samples stay at least 3 pixels from the halves' border at x = 16, where the encoding
    // blurs colours.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = JpegFile(picture, c.space);
        EXPECT_EQ(PictureFormatOf(file), TPictureFormat::Jpeg);
        EXPECT_TRUE(ShowsPixels(DecodePicture(file), 32, 16,
                                {{3, 3, c.left}, {12, 12, c.left}, {19, 3, c.right}, {28, 12, c.right}}, 4));
    }
}

// ---- WMF and EMF ------------------------------------------------------------

TEST(PictureFile, DrawsMetafilesAtTheirFrameSizeOnWhite)
{
    // A red left square and a blue bar across the top of the right half; below the bar stays
    // white.
    const QList<FilledRect> redAndBlue = {{QRect(0, 0, 48, 48), 0x0000FF}, {QRect(48, 0, 48, 24), 0xFF0000}};
    // The same picture drawn with the frame's origin at 100, 50, so the output should not move.
    const QList<FilledRect> moved = {{QRect(100, 50, 48, 48), 0x0000FF}, {QRect(148, 50, 48, 24), 0xFF0000}};
    // At 1440 units per inch, 720 units are half an inch, 48 pixels at 96 per inch.
    const QList<FilledRect> inTwips = {{QRect(0, 0, 720, 720), 0x0000FF}, {QRect(720, 0, 720, 360), 0xFF0000}};
    const struct
    {
        const char *name;
        QByteArray file;
        TPictureFormat format;
    } cases[] = {
        {"WMF", WmfFile(kFrame, 96, redAndBlue), TPictureFormat::Wmf},
        {"WMF with its frame away from the origin", WmfFile(QRect(100, 50, 96, 48), 96, moved), TPictureFormat::Wmf},
        {"WMF in twips", WmfFile(QRect(0, 0, 1440, 720), 1440, inTwips), TPictureFormat::Wmf},
        {"EMF", EmfFile(kFrame, redAndBlue), TPictureFormat::Emf},
        {"EMF with its frame away from the origin", EmfFile(QRect(100, 50, 96, 48), moved), TPictureFormat::Emf},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureFormatOf(c.file), c.format);
        // The samples at 56, 30 and 90, 44 lie under the blue bar and show the white background.
        EXPECT_TRUE(ShowsPixels(DecodePicture(c.file), 96, 48,
                                {{4, 4, R}, {40, 40, R}, {56, 4, B}, {90, 20, B}, {56, 30, W}, {90, 44, W}}, 8));
    }
}

// The helper is found beside the program as built, where an installation
// puts it, or else in the build tree.
TEST(PictureFile, TheMetafileHelperIsFoundBesideTheProgramOrWhereItIsInstalled)
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString beside = bin + QStringLiteral("/qicaixia-metafile");
    const QString installed = prefix.filePath(QStringLiteral("libexec/qicaixia/qicaixia-metafile"));
    // Creates an empty file, with or without owner execute permission, making its folders first.
    const auto put = [](const QString &path, bool executable) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
    };
    // An empty folder gives the helper from the build tree, the fallback the later checks compare
    // with.
    const QString built = MetafileHelperPath(QString());
    EXPECT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    EXPECT_EQ(QFileInfo(built).fileName(), QStringLiteral("qicaixia-metafile"));

    QDir().mkpath(bin);
    EXPECT_EQ(MetafileHelperPath(bin), built) << "none in the program's folder or installation";
    put(installed, false);
    // A non-executable file in the installed place is passed over.
    EXPECT_EQ(MetafileHelperPath(bin), built) << "one that cannot run";
    put(installed, true);
    EXPECT_EQ(MetafileHelperPath(bin), installed);
    put(beside, true);
    // An executable one beside the program wins over the installed one.
    EXPECT_EQ(MetafileHelperPath(bin), beside);
}

// ---- files, the clipboard and the background ---------------------------------

class PictureFiles : public ::testing::Test
{
protected:
    QString Put(const QString &name, const QByteArray &bytes)
    {
        // Writes into the temporary folder, which goes with the fixture.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PictureFiles, TheContentTellsTheFormatNotTheName)
{
    // BMP bytes under a .jpg name.
    const QString path = Put(QStringLiteral("really a bitmap.jpg"), BmpFile(BmpCases()[0].spec));
    EXPECT_TRUE(ShowsPixels(LoadPictureFile(path), 3, 2, {{0, 0, R}}));
    EXPECT_EQ(LoadPictureFile(path).Format, TPictureFormat::Bmp);
    // A missing file is Unreadable, while a file that is read but holds no picture is Damaged.
    EXPECT_EQ(LoadPictureFile(dir.filePath(QStringLiteral("missing.bmp"))).Refusal, TPictureRefusal::Unreadable);
    EXPECT_EQ(LoadPictureFile(Put(QStringLiteral("text.bmp"), "just text")).Refusal, TPictureRefusal::Damaged);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(R);
    EXPECT_EQ(LoadPictureFile(Put(QStringLiteral("photo.bmp"), JpegFile(picture, JCS_YCbCr))).Format,
              TPictureFormat::Jpeg);
    EXPECT_EQ(LoadPictureFile(Put(QStringLiteral("drawing.bmp"), EmfFile(QRect(0, 0, 2, 2), {}))).Format,
              TPictureFormat::Emf);
}

TEST_F(PictureFiles, WrittenBmpReadsBackAtEveryRowPadding)
{
    // Widths 1..9: every padding, with and without whole groups of four pixels.
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE(width);
        QImage picture(width, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(40 * x + 10, 70 * y + 5, (x * y * 37 + 200) & 255));
        const QString path = dir.filePath(QStringLiteral("w%1.bmp").arg(width));
        QString error;
        ASSERT_TRUE(SaveBmp24(picture, path, &error)) << error.toStdString();
        // Three bytes a pixel rounded up to four: width 1 gives 4, width 4 gives 12, width 5 gives
        // 16.
        const int stride = (3 * width + 3) / 4 * 4;
        // 54 bytes of headers, 14 for the file and 40 for the bitmap, before the three rows.
        EXPECT_EQ(QFileInfo(path).size(), 54 + 3 * stride);
        const TPictureResult back = LoadPictureFile(path);
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.Picture, picture);

        // Rows laid out beforehand, filled in any order, make the same file.
        TBmp24Rows rows(width, 3);
        // Rows set out of order, 2, 0, 1, must give the same bytes as the image.
        for (int y : {2, 0, 1})
            rows.SetRow(y, reinterpret_cast<const QRgb *>(picture.constScanLine(y)));
        const QString fromRows = dir.filePath(QStringLiteral("r%1.bmp").arg(width));
        ASSERT_TRUE(SaveBmp24(rows, fromRows, &error)) << error.toStdString();
        QFile a(path), b(fromRows);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
    // A zero width or one over kMaxPictureSide leaves the rows empty, and SaveBmp24 refuses them.
    EXPECT_EQ(TBmp24Rows(0, 3).Width(), 0);
    EXPECT_EQ(TBmp24Rows(kMaxPictureSide + 1, 1).Width(), 0);
    EXPECT_FALSE(SaveBmp24(TBmp24Rows(0, 3), dir.filePath(QStringLiteral("none.bmp")), nullptr));
    // Other formats are written by their colours.
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixel(1, 0, qRgb(128, 128, 128));
    ASSERT_TRUE(SaveBmp24(grey, dir.filePath(QStringLiteral("grey.bmp")), nullptr));
    EXPECT_TRUE(ShowsPixels(LoadPictureFile(dir.filePath(QStringLiteral("grey.bmp"))), 2, 1,
                            {{0, 0, K}, {1, 0, qRgb(128, 128, 128)}}));
}

TEST_F(PictureFiles, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(R);
    QString error;
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/picture.bmp"));
    EXPECT_FALSE(SaveBmp24(picture, nowhere, &error));
    // The error names the file that could not be written.
    EXPECT_TRUE(error.contains(QStringLiteral("picture.bmp"))) << error.toStdString();

    const QString path = Put(QStringLiteral("old.bmp"), "old bytes");
    // The next write fails with ENOSPC; the fault is cleared right after, so later saves are
    // unaffected.
    InjectFileFault(FileFault::Write, ENOSPC, 10);
    error.clear();
    EXPECT_FALSE(SaveBmp24(picture, path, &error));
    InjectFileFault(FileFault::None);
    EXPECT_FALSE(error.isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));

    // A null image and one wider than the cap are refused too.
    EXPECT_FALSE(SaveBmp24(QImage(), path, &error));
    EXPECT_FALSE(SaveBmp24(QImage(kMaxPictureSide + 1, 1, QImage::Format_RGB32), path, &error));
}

TEST_F(PictureFiles, AStoppedWriteLeavesTheOldFile)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(R);
    const QString path = Put(QStringLiteral("old.bmp"), "old bytes");
    // The stop is set before the save starts.
    std::atomic<bool> stop{true};
    QString error = QStringLiteral("before");
    EXPECT_FALSE(SaveBmp24(picture, path, &error, &stop));
    // The message is cleared, so "before" is gone though nothing went wrong.
    EXPECT_TRUE(error.isEmpty()) << "a stop is no failure to report";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old bytes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bmp")}) << "nothing left behind";

    stop = false;
    EXPECT_TRUE(SaveBmp24(picture, path, &error, &stop));
    EXPECT_TRUE(ShowsPixels(LoadPictureFile(path), 4, 3, {{0, 0, R}, {3, 2, R}}));
}

TEST(PictureFile, PastedPicturesAreShownOnWhiteWithinTheLimits)
{
    QImage pasted(2, 1, QImage::Format_ARGB32);
    pasted.setPixel(0, 0, qRgba(0, 0, 0, 0));
    pasted.setPixel(1, 0, qRgba(255, 0, 0, 255));
    // The transparent pixel comes out white.
    EXPECT_TRUE(ShowsPixels(AcceptPicture(pasted), 2, 1, {{0, 0, W}, {1, 0, R}}));
    // Refused though only one row high.
    EXPECT_EQ(AcceptPicture(QImage(40000, 1, QImage::Format_RGB32)).Refusal, TPictureRefusal::TooLarge);
    EXPECT_EQ(AcceptPicture(QImage(100, 100, QImage::Format_RGB32), 9999).Refusal, TPictureRefusal::TooLarge);
    EXPECT_EQ(AcceptPicture(QImage()).Refusal, TPictureRefusal::Damaged);
}

TEST_F(PictureFiles, LoadsInTheBackgroundAndAnswersOnTheReceiversThread)
{
    const QString path = Put(QStringLiteral("p.bmp"), BmpFile(BmpCases()[0].spec));
    QObject receiver;
    std::optional<TPictureResult> answer;
    QThread *answeredOn = nullptr;
    LoadPictureInBackground(path, kDefaultPixelLimit, &receiver, [&](const TPictureResult &result) {
        answer = result;
        answeredOn = QThread::currentThread();
    });
    // The answer is posted, so it cannot arrive before the event loop runs.
    EXPECT_FALSE(answer.has_value());  // never before the caller's loop runs
    ASSERT_EVENTUALLY(answer.has_value());
    EXPECT_EQ(answeredOn, receiver.thread());
    EXPECT_TRUE(ShowsPixels(*answer, 3, 2, {{0, 0, R}}));

    // Metafiles too: their helper process is run from the worker thread.
    answer.reset();
    LoadPictureInBackground(Put(QStringLiteral("m.wmf"), WmfFile(kFrame, 96, kRedHalf)), kDefaultPixelLimit,
                            &receiver, [&](const TPictureResult &result) { answer = result; });
    ASSERT_EVENTUALLY(answer.has_value());
    EXPECT_TRUE(ShowsPixels(*answer, 96, 48, {{4, 4, R}, {90, 20, W}}, 8));

    // The loads go through the replaceable service.
    {
        ScriptedPictureFiles files;
        QImage scripted(7, 5, QImage::Format_RGB32);
        scripted.fill(Qt::blue);
        // The scripted service answers whatever path it is given and records it.
        files.Answer(TPictureResult::Accepted(scripted));
        answer.reset();
        LoadPictureInBackground(QStringLiteral("no file at all"), 1234, &receiver,
                                [&](const TPictureResult &result) { answer = result; });
        ASSERT_EVENTUALLY(answer.has_value());
        EXPECT_EQ(files.Paths(), QStringList{QStringLiteral("no file at all")});
        EXPECT_TRUE(ShowsPixels(*answer, 7, 5, {{0, 0, B}}));
    }

    // A receiver that is gone gets nothing, and nothing breaks.
    bool called = false;
    auto gone = std::make_unique<QObject>();
    LoadPictureInBackground(path, kDefaultPixelLimit, gone.get(), [&](const TPictureResult &) { called = true; });
    gone.reset();
    // Waits for the worker, then delivers posted events and deferred deletes, so any answer would
    // already have arrived.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(called);
}

TEST(PictureFile, TellsFormatsByTheirFirstBytes)
{
    EXPECT_EQ(PictureFormatOf("BM"), TPictureFormat::Bmp);
    EXPECT_EQ(PictureFormatOf("\xFF\xD8\xFF"), TPictureFormat::Jpeg);
    EXPECT_EQ(PictureFormatOf("\xD7\xCD\xC6\x9A"), TPictureFormat::Wmf);
    // A WMF without the placeable header: its own header's type, size and
    // version.
    EXPECT_EQ(PictureFormatOf(QByteArray("\x01\x00\x09\x00\x00\x03", 6)), TPictureFormat::Wmf);
    // Type 2 with version 0x100 is still a WMF.
    EXPECT_EQ(PictureFormatOf(QByteArray("\x02\x00\x09\x00\x00\x01", 6)), TPictureFormat::Wmf);
    // A header size of 8 words or a type of 3 is not.
    EXPECT_EQ(PictureFormatOf(QByteArray("\x01\x00\x08\x00\x00\x03", 6)), TPictureFormat::Unknown);
    EXPECT_EQ(PictureFormatOf(QByteArray("\x03\x00\x09\x00\x00\x03", 6)), TPictureFormat::Unknown);
    // The signature sits at bytes 40 to 43, so 44 bytes are needed and 43 fall one short.
    EXPECT_EQ(PictureFormatOf(EmfFile(kFrame, {}).left(44)), TPictureFormat::Emf);
    EXPECT_EQ(PictureFormatOf(EmfFile(kFrame, {}).left(43)), TPictureFormat::Unknown);
    EXPECT_EQ(PictureFormatOf("\x89PNG"), TPictureFormat::Unknown);
    EXPECT_EQ(PictureFormatOf(""), TPictureFormat::Unknown);
    // The decoders check the signature themselves.
    EXPECT_EQ(DecodeJpeg(BmpFile(BmpCases()[0].spec), kDefaultPixelLimit).Refusal, TPictureRefusal::Damaged);
    EXPECT_EQ(DecodeBmp(RedJpeg(), kDefaultPixelLimit).Refusal, TPictureRefusal::Damaged);
    EXPECT_EQ(DecodeMetafile(RedJpeg(), TPictureFormat::Emf, kDefaultPixelLimit).Refusal, TPictureRefusal::Damaged);
}

} // namespace

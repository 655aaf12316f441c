// Swatch exchange readers: tables of well-formed and malformed inputs, the
// ACO colour spaces, and colours written by the writers read back unchanged.
#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "ExchangeTesting.h"
#include "core/Eximportclass.h"

using namespace exchange_testing;

namespace {

using Reader = bool (*)(QByteArrayView, QStringList &, QString *);

// One reader case: its input bytes, whether the reader must return true, and the lines it must
// append to an empty list.
struct ReadCase
{
    const char *what;
    QByteArray bytes;
    bool accepted;
    QStringList lines;  // what is appended
};

// Each case gets a fresh list and message. The message must be empty exactly when the case is
// accepted, so an accepting reader may not set one and a refusing reader must.
void ExpectReads(Reader read, const QList<ReadCase> &cases)
{
    for (const ReadCase &c : cases) {
        QStringList lines;
        QString error;
        EXPECT_EQ(read(c.bytes, lines, &error), c.accepted) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.what << ": " << error.toStdString();
    }
}

// ColourLine gives the stored line text for a colour; the line is an integer that
// TColorModel::SplitColor turns back into channels.
const QString kRed = ColourLine(255, 0, 0);
const QString kGreen = ColourLine(0, 255, 0);
const QString kBlue = ColourLine(0, 0, 255);

// ---- ACT -------------------------------------------------------------------

QByteArray ActPalette()
{
    // 256 triplets, 768 bytes; entry i is (i, 255 − i, i / 2), so a read starting at the wrong
    // offset or dropping an entry shows up in the compared lines.
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += Bytes({i, 255 - i, i / 2});
    return palette;
}

// The lines that the first count entries of ActPalette read as, in order.
QStringList ActPaletteLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(ColourLine(i, 255 - i, i / 2));
    return lines;
}

// A 772-byte file ends with the number of colours in use (big-endian) and
// the transparent index.
QByteArray ActWithCount(int count, int transparent)
{
    // The four bytes are the count's high and low byte, then the transparent index's high and low
    // byte, making 768 + 4 = 772.
    return ActPalette() + Bytes({count >> 8, count & 0xFF, transparent >> 8, transparent & 0xFF});
}

TEST(ExchangeImport, ActTriplets)
{
    // ACT is read three bytes at a time; one or two trailing bytes are dropped, and a file shorter
    // than one triplet is refused.
    ExpectReads(&TSwatchExchange::ImportActBytes,
                {
                    {"empty", {}, false, {}},
                    {"one byte", Bytes({255}), false, {}},
                    {"two bytes", Bytes({255, 0}), false, {}},
                    {"one colour", Bytes({255, 0, 0}), true, {kRed}},
                    {"four bytes", Bytes({255, 0, 0, 7}), true, {kRed}},
                    {"five bytes", Bytes({255, 0, 0, 7, 8}), true, {kRed}},
                    {"two colours", Bytes({255, 0, 0, 0, 255, 0}), true, {kRed, kGreen}},
                    {"256 colours", ActPalette(), true, ActPaletteLines(256)},
                    // Only a file of exactly 772 bytes has a count record.
                    {"771 bytes", ActWithCount(2, 0xFFFF).chopped(1), true,
                     ActPaletteLines(256) + QStringList{ColourLine(0, 2, 255)}},
                    {"774 bytes", ActWithCount(2, 0xFFFF) + Bytes({9, 10}), true,
                     ActPaletteLines(256) + QStringList{ColourLine(0, 2, 255), ColourLine(255, 9, 10)}},
                });
}

TEST(ExchangeImport, ActFileWithCountRecord)
{
    struct Case
    {
        int count, transparent, colours;
    };
    // Each case gives the count written, the transparent index, and how many colours must come
    // out. Counts from 1 to 256 limit the palette to that many, while a count of 0 or one above
    // 256 gives all 256; the transparent index never changes the result.
    const Case cases[] = {
        {2, 0xFFFF, 2}, {16, 3, 16}, {0, 0xFFFF, 256}, {300, 0xFFFF, 256},
        {1, 0, 1},      {256, 255, 256}, {257, 0, 256}, {0xFFFF, 0xFFFF, 256},
    };
    Folder folder;
    const QString path = folder.File(QStringLiteral("counted.act"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        WriteBytes(path, ActWithCount(c.count, c.transparent));
        // The size check makes sure the file takes the 772-byte count branch, not the plain
        // triplet one.
        ASSERT_EQ(FileBytes(path).size(), 772);
        QStringList lines{QStringLiteral("-")};
        QString error;
        // Import through the dispatcher by path; the result is appended after the "-" already in
        // the list.
        ASSERT_TRUE(TSwatchExchange::Import(QStringLiteral("ACT"), path, lines, &error)) << error.toStdString();
        EXPECT_EQ(lines, QStringList{QStringLiteral("-")} + ActPaletteLines(c.colours));
    }
}

// ---- ACO -------------------------------------------------------------------

QByteArray Word(int w)
{
    // A 16-bit word, high byte first, as ACO stores every number.
    return Bytes({w >> 8, w & 0xFF});
}

// The ACO header is the version word followed by the number of colour records.
QByteArray AcoHeader(int version, int count)
{
    return Word(version) + Word(count);
}

// One ACO record is ten bytes: a colour-space word and four channel words, with unused channels
// left zero.
QByteArray AcoRecord(int space, int w, int x = 0, int y = 0, int z = 0)
{
    return Word(space) + Word(w) + Word(x) + Word(y) + Word(z);
}

// Space 0 is RGB; each channel word reads as its high byte, so 0xFFFF gives 255.
const QByteArray kAcoRed = AcoRecord(0, 0xFFFF, 0, 0);
const QByteArray kAcoGreen = AcoRecord(0, 0, 0xFFFF, 0);

TEST(ExchangeImport, AcoRecords)
{
    // Only version 1 is read, and a count of zero is refused. The count caps the records read, but
    // a count past the end just reads what is there. A file is refused when no record yields a
    // colour, even if its records are well formed. A final RGB record needs only its space word
    // and three channel words, 8 bytes; with 7 it is dropped. Lab (7) and unknown spaces are
    // skipped yet still use up the count. In grayscale (8), 0 is white and 10000 black, and words
    // above 10000 give no colour. A grayscale record needs just two words.
    ExpectReads(
        &TSwatchExchange::ImportAcoBytes,
        {
            {"empty", {}, false, {}},
            {"three bytes", Bytes({0, 1, 0}), false, {}},
            {"version 0", AcoHeader(0, 1) + kAcoRed, false, {}},
            {"version 2 first", AcoHeader(2, 1) + kAcoRed, false, {}},
            {"no colours", AcoHeader(1, 0), false, {}},
            {"no record read", AcoHeader(1, 2) + AcoRecord(7, 10000) + AcoRecord(3, 1, 2, 3), false, {}},
            {"count beyond the records", AcoHeader(1, 5) + kAcoRed, true, {kRed}},
            {"count below the records", AcoHeader(1, 1) + kAcoRed + kAcoGreen, true, {kRed}},
            {"last record without its unused word", AcoHeader(1, 2) + kAcoRed + kAcoGreen.left(8), true,
             {kRed, kGreen}},
            {"last record cut in its channels", AcoHeader(1, 2) + kAcoRed + kAcoGreen.left(7), true, {kRed}},
            {"space word only", AcoHeader(1, 1) + Word(0), false, {}},
            {"high bytes of the RGB words", AcoHeader(1, 1) + AcoRecord(0, 0x8000, 0x7FFF, 0x00FF), true,
             {ColourLine(128, 127, 0)}},
            {"Lab and unknown spaces skipped", AcoHeader(1, 4) + kAcoRed + AcoRecord(7, 10000) + AcoRecord(3, 1, 2, 3)
                                                 + kAcoGreen,
             true, {kRed, kGreen}},
            {"skipped space at the end, cut short", AcoHeader(1, 2) + kAcoRed + Word(7), true, {kRed}},
            {"grayscale", AcoHeader(1, 6) + AcoRecord(8, 0) + AcoRecord(8, 10000) + AcoRecord(8, 5000)
                              + AcoRecord(8, 2500) + AcoRecord(8, 10001) + AcoRecord(8, 0xFFFF),
             true,
             {ColourLine(255, 255, 255), ColourLine(0, 0, 0), ColourLine(128, 128, 128),
              ColourLine(191, 191, 191)}},
            {"grayscale record of one word", AcoHeader(1, 1) + Word(8) + Word(10000), true, {ColourLine(0, 0, 0)}},
            {"HSB", AcoHeader(1, 6) + AcoRecord(1, 0, 0xFFFF, 0xFFFF) + AcoRecord(1, 21845, 0xFFFF, 0xFFFF)
                        + AcoRecord(1, 43690, 0xFFFF, 0xFFFF) + AcoRecord(1, 0xFFFF, 0xFFFF, 0xFFFF)
                        + AcoRecord(1, 12345, 0, 32896) + AcoRecord(1, 0, 32768, 0xFFFF),
             true,
             {kRed, kGreen, kBlue, kRed, ColourLine(128, 128, 128), ColourLine(255, 127, 127)}},
        });
}

// A CMYK swatch file as Photoshop saves it: the version 1 section, then the
// version 2 section with names, which is not read.
TEST(ExchangeImport, AcoFileInCmyk)
{
    // CMYK words are inverted, so 0xFFFF means no ink and 0 means full ink. The last record reads
    // as 255 × (49151/65535) × (52428/65535) = 255 × 0.75 × 0.8 = 153 red, 255 × 0.8 = 204 green
    // and 0 blue. The version 1 count of 4 ends reading before the version 2 header.
    const QByteArray cmyk = AcoHeader(1, 4)
                            + AcoRecord(2, 0, 0xFFFF, 0xFFFF, 0xFFFF)           // cyan ink only
                            + AcoRecord(2, 0xFFFF, 0, 0, 0xFFFF)                // magenta and yellow: red
                            + AcoRecord(2, 0xFFFF, 0xFFFF, 0xFFFF, 32768)       // half black
                            + AcoRecord(2, 49151, 0xFFFF, 0, 52428)             // 25% C, 100% Y, 20% K
                            + AcoHeader(2, 1) + AcoRecord(2, 0, 0, 0, 0)        // four inks: black
                            + Bytes({0, 0, 0, 5}) + QByteArray("\0C\0y\0a\0n\0\0", 10);
    Folder folder;
    const QString path = folder.File(QStringLiteral("cmyk.aco"));
    WriteBytes(path, cmyk);
    QStringList lines{QStringLiteral("-")};
    QString error;
    ASSERT_TRUE(TSwatchExchange::Import(QStringLiteral("ACO"), path, lines, &error)) << error.toStdString();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("-"), ColourLine(0, 255, 255), kRed, ColourLine(128, 128, 128),
                                  ColourLine(153, 204, 0)}));
}

// The RGB to HSB words of Adobe's HSB space, computed exactly.
QByteArray AcoHsbRecordOf(int r, int g, int b)
{
    // Hue in sixths of the circle, saturation d / mx and brightness mx, each scaled to 0..65535
    // and rounded. The fmod keeps a red-maximum hue in [0, 6) when blue exceeds green.
    const double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
    const double mx = std::max({rf, gf, bf}), mn = std::min({rf, gf, bf}), d = mx - mn;
    double hue = 0;
    if (d > 0) {
        if (mx == rf)
            hue = std::fmod((gf - bf) / d + 6, 6);
        else if (mx == gf)
            hue = (bf - rf) / d + 2;
        else
            hue = (rf - gf) / d + 4;
    }
    const auto word = [](double fraction) { return int(std::lround(fraction * 65535)); };
    return AcoRecord(1, word(hue / 6), word(mx == 0 ? 0 : d / mx), word(mx));
}

TEST(ExchangeImport, AcoHsbOfEveryWebSafeColour)
{
    const QStringList colours = WebSafeAndOthers();
    // The header count equals the number of records, so every colour is read.
    QByteArray file = AcoHeader(1, int(colours.size()));
    for (const QString &line : colours) {
        int r, g, b;
        TColorModel::SplitColor(line.toInt(), r, g, b);
        file += AcoHsbRecordOf(r, g, b);
    }
    QStringList lines;
    ASSERT_TRUE(TSwatchExchange::ImportAcoBytes(file, lines));
    // Exact equality means the reader's HSB-to-RGB conversion undoes this encoding for every
    // colour in the list.
    EXPECT_EQ(lines, colours);
}

// ---- ACF -------------------------------------------------------------------

struct Rgb16Case
{
    const char *line;
    bool accepted;
    int r, g, b;
};

TEST(ExchangeImport, AcfValuesLines)
{
    // Three decimal 16-bit values separated by single spaces. Each channel is the value divided by
    // 257 and truncated, so 65535 gives 255, 32896 gives 128, and 513 gives 1. Blanks, tabs and
    // control characters at either end are ignored, and leading zeros are accepted. Doubled
    // spaces, tabs between values, a wrong count of values, signs, values above 65535, trailing
    // letters and an empty line are all refused.
    const Rgb16Case cases[] = {
        {"65535 32896 0", true, 255, 128, 0},
        {"0 0 0", true, 0, 0, 0},
        {"514 513 256", true, 2, 1, 0},
        {"\t 65535 32896 0 \x01", true, 255, 128, 0},
        {"000065535 0 0", true, 255, 0, 0},
        {"65535  32896 0", false, 0, 0, 0},
        {"65535 32896", false, 0, 0, 0},
        {"1 2 3 4", false, 0, 0, 0},
        {"65535 -1 0", false, 0, 0, 0},
        {"65536 0 0", false, 0, 0, 0},
        {"0 0 4294967296", false, 0, 0, 0},
        {"0 99999999999999999999 0", false, 0, 0, 0},
        {"65535 32896 0x", false, 0, 0, 0},
        {"65535\t32896\t0", false, 0, 0, 0},
        {"a b c", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Rgb16Case &c : cases) {
        // The channels start at −1 and are compared only for accepted lines; nothing is required
        // of them on refusal.
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(TSwatchExchange::ParseRgb16(QString::fromLatin1(c.line), r, g, b), c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_EQ((std::array{r, g, b}), (std::array{c.r, c.g, c.b})) << c.line;
        }
    }
}

TEST(ExchangeImport, AcfFiles)
{
    // The header carries a values line of its own, which must not be read because values count
    // only after the data line.
    const QByteArray header = "ACF 1.0\r\nx.acf\r\n65535 0 0\r\nEntries: 2\r\n";
    ExpectReads(&TSwatchExchange::ImportAcfBytes,
                {
                    {"no data line", header + "65535 0 0\r\n#FF0000\r\n", false, {}},
                    {"empty", {}, false, {}},
                    {"data only", header + "Data:", false, {}},
                    {"no values line taken", header + "Data:\r\n65535 70000 0\r\n#FF0000\r\n", false, {}},
                    {"lower case", header + "data:\r\n65535 0 0\r\n#FF0000\r\n", true, {kRed}},
                    {"blanks and tabs round it", header + "  DATA: \t\n0 65535 0\n#00FF00", true, {kGreen}},
                    {"no line break after the last values", header + "Data:\r0 0 65535", true, {kBlue}},
                    {"names are not values", header + "Data:\r\n65535 0 0\r\n0 65535 0\r\n0 0 65535\r\n#0000FF\r\n",
                     true, {kRed, kBlue}},
                    {"a refused values line keeps its name line",
                     header + "Data:\r\n65535 0 0\r\n#FF0000\r\n65535 70000 0\r\n0 65535 0\r\n0 0 65535\r\n#0000FF\r\n",
                     true, {kRed, kBlue}},
                    {"a second data line is an ordinary line",
                     header + "Data:\r\nData:\r\n65535 0 0\r\n0 0 65535\r\n", true, {kBlue}},
                    {"Data: within a header line does not count", header + "Data: 5\r\n65535 0 0\r\n", false, {}},
                });
}

// ---- USL -------------------------------------------------------------------

TEST(ExchangeImport, UslLines)
{
    // Lines are read one by one. A line is taken when it opens with a color tag, in any case after
    // leading blanks, whose rvalue, gvalue and bvalue keys appear in any case and order. Values
    // may be double-quoted or bare, and digits stop at the first non-digit, so "7x" gives 7.
    // Single quotes, a blank after "=", values above 255, overflow, a missing or empty key, text
    // before the tag, a key on the next line and a tag named otherwise all give no colour. A lone
    // CR ends the final line.
    const QByteArray file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<swatches name=\"Sample Swatches\" version=\"1.0\">\r\n"
        "    <color name=\"#FF8000\" rvalue=\"255\" gvalue=\"128\" bvalue=\"0\"/>\r\n"  // 255, 128, 0
        "<COLOR bvalue=\"3\" RVALUE=\"1\" GValue=\"2\" />\n"                             // 1, 2, 3
        "<color rvalue=4 gvalue=5 bvalue=6/>\n"                                          // 4, 5, 6
        "<color rvalue=\"7x\" gvalue=\"8\" bvalue=\"9\"/>\n"                             // 7, 8, 9
        "<color rvalue='1' gvalue='2' bvalue='3'/>\n"
        "<color rvalue= \"1\" gvalue=\"2\" bvalue=\"3\"/>\n"
        "<color rvalue=\"256\" gvalue=\"0\" bvalue=\"0\"/>\n"
        "<color rvalue=\"99999999999\" gvalue=\"0\" bvalue=\"0\"/>\n"
        "<color rvalue=\"1\" gvalue=\"2\"/>\n"
        "<color rvalue=\"\" gvalue=\"2\" bvalue=\"3\"/>\n"
        "/><color rvalue=\"1\" gvalue=\"2\" bvalue=\"3\"/>\n"
        "<color rvalue=\"1\" gvalue=\"2\"\n bvalue=\"3\"/>\n"
        "<colors rvalue=\"1\" gvalue=\"2\" bvalue=\"3\"/>\n"
        "rvalue=\"1\" gvalue=\"2\" bvalue=\"3\"\n"
        "\t<color name=\"#0A0B0C\" rvalue=\"10\" gvalue=\"11\" bvalue=\"12\"/><!-- two -->\r"  // 10, 11, 12
        "</swatches>";
    // Any input without an accepted colour line is refused, including XML that is not USL and an
    // empty list of swatches.
    ExpectReads(&TSwatchExchange::ImportUslBytes,
                {
                    {"USL lines", file, true,
                     {ColourLine(255, 128, 0), ColourLine(1, 2, 3), ColourLine(4, 5, 6), ColourLine(7, 8, 9),
                      ColourLine(10, 11, 12)}},
                    {"empty", {}, false, {}},
                    {"XML that is no USL palette",
                     "<?xml version=\"1.0\"?>\r\n<palette>\r\n  <colour r=\"255\" g=\"0\" b=\"0\"/>\r\n</palette>\r\n",
                     false, {}},
                    {"swatches without a colour", "<swatches name=\"Empty\" version=\"1.0\">\r\n</swatches>\r\n", false,
                     {}},
                });
}

// A text, the position where the key starts in it, and the value expected, or −1 when none can be
// read.
struct KeyCase
{
    const char *text;
    qsizetype key;
    int value;
};

TEST(ExchangeImport, ValueAfterKey)
{
    // The digits must follow the key's "=" directly and end at the first non-digit, with leading
    // zeros allowed. 2147483647 is the largest value accepted; one more, or any longer run, gives
    // −1. So do no digits, a blank, a minus sign, a key cut short and a negative position.
    const KeyCase cases[] = {
        {"RVALUE=12X", 0, 12},
        {"RVALUE=007", 0, 7},
        {"<C RVALUE=255/>", 3, 255},
        {"RVALUE=2147483647", 0, 2147483647},
        {"RVALUE=2147483648", 0, -1},
        {"RVALUE=99999999999999999999999", 0, -1},
        {"RVALUE=", 0, -1},
        {"RVALUE= 5", 0, -1},
        {"RVALUE=-5", 0, -1},
        {"RVAL", 0, -1},
        {"RVALUE=5", -1, -1},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(TSwatchExchange::ValueAfterKey(QString::fromLatin1(c.text), c.key), c.value) << c.text;
}

// ---- COLOR, AI and the dispatcher --------------------------------------------

TEST(ExchangeImport, ColorTakesEveryLineAsItStands)
{
    // Lines may end in LF, CR or CR LF, and an empty line between two breaks is kept as an empty
    // line. No line follows the last break-free text, so six lines result. The bytes are decoded
    // from the code page.
    const QByteArray file("33023\n-\r \xB7\xC5\xA6\xE2\r\n16777216\r\n\r\n\xFF end");
    QStringList lines;
    ASSERT_TRUE(TSwatchExchange::ImportColorBytes(file, lines));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5), (QStringList{QStringLiteral("33023"), QStringLiteral("-"), QStringLiteral(" 溫色"),
                                            QStringLiteral("16777216"), QString()}));
    // Cp950 encodes the last line back: the byte 0xFF, which is no character, must survive
    // decoding and encoding unchanged.
    EXPECT_EQ(Cp950(lines[5]), QByteArray("\xFF end")) << "bytes that are no character are kept";
}

TEST(ExchangeImport, ColorNeedsAColourLine)
{
    // A COLOR file is accepted only when at least one of its lines is a colour. Separators,
    // labels, text and 16777216, which is one past the largest 24-bit value, do not count. All
    // lines are still appended once one colour is found.
    ExpectReads(&TSwatchExchange::ImportColorBytes,
                {
                    {"empty", {}, false, {}},
                    {"labels and separators only", "-\r\n Spring\r\n16777216\r\n\r\n", false, {}},
                    {"text that is no swatch list", "Hello,\r\nworld\r\n", false, {}},
                    {"one colour among them", "-\r\n Spring\r\n0", true,
                     {QStringLiteral("-"), QStringLiteral(" Spring"), QStringLiteral("0")}},
                });
}

// Each format's file without a colour in it: refused with a message that
// names the file, and the list as it was.
TEST(ExchangeImport, FileWithoutColoursIsRefused)
{
    struct Case
    {
        const char *format;
        QByteArray bytes;
    };
    // Each readable format, with a file that parses but holds no colour.
    const Case cases[] = {
        {"COLOR", "-\r\n Spring\r\n"},
        {"ACT", Bytes({1, 2})},
        {"ACF", "ACF 1.0\r\nx.acf\r\nData:\r\n"},
        {"ACO", Bytes({0, 1, 0, 0})},
        {"USL", "<?xml version=\"1.0\"?>\r\n<svg><rect fill=\"#FF0000\"/></svg>\r\n"},
    };
    Folder folder;
    for (const Case &c : cases) {
        // The file name uses the keyword in lower case as its extension.
        const QString path = folder.File(QStringLiteral("nothing.") + QString::fromLatin1(c.format).toLower());
        WriteBytes(path, c.bytes);
        QStringList lines{QStringLiteral("33023"), QStringLiteral(" Spring")};
        QString error;
        bool noColour = false;
        // A file without colours is refused with the noColour mark set. The message contains the
        // file's native path and the word 顏色, and the list keeps its two prior lines.
        EXPECT_FALSE(TSwatchExchange::Import(QString::fromLatin1(c.format), path, lines, &error, &noColour))
            << c.format;
        EXPECT_TRUE(noColour) << c.format;
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path)) && error.contains(QStringLiteral("顏色")))
            << c.format << ": " << error.toStdString();
        EXPECT_EQ(lines, (QStringList{QStringLiteral("33023"), QStringLiteral(" Spring")})) << c.format;
    }
}

// Refusals for other reasons than a file without colours are told apart
// from it, and a success clears the mark.
TEST(ExchangeImport, RefusalForAnotherReasonIsNotANoColourOne)
{
    Folder folder;
    const QString noData = folder.File(QStringLiteral("no-data.acf"));
    WriteBytes(noData, "ACF 1.0\r\nx.acf\r\n65535 0 0\r\n");
    const QString act = folder.File(QStringLiteral("red.act"));
    WriteBytes(act, Bytes({255, 0, 0}));
    struct Case
    {
        const char *format;
        QString path;
        bool read;
    };
    // Refusal for a missing data line, a missing file, a write-only keyword or an unknown keyword.
    // None of these is a file without colours, so the mark must end false. The last case checks
    // that a successful read also clears a mark that was preset to true.
    const Case cases[] = {
        {"ACF", noData, false},
        {"ACT", folder.File(QStringLiteral("none.act")), false},
        {"CSS", act, false},
        {"PDF", act, false},
        {"ACT", act, true},
    };
    for (const Case &c : cases) {
        QStringList lines;
        bool noColour = true;
        // A null message pointer is allowed; only the result and the mark are checked.
        EXPECT_EQ(TSwatchExchange::Import(QString::fromLatin1(c.format), c.path, lines, nullptr, &noColour), c.read)
            << c.format << " " << c.path.toStdString();
        EXPECT_FALSE(noColour) << c.format << " " << c.path.toStdString();
    }
}

TEST(ExchangeImport, AiReadsNothing)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("palette.ai"));
    // A real AI file made by its own writer, so the refusal comes from AI being write-only and not
    // from a missing file.
    ASSERT_TRUE(TSwatchExchange::ExportAi({QStringLiteral("33023")}, path));
    QStringList lines{QStringLiteral("-")};
    QString error;
    EXPECT_FALSE(TSwatchExchange::Import(QStringLiteral("AI"), path, lines, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(lines, QStringList{QStringLiteral("-")});
}

TEST(ExchangeImport, DispatcherRefusesUnknownKeywordsAndMissingFiles)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("x.act"));
    WriteBytes(path, Bytes({255, 0, 0}));
    // Keywords that are lower case, write-only, empty or padded are refused with a message, and
    // nothing is appended.
    for (const char *format : {"act", "CSS", "HTML", "", " ACT"}) {
        QStringList lines;
        QString error;
        EXPECT_FALSE(TSwatchExchange::Import(QString::fromLatin1(format), path, lines, &error)) << format;
        EXPECT_TRUE(lines.isEmpty()) << format;
        EXPECT_FALSE(error.isEmpty()) << format;
    }
    for (const char *format : {"COLOR", "ACT", "ACF", "ACO", "USL"}) {
        QStringList lines;
        QString error;
        // The path has no file behind it; each readable format must refuse and put the file name
        // in its message.
        EXPECT_FALSE(TSwatchExchange::Import(QString::fromLatin1(format), folder.File(QStringLiteral("none")), lines,
                                             &error))
            << format;
        EXPECT_TRUE(error.contains(QStringLiteral("none"))) << error.toStdString();
    }
}

TEST(ExchangeImport, RefusalNamesTheFile)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("old.aco"));
    // A version 2 header first is refused by the path-based ACO reader, which names both the file
    // and the format.
    WriteBytes(path, AcoHeader(2, 0));
    QStringList lines;
    QString error;
    EXPECT_FALSE(TSwatchExchange::ImportAco(path, lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("old.aco")) && error.contains(QStringLiteral("ACO")))
        << error.toStdString();
}

// ---- round trips -------------------------------------------------------------

TEST(ExchangeImport, WrittenColoursReadBackUnchanged)
{
    const QStringList colours = WebSafeAndOthers();
    // Separators and labels among the colours are not written.
    QStringList list = colours;
    // The inserts shift later positions, so the label lands at index 100 of the grown list; none
    // of the three inserted lines is a colour, so none is written.
    list.insert(10, QStringLiteral("-"));
    list.insert(100, QStringLiteral(" 暖色"));
    list.insert(150, QStringLiteral("16777216"));
    Folder folder;
    for (const char *format : {"ACT", "ACO", "ACF", "USL"}) {
        // The extension here is the upper-case keyword; the reader is chosen by keyword, not by
        // extension.
        const QString path = folder.File(QStringLiteral("round.") + QString::fromLatin1(format));
        ASSERT_TRUE(TSwatchExchange::Export(QString::fromLatin1(format), {list, {}, {}}, path)) << format;
        QStringList lines;
        QString error;
        ASSERT_TRUE(TSwatchExchange::Import(QString::fromLatin1(format), path, lines, &error))
            << format << ": " << error.toStdString();
        EXPECT_EQ(lines, colours) << format;
    }
    // Without its unused last word the final record is still complete.
    QByteArray aco = FileBytes(folder.File(QStringLiteral("round.ACO")));
    aco.chop(2);
    QStringList lines;
    ASSERT_TRUE(TSwatchExchange::ImportAcoBytes(aco, lines));
    EXPECT_EQ(lines, colours);
}

TEST(ExchangeImport, ColorRoundTripKeepsTheFile)
{
    Folder folder;
    const QString colorFile = folder.File(QStringLiteral("list.color"));
    // The file mixes a colour, a separator, a code-page label and the raw byte 0xFF.
    const QByteArray original("33023\r\n-\r\n \xB7\xC5\xA6\xE2\r\n\xFF\r\n");
    WriteBytes(colorFile, original);
    const QString copy = folder.File(QStringLiteral("copy.color"));
    ASSERT_TRUE(TSwatchExchange::ExportColor(colorFile, copy));
    QStringList lines;
    ASSERT_TRUE(TSwatchExchange::ImportColor(copy, lines));
    // Joining the read lines with CR LF must give the original bytes, so the copy and the read
    // keep every byte, the 0xFF included.
    EXPECT_TRUE(SameBytes(CrLfText(lines), original));
}

}  // namespace

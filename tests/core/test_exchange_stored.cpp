// Swatch exchange on the lines as a list stores them: every writer makes the
// same bytes from stored lines as from the lines as text, and every reader
// appends the same lines, for tables of ordinary and awkward inputs, short
// and long (a long USL file is read in parts side by side).
#include <QFile>
#include <gtest/gtest.h>

#include "ExchangeTesting.h"
#include "core/Eximportclass.h"
#include "core/SwatchLines.h"

using namespace exchange_testing;

namespace {

// Loads the lines into the stored form; the test fails here if Assign refuses them.
TSwatchLines Stored(const QStringList &lines)
{
    TSwatchLines stored;
    EXPECT_TRUE(stored.Assign(lines));
    return stored;
}

// Colours of every kind of line, labels with markup, characters of the code
// page and without it, digit lines that are no colours.
QStringList MixedList()
{
    QStringList lines = WebSafeAndOthers();
    lines << QStringLiteral("-") << QStringLiteral(" Spring & <Autumn> \"quoted\"") << QStringLiteral(" 溫色系")
          << QString() << QStringLiteral("007") << QStringLiteral("0") << QStringLiteral("16777215")
          << QStringLiteral("16777216") << QStringLiteral("99999999999") << QStringLiteral("--")
          << QStringLiteral("abc") << QStringLiteral("-") << ColourLine(12, 34, 56);
    return lines;
}

} // namespace

TEST(ExchangeStored, EveryWriterMakesTheSameBytesFromStoredLines)
{
    // The same file name in two folders: AI and ACF write it in the file.
    Folder textFolder, storedFolder;
    const QStringList lines = MixedList();
    const TSwatchLines stored = Stored(lines);
    for (const TExchangeFormat *format : TSwatchExchange::ExportFormats()) {
        // COLOR is skipped: its writer is given a .color file in the source, and both sources here
        // leave that field empty.
        if (format->Name == u"COLOR")
            continue;
        const QString fromText = textFolder.File(QStringLiteral("list.") + format->Extension);
        const QString fromStored = storedFolder.File(QStringLiteral("list.") + format->Extension);
        QString error;
        // Both calls use the same title, with markup characters and code-page characters in it.
        // The second source leaves the text lines empty and passes the stored lines in its fourth
        // field instead.
        ASSERT_TRUE(TSwatchExchange::Export(format->Name, {lines, QStringLiteral("溫色 & <list>"), {}}, fromText, &error))
            << error.toStdString();
        ASSERT_TRUE(TSwatchExchange::Export(format->Name, {{}, QStringLiteral("溫色 & <list>"), {}, &stored}, fromStored,
                                            &error))
            << error.toStdString();
        EXPECT_TRUE(SameBytes(FileBytes(fromStored), FileBytes(fromText))) << format->Name.toStdString();
    }
}

TEST(ExchangeStored, LongListsAreWrittenWholeInPieces)
{
    // Far more than one piece of output: every line arrives, in order.
    Folder textFolder, storedFolder;
    QStringList lines;
    // 200000 lines, with a label at every i that ends in 999. The others are i·83 taken modulo
    // 2^24, so every one is a valid 24-bit colour.
    for (int i = 0; i < 200000; ++i)
        lines << (i % 1000 == 999 ? QStringLiteral(" 第%1組").arg(i) : QString::number(i * 83 % 0x1000000));
    const TSwatchLines stored = Stored(lines);
    for (const char *name : {"HTML", "CSS", "AI"}) {
        const QString format = QString::fromLatin1(name);
        // One file name in each folder serves all three formats; the ".x" extension is not checked
        // by Export.
        const QString fromText = textFolder.File(QStringLiteral("list.x"));
        const QString fromStored = storedFolder.File(QStringLiteral("list.x"));
        ASSERT_TRUE(TSwatchExchange::Export(format, {lines, QStringLiteral("big"), {}}, fromText));
        ASSERT_TRUE(TSwatchExchange::Export(format, {{}, QStringLiteral("big"), {}, &stored}, fromStored));
        EXPECT_TRUE(SameBytes(FileBytes(fromStored), FileBytes(fromText))) << name;
    }
}

TEST(ExchangeStored, AWriteFailureWithStoredLinesLeavesNoFile)
{
    Folder folder;
    const TSwatchLines stored = Stored(MixedList());
    // The folders on this path do not exist, so opening the file fails for both kinds of source.
    const QString missing = folder.File(QStringLiteral("no/such/folder/out.css"));
    QString textError, storedError;
    EXPECT_FALSE(TSwatchExchange::Export(QStringLiteral("CSS"), {MixedList(), {}, {}}, missing, &textError));
    EXPECT_FALSE(TSwatchExchange::Export(QStringLiteral("CSS"), {{}, {}, {}, &stored}, missing, &storedError));
    // The stored-lines path must fail with the same message as the text path, and the empty folder
    // shows that no partial file is left behind.
    EXPECT_EQ(storedError, textError);
    EXPECT_TRUE(folder.IsEmpty());
}

namespace {

// A description, the keyword the dispatcher is called with, and the file's bytes.
struct ReadCase
{
    const char *what;
    const char *format;
    QByteArray bytes;
};

// Reads the file both ways: the same lines, the same answer, the same
// message.
void ExpectSameReading(const ReadCase &c)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("in"));
    WriteBytes(path, c.bytes);
    // Both targets start with the same two lines, so the comparison covers appending after
    // existing lines, not just reading into an empty list.
    const QStringList before{QStringLiteral("1"), QStringLiteral(" old")};
    QStringList text = before;
    TSwatchLines stored = Stored(before);
    QString textError, storedError;
    bool textNoColour = false, storedNoColour = false;
    const bool textRead = TSwatchExchange::Import(QString::fromLatin1(c.format), path, text, &textError, &textNoColour);
    const bool storedRead =
        TSwatchExchange::Import(QString::fromLatin1(c.format), path, stored, &storedError, &storedNoColour);
    EXPECT_EQ(storedRead, textRead) << c.what;
    EXPECT_EQ(storedError, textError) << c.what;
    EXPECT_EQ(storedNoColour, textNoColour) << c.what;
    // The stored lines are turned back into text so both results can be compared line by line.
    EXPECT_EQ(stored.ToStringList(), text) << c.what;
}

QByteArray LongUsl(const QByteArray &lineEnd)
{
    // Some 12 MB: read in several parts.
    QByteArray file = "<?xml version=\"1.0\"?>" + lineEnd + "<swatches>" + lineEnd;
    for (int i = 0; i < 200000; ++i) {
        // The multiplication wraps in 32-bit unsigned arithmetic; shifting and masking leave a
        // 24-bit value. Its low, middle and high bytes become the rvalue, gvalue and bvalue.
        const int c = i * 2654435761u >> 8 & 0xFFFFFF;
        file += "    <color name=\"#" + QByteArray::number(c, 16) + "\" rvalue=\"" + QByteArray::number(c & 0xFF)
                + "\" gvalue=\"" + QByteArray::number(c >> 8 & 0xFF) + "\" bvalue=\"" + QByteArray::number(c >> 16)
                + "\"/>" + (i % 3 == 0 ? "\r\n" : lineEnd);
        // After every 5000th colour comes one more colour whose name is in code-page bytes.
        if (i % 5000 == 0)
            file += "    <color name=\"\xB7\xC5\xA6\xE2\" rvalue=\"1\" gvalue=\"2\" bvalue=\"3\"/>" + lineEnd;
    }
    return file + "</swatches>" + lineEnd;
}

} // namespace

TEST(ExchangeStored, EveryReaderAppendsTheSameLinesAsStoredLines)
{
    QByteArray act;
    for (int i = 0; i < 256; ++i)
        act += Bytes({i, 255 - i, i / 2});
    // The cases reuse the awkward inputs of the reader tests: raw and double-byte bytes, every
    // line end, refused values and pairing in ACF, a final ACO record without its fourth channel
    // word, malformed USL tags and keys, and files without colours. ExpectSameReading checks each
    // one both ways.
    const QList<ReadCase> cases{
        {"COLOR with every line end and raw bytes", "COLOR", "33023\n-\r \xB7\xC5\xA6\xE2\r\n16777216\r\n\r\n\xFF end"},
        {"COLOR without a colour", "COLOR", "-\r\n label\r\n"},
        {"COLOR empty", "COLOR", ""},
        {"ACT", "ACT", act},
        {"ACT with a count record", "ACT", act + Bytes({0, 5, 0xFF, 0xFF})},
        {"ACT cut short", "ACT", Bytes({1, 2, 3, 4, 5})},
        {"ACF", "ACF",
         "ACF 1.0\r\nname\r\n \tdata: \r\n65535 32896 0\r\n#FF8000\r\n65535  32896 0\r\nname\r\n1 2 3 4\r\nx\r\n"
         "65535 -1 0\r\nx\r\n257 514 771\rx\n\xB7\xC5 1 2\r\n\xA6\xE2\r\n 514 771 1028 \r\n"},
        {"ACF without data", "ACF", "ACF 1.0\r\nEntries: 0\r\n"},
        {"ACF with a double-byte data line", "ACF", "\xB7\xC5" "Data:\r\n65535 0 0\r\n#FF0000\r\n"},
        {"ACO", "ACO", Bytes({0, 1, 0, 2, 0, 0, 0xFF, 0xFF, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3})},
        {"ACO of another version", "ACO", Bytes({0, 2, 0, 0})},
        {"USL", "USL",
         "<COLOR bvalue=\"3\" RVALUE=\"1\" GValue=\"2\" />\n<color rvalue=4 gvalue=5 bvalue=6/>\r"
         "<color r\"value=\"7\" gvalue=\"8\" bvalue=\"9\"/>\r\n<c\"olor rvalue=\"7\" gvalue=\"8\" bvalue=\"9\"/>\n"
         "/><color rvalue=\"1\" gvalue=\"2\" bvalue=\"3\"/>\n<color rvalue=\"256\" gvalue=\"0\" bvalue=\"0\"/>\n"
         "<color name=\"\xB7\xC5\xA6\xE2\" rvalue=\"10\" gvalue=\"20\" bvalue=\"30\"/>\n"
         "<color name=\"\xA4" "R\" VALUE=\"40\" rvalue=\"11\" gvalue=\"21\" bvalue=\"31\"/>\n"
         "<color rvalue=\"99999999999\" gvalue=\"0\" bvalue=\"0\"/>\n<color rvalue=\"007\" gvalue=\"8\" bvalue=\"9\"/>"},
        {"USL without a colour", "USL", "<swatches>\r\n</swatches>\r\n"},
        {"long USL, CR LF", "USL", LongUsl("\r\n")},
        {"long USL, CR", "USL", LongUsl("\r")},
        {"long USL, LF", "USL", LongUsl("\n")},
    };
    for (const ReadCase &c : cases)
        ExpectSameReading(c);
}

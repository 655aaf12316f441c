// The table of exchange formats: what the wizard lists, filters and explains
// for each format, and the writers and readers it calls.
#include <gtest/gtest.h>

#include "ExchangeTesting.h"
#include "core/Eximportclass.h"

using namespace exchange_testing;

namespace {

// One expected entry of the format table: the keyword, the file extension, the file-dialog filter
// in "text|pattern" form, the explanation that starts with the keyword and a colon, and whether
// the format can be written and read.
struct FormatRow
{
    const char *name;
    const char *extension;
    const char *filter;
    const char *explain;
    bool exports, imports;
};

// Collects each format's Name in list order, so a list of formats can be compared with a plain
// list of keywords.
QStringList NamesOf(const QList<const TExchangeFormat *> &formats)
{
    QStringList names;
    for (const TExchangeFormat *format : formats)
        names.append(format->Name);
    return names;
}

TEST(ExchangeFormats, EveryFormatInTheWizardsOrder)
{
    // The rows must stand in the order Formats() returns, because the loop below pairs them by
    // index; moving an entry on either side fails every row from there on.
    const FormatRow rows[] = {
        {"COLOR", "color", "COLOR files (*.color)|*.color", "COLOR:支援此格式的軟體：綺彩匣。", true, true},
        {"ACT", "act", "ACT files (*.act)|*.act", "ACT:支援此格式的軟體：Fireworks、Photoshop...等軟體。", true, true},
        {"ACF", "acf", "ACF files (*.acf)|*.acf",
         "ACF:支援此格式的軟體：FreeHand、CorelDRAW、Corel Photo-Paint、FrameMaker...等軟體。", true, true},
        {"ACO", "aco", "ACO files (*.aco)|*.aco", "ACO:支援此格式的軟體：Photoshop、CorelDRAW、Corel Photo-Paint...等軟體。",
         true, true},
        {"AI", "ai", "AI files (*.ai)|*.ai", "AI:支援此格式的軟體：Illustrator。", true, false},
        {"USL", "usl", "USL files (*.usl)|*.usl", "USL:支援此格式的軟體：PhotoImpact。", true, true},
        {"CSS", "css", "CSS files (*.css)|*.css", "CSS:支援此格式的軟體：各類型網頁編輯器及瀏覽器。", true, false},
        {"HTML", "html", "HTML files (*.html)|*.html", "HTML:支援此格式的軟體：各類型網頁編輯器及瀏覽器。", true, false},
    };
    const QList<TExchangeFormat> &formats = TSwatchExchange::Formats();
    // ASSERT rather than EXPECT: on a size mismatch the indexed loop would read past the end of
    // one of the two lists.
    ASSERT_EQ(formats.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const FormatRow &row = rows[i];
        const TExchangeFormat &format = formats[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(format.Name, QString::fromUtf8(row.name));
        EXPECT_EQ(format.Extension, QString::fromUtf8(row.extension));
        EXPECT_EQ(format.Filter, QString::fromUtf8(row.filter));
        EXPECT_EQ(format.Explain, QString::fromUtf8(row.explain));
        EXPECT_EQ(format.CanExport(), row.exports);
        EXPECT_EQ(format.CanImport(), row.imports);
        // Pointer equality, not name equality: FindFormat must hand back the address of this very
        // entry of the table.
        EXPECT_EQ(TSwatchExchange::FindFormat(format.Name), &format);
    }
}

TEST(ExchangeFormats, WizardListsForExportAndImport)
{
    // Export lists all eight formats in table order, while import drops AI, CSS and HTML, the
    // three rows whose imports flag is false; the order of the table is kept in both.
    EXPECT_EQ(NamesOf(TSwatchExchange::ExportFormats()),
              QString::fromLatin1("COLOR ACT ACF ACO AI USL CSS HTML").split(u' '));
    EXPECT_EQ(NamesOf(TSwatchExchange::ImportFormats()), QString::fromLatin1("COLOR ACT ACF ACO USL").split(u' '));
}

TEST(ExchangeFormats, NamesMatchExactly)
{
    // Lookup is exact: case counts, blanks around the keyword are not trimmed, and an empty or
    // unlisted keyword gives nullptr.
    for (const char *name : {"act", "Html", " ACT", "ACT ", "", "PDF"})
        EXPECT_EQ(TSwatchExchange::FindFormat(QString::fromLatin1(name)), nullptr) << name;
}

TEST(ExchangeFormats, ExplanationIsTheTextAfterTheFirstColon)
{
    // ExplainText returns only what follows the first colon, so the keyword and its colon are cut
    // from the table's text.
    EXPECT_EQ(TSwatchExchange::FindFormat(QStringLiteral("ACT"))->ExplainText(),
              QStringLiteral("支援此格式的軟體：Fireworks、Photoshop...等軟體。"));
    // A default-constructed format tests the rule apart from the table: with "X:a:b" only the
    // first colon splits, giving "a:b", and text without any colon gives an empty string.
    TExchangeFormat format;
    format.Explain = QStringLiteral("X:a:b");
    EXPECT_EQ(format.ExplainText(), QStringLiteral("a:b"));
    format.Explain = QStringLiteral("no colon");
    EXPECT_EQ(format.ExplainText(), QString());
}

// Through the table alone, as the wizard calls it: each readable format
// reads back the colours its writer wrote.
TEST(ExchangeFormats, ReadableFormatsReadWhatTheyWrite)
{
    const QStringList colours = WebSafeAndOthers();
    Folder folder;
    const QString colorFile = folder.File(QStringLiteral("list.color"));
    WriteBytes(colorFile, CrLfText(colours));
    // The third field names a .color file that holds the same lines with CR LF breaks; the COLOR
    // entry's writer is given it along with the lines.
    const TExportSource source{colours, QStringLiteral("List"), colorFile};
    for (const TExchangeFormat *format : TSwatchExchange::ImportFormats()) {
        SCOPED_TRACE(format->Name.toStdString());
        const QString path = folder.File(QStringLiteral("round.") + format->Extension);
        QString error;
        ASSERT_TRUE(format->Write(source, path, &error)) << error.toStdString();
        QStringList lines;
        // Read takes the written file's bytes rather than its path and appends to lines, which
        // starts empty, so the comparison sees exactly what was appended.
        ASSERT_TRUE(format->Read(FileBytes(path), lines, &error)) << error.toStdString();
        EXPECT_EQ(lines, colours);
    }
}

TEST(ExchangeFormats, WriteOnlyFormatsAreNotImported)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("list.css"));
    // A CSS file of one colour line "255" with empty title and file fields gives an existing file
    // for the refused imports below.
    ASSERT_TRUE(TSwatchExchange::Export(QStringLiteral("CSS"), {{QStringLiteral("255")}, {}, {}}, path));
    for (const TExchangeFormat &format : TSwatchExchange::Formats()) {
        if (format.CanImport())
            continue;
        // The list is seeded with "-" so the test can see that a refused import leaves the list as
        // it was; the message must also name the refused format.
        QStringList lines{QStringLiteral("-")};
        QString error;
        EXPECT_FALSE(TSwatchExchange::Import(format.Name, path, lines, &error)) << format.Name.toStdString();
        EXPECT_TRUE(error.contains(format.Name)) << error.toStdString();
        EXPECT_EQ(lines, QStringList{QStringLiteral("-")});
    }
}

} // namespace

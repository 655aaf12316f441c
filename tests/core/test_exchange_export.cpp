// Swatch exchange writers: every format's bytes from one fixed list, the
// edge lists, and failures that must leave no file behind.
#include <QDate>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include "ExchangeTesting.h"
#include "core/Eximportclass.h"

using namespace exchange_testing;

namespace {

// Colours, a separator, labels (one that looks like markup, one in Chinese,
// an empty one) and a digit line beyond the last colour, which is a label.
const QStringList &GoldenList()
{
    // Numbers are packed colours with R in the low byte, like MakeColor. 16777216 is one beyond
    // 0xFFFFFF, so only HTML keeps it, and it appears there as a label. The list is static so
    // every test shares one instance.
    static const QStringList lines{
        QStringLiteral("33023"),     // 255, 128, 0
        QStringLiteral(" Spring"),
        QStringLiteral("0"),         // black
        QStringLiteral("-"),
        QStringLiteral("16777215"),  // white
        QStringLiteral("78770"),     // 178, 51, 1: 178 / 255 rounds differently in double
        QStringLiteral("16777216"),
        QStringLiteral(" <b>\"Tom\" & Jerry</b>"),
        QStringLiteral(" 暖色"),
        QString(),
    };
    return lines;
}

// The same list without a colour.
const QStringList &NoColourList()
{
    // The out-of-range number again falls among the labels.
    static const QStringList lines{QStringLiteral("-"), QStringLiteral(" Spring"), QStringLiteral("16777216")};
    return lines;
}

// ExportAi takes the date as a parameter, so a fixed day makes the header comparable byte for
// byte.
const QDate kDay(2024, 3, 5);

// Sets the program's locale for one test.
class LocaleScope
{
public:
    // saved_ is constructed before the body runs. A default QLocale copies the current default, so
    // the previous locale is captured before setDefault replaces it, and the destructor restores
    // it.
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// Each colour takes two data lines, a 16-bit triple and a hex code, so Entries is half the number
// of data lines. The file name is the second header line.
QByteArray ExpectedAcf(const QString &fileName, const QStringList &data)
{
    const QStringList header{
        QStringLiteral("ACF 1.0"),
        fileName,
        QStringLiteral("LibraryVersion: 1.0"),
        QStringLiteral("Copyright: "),
        QStringLiteral("AboutMessage: "),
        QStringLiteral("Names: Partial"),
        QStringLiteral("Rows: 12"),
        QStringLiteral("Columns: 12"),
        QStringLiteral("Entries: %1").arg(data.size() / 2),
        QStringLiteral("Prefix: "),
        QStringLiteral("Suffix: "),
        QStringLiteral("Type: Process"),
        QStringLiteral("Models: RGB"),
        QStringLiteral("PreferredModel: RGB"),
        QStringLiteral("Data:"),
    };
    return CrLfText(header + data);
}

// The palette lines go between "0 0 Pb" and "PB". Only the title and the date vary between files.
QByteArray ExpectedAi(const QString &title, const QString &date, const QStringList &palette)
{
    const QStringList head{
        QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0"),
        QStringLiteral("%%Creator: 綺彩匣"),
        QStringLiteral("%%For: 綺彩匣"),
        QStringLiteral("%%Title: ") + title,
        QStringLiteral("%%CreationDate: ") + date,
        QStringLiteral("%%BoundingBox: 224 631 268 661"),
        QStringLiteral("%%HiResBoundingBox: 224.065 631 268 660.5208"),
        QStringLiteral("%%DocumentProcessColors: Black"),
        QStringLiteral("%%DocumentFonts: Verdana"),
        QStringLiteral("%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0"),
        QStringLiteral("%%+ procset Adobe_typography_AI5 1.0 0"),
        QStringLiteral("%%+ procset Adobe_screens_AI5 1.0 0"),
        QStringLiteral("%%+ procset Adobe_blend_AI5 1.0 0"),
        QStringLiteral("%%+ procset Adobe_Illustrator_AI6_vars Adobe_Illustrator_AI6"),
        QStringLiteral("%%+ procset Adobe_Illustrator_AI5 1.0 0"),
        QStringLiteral("%AI5_FileFormat 2.0"),
        QStringLiteral("%AI3_ColorUsage: Color"),
        QStringLiteral("%%AI6_ColorSeparationSet: 1 1 (AI6 Default Color Separation Set)"),
        QStringLiteral("%%+ Options: 1 16 0 1 0 1 1 1 0 1 1 1 1 18 0 0 0 0 0 0 0 0 -1 -1"),
        QStringLiteral("%%+ PPD: 1 21 0 0 60 45 2 2 1 0 0 1 0 0 0 0 0 0 0 0 0 0 ()"),
        QStringLiteral("%AI3_TemplateBox: 306 396 306 396"),
        QStringLiteral("%AI3_TileBox: 31 31 583 761"),
        QStringLiteral("%AI3_DocumentPreview: None"),
        QStringLiteral("%AI5_ArtSize: 612 792"),
        QStringLiteral("%AI5_RulerUnits: 2"),
        QStringLiteral("%AI5_ArtFlags: 1 0 0 1 0 0 0 1 0"),
        QStringLiteral("%AI5_TargetResolution: 800"),
        QStringLiteral("%AI5_NumLayers: 1"),
        QStringLiteral("%AI5_OpenToView: -78 780 1 826 581 58 0 1 2 40"),
        QStringLiteral("%AI5_OpenViewLayers: 1"),
        QStringLiteral("%%EndComments"),
        QStringLiteral("%%BeginProlog"),
        QStringLiteral("%%EndProlog"),
        QStringLiteral("%%BeginSetup"),
        QStringLiteral("%AI5_BeginPalette"),
        QStringLiteral("0 0 Pb"),
    };
    const QStringList tail{QStringLiteral("PB"), QStringLiteral("%AI5_EndPalette"), QStringLiteral("%%EndSetup"),
                           QStringLiteral("%%Trailer"), QStringLiteral("%%EOF")};
    return CrLfText(head + palette + tail);
}

// Colour elements are placed between the fixed XML prolog and the closing element.
QByteArray ExpectedUsl(const QStringList &colours)
{
    return CrLfText(QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                                QStringLiteral("<swatches name=\"Sample Swatches\" version=\"1.0\">")}
                    + colours + QStringList{QStringLiteral("</swatches>")});
}

// The heading goes between the h2 tags. The blocks follow inside the table cell, one per line.
QByteArray ExpectedHtml(const QString &heading, const QStringList &blocks)
{
    const QString head = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"><meta name=\"generator\" "
        "content=\"綺彩匣Tintaro\"><title>綺彩匣HTML顏色表</title><style type=\"text/css\"><!-- .blockframe { border: "
        "1px solid #666666; } div.info { float: left; width: 280px; margin: 0 20px 20px 0; } div.outer { float: left; "
        "border: 1px solid #CCC; padding: 1px; } div.shadow { padding: 1px; } div.color { width: 50px; height: 50px; "
        "padding: 0; margin: 0; } div.caption { text-align: left; float: left; color: #555; font-size: 12px; "
        "line-height: 16px; margin: 0 0 0 10px; font-family: Verdana, Arial, Helvetica, sans-serif; } div.lineblock "
        "{ text-align: left; clear: both;} h3 { margin: 0 0 4px 0; padding: 0 0 2px 0; width: 160px; font-size: "
        "13px; font-weight: bold; border-bottom: 1px solid #E6E6E6; } --></style></head><body><h2>");
    const QString tableStart = QStringLiteral(
        "</h2><table width=\"100%\"  border=\"0\" cellpadding=\"10\" cellspacing=\"0\" class=\"blockframe\" "
        "align=\"center\"><tr> <td align=\"center\">");
    const QString footer = QStringLiteral(
        "</td></tr></table><center><p>Created by <a href=\"https://qicaixia.example/\" target=\"_blank\" "
        "title=\"前往「綺彩匣多功能配色工具」官方網站\">Tintaro</a></center></body></html>");
    return CrLfText(QStringList{head, heading, tableStart} + blocks + QStringList{footer});
}

// Each colour gives five lines. The hex code appears as the swatch background, the h3 caption and
// the HTML field.
QStringList HtmlColourBlock(const QString &hex, const QString &rgb, const QString &hsb)
{
    return {QStringLiteral("<div class=\"info\"><div class=\"outer\"><div class=\"shadow\" style=\"border:1px solid "
                           "#999999;background-color:#CCCCCC;\"><div class=\"color\" style=\"background-color:"),
            u'#' + hex,
            QStringLiteral("\"></div></div></div><div class=\"caption\">"),
            QStringLiteral("<h3>#%1</h3>HTML: #%1<br>RGB: %2<br>HSB: %3").arg(hex, rgb, hsb),
            QStringLiteral("</div></div>")};
}

QString HtmlLabel(const QString &text)
{
    return QStringLiteral("<div class=\"lineblock\">") + text + QStringLiteral("</div>");
}

// This line is what the "-" separator becomes in HTML.
const QString kHtmlRule = QStringLiteral("<div class=\"lineblock\"><hr size=\"1\"></div>");

// Each case holds a format keyword for Export, the file name to write in the temporary folder, and
// the whole expected file.
struct GoldenCase
{
    const char *format;
    const char *fileName;
    QByteArray expected;
};

// ---- golden bytes ----------------------------------------------------------

TEST(ExchangeExport, GoldenBytesOfEveryFormat)
{
    // ACT has no header and writes three bytes per colour. ACF scales each 8-bit channel by 257,
    // so 128 becomes 32896, 178 becomes 45746 and 1 becomes 257. CSS ends each rule with "}\n" and
    // then "\r\n". HTML escapes the title and the labels, keeps their leading space, and places
    // the out-of-range number among the labels in list order.
    const QList<GoldenCase> cases{
        {"ACT", "golden.act", Bytes({0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xB2, 0x33, 0x01})},
        {"ACO", "golden.aco",
         Bytes({0x00, 0x01, 0x00, 0x04,                                      // version 1, four colours
                0x00, 0x00, 0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00,  // RGB 255, 128, 0
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // black
                0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,  // white
                0x00, 0x00, 0xB2, 0xB2, 0x33, 0x33, 0x01, 0x01, 0x00, 0x00})},
        {"ACF", "golden.acf",
         ExpectedAcf(QStringLiteral("golden.acf"),
                     {QStringLiteral("65535 32896 0"), QStringLiteral("#FF8000"), QStringLiteral("0 0 0"),
                      QStringLiteral("#000000"), QStringLiteral("65535 65535 65535"), QStringLiteral("#FFFFFF"),
                      QStringLiteral("45746 13107 257"), QStringLiteral("#B23301")})},
        {"USL", "golden.usl",
         ExpectedUsl({QStringLiteral("    <color name=\"#FF8000\" rvalue=\"255\" gvalue=\"128\" bvalue=\"0\"/>"),
                      QStringLiteral("    <color name=\"#000000\" rvalue=\"0\" gvalue=\"0\" bvalue=\"0\"/>"),
                      QStringLiteral("    <color name=\"#FFFFFF\" rvalue=\"255\" gvalue=\"255\" bvalue=\"255\"/>"),
                      QStringLiteral("    <color name=\"#B23301\" rvalue=\"178\" gvalue=\"51\" bvalue=\"1\"/>")})},
        {"CSS", "golden.css",
         QByteArray("._FF8000 {\r\n    Color: #FF8000;\r\n}\n\r\n"
                    "._000000 {\r\n    Color: #000000;\r\n}\n\r\n"
                    "._FFFFFF {\r\n    Color: #FFFFFF;\r\n}\n\r\n"
                    "._B23301 {\r\n    Color: #B23301;\r\n}\n\r\n")},
        {"HTML", "golden.html",
         ExpectedHtml(QStringLiteral("Spring &amp; &lt;Autumn&gt;"),
                      HtmlColourBlock(QStringLiteral("FF8000"), QStringLiteral("255,128,0"), QStringLiteral("30,100,100"))
                          + QStringList{HtmlLabel(QStringLiteral(" Spring"))}
                          + HtmlColourBlock(QStringLiteral("000000"), QStringLiteral("0,0,0"), QStringLiteral("0,0,0"))
                          + QStringList{kHtmlRule}
                          + HtmlColourBlock(QStringLiteral("FFFFFF"), QStringLiteral("255,255,255"),
                                            QStringLiteral("0,0,100"))
                          + HtmlColourBlock(QStringLiteral("B23301"), QStringLiteral("178,51,1"),
                                            QStringLiteral("17,100,69"))
                          + QStringList{HtmlLabel(QStringLiteral("16777216")),
                                        HtmlLabel(QStringLiteral(" &lt;b&gt;&quot;Tom&quot; &amp; Jerry&lt;/b&gt;")),
                                        HtmlLabel(QStringLiteral(" 暖色")), HtmlLabel(QString())})},
    };
    Folder folder;
    // The source holds the lines, the title and a .color file path. The path is empty because none
    // of these formats copies a file.
    const TExportSource source{GoldenList(), QStringLiteral("Spring & <Autumn>"), QString()};
    for (const GoldenCase &c : cases) {
        const QString path = folder.File(QString::fromLatin1(c.fileName));
        QString error;
        ASSERT_TRUE(TSwatchExchange::Export(QString::fromLatin1(c.format), source, path, &error))
            << c.format << ": " << error.toStdString();
        // Every format is written from the same source. A mismatch names the format through the
        // streamed message.
        EXPECT_TRUE(SameBytes(FileBytes(path), c.expected)) << c.format;
    }
}

TEST(ExchangeExport, GoldenAiPalette)
{
    // The Taiwan locale gives the short date "2024/3/5", and the Chinese file name goes into the
    // title line.
    const LocaleScope taiwan(QLocale(QLocale::Chinese, QLocale::Taiwan));
    Folder folder;
    const QString path = folder.File(QStringLiteral("調色盤.ai"));
    QString error;
    ASSERT_TRUE(TSwatchExchange::ExportAi(GoldenList(), path, &error, kDay)) << error.toStdString();
    // Channels are written as v/255 to 15 significant digits: 128/255 is 0.501960784313725. Each
    // colour is followed by a "Pc" line.
    const QByteArray expected = ExpectedAi(
        QStringLiteral("調色盤.ai"), QStringLiteral("2024/3/5"),
        {QStringLiteral("1 0.501960784313725 0 Xa"), QStringLiteral("Pc"), QStringLiteral("0 0 0 Xa"),
         QStringLiteral("Pc"), QStringLiteral("1 1 1 Xa"), QStringLiteral("Pc"),
         QStringLiteral("0.698039215686275 0.2 0.00392156862745098 Xa"), QStringLiteral("Pc")});
    EXPECT_TRUE(SameBytes(FileBytes(path), expected));
}

TEST(ExchangeExport, AiNumbersUseADotWhateverTheLocale)
{
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The ASSERT proves the comma locale took effect, so the dots below show the exporter ignores
    // it. The date itself stays in the German short form.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    Folder folder;
    const QString path = folder.File(QStringLiteral("de.ai"));
    ASSERT_TRUE(TSwatchExchange::ExportAi({QStringLiteral("33023")}, path, nullptr, kDay));
    EXPECT_TRUE(SameBytes(FileBytes(path), ExpectedAi(QStringLiteral("de.ai"), QStringLiteral("05.03.24"),
                                                      {QStringLiteral("1 0.501960784313725 0 Xa"),
                                                       QStringLiteral("Pc")})));
}

// Code page 950 has ASCII digits only: a locale's own digits become those,
// and a date it still cannot hold is written in ISO form.
TEST(ExchangeExport, AiDateInTheLocalesShortFormWithAsciiDigits)
{
    struct Case
    {
        const char *locale;
        const char *date;
    };
    const Case cases[] = {
        {"ar_EG", "5/3/2024"},   // Arabic-Indic digits with right-to-left marks
        {"fa_IR", "2024/3/5"},   // Persian digits
        {"mr_IN", "5/3/24"},     // Devanagari digits
        {"zh_TW", "2024/3/5"},
        {"en_US", "3/5/24"},
        {"bg_BG", "2024-03-05"}, // "5.03.24 г.": no Cyrillic in code page 950
    };
    Folder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The scope object lives for one iteration only, so each case starts from the locale
        // restored by the previous one.
        const LocaleScope scope{QLocale(QString::fromLatin1(c.locale))};
        const QString path = folder.File(QString::fromLatin1(c.locale) + QStringLiteral(".ai"));
        QString error;
        ASSERT_TRUE(TSwatchExchange::ExportAi({QStringLiteral("33023")}, path, &error, kDay)) << error.toStdString();
        // Only the file name, not the full path, appears in the title.
        EXPECT_TRUE(SameBytes(FileBytes(path), ExpectedAi(QFileInfo(path).fileName(), QString::fromLatin1(c.date),
                                                          {QStringLiteral("1 0.501960784313725 0 Xa"),
                                                           QStringLiteral("Pc")})));
    }
}

TEST(ExchangeExport, AiThroughTheDispatcherIsDatedToday)
{
    Folder folder;
    const QString viaKeyword = folder.File(QStringLiteral("a.ai"));
    const QString direct = folder.File(QStringLiteral("b.ai"));
    const QDate before = QDate::currentDate();
    // Export("AI") dates the file with the current day. It is compared with a direct export dated
    // with the day read beforehand.
    ASSERT_TRUE(TSwatchExchange::Export(QStringLiteral("AI"), {GoldenList(), {}, {}}, viaKeyword));
    ASSERT_TRUE(TSwatchExchange::ExportAi(GoldenList(), direct, nullptr, before));
    if (QDate::currentDate() != before)
        GTEST_SKIP() << "the date changed during the test";
    QByteArray expected = FileBytes(direct);
    // The two files differ only in their title lines.
    expected.replace("%%Title: b.ai", "%%Title: a.ai");
    EXPECT_TRUE(SameBytes(FileBytes(viaKeyword), expected));
}

TEST(ExchangeExport, ColorCopiesTheListFileByteForByte)
{
    Folder folder;
    // Mixed line ends, no final break and Big5 text: nothing is normalised.
    const QByteArray original = QByteArray("33023\n-\r \xB7\xC5\xA6\xE2\r\n16777216\r\n\r\n end", 31);
    const QString colorFile = folder.File(QStringLiteral("list.color"));
    WriteBytes(colorFile, original);
    const QString target = folder.File(QStringLiteral("copy.color"));
    // The target already holds 100 bytes, more than the 31-byte original, so any leftover tail
    // would show up in the comparison.
    WriteBytes(target, QByteArray(100, 'x'));
    ASSERT_TRUE(TSwatchExchange::Export(QStringLiteral("COLOR"), {{}, {}, colorFile}, target));
    EXPECT_TRUE(SameBytes(FileBytes(target), original));
}

TEST(ExchangeExport, ListWithoutColours)
{
    // With no colours, ACT and CSS are empty files and ACO is a header with a count of zero. HTML
    // still writes the rule and both labels.
    const QList<GoldenCase> cases{
        {"ACT", "empty.act", QByteArray()},
        {"ACO", "empty.aco", Bytes({0x00, 0x01, 0x00, 0x00})},
        {"ACF", "empty.acf", ExpectedAcf(QStringLiteral("empty.acf"), {})},
        {"USL", "empty.usl", ExpectedUsl({})},
        {"CSS", "empty.css", QByteArray()},
        {"HTML", "empty.html",
         ExpectedHtml(QStringLiteral("Empty"), {kHtmlRule, HtmlLabel(QStringLiteral(" Spring")),
                                                HtmlLabel(QStringLiteral("16777216"))})},
    };
    Folder folder;
    for (const GoldenCase &c : cases) {
        const QString path = folder.File(QString::fromLatin1(c.fileName));
        // An existing, longer target is replaced, not overwritten in place.
        WriteBytes(path, QByteArray(5000, 'x'));
        ASSERT_TRUE(TSwatchExchange::Export(QString::fromLatin1(c.format),
                                            {NoColourList(), QStringLiteral("Empty"), {}}, path))
            << c.format;
        EXPECT_TRUE(SameBytes(FileBytes(path), c.expected)) << c.format;
    }
    const QString ai = folder.File(QStringLiteral("empty.ai"));
    ASSERT_TRUE(TSwatchExchange::ExportAi(NoColourList(), ai, nullptr, kDay));
    // No LocaleScope is active here, so the expected date is built from whatever locale the test
    // runs under.
    EXPECT_TRUE(SameBytes(FileBytes(ai), ExpectedAi(QStringLiteral("empty.ai"), QLocale().toString(kDay, QLocale::ShortFormat), {})));
}

TEST(ExchangeExport, HtmlReferencesCharactersBig5Lacks)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("refs.html"));
    // A byte that was read but is no Big5 character goes back out unchanged.
    const QString rawByteLabel = Cp950Decode(QByteArrayView("\xFF x", 3));
    // 🎨 is U+1F3A8, which Big5 lacks. In the title it is written as the decimal reference
    // &#127912;.
    ASSERT_TRUE(TSwatchExchange::ExportHtml({rawByteLabel}, QStringLiteral("調色盤🎨"), path));
    const QByteArray bytes = FileBytes(path);
    EXPECT_TRUE(bytes.contains(Cp950(QStringLiteral("<h2>\r\n調色盤&#127912;\r\n</h2>"))));
    EXPECT_TRUE(bytes.contains(QByteArray("<div class=\"lineblock\">\xFF x</div>\r\n")));
}

// ---- failures --------------------------------------------------------------

TEST(ExchangeExport, UnknownKeywordWritesNothing)
{
    Folder folder;
    // Keywords match exactly: lower case, mixed case, an empty string, a trailing space and an
    // unknown name are all refused. Each refusal sets an error message.
    for (const char *format : {"act", "Html", "PDF", "", "ACT "}) {
        QString error;
        EXPECT_FALSE(TSwatchExchange::Export(QString::fromLatin1(format), {GoldenList(), {}, {}},
                                             folder.File(QStringLiteral("out")), &error))
            << format;
        EXPECT_FALSE(error.isEmpty()) << format;
    }
    // Even the refused exports must not create the output file.
    EXPECT_TRUE(folder.IsEmpty());
}

TEST(ExchangeExport, FailedWritesLeaveNoFile)
{
    Folder folder;
    const QString colorFile = folder.File(QStringLiteral("list.color"));
    WriteBytes(colorFile, "0\r\n");
    const QString readOnly = folder.File(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    // A directory without write permission makes every format fail when it creates its output.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const TExportSource source{GoldenList(), QStringLiteral("List"), colorFile};
    for (const char *format : {"COLOR", "ACT", "ACF", "ACO", "AI", "USL", "CSS", "HTML"}) {
        QString error;
        EXPECT_FALSE(TSwatchExchange::Export(QString::fromLatin1(format), source,
                                             QDir(readOnly).filePath(QStringLiteral("out")), &error))
            << format;
        EXPECT_FALSE(error.isEmpty()) << format;
        // A folder where the file should be is refused too.
        EXPECT_FALSE(TSwatchExchange::Export(QString::fromLatin1(format), source, folder.Path())) << format;
    }
    // Write permission is given back before the directory is checked for stray or temporary files.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(readOnly).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(ExchangeExport, ColorWithoutItsListFileFails)
{
    Folder folder;
    QString error;
    // A .color export needs its source list file, and a missing one is an error rather than an
    // empty copy.
    EXPECT_FALSE(TSwatchExchange::ExportColor(folder.File(QStringLiteral("missing.color")),
                                              folder.File(QStringLiteral("copy.color")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(folder.IsEmpty());
}

TEST(ExchangeExport, AcoRefusesMoreColoursThanItsCountHolds)
{
    Folder folder;
    const QString path = folder.File(QStringLiteral("big.aco"));
    // The ACO count field holds at most 65535. Exactly that many colours still export, giving a
    // 4-byte header plus 10 bytes per colour.
    QStringList lines(65535, QStringLiteral("33023"));
    ASSERT_TRUE(TSwatchExchange::ExportAco(lines, path));
    const QByteArray full = FileBytes(path);
    ASSERT_EQ(full.size(), 4 + 10 * 65535);
    EXPECT_EQ(full.left(4), Bytes({0x00, 0x01, 0xFF, 0xFF}));

    lines.append(QStringLiteral("0"));
    QString error;
    // One colour more is refused with an error that mentions the limit. The file from the earlier
    // export is left untouched.
    EXPECT_FALSE(TSwatchExchange::ExportAco(lines, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << error.toStdString();
    EXPECT_EQ(FileBytes(path), full) << "the earlier file stays as it was";
}

TEST(ExchangeExport, TextFileNamedWithCharactersBig5LacksIsRefused)
{
    Folder folder;
    // ACF and AI both write the file name into their text headers: the second line of ACF and the
    // title of AI. A name with a character code page 950 cannot hold is refused, and the error
    // names that code point.
    for (const char *format : {"ACF", "AI"}) {
        QString error;
        EXPECT_FALSE(TSwatchExchange::Export(QString::fromLatin1(format), {GoldenList(), {}, {}},
                                             folder.File(QStringLiteral("🎨.") + QString::fromLatin1(format)), &error))
            << format;
        EXPECT_TRUE(error.contains(QStringLiteral("U+1F3A8"))) << error.toStdString();
    }
    EXPECT_TRUE(folder.IsEmpty());
}

}  // namespace

// The impression-word data as shipped (sizes, the given records, the grouping,
// a few checks of meaning) and the impression words of a colour on small
// data sets made for each rule.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <map>
#include <vector>

#include "core/Unit_colorefect.h"
#include "core/Unit_maincolor.h"
#include "platform/core/Cp950.h"

namespace {

struct Record
{
    int r, g, b, word;
};

QByteArray RecordBytes(const std::vector<Record> &records)
{
    QByteArray bytes;
    for (const Record &c : records)
        bytes.append(char(c.r)).append(char(c.g)).append(char(c.b)).append(char(c.word));
    return bytes;
}

// Words "W0", "W1", ... as the words resource holds them.
QByteArray WordText(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("W%1").arg(i);
    return words.join(QStringLiteral("\r\n")).toLatin1();
}

QStringList Words(std::initializer_list<int> indices)
{
    QStringList words;
    for (int i : indices)
        words << QStringLiteral("W%1").arg(i);
    return words;
}

QStringList ImpressionOf(const std::vector<Record> &records, int wordCount, int r, int g, int b)
{
    TColorEfect efect(RecordBytes(records), WordText(wordCount));
    return ImpressionWords(efect, r, g, b);
}

// The shipped data, loaded once for the tests that read them.
TColorEfect &Shipped()
{
    static TColorEfect efect;
    efect.Load();
    return efect;
}

std::vector<Record> ShippedRecords()
{
    const QByteArray &table = Shipped().Table();
    std::vector<Record> records;
    for (int i = 0; i + 4 <= table.size(); i += 4)
        records.push_back({quint8(table[i]), quint8(table[i + 1]), quint8(table[i + 2]), quint8(table[i + 3])});
    return records;
}

std::vector<Record> RecordsOfWord(const QString &word)
{
    const int index = int(Shipped().Words().indexOf(word));
    std::vector<Record> records;
    for (const Record &c : ShippedRecords())
        if (c.word == index)
            records.push_back(c);
    return records;
}

} // namespace

// ---- the shipped data ------------------------------------------------------------

TEST(ImpressionData, HasItsSizesAndWords)
{
    TColorEfect &efect = Shipped();
    EXPECT_EQ(efect.Table().size(), 6844);
    EXPECT_EQ(efect.RecordCount(), 1711);
    ASSERT_EQ(efect.Words().size(), 154);
    EXPECT_EQ(efect.Words().first(), QStringLiteral("大地的"));
    EXPECT_EQ(efect.Words().at(1), QStringLiteral("大膽的"));
    EXPECT_EQ(efect.Words().at(76), QStringLiteral("乾脆的"));
    EXPECT_EQ(efect.Words().last(), QStringLiteral("歡喜的"));

    // The words resource: code page 950, CR LF between the words, none after
    // the last.
    QFile words(QStringLiteral(":/CDBFile/coladj"));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    const QByteArray bytes = words.readAll();
    EXPECT_EQ(bytes.size(), 1250);
    EXPECT_EQ(bytes.count("\r\n"), 153);
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(Cp950Decode(bytes).split(QStringLiteral("\r\n")), efect.Words());
}

TEST(ImpressionData, ResourceNamesMatchWithoutRegardToCase)
{
    EXPECT_EQ(ReadDataResource(QStringLiteral("cdbfile"), QStringLiteral("COLEFT")), Shipped().Table());
    EXPECT_EQ(ReadDataResource(QStringLiteral("CDBFILE"), QStringLiteral("ColAdj")).size(), 1250);
    EXPECT_TRUE(ReadDataResource(QStringLiteral("CDBFile"), QStringLiteral("coleft2")).isEmpty());
    EXPECT_TRUE(ReadDataResource(QStringLiteral("glyphs"), QStringLiteral("coleft")).isEmpty());
}

TEST(ImpressionData, GivenRecordsComeFirstInTheirWords)
{
    const struct
    {
        int word;
        std::vector<Record> first;
    } given[] = {
        {0, {{0xD9, 0xEB, 0xB1, 0}, {0xC6, 0xAE, 0x94, 0}, {0x8E, 0xAD, 0x9B, 0}, {0x7A, 0xA6, 0xBF, 0}}},
        {1, {{0xDB, 0x24, 0x42, 1}, {0xFC, 0xDB, 0x00, 1}, {0x00, 0x93, 0x8D, 1}, {0x52, 0x1A, 0x73, 1}}},
        {153, {{0xDB, 0x24, 0x42, 153}, {0xE1, 0x55, 0x17, 153}, {0xFC, 0xDB, 0x00, 153}, {0x4C, 0xB0, 0x34, 153}}},
    };
    const std::vector<Record> records = ShippedRecords();
    for (const auto &[word, first] : given) {
        const auto start = std::find_if(records.begin(), records.end(), [&](const Record &c) { return c.word == word; });
        ASSERT_LE(start + 4, records.end());
        for (size_t i = 0; i < first.size(); ++i) {
            const Record &c = start[i];
            EXPECT_TRUE(c.r == first[i].r && c.g == first[i].g && c.b == first[i].b && c.word == word)
                << "word " << word << " record " << i;
        }
    }
    // The file begins with the first of them.
    EXPECT_EQ(Shipped().Table().left(4), QByteArray("\xD9\xEB\xB1\x00", 4));
}

TEST(ImpressionData, IsGroupedByWordWithEightToSixteenColoursAndOneHundredFiftyTwoColours)
{
    std::map<int, int> perWord;
    QSet<TColor> colours;
    int previous = 0;
    for (const Record &c : ShippedRecords()) {
        EXPECT_GE(c.word, previous) << "groups ascend";
        previous = c.word;
        ++perWord[c.word];
        colours.insert(TColorModel::MakeColor(c.r, c.g, c.b));
    }
    ASSERT_EQ(perWord.size(), 154u);
    EXPECT_EQ(perWord.begin()->first, 0);
    EXPECT_EQ(perWord.rbegin()->first, 153);
    for (const auto &[word, count] : perWord) {
        EXPECT_GE(count, 8) << "word " << word;
        EXPECT_LE(count, 16) << "word " << word;
    }
    EXPECT_EQ(colours.size(), 152);
}

TEST(ImpressionData, ASecondLoadAddsNothing)
{
    TColorEfect efect;
    efect.Load();
    ASSERT_TRUE(efect.Loaded());
    efect.Load();
    EXPECT_EQ(efect.RecordCount(), 1711);
    EXPECT_EQ(efect.Words().size(), 154);
}

TEST(ImpressionData, WordsGetColoursOfTheirMeaning)
{
    using Test = bool (*)(int h, int s, int b, bool grey);
    const struct
    {
        const char *kind;
        std::vector<const char *> words;
        Test fits;
    } cases[] = {
        // The warm band of the colour information window.
        {"warm hues", {"熱鬧的", "狂歡的", "辛辣的", "快樂的", "革命的"},
         [](int h, int, int, bool grey) { return !grey && (h >= 323 || h <= 68); }},
        // Its cool and neutral-cool bands.
        {"cool hues", {"冷靜的", "冷漠的", "海軍的", "清新的", "潔淨的"},
         [](int h, int, int, bool grey) { return !grey && h >= 147 && h <= 273; }},
        // Light and not strong.
        {"soft colours", {"安靜的", "恬靜的", "平和的", "柔和的", "優雅的"},
         [](int, int s, int b, bool) { return s <= 50 && b >= 60; }},
    };
    for (const auto &c : cases) {
        for (const char *word : c.words) {
            const std::vector<Record> records = RecordsOfWord(QString::fromUtf8(word));
            int fitting = 0;
            for (const Record &colour : records) {
                int h, s, b;
                TColorModel::RgbToHsb(colour.r, colour.g, colour.b, h, s, b);
                fitting += c.fits(h, s, b, colour.r == colour.g && colour.g == colour.b);
            }
            // Mostly: more than three in four.
            EXPECT_GT(fitting * 4, int(records.size()) * 3)
                << word << " has " << fitting << " " << c.kind << " of " << records.size();
        }
    }
}

TEST(ImpressionData, MissingDataGiveNoWords)
{
    TColorEfect nothing{QByteArray(), QByteArray()};
    EXPECT_EQ(ImpressionText(nothing, 10, 20, 30), QString());
    EXPECT_TRUE(nothing.Loaded());

    // Records of words the list does not have are left out; a partial record
    // at the end does not count.
    TColorEfect partial(RecordBytes({{10, 20, 30, 5}, {10, 20, 30, 1}}) + QByteArray("\x0A\x14", 2), WordText(2));
    EXPECT_EQ(ImpressionWords(partial, 10, 20, 30), Words({1}));
    EXPECT_EQ(partial.RecordCount(), 2);
}

// ---- the impression words of a colour -----------------------------------------------

TEST(ImpressionWords, AnExactMatchAloneAtZeroComesFirst)
{
    // W2 matches exactly; W0 is 6 away (distance 6), W1 12 away (24).
    const std::vector<Record> records = {
        {106, 100, 100, 0},
        {100, 112, 100, 1},
        {130, 100, 100, 2}, // the word's other record counts for nothing
        {100, 100, 100, 2},
    };
    EXPECT_EQ(ImpressionOf(records, 3, 100, 100, 100), Words({2, 0, 1}));
}

TEST(ImpressionWords, TiesAtZeroKeepTheSortsOrder)
{
    // With the shipped data (219, 36, 66) is a record of eighteen words, among
    // them 大膽的 and 歡喜的, which both begin with it: all stand at distance
    // 0, in the order the sort leaves them, so the exact match is not first.
    const QString expected = QStringLiteral(
        "狂野的、異國風情的、辛辣的、熱鬧的、好動的、狂歡的、行動的、動感的、強烈的、革命的、煽情的、性感的、"
        "美味的、非洲的、民俗的、歡喜的、激烈的、大膽的");
    EXPECT_EQ(ImpressionText(Shipped(), 219, 36, 66), expected);
}

TEST(ImpressionWords, TheSortDecidesWhichEqualWordsPassTheFiveWordCut)
{
    // Eight words 12 away in one channel, all at distance 24: the sort puts
    // them in the order W5 W4 W7 W6 W1 W0 W3 W2 and five are listed.
    std::vector<Record> records;
    for (int w = 0; w < 8; ++w)
        records.push_back({50, 62, 50, w});
    EXPECT_EQ(ImpressionOf(records, 8, 50, 50, 50), Words({5, 4, 7, 6, 1}));

    // Words without a record in reach (W2, W6) sort first and are passed
    // over; the others come out as W4 (10), W5 W8 W3 W1 (24), W0 W7 (30).
    const std::vector<Record> mixed = {
        {65, 50, 50, 0}, {50, 62, 50, 1}, {251, 50, 50, 2}, {50, 50, 62, 3}, {60, 50, 50, 4},
        {62, 50, 50, 5}, {50, 251, 50, 6}, {50, 65, 50, 7}, {50, 50, 38, 8},
    };
    EXPECT_EQ(ImpressionOf(mixed, 9, 50, 50, 50), Words({4, 5, 8, 3, 1}));
}

TEST(ImpressionWords, ChannelDifferencesWeighByTheirSixths)
{
    const struct
    {
        int difference;
        int words;  // words that many units away in one channel
        int listed; // how many are listed
        const char *why;
    } cases[] = {
        {5, 12, 12, "5 * (5 / 6) = 0: every word at distance 0 is listed"},
        {6, 12, 11, "6 * (6 / 6) = 6: close, but only eleven close words"},
        {12, 7, 5, "12 * (12 / 6) = 24: not close, five words at most"},
    };
    for (const auto &c : cases) {
        for (int channel = 0; channel < 3; ++channel) {
            std::vector<Record> records;
            for (int w = 0; w < c.words; ++w) {
                Record record{100, 100, 100, w};
                (&record.r)[channel] += c.difference;
                records.push_back(record);
            }
            EXPECT_EQ(ImpressionOf(records, c.words, 100, 100, 100).size(), c.listed) << c.why;
            // The other way round gives the same.
            EXPECT_EQ(ImpressionOf(records, c.words, 100 + 2 * c.difference * (channel == 0),
                                   100 + 2 * c.difference * (channel == 1), 100 + 2 * c.difference * (channel == 2))
                          .size(),
                      c.listed)
                << c.why;
        }
    }
}

TEST(ImpressionWords, CloseWordsFollowZerosUntilElevenThenTheWalkEnds)
{
    // Three words at 0, ten at 6, two at 24: the zeros, eight at 6 (eleven
    // close words), then the first word beyond that ends the list.
    std::vector<Record> records;
    for (int w = 0; w < 3; ++w)
        records.push_back({100, 100, 100, w});
    for (int w = 3; w < 13; ++w)
        records.push_back({100, 106, 100, w});
    for (int w = 13; w < 15; ++w)
        records.push_back({100, 100, 112, w});
    const QStringList listed = ImpressionOf(records, 15, 100, 100, 100);
    ASSERT_EQ(listed.size(), 11);
    for (int w = 0; w < 3; ++w)
        EXPECT_TRUE(listed.contains(QStringLiteral("W%1").arg(w)));
    for (int w = 13; w < 15; ++w)
        EXPECT_FALSE(listed.contains(QStringLiteral("W%1").arg(w)));

    // Fifteen words at 0 are all listed, whatever the limits.
    std::vector<Record> zeros;
    for (int w = 0; w < 15; ++w)
        zeros.push_back({100, 100, 100, w});
    EXPECT_EQ(ImpressionOf(zeros, 15, 100, 100, 100).size(), 15);
}

TEST(ImpressionWords, RecordsBeyondTwoHundredInAnyChannelNeverCount)
{
    // W0 is 201 away in red only; W1 exactly 200 away in blue; W2 is far but
    // within reach in all three.
    const std::vector<Record> records = {
        {0, 50, 50, 0},
        {201, 50, 250, 1},
        {101, 150, 150, 2},
    };
    EXPECT_EQ(ImpressionOf(records, 3, 201, 50, 50), Words({2, 1}));
    // Nothing within reach: no words.
    EXPECT_EQ(ImpressionOf({{0, 0, 0, 0}, {0, 0, 0, 1}}, 2, 255, 255, 255), QStringList());
    TColorEfect efect(RecordBytes({{0, 0, 0, 0}}), WordText(1));
    EXPECT_EQ(ImpressionText(efect, 255, 0, 0), QString());
}

TEST(ImpressionWords, AreJoinedWithTheIdeographicComma)
{
    TColorEfect efect(RecordBytes({{10, 10, 10, 0}, {10, 10, 16, 1}, {10, 10, 22, 2}}), WordText(3));
    EXPECT_EQ(ImpressionText(efect, 10, 10, 10), QStringLiteral("W0、W1、W2"));
    TColorEfect one(RecordBytes({{10, 10, 10, 0}}), WordText(1));
    EXPECT_EQ(ImpressionText(one, 10, 10, 10), QStringLiteral("W0"));
}

TEST(ImpressionWords, ListsAscendingDistancesOnAnyData)
{
    // Random data: the words come out by ascending distance of their nearest
    // record, which the test works out on its own.
    QRandomGenerator random(2112);
    for (int round = 0; round < 300; ++round) {
        const int wordCount = 1 + int(random.bounded(40));
        std::vector<Record> records;
        const int n = int(random.bounded(120));
        for (int i = 0; i < n; ++i)
            records.push_back({int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)),
                               int(random.bounded(wordCount))});
        const int r = int(random.bounded(256)), g = int(random.bounded(256)), b = int(random.bounded(256));
        std::map<QString, int> nearest;
        for (const Record &c : records) {
            const int dR = std::abs(r - c.r), dG = std::abs(g - c.g), dB = std::abs(b - c.b);
            if (dR > 200 || dG > 200 || dB > 200)
                continue;
            const int d = (dR / 6) * dR + (dG / 6) * dG + (dB / 6) * dB;
            const QString word = QStringLiteral("W%1").arg(c.word);
            if (!nearest.count(word) || nearest[word] > d)
                nearest[word] = d;
        }
        const QStringList listed = ImpressionOf(records, wordCount, r, g, b);
        int previous = 0;
        for (const QString &word : listed) {
            ASSERT_TRUE(nearest.count(word)) << word.toStdString();
            EXPECT_GE(nearest[word], previous);
            previous = nearest[word];
        }
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        const int zeros = int(std::count_if(nearest.begin(), nearest.end(), [](const auto &e) { return e.second == 0; }));
        EXPECT_GE(listed.size(), std::min<qsizetype>(std::max(zeros, 5), qsizetype(nearest.size())));
    }
}

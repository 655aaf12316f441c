/*
 * Checks a CP950 codec on text and bytes. Known characters must map both ways, and ASCII maps to
 * itself. Any byte sequence must decode to text that encodes back to the same bytes: duplicate
 * codes, a lead at the end or before ASCII, the user-defined area, lone high bytes and controls.
 * Bytes without a character decode as escapes of U+DC00 plus the byte, which Escaped builds. Text
 * that cannot be encoded is refused with its UTF-16 index and a message naming the code point and
 * position; it is never replaced.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <random>

#include "platform/core/Cp950.h"

namespace {

// Decodes and encodes again, expecting success. Any bytes that differ from the input show in the
// caller's comparison.
QByteArray RoundTrip(const QByteArray &bytes)
{
    QByteArray back;
    QString error;
    EXPECT_TRUE(Cp950Encode(Cp950Decode(bytes), back, &error)) << error.toStdString();
    return back;
}

// Each byte b becomes the lone low surrogate U+DC00 plus b, so 0xFA gives U+DCFA.
QString Escaped(std::initializer_list<uint8_t> bytes)
{
    QString text;
    for (uint8_t b : bytes)
        text.append(QChar(char16_t(0xDC00 + b)));
    return text;
}

struct KnownText
{
    const char16_t *text;
    const char *bytes;
};

// Lets gtest print a case as hex instead of raw bytes that a terminal could garble.
void PrintTo(const KnownText &c, std::ostream *os) { *os << QByteArray(c.bytes).toHex().toStdString(); }

class Cp950Known : public testing::TestWithParam<KnownText>
{
};

TEST_P(Cp950Known, DecodesAndEncodesBothWays)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const QByteArray bytes(GetParam().bytes);
    EXPECT_EQ(Cp950Decode(bytes), text);
    QByteArray encoded;
    ASSERT_TRUE(Cp950Encode(text, encoded));
    EXPECT_EQ(encoded.toHex(), bytes.toHex());
}

// The last value mixes ASCII and double-byte codes, including a comma next to them.
INSTANTIATE_TEST_SUITE_P(Characters, Cp950Known,
                         testing::Values(KnownText{u"綺彩匣", "\xBA\xF6\xB1\x6D\xA7\x58"},
                                         KnownText{u"一中色", "\xA4\x40\xA4\xA4\xA6\xE2"},
                                         KnownText{u"　，", "\xA1\x40\xA1\x41"},
                                         KnownText{u"€", "\xA3\xE1"},
                                         KnownText{u"十", "\xA4\x51"},
                                         KnownText{u"也", "\xA4\x5D"},
                                         KnownText{u"#FF00 紅色,綠", "#FF00 \xAC\xF5\xA6\xE2,\xBA\xF1"}));

TEST(Cp950, AsciiMapsToItself)
{
    QByteArray bytes;
    for (int b = 0; b < 0x80; ++b)
        bytes.append(char(b));
    const QString text = Cp950Decode(bytes);
    // Exactly one character per byte, so no byte was merged with its neighbour.
    ASSERT_EQ(text.size(), 0x80);
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(text[b].unicode(), b);
    EXPECT_EQ(RoundTrip(bytes), bytes);
}

struct OddBytes
{
    const char *name;
    QByteArray bytes;
};

class Cp950OddBytes : public testing::TestWithParam<OddBytes>
{
};

TEST_P(Cp950OddBytes, ComeBackUnchanged)
{
    EXPECT_EQ(RoundTrip(GetParam().bytes).toHex(), GetParam().bytes.toHex());
}

// Each case's name becomes its test name suffix, for example
// Codes/Cp950OddBytes.ComeBackUnchanged/LoneHighBytes.
INSTANTIATE_TEST_SUITE_P(
    Codes, Cp950OddBytes,
    testing::Values(OddBytes{"DuplicateOfTen", "\xA2\xCC"}, OddBytes{"DuplicateOfThirty", "\xA2\xCE"},
                    OddBytes{"DuplicateBoxDrawing", "\xF9\xF9\xF9\xFA\xF9\xE9"},
                    OddBytes{"TruncatedLeadAtEnd", "\xA4\x40\xA4"},
                    OddBytes{"LeadBeforeLineBreak", "\xA4\r\n\xA4\n"}, OddBytes{"LeadBeforeAscii", "\xA4\x30\xFE\x20"},
                    OddBytes{"UserDefinedArea", "\xFA\x40\xFE\xFE\x8E\xA1"},
                    OddBytes{"LoneHighBytes", "\x80\xFF\xFF\x81"},
                    OddBytes{"NulAndControls", QByteArray("\x00\xA4\x00\x1B", 4)}),
    [](const testing::TestParamInfo<OddBytes> &info) { return std::string(info.param.name); });

TEST(Cp950, DuplicateCodeKeepsItsOwnIdentity)
{
    // 0xA2CC is another code for the character at 0xA451; decoding both to the
    // same character would lose which one the file had.
    EXPECT_NE(Cp950Decode("\xA2\xCC"), Cp950Decode("\xA4\x51"));
}

TEST(Cp950, UnknownDoubleByteCodeIsEscapedWhole)
{
    // The trail byte of an unknown code must not pair up with the next byte
    // into a character that is not in the file.
    EXPECT_EQ(Cp950Decode("\xFA\xA4\x40"), Escaped({0xFA, 0xA4}) + u'@');
    // A byte that cannot lead a code is escaped alone, so the byte after it is still read as
    // ASCII.
    EXPECT_EQ(Cp950Decode("\xFF\x41"), Escaped({0xFF}) + u'A');
}

TEST(Cp950, EveryTwoByteSequenceComesBackUnchanged)
{
    // All 128 × 256 = 32768 pairs with a high lead byte.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const QByteArray bytes{char(lead), char(trail)};
            ASSERT_EQ(RoundTrip(bytes).toHex(), bytes.toHex());
        }
    }
}

TEST(Cp950, RandomBytesComeBackUnchanged)
{
    // A fixed seed makes a failing round repeatable. On odd rounds every byte gets its high bit
    // set, so lead bytes follow each other densely.
    std::mt19937 random(950);
    std::uniform_int_distribution<int> length(0, 400);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes;
        for (int n = length(random); n > 0; --n)
            bytes.append(char(byte(random) | (round % 2 ? 0x80 : 0)));
        ASSERT_EQ(RoundTrip(bytes).toHex(), bytes.toHex()) << "round " << round;
    }
}

struct Unencodable
{
    const char16_t *text;
    // Counted in UTF-16 units, so a surrogate pair takes two.
    qsizetype index;     // UTF-16 index of the bad character
    // Counted from one, so the character at index 2 of ok😀 is character 3.
    int position;        // its position as the user counts characters
    const char16_t *shown;
};

void PrintTo(const Unencodable &c, std::ostream *os) { *os << QString::fromUtf16(c.shown).toStdString(); }

class Cp950Unencodable : public testing::TestWithParam<Unencodable>
{
};

TEST_P(Cp950Unencodable, IsReportedNotReplaced)
{
    const Unencodable &c = GetParam();
    // Filled beforehand so the test shows that a failed encode leaves the output empty.
    QByteArray out = "left over";
    QString error;
    qsizetype index = -1;
    EXPECT_FALSE(Cp950Encode(QString::fromUtf16(c.text), out, &error, &index));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(index, c.index);
    EXPECT_TRUE(error.contains(QString::fromUtf16(c.shown))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("第 %1 個字元").arg(c.position))) << error.toStdString();
    // Cp950CanEncode must agree with Cp950Encode on every case.
    EXPECT_FALSE(Cp950CanEncode(QString::fromUtf16(c.text)));
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp950Unencodable,
                         testing::Values(Unencodable{u"ok😀", 2, 3, u"U+1F600"},
                                         Unencodable{u"綺彩匣👍", 3, 4, u"U+1F44D"},
                                         Unencodable{u"紅色ж", 2, 3, u"U+0436"},
                                         Unencodable{u"한", 0, 1, u"U+D55C"},
                                         Unencodable{u"a\xD800z", 1, 2, u"U+D800"}));

TEST(Cp950, EncodableTextReportsNothing)
{
    EXPECT_TRUE(Cp950CanEncode(u"綺彩匣 #00FF00"));
    // Empty text counts as encodable.
    EXPECT_TRUE(Cp950CanEncode(u""));
}

} // namespace

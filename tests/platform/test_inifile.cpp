/*
 * Tests IniFile, which reads and writes section and key settings at the byte level of the file.
 * Each test gets a fresh temporary directory with config.ini as path_, and an IniFile on that path
 * which does not need the file to exist. WriteRaw and ReadRaw set and inspect the exact bytes. The
 * cases show that every call goes back to the file, that refused or failed writes leave it
 * untouched, and that a write changes only the lines it must. IniText and ReadStringFromText apply
 * the same parsing to text already in memory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/IniFile.h"

namespace {

class IniFileTest : public testing::Test
{
protected:
    // Gives the owner write permission back after a test made the file read-only, so QTemporaryDir
    // can remove it. For a test that never created the file, the call just fails.
    void TearDown() override { QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner); }

    void WriteRaw(const QByteArray &bytes)
    {
        QFile file(path_);
        // Truncate drops any earlier content, so the given bytes become the whole file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadRaw() const
    {
        QFile file(path_);
        // Uses EXPECT because the helper returns a value; if the file cannot be opened, readAll
        // gives empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
    // The members are built in declaration order: dir_ first, then path_ from it, then ini_ from
    // path_.
    QString path_ = dir_.filePath(QStringLiteral("config.ini"));
    IniFile ini_{path_};
};

TEST_F(IniFileTest, NamesIgnoreAsciiCaseAndBlanks)
{
    // Section and key names match after trimming blanks and ignoring ASCII case, and a blank after
    // a section's closing bracket is ignored. The value keeps the blank that followed the = sign,
    // so the test expects " 3".
    WriteRaw("[Config]\r\n  ColorMode = 3\r\n[\xB1\x6D] \r\nkey=big5 section\r\n[\xA4\x5D]\r\nkey=bracket trail\r\n");
    EXPECT_EQ(ini_.ReadString(QStringLiteral("config"), QStringLiteral("COLORMODE"), {}), QStringLiteral(" 3"));
    EXPECT_EQ(ini_.ReadString(QStringLiteral(" CONFIG "), QStringLiteral("colormode"), {}), QStringLiteral(" 3"));
    EXPECT_EQ(ini_.ReadString(QStringLiteral("彩"), QStringLiteral("KEY"), {}), QStringLiteral("big5 section"));
    // 0xA45D ends in the byte of ']'.
    EXPECT_EQ(ini_.ReadString(QStringLiteral("也"), QStringLiteral("key"), {}), QStringLiteral("bracket trail"));
    // 專 is 0xB14D, 彩 0xB16D: the trail bytes differ only as ASCII case would.
    EXPECT_FALSE(ini_.SectionExists(QStringLiteral("專")));
    EXPECT_TRUE(ini_.SectionExists(QStringLiteral("CONFIG")));
}

class IniFileValues : public IniFileTest, public testing::WithParamInterface<const char16_t *>
{
};

TEST_P(IniFileValues, ComeBackVerbatim)
{
    const QString value = QString::fromUtf16(GetParam());
    // LastError is streamed so that a failed write shows its reason.
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("note"), QStringLiteral("text"), value)) << ini_.LastError().toStdString();
    // A non-empty default shows that a stored empty value comes back empty instead of being
    // replaced by the default.
    EXPECT_EQ(ini_.ReadString(QStringLiteral("note"), QStringLiteral("text"), QStringLiteral("default")), value);
    EXPECT_TRUE(ini_.ValueExists(QStringLiteral("note"), QStringLiteral("text")));
}

// The values put blanks at either end and contain separators, quotes, =, brackets, ; and # and a
// tab; none may be trimmed, unquoted or read as syntax.
INSTANTIATE_TEST_SUITE_P(Texts, IniFileValues,
                         testing::Values(u"", u"  leading", u"trailing  ", u"a, b ,c", u"\"quoted\"", u"'single'",
                                         u"x=y=z", u"[not a section]", u";not a comment", u"綺彩匣 #FF0000",
                                         u"\t"));

struct IntegerCase
{
    const char *text;
    int expected;
};

// A value none of the valid cases produces, so a failed parse can be told apart from a parsed
// number.
constexpr int kDefault = -7;

// Prints the text in quotes, so an empty or blank text is visible in a failure message.
void PrintTo(const IntegerCase &c, std::ostream *os) { *os << '"' << c.text << "\" " << c.expected; }

class IniFileIntegers : public IniFileTest, public testing::WithParamInterface<IntegerCase>
{
};

TEST_P(IniFileIntegers, ParseLikeStrToIntDef)
{
    // The text is written raw after value=, so any blanks in it reach the parser.
    WriteRaw(QByteArray("[n]\r\nvalue=") + GetParam().text + "\r\n");
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("n"), QStringLiteral("value"), kDefault), GetParam().expected);
}

// These parse: decimals with an optional sign and leading blanks, hex written with $ or 0x in
// either case, and 32-bit hex that wraps to negative ($FFFFFFFF gives -1). Overflow, trailing
// blanks, fractions, a bare prefix or sign, a bad digit and full-width digits all give the
// default.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniFileIntegers,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"-17", -17}, IntegerCase{"+5", 5}, IntegerCase{" 12", 12},
                    IntegerCase{"007", 7}, IntegerCase{"2147483647", std::numeric_limits<int>::max()},
                    IntegerCase{"-2147483648", std::numeric_limits<int>::min()}, IntegerCase{"$1F", 31},
                    IntegerCase{"0x1f", 31}, IntegerCase{"0X1F", 31}, IntegerCase{"-$10", -16},
                    IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"abc", kDefault}, IntegerCase{"", kDefault},
                    IntegerCase{"99999999999", kDefault}, IntegerCase{"2147483648", kDefault},
                    IntegerCase{"-2147483649", kDefault}, IntegerCase{"$100000000", kDefault},
                    IntegerCase{"0x", kDefault}, IntegerCase{"$", kDefault}, IntegerCase{"-", kDefault},
                    IntegerCase{"12 ", kDefault}, IntegerCase{"1.5", kDefault}, IntegerCase{"$G", kDefault},
                    IntegerCase{"１２", kDefault}));

TEST_F(IniFileTest, MissingValuesGiveTheDefault)
{
    WriteRaw("[a]\r\nx=1\r\n");
    // A missing key in an existing section and a missing section both give the default, and
    // neither counts as an error.
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("a"), QStringLiteral("y"), 5), 5);
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("b"), QStringLiteral("x"), 5), 5);
    EXPECT_EQ(ini_.ReadString(QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(ini_.LastError().isEmpty());

    // A file that does not exist reads as empty, also without an error.
    IniFile missing(dir_.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(missing.ReadString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(missing.LastError().isEmpty());
}

TEST_F(IniFileTest, BooleansAreIntegers)
{
    // Any integer other than 0 reads as true. A value that is not an integer behaves like an
    // absent key and gives the default.
    WriteRaw("[b]\r\none=1\r\nzero=0\r\ntwo=2\r\nminus=-1\r\nword=yes\r\n");
    const struct
    {
        const char *key;
        bool ifDefaultFalse;
        bool ifDefaultTrue;
    } cases[] = {{"one", true, true},     {"zero", false, false}, {"two", true, true},
                 {"minus", true, true},   {"word", false, true},  {"absent", false, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(ini_.ReadBool(QStringLiteral("b"), QString::fromLatin1(c.key), false), c.ifDefaultFalse) << c.key;
        EXPECT_EQ(ini_.ReadBool(QStringLiteral("b"), QString::fromLatin1(c.key), true), c.ifDefaultTrue) << c.key;
    }

    ASSERT_TRUE(ini_.WriteBool(QStringLiteral("b"), QStringLiteral("one"), false));
    ASSERT_TRUE(ini_.WriteBool(QStringLiteral("b"), QStringLiteral("zero"), true));
    ASSERT_TRUE(ini_.WriteInteger(QStringLiteral("b"), QStringLiteral("two"), -42));
    // WriteBool stores 0 and 1, and each changed key is rewritten where it stands, so the order of
    // the lines is kept.
    EXPECT_EQ(ReadRaw(), QByteArray("[b]\r\none=0\r\nzero=1\r\ntwo=-42\r\nminus=-1\r\nword=yes\r\n"));
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone)
{
    const QByteArray before("[s]\r\nk=old\r\n");
    WriteRaw(before);
    const struct
    {
        const char16_t *section;
        const char16_t *key;
        const char16_t *value;
    } refused[] = {{u"s", u"k", u"a\nb"},  {u"s", u"k", u"a\rb"},    {u"s", u"k", u"\r\n"},
                   {u"s", u"k", u"色😀"},  {u"s", u"", u"v"},        {u"s", u"a=b", u"v"},
                   {u"s", u"[x]", u"v"},   {u"", u"k", u"v"},        {u"a]b", u"k", u"v"},
                   {u"s\n", u"k", u"v"},   {u"s", u"кл", u"v"}};
    for (const auto &r : refused) {
        const QString value = QString::fromUtf16(r.value);
        EXPECT_FALSE(ini_.WriteString(QString::fromUtf16(r.section), QString::fromUtf16(r.key), value))
            << value.toStdString();
        EXPECT_FALSE(ini_.LastError().isEmpty());
        // The bytes are compared after every refusal, so no refused write may change the file even
        // in part.
        EXPECT_EQ(ReadRaw(), before);
    }
}

TEST_F(IniFileTest, ReadOnlyFileIsNotWritten)
{
    const QByteArray before("[s]\r\nk=old\r\n[t]\r\nu=1\r\n");
    WriteRaw(before);
    // Makes the file read-only for everyone; TearDown gives write permission back.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    EXPECT_FALSE(ini_.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("new")));
    // The error message must name the file's path.
    EXPECT_TRUE(ini_.LastError().contains(path_)) << ini_.LastError().toStdString();
    EXPECT_FALSE(ini_.DeleteKey(QStringLiteral("s"), QStringLiteral("k")));
    EXPECT_FALSE(ini_.EraseSection(QStringLiteral("t")));
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("old"));
    // A successful read afterwards clears LastError, so it reflects only the latest call.
    EXPECT_TRUE(ini_.LastError().isEmpty());
}

TEST_F(IniFileTest, UnreadableFileGivesDefaultsAndAMessage)
{
    // A directory at the path makes the file unreadable rather than absent: reads give the default
    // but set an error.
    QDir(dir_.path()).mkdir(QStringLiteral("config.ini"));
    EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ini_.LastError().isEmpty());
    EXPECT_FALSE(ini_.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    // The failed write leaves the directory in place.
    EXPECT_TRUE(QFileInfo(path_).isDir());
}

TEST_F(IniFileTest, OtherLinesKeepTheirBytes)
{
    // Comments, blank lines, odd spacing and bytes that are not valid text;
    // a key's own spelling is kept when its value changes.
    WriteRaw("; \xFF\xFE comment\n"
             "\n"
             "[Colors] ; trailing\n"
             "  Last Color =  #000000\r"
             "\xA2\xCC\xA4=\xF9\xF9\x80\n"
             "no equals sign \xFA\x40\r\n"
             "   \r\n"
             "[Other]\n"
             "k=v");
    // Only the matched key's line changes: its spelling and the spacing before = stay, while the
    // old value and its leading blanks go. Every line end, including a lone CR and a missing final
    // one, becomes CRLF.
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("colors"), QStringLiteral("last color"), QStringLiteral("#FFFFFF")));
    EXPECT_EQ(ReadRaw(), QByteArray("; \xFF\xFE comment\r\n"
                                    "\r\n"
                                    "[Colors] ; trailing\r\n"
                                    "  Last Color =#FFFFFF\r\n"
                                    "\xA2\xCC\xA4=\xF9\xF9\x80\r\n"
                                    "no equals sign \xFA\x40\r\n"
                                    "   \r\n"
                                    "[Other]\r\n"
                                    "k=v\r\n"));
}

TEST_F(IniFileTest, NewKeysJoinTheirSectionAndNewSectionsGoLast)
{
    WriteRaw("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("c"), QStringLiteral("w"), QStringLiteral("4")));
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("b"), QStringLiteral("v"), QStringLiteral("5")));
    // [a] is matched as A, and z goes after its last key, before the blank line. The new section
    // [c] goes at the end of the file. v then joins [b] after y, ahead of [c].
    EXPECT_EQ(ReadRaw(), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nv=5\r\n[c]\r\nw=4\r\n"));
}

TEST_F(IniFileTest, WritingCreatesTheFile)
{
    ASSERT_FALSE(QFileInfo::exists(path_));
    // The file is created holding just this section and key, each line ending in CRLF.
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("config"), QStringLiteral("名稱"), QStringLiteral("綺彩匣")));
    EXPECT_EQ(ReadRaw(), QByteArray("[config]\r\n\xA6\x57\xBA\xD9=\xBA\xF6\xB1\x6D\xA7\x58\r\n"));
}

TEST_F(IniFileTest, DeletingRemovesOnlyWhatIsNamed)
{
    WriteRaw("[a]\r\nx=1\r\ny=2\r\n[b]\r\nx=3\r\n[A]\r\nz=4\r\n");
    // Names match regardless of case: DeleteKey removes x from [a] but not from [b], and
    // EraseSection of A later removes both [a] and [A].
    ASSERT_TRUE(ini_.DeleteKey(QStringLiteral("a"), QStringLiteral("X")));
    EXPECT_FALSE(ini_.ValueExists(QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_TRUE(ini_.ValueExists(QStringLiteral("b"), QStringLiteral("x")));
    // Deleting a key or section that is not there still succeeds.
    EXPECT_TRUE(ini_.DeleteKey(QStringLiteral("a"), QStringLiteral("absent")));
    EXPECT_TRUE(ini_.DeleteKey(QStringLiteral("absent"), QStringLiteral("x")));

    ASSERT_TRUE(ini_.EraseSection(QStringLiteral("A")));
    EXPECT_FALSE(ini_.SectionExists(QStringLiteral("a")));
    EXPECT_EQ(ReadRaw(), QByteArray("[b]\r\nx=3\r\n"));
    EXPECT_TRUE(ini_.EraseSection(QStringLiteral("absent")));

    IniFile missing(dir_.filePath(QStringLiteral("missing.ini")));
    // On a missing file, DeleteKey also succeeds and does not create the file.
    EXPECT_TRUE(missing.DeleteKey(QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(missing.FileName()));
}

TEST_F(IniFileTest, EmptyValueExists)
{
    // A key with nothing after its = sign exists and reads as an empty string, not as the default.
    WriteRaw("[a]\r\nx=\r\n");
    EXPECT_TRUE(ini_.ValueExists(QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_EQ(ini_.ReadString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("d")), QString());
}

TEST_F(IniFileTest, ReadsEveryLineEnd)
{
    // CR, LF and CRLF each end a line, and so does the end of the text without any line end.
    WriteRaw("[a]\rx=1\ny=2\r\nz=3");
    for (const char *key : {"x", "y", "z"})
        EXPECT_TRUE(ini_.ValueExists(QStringLiteral("a"), QString::fromLatin1(key))) << key;
}

TEST_F(IniFileTest, NothingIsCachedBetweenCalls)
{
    // Two IniFile objects on one path see each other's writes and writes made outside both, so no
    // value may be kept between calls.
    IniFile other(path_);
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_EQ(other.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("1"));
    ASSERT_TRUE(other.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("2"));
    WriteRaw("[s]\r\nk=3\r\n");
    EXPECT_EQ(ini_.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("3"));
}

TEST_F(IniFileTest, WritesFromSeveralThreadsAreAllKept)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Four threads each write 25 keys into their own section through their own IniFile; all
        // 100 values must be there afterwards.
        threads.emplace_back([this, t] {
            IniFile ini(path_);
            for (int k = 0; k < kKeys; ++k)
                ini.WriteInteger(QStringLiteral("t%1").arg(t), QStringLiteral("k%1").arg(k), k);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(ini_.ReadInteger(QStringLiteral("t%1").arg(t), QStringLiteral("k%1").arg(k), -1), k);
    }
}

TEST(IniText, ReadsSettingsTextFromMemory)
{
    // A reply held in memory, with LF line ends and non-ASCII bytes in a value, is parsed the same
    // way as a file, with names matched regardless of case.
    const QByteArray reply("[version]\nlatest=4.3\n[NOTE]\nText=\xBA\xF6\xB1\x6D\xA7\x58, new\n");
    EXPECT_EQ(IniFile::ReadStringFromText(reply, QStringLiteral("Version"), QStringLiteral("LATEST"), {}),
              QStringLiteral("4.3"));
    EXPECT_EQ(IniFile::ReadStringFromText(reply, QStringLiteral("note"), QStringLiteral("text"), {}),
              QStringLiteral("綺彩匣, new"));
    EXPECT_EQ(IniFile::ReadStringFromText(reply, QStringLiteral("note"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Empty text gives the default.
    EXPECT_EQ(IniFile::ReadStringFromText({}, QStringLiteral("note"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(IniText, KeysBeforeAnySectionBelongToNone)
{
    // Lines before the first section header belong to no section, not even to one with an empty
    // name.
    IniText text("x=1\r\n[a]\r\ny=2\r\n");
    EXPECT_FALSE(text.Value(u"", u"x").has_value());
    EXPECT_EQ(text.Value(u"a", u"y"), QStringLiteral("2"));
    EXPECT_FALSE(text.Value(u"a", u"x").has_value());
}

} // namespace

/*
 * Checks the line-file functions against bytes on disk. SplitLineBytes breaks raw bytes at CR LF,
 * LF or CR and leaves no empty line after a final break. ReadLineFile turns a file's code-page
 * bytes into a string list, and WriteLineFile writes a list back with CR LF after every line.
 * Files are made and inspected directly through WriteRaw and ReadRaw, so each check sees the real
 * bytes rather than another pass through the functions. Refused and blocked writes must name the
 * line or the path in the error and leave the old file and its folder as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/LineFile.h"

namespace {

// Uses EXPECT rather than ASSERT because an ASSERT cannot be used in a function that returns a
// value; a failed open is recorded and the caller's comparison then fails on whatever comes back.
QByteArray ReadRaw(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Truncate replaces any file already at the path in full. The size check catches a short write. An
// ASSERT here leaves only this helper, so the calling test goes on after a failure.
void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One splitting case: name becomes the test's name, bytes is the input and lines are the expected
// pieces.
struct Split
{
    const char *name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

class SplitLines : public testing::TestWithParam<Split>
{
};

TEST_P(SplitLines, EndAtCrLfLfOrCr)
{
    EXPECT_EQ(SplitLineBytes(GetParam().bytes), GetParam().lines);
}

// A break at the end adds no empty line ("abc\n" gives one line), while a lone break is one empty
// line. CR LF counts as one break, but LF CR and CR CR LF count as two. The last case has second
// bytes below 0x80 inside byte pairs, so only CR and LF bytes may end a line.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SplitLines,
    testing::Values(Split{"Empty", "", {}}, Split{"NoBreak", "abc", {"abc"}},
                    Split{"FinalCrLf", "abc\r\n", {"abc"}}, Split{"FinalLf", "abc\n", {"abc"}},
                    Split{"FinalCr", "abc\r", {"abc"}}, Split{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                    Split{"OnlyBreak", "\r\n", {""}}, Split{"TwoLfs", "\n\n", {"", ""}},
                    Split{"LfThenCr", "\n\r", {"", ""}}, Split{"CrThenCrLf", "\r\r\n", {"", ""}},
                    Split{"EmptyLastLine", "a\r\n\r\n", {"a", ""}},
                    Split{"Big5TrailBytes", "\xB1\x6D\r\n\xA4\x5D", {"\xB1\x6D", "\xA4\x5D"}}),
    [](const testing::TestParamInfo<Split> &info) { return std::string(info.param.name); });

class LineFileTest : public testing::Test
{
protected:
    // Every file a test touches lives in its own temporary folder, which is removed with the
    // fixture.
    QString PathOf(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

TEST_F(LineFileTest, ReadsCp950Lines)
{
    const QString path = PathOf(QStringLiteral("swatch.txt"));
    // LF followed by CR is two breaks, which gives the empty third line; "last" has no break after
    // it and is still a line.
    WriteRaw(path, "\xBA\xF6\xB1\x6D\xA7\x58\r\n#FF0000\n\rlast");
    QStringList lines;
    QString error;
    // The error is printed only if the read fails.
    ASSERT_TRUE(ReadLineFile(path, lines, &error)) << error.toStdString();
    EXPECT_EQ(lines, QStringList({QStringLiteral("綺彩匣"), QStringLiteral("#FF0000"), QString(),
                                  QStringLiteral("last")}));
}

TEST_F(LineFileTest, EmptyFileHasNoLines)
{
    const QString path = PathOf(QStringLiteral("empty.txt"));
    WriteRaw(path, {});
    // The list starts with a stale entry to show that reading replaces the list rather than adding
    // to it.
    QStringList lines{QStringLiteral("stale")};
    ASSERT_TRUE(ReadLineFile(path, lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(LineFileTest, WritesCrLfAfterEveryLine)
{
    const QString path = PathOf(QStringLiteral("out.txt"));
    QString error;
    // The empty QString in the middle still gets its own CR LF, so the file holds two breaks in a
    // row.
    ASSERT_TRUE(WriteLineFile(path, {QStringLiteral("綺彩匣"), QString(), QStringLiteral("#FF0000")}, &error))
        << error.toStdString();
    // The break follows the last line too, which is why "#FF0000" ends in CR LF.
    EXPECT_EQ(ReadRaw(path), QByteArray("\xBA\xF6\xB1\x6D\xA7\x58\r\n\r\n#FF0000\r\n"));

    // An empty list must truncate the file to zero bytes rather than leave the earlier content.
    ASSERT_TRUE(WriteLineFile(path, {}));
    EXPECT_EQ(ReadRaw(path), QByteArray());
}

TEST_F(LineFileTest, BytesThatWereReadAreWrittenBackUnchanged)
{
    const QString path = PathOf(QStringLiteral("odd.txt"));
    // Three lines of mixed byte values; whatever text ReadLineFile makes of them, WriteLineFile
    // must give back every byte as it was.
    const QByteArray bytes("\xA2\xCC\xA4\r\n\xFF\x80\xFA\x40 x\r\n\xF9\xF9\r\n");
    WriteRaw(path, bytes);
    QStringList lines;
    ASSERT_TRUE(ReadLineFile(path, lines));
    ASSERT_TRUE(WriteLineFile(path, lines));
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(ReadRaw(path).toHex(), bytes.toHex());
}

// line is written as the second line of the file; mentioned is text the error message must
// contain.
struct RefusedLine
{
    const char *name;
    QString line;
    QString mentioned;
};

class LineFileRefusal : public LineFileTest, public testing::WithParamInterface<RefusedLine>
{
};

TEST_P(LineFileRefusal, WritesNothing)
{
    const QString path = PathOf(QStringLiteral("keep.txt"));
    // Old content on disk, so the test can see that a refused write changes nothing.
    WriteRaw(path, "old\r\n");
    QString error;
    EXPECT_FALSE(WriteLineFile(path, {QStringLiteral("fine"), GetParam().line}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("第 2 行"))) << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().mentioned)) << error.toStdString();
    EXPECT_EQ(ReadRaw(path), QByteArray("old\r\n"));
}

// A character that cannot be written is named in the message, the emoji by its code point and the
// Cyrillic one as itself; CR or LF inside a line is refused because it would split that line when
// read back.
INSTANTIATE_TEST_SUITE_P(Lines, LineFileRefusal,
                         testing::Values(RefusedLine{"Emoji", QStringLiteral("色😀"), QStringLiteral("U+1F600")},
                                         RefusedLine{"Cyrillic", QStringLiteral("цвет"), QStringLiteral("ц")},
                                         RefusedLine{"LineFeed", QStringLiteral("a\nb"), QStringLiteral("換行")},
                                         RefusedLine{"CarriageReturn", QStringLiteral("a\rb"), QStringLiteral("換行")}),
                         [](const testing::TestParamInfo<RefusedLine> &info) { return std::string(info.param.name); });

// Each case prepares a place the write cannot go and names the file to write.
struct BlockedWrite
{
    const char *name;
    // Builds the obstacle under the temporary folder and returns the path to write.
    QString (*prepare)(const QString &root);
};

class LineFileBlockedWrite : public LineFileTest, public testing::WithParamInterface<BlockedWrite>
{
protected:
    // Runs for every case, so both names are restored whether or not the case made them; the owner
    // needs write permission back for QTemporaryDir to delete them.
    void TearDown() override
    {
        // Let QTemporaryDir clean up whatever was made read-only.
        QFile::setPermissions(PathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(PathOf(QStringLiteral("locked.txt")), QFile::ReadOwner | QFile::WriteOwner);
    }
};

TEST_P(LineFileBlockedWrite, FailsWithMessageAndKeepsOldFile)
{
    const QString path = GetParam().prepare(dir_.path());
    // When the path is a folder or does not exist there are no old bytes, so before stays empty.
    const QByteArray before = QFileInfo(path).isFile() ? ReadRaw(path) : QByteArray();
    // Hidden entries are listed too, so a leftover file beside the target, hidden or not, fails
    // the last comparison.
    const QStringList entriesBefore = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);

    QString error;
    EXPECT_FALSE(WriteLineFile(path, {QStringLiteral("new")}, &error));
    // The message must contain the path as the caller gave it.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();

    // Only a path that is a real file has bytes to compare.
    if (QFileInfo(path).isFile()) {
        EXPECT_EQ(ReadRaw(path), before);
    }
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LineFileBlockedWrite,
    testing::Values(
        BlockedWrite{"PathIsFolder",
                     [](const QString &root) {
                         // A folder stands where the file should be written.
                         QDir(root).mkdir(QStringLiteral("folder.txt"));
                         return root + QStringLiteral("/folder.txt");
                     }},
        BlockedWrite{"ReadOnlyFolder",
                     [](const QString &root) {
                         const QString folder = root + QStringLiteral("/locked");
                         QDir(root).mkdir(QStringLiteral("locked"));
                         WriteRaw(folder + QStringLiteral("/old.txt"), "old\r\n");
                         // The owner can read and list the folder but not create entries in it, so
                         // no new file can be made beside old.txt, though old.txt keeps its own
                         // permissions.
                         QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                         return folder + QStringLiteral("/old.txt");
                     }},
        BlockedWrite{"ReadOnlyFile",
                     [](const QString &root) {
                         const QString file = root + QStringLiteral("/locked.txt");
                         WriteRaw(file, "old\r\n");
                         // The file itself is read-only for everyone while its folder stays
                         // writable.
                         QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                         return file;
                     }},
        BlockedWrite{"MissingFolder",
                     [](const QString &root) { return root + QStringLiteral("/missing/new.txt"); }}),
    [](const testing::TestParamInfo<BlockedWrite> &info) { return std::string(info.param.name); });

TEST_F(LineFileTest, ReadingWhatIsNotAFileIsReported)
{
    // Both a path with no file and the temporary folder itself must fail to read.
    for (const QString &path : {PathOf(QStringLiteral("missing.txt")), dir_.path()}) {
        QStringList lines;
        QString error;
        EXPECT_FALSE(ReadLineFile(path, lines, &error)) << path.toStdString();
        // The message shows the path with native separators.
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    }
}

} // namespace

// The stored lines of a swatch list: bytes kept as they were read, kinds
// decided on the bytes as on the text, edits, and saving that writes the
// same file a line-by-line writer would.
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

#include "core/SwatchLine.h"
#include "core/SwatchLines.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

// Gathers every piece that WriteTo hands out into one buffer. The callback returns true to keep
// the save going, and the helper expects the whole save to succeed.
QByteArray Saved(const TSwatchLines &lines)
{
    QByteArray out;
    EXPECT_TRUE(lines.WriteTo([&](QByteArrayView piece) {
        out.append(piece.data(), piece.size());
        return true;
    }));
    return out;
}

// Copies the raw stored bytes of each line, in order, for comparison with what a plain splitter
// gives.
QList<QByteArray> AllBytes(const TSwatchLines &lines)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < lines.Count(); ++i)
        out.append(lines.Bytes(i).toByteArray());
    return out;
}

// Loads raw file bytes, as a read from disk would.
TSwatchLines FromFile(const QByteArray &bytes)
{
    TSwatchLines lines;
    EXPECT_TRUE(lines.Assign(bytes));
    return lines;
}

} // namespace

// The line ends are, in turn, CRLF, LF, a lone CR, CRLF, CRLF and none. The stored bytes equal the
// splitter's pieces, and a line's text is its Cp950 decoding, even for bytes that decode badly. An
// unedited list saves exactly what joining the split lines gives.
TEST(SwatchLines, KeepsTheBytesOfEveryLineAsRead)
{
    // Every line end a file may have, bytes that are no Big5, and a last
    // line without a line end.
    const QByteArray file = "255\r\n-\n \xa4\xa4\xa4\xe5\r\xff\xfe\r\n\r\n65280";
    const TSwatchLines lines = FromFile(file);
    EXPECT_EQ(AllBytes(lines), SplitLineBytes(file));
    EXPECT_EQ(lines.Text(2), QStringLiteral(" 中文"));
    EXPECT_EQ(Cp950Decode(lines.Bytes(3)), lines.Text(3));
    EXPECT_EQ(Saved(lines), JoinLineBytes(SplitLineBytes(file)));
}

// Assigned from text, then judged from the stored bytes. Color and Kind must agree with the
// text-based SwatchLineColor and SwatchLineKindOf on every line, including non-ASCII text and a
// 5000-digit zero-padded number.
TEST(SwatchLines, KindsOnTheBytesAreTheKindsOnTheText)
{
    const char *const texts[] = {"0", "255", "16777215", "000000016777215", "16777216", "4294967296",
                                 "99999999999999999999999", "-", "--", "-1", "+5", " 5", "5 ", "", " note"};
    QStringList all;
    for (const char *text : texts)
        all << QString::fromLatin1(text);
    all << QStringLiteral("１２") << QStringLiteral("中") << QString(5000, u'0') + QStringLiteral("255");
    TSwatchLines lines;
    ASSERT_TRUE(lines.Assign(all));
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        TColor expected = -7, actual = -7;
        const bool isColour = SwatchLineColor(all[i], expected);
        // Both outputs start at -7, so a line that is no colour must leave the stored-bytes result
        // untouched, as the text function does.
        EXPECT_EQ(lines.Color(i, actual), isColour) << all[i].left(20).toStdString();
        EXPECT_EQ(actual, expected) << all[i].left(20).toStdString();
        TColor kindColour = clNone;
        EXPECT_EQ(lines.Kind(i, kindColour), SwatchLineKindOf(all[i])) << all[i].left(20).toStdString();
    }
}

TEST(SwatchLines, EditsMatchAListOfStrings)
{
    // A file read with mixed line ends, then edited in every way; the list
    // and what it saves must match a plain list of strings edited alike.
    TSwatchLines lines = FromFile("1\r\n2\n3\r4\r\n");
    QStringList expected{"1", "2", "3", "4"};
    // A fixed seed makes the 400 random edits the same on every run, so a failing step number can
    // be reproduced.
    QRandomGenerator random(11);
    for (int step = 0; step < 400; ++step) {
        const qsizetype count = lines.Count();
        switch (random.bounded(5)) {
        case 0: {
            // An index equal to the count is allowed and appends.
            const qsizetype at = random.bounded(int(count + 1));
            const QString line = QString::number(step);
            ASSERT_TRUE(lines.Insert(at, line));
            expected.insert(at, line);
            break;
        }
        case 1:
            if (count > 0) {
                const qsizetype at = random.bounded(int(count));
                lines.Remove(at);
                expected.removeAt(at);
            }
            break;
        case 2:
            if (count > 1) {
                const qsizetype a = random.bounded(int(count)), b = random.bounded(int(count));
                lines.Swap(a, b);
                expected.swapItemsAt(a, b);
            }
            break;
        case 3:
            if (count > 0) {
                const qsizetype from = random.bounded(int(count)), before = random.bounded(int(count + 1));
                lines.Move(from, before);
                // Move's second argument is a position in the list before the line is taken out.
                // QList::move takes the final index, so a later position shifts down by one:
                // moving index 0 to before position 3 in four lines is QList::move(0, 2).
                expected.move(from, before > from ? before - 1 : before);
            }
            break;
        default:
            ASSERT_TRUE(lines.Insert(count, QStringLiteral(" 標籤")));
            expected.append(QStringLiteral(" 標籤"));
        }
        ASSERT_EQ(lines.ToStringList(), expected) << "step " << step;
    }
    QByteArray expectedFile;
    // After the edits the save ends every line, the last included, with CRLF in Cp950, even though
    // the read lines had LF and lone-CR ends.
    ASSERT_TRUE(Cp950Encode(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), expectedFile));
    EXPECT_EQ(Saved(lines), expectedFile);
}

// A line holding a line break, a character the code page cannot encode, or a lone LF is refused.
// Insert reports an error, Assign fails, and the list is left as it was.
TEST(SwatchLines, RefusesWhatAFileCannotHold)
{
    TSwatchLines lines = FromFile("1\r\n2\r\n");
    for (const QString &bad : {QStringLiteral(" a\r\nb"), QStringLiteral(" \U0001F600"), QStringLiteral("\n")}) {
        QString error;
        EXPECT_FALSE(lines.Insert(1, bad, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(lines.Assign(QStringList{QStringLiteral("3"), bad}, &error));
    }
    EXPECT_EQ(lines.ToStringList(), (QStringList{"1", "2"}));
}

// Prefix returns at most the requested number of characters and the whole line when it is shorter.
// A last line read without a line end is saved with CRLF.
TEST(SwatchLines, LongLinesKeepTheirLengthAndShowAPrefix)
{
    // Beyond what the packed length holds, and beyond one piece of a save.
    const QByteArray longLine(17 * 1024 * 1024, 'x');
    const QByteArray file = "1\r\n" + longLine + "\r\n2";
    const TSwatchLines lines = FromFile(file);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Bytes(1).size(), longLine.size());
    EXPECT_EQ(lines.Prefix(1, 10), QStringLiteral("xxxxxxxxxx"));
    EXPECT_EQ(lines.Prefix(0, 10), QStringLiteral("1"));
    EXPECT_EQ(Saved(lines), file + "\r\n");

    TSwatchLines made;
    // The same long line, this time given as text rather than read as bytes.
    ASSERT_TRUE(made.Assign(QStringList{QString::fromLatin1(longLine), QStringLiteral("-")}));
    EXPECT_EQ(made.Bytes(0).size(), longLine.size());
    EXPECT_EQ(Saved(made), longLine + "\r\n-\r\n");
}

// Putting "\n\n" at index 5 makes the lines "11111", an empty line and one of about 3 MiB. The
// callback refuses its second piece, and the count of two shows WriteTo returns false and asks for
// no further pieces.
TEST(SwatchLines, SavingStopsAtTheFirstRefusedPiece)
{
    const TSwatchLines lines = FromFile(QByteArray(3 * 1024 * 1024, '1').replace(5, 2, "\n\n"));
    int pieces = 0;
    EXPECT_FALSE(lines.WriteTo([&](QByteArrayView) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2);
}

// Appending copies the other list's lines whole. Once appended, the save writes every line with
// CRLF, including the LF, lone-CR and unterminated lines of the original. Truncating back to the
// four read lines restores the byte-exact original save.
TEST(SwatchLines, AppendsAnotherListWholeAndTakesItBack)
{
    const QByteArray file = "255\r\n-\n \xa4\xa4\xa4\xe5\rlast";
    TSwatchLines lines = FromFile(file);
    TSwatchLines more;
    more.AppendColor(0);
    more.AppendColor(16777215);
    ASSERT_TRUE(more.Insert(2, QStringLiteral(" 中文")));
    ASSERT_TRUE(lines.Append(more));
    EXPECT_EQ(lines.ToStringList(), (QStringList{QStringLiteral("255"), QStringLiteral("-"), QStringLiteral(" 中文"),
                                                 QStringLiteral("last"), QStringLiteral("0"), QStringLiteral("16777215"),
                                                 QStringLiteral(" 中文")}));
    EXPECT_EQ(Saved(lines), "255\r\n-\r\n \xa4\xa4\xa4\xe5\r\nlast\r\n0\r\n16777215\r\n \xa4\xa4\xa4\xe5\r\n");
    lines.Truncate(4);
    EXPECT_EQ(Saved(lines), JoinLineBytes(SplitLineBytes(file)));
    // What comes after a taken-back append is saved as a new line.
    lines.AppendColor(7);
    EXPECT_EQ(Saved(lines), JoinLineBytes(SplitLineBytes(file)) + "7\r\n");

    // Appending to an empty list gives the same lines as the list appended.
    TSwatchLines empty;
    ASSERT_TRUE(empty.Append(more));
    EXPECT_EQ(empty.ToStringList(), more.ToStringList());
}

// Parts joined side by side hold what appending them one after the other
// holds: the lines, their bytes, a line too long for its entry, the save.
TEST(SwatchLines, JoinedPartsAreThePartsAppendedInTurn)
{
    // Five parts: one of them is a default-constructed empty list, one holds a 17 MiB line and
    // non-ASCII bytes, and the last gets an extra colour. Joined must agree with appending the
    // parts in turn on count, bytes, text and save. Joining no parts gives no lines.
    const QByteArray longLine(17 * 1024 * 1024, 'x');
    const QByteArray files[] = {"1\r\n-\r\n2", "", "3\r\n" + longLine + "\r\n \xa4\xa4\r\n4", "5", "6\r\n7"};
    std::vector<TSwatchLines> parts;
    for (const QByteArray &file : files)
        parts.push_back(file.isEmpty() ? TSwatchLines() : FromFile(file));
    parts.back().AppendColor(16777215);
    TSwatchLines expected;
    for (const TSwatchLines &part : parts)
        ASSERT_TRUE(expected.Append(part));

    const TSwatchLines joined = TSwatchLines::Joined(parts);
    EXPECT_EQ(joined.Count(), expected.Count());
    EXPECT_EQ(AllBytes(joined), AllBytes(expected));
    EXPECT_EQ(joined.ToStringList(), expected.ToStringList());
    EXPECT_EQ(Saved(joined), Saved(expected));
    EXPECT_EQ(TSwatchLines::Joined({}).Count(), 0);
}

TEST(SwatchLines, SavesWhatItHoldsAfterEveryKindOfEdit)
{
    // A file saved as it was read is written straight from its bytes;
    // after any edit the file still holds exactly the lines.
    const QList<QByteArray> files{"1\r\n2\r\n3\r\n", "1\n2\r\n3\r\n", "1\r\n2\r\n3", "", "\r\n\r\n"};
    // Each edit leaves a list whose save equals its stored bytes joined; Truncate and the guarded
    // ones may change nothing on a short file, and Select keeps the lines with even indices.
    const std::function<void(TSwatchLines &)> edits[] = {
        [](TSwatchLines &l) { l.AppendColor(255); },
        [](TSwatchLines &l) { ASSERT_TRUE(l.Insert(l.Count(), QStringLiteral(" end"))); },
        [](TSwatchLines &l) { ASSERT_TRUE(l.Insert(0, QStringLiteral("-"))); },
        [](TSwatchLines &l) { if (l.Count() > 1) l.Remove(l.Count() - 1); },
        [](TSwatchLines &l) { if (l.Count() > 2) l.Swap(0, 2); },
        [](TSwatchLines &l) { if (l.Count() > 1) l.Move(0, l.Count()); },
        [](TSwatchLines &l) { l.Truncate(1); },
        [](TSwatchLines &l) { ASSERT_TRUE(l.Append(FromFile("7\r\n8\n"))); },
        [](TSwatchLines &l) { l = l.Select([](qsizetype i) { return i % 2 == 0; }); },
    };
    for (const QByteArray &file : files) {
        for (size_t first = 0; first < std::size(edits); ++first) {
            for (size_t second = 0; second < std::size(edits); ++second) {
                TSwatchLines lines = FromFile(file);
                EXPECT_EQ(Saved(lines), JoinLineBytes(AllBytes(lines)));
                edits[first](lines);
                EXPECT_EQ(Saved(lines), JoinLineBytes(AllBytes(lines))) << first;
                edits[second](lines);
                // A final append after every pair, so each combination ends in a real edit even
                // when both edits changed nothing.
                edits[0](lines);
                EXPECT_EQ(Saved(lines), JoinLineBytes(AllBytes(lines))) << first << " " << second;
            }
        }
    }
}

// The swatch document without a widget: its file (load, save, the swatch
// folder's guard against links that lead out), the automatic save after each
// edit, bulk edits that save once, and failures told, not shown.
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "core/SwatchDocument.h"
#include "platform/core/AppFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

// An open failure returns empty bytes, so a missing file and an empty file read alike.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // This is true only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets a fresh temporary folder and document. told collects each failed message, and
// bulkEnds counts bulkEditEnded signals.
class SwatchDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Watch(document);
    }
    // File faults are cleared after each test, so an injected fault cannot carry into the next
    // one.
    void TearDown() override { InjectFileFault(FileFault::None); }

    // Notes what the document tells.
    void Watch(TSwatchDocument &watched)
    {
        // The lambdas connect without a context object, so they last as long as the watched
        // document.
        QObject::connect(&watched, &TSwatchDocument::failed, [this](const QString &message) { told << message; });
        QObject::connect(&watched, &TSwatchDocument::bulkEditEnded, [this] { ++bulkEnds; });
    }

    // The document with `lines`, tied to list.color, which is not written yet.
    void TiedTo(const QStringList &lines)
    {
        ASSERT_TRUE(document.SetLines(lines));
        // Naming the file writes nothing; the first save comes with the next edit that saves
        // automatically.
        document.SetFileName(file);
    }

    QTemporaryDir dir;
    // dir is declared before file, so the temporary folder exists when this path is built.
    const QString file = dir.filePath(QStringLiteral("list.color"));
    TSwatchDocument document;
    QStringList told;
    int bulkEnds = 0;
};

// ---- the file ----------------------------------------------------------------

TEST_F(SwatchDocumentTest, LoadsAndSavesTheBytesAsTheyAre)
{
    // Code page 950 text, digits beyond a colour, every line end.
    QByteArray label;
    // A space plus two characters of two bytes each gives the five bytes asserted next.
    ASSERT_TRUE(Cp950Encode(QStringLiteral(" 暖色"), label));
    ASSERT_EQ(label.size(), 5);
    ASSERT_TRUE(WriteBytes(file, label + "\r\n33023\n-\r99999999999\r\nLabel"));
    ASSERT_TRUE(document.LoadFromFile(file));
    EXPECT_EQ(document.Lines(), (QStringList{QStringLiteral(" 暖色"), QStringLiteral("33023"), QStringLiteral("-"),
                                             QStringLiteral("99999999999"), QStringLiteral("Label")}));
    EXPECT_TRUE(document.FileName().isEmpty()) << "loading does not name the file";
    EXPECT_EQ(document.Model()->rowCount(), 5);

    const QString copy = dir.filePath(QStringLiteral("copy.color"));
    ASSERT_TRUE(document.SaveToFile(copy));
    // Saving writes CRLF after every line, including the last, whatever endings the loaded file
    // had.
    EXPECT_EQ(FileBytes(copy), label + "\r\n33023\r\n-\r\n99999999999\r\nLabel\r\n");
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(SwatchDocumentTest, AFileThatCannotBeReadLeavesTheLinesAndIsTold)
{
    TiedTo({QStringLiteral("1"), QStringLiteral("2")});
    // The revision is kept to show that a failed load counts as no change.
    const quint64 revision = document.Revision();
    EXPECT_FALSE(document.LoadFromFile(dir.filePath(QStringLiteral("missing.color"))));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("missing.color")));
    EXPECT_TRUE(told[0].contains(QStringLiteral("檔案不存在")));
    EXPECT_EQ(document.Lines(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(document.Revision(), revision);
    EXPECT_FALSE(QFile::exists(file)) << "a failed load saves nothing";
}

TEST_F(SwatchDocumentTest, AFailedSaveKeepsTheOldBytesAndIsTold)
{
    TiedTo({QStringLiteral("1")});
    ASSERT_TRUE(document.SaveToFile(file));
    const QByteArray before = FileBytes(file);

    // The next write fails at its sync step with EIO.
    InjectFileFault(FileFault::Sync, EIO);
    // AddLine still returns true: the edit is kept even though its automatic save fails.
    EXPECT_TRUE(document.AddLine(-1, QStringLiteral("2"))) << "the edit stands";
    ASSERT_EQ(told.size(), 1);
    // The message names the file with native separators.
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(FileBytes(file), before);
    // The failed write leaves only the old file, with no temporary file beside it, hidden files
    // included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.color")})
        << "no temporary file is left";

    InjectFileFault(FileFault::None);
    document.SetFileName(dir.path());  // a folder cannot be written as a file
    // Saving to a folder fails and is told, and the two lines stay in the document.
    EXPECT_FALSE(document.SaveToFile(document.FileName()));
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(document.Count(), 2);
}

// A list in the swatch folder is written where a link inside the folder
// leads, and never through a link that leads out of it.
TEST_F(SwatchDocumentTest, LinksAreFollowedOnlyInsideTheSwatchFolder)
{
    // The swatch root is the program's own folder, not the temporary one, so what is made here is
    // removed at the end.
    const QString root = SwatchRootFolder();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("sub")));
    const QString real = root + QStringLiteral("sub/real.color");
    const QString shortcut = root + QStringLiteral("shortcut.color");
    const QString letter = dir.filePath(QStringLiteral("letter.txt"));
    const QString evil = root + QStringLiteral("evil.color");
    ASSERT_TRUE(WriteBytes(real, "255\r\n"));
    ASSERT_TRUE(WriteBytes(letter, "Dear friend\r\n"));
    ASSERT_TRUE(QFile::link(real, shortcut));
    ASSERT_TRUE(QFile::link(letter, evil));

    ASSERT_TRUE(document.LoadFromFile(shortcut));
    document.SetFileName(shortcut);
    document.AddLine(-1, QStringLiteral("0"));
    // The edit was written through the link into the real file inside the root.
    EXPECT_EQ(FileBytes(real), QByteArray("255\r\n0\r\n"));
    // The link is still a link and has not been replaced by a regular file.
    EXPECT_TRUE(QFileInfo(shortcut).isSymLink());
    EXPECT_TRUE(told.isEmpty());

    document.SetFileName(evil);
    // evil.color links to a file outside the root, so the save is refused and told, and the
    // outside file keeps its bytes.
    document.AddLine(-1, QStringLiteral("1"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("evil.color")));
    EXPECT_EQ(FileBytes(letter), QByteArray("Dear friend\r\n"));
    EXPECT_TRUE(QFileInfo(evil).isSymLink());

    QFile::remove(evil);
    QFile::remove(shortcut);
    QDir(root + QStringLiteral("sub")).removeRecursively();
}

// ---- the automatic save -------------------------------------------------------

TEST_F(SwatchDocumentTest, EachEditSavesOnceTheListHasAFileName)
{
    document.AddLine(-1, QStringLiteral("9"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "no file name, no save";

    TiedTo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // One edit of each kind is made, and after each the file must hold exactly the document's
    // lines.
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"add", [&] { document.AddLine(1, QStringLiteral("-")); }},
        {"remove", [&] { document.RemoveLine(0); }},
        {"swap", [&] { document.SwapLines(0, 2); }},
        {"move", [&] { document.MoveLine(0, document.Count()); }},
        {"clear", [&] { document.ClearLines(); }},
    };
    for (const auto &[name, edit] : edits) {
        edit();
        QStringList saved;
        ASSERT_TRUE(ReadLineFile(file, saved)) << name;
        EXPECT_EQ(saved, document.Lines()) << name;
        // Removing the file lets the next read show that the next edit saved on its own.
        QFile::remove(file);
    }
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(SwatchDocumentTest, ChangesTheOwnerSavesItselfWriteNothing)
{
    // InsertLine, SetLines, SetStoredLines, AppendLines and TruncateLines change the lines without
    // saving. {3,4} appended to itself gives {3,4,3,4}, cut to three lines gives {3,4,3}, and the
    // file never appears.
    TiedTo({QStringLiteral("1")});
    ASSERT_TRUE(document.InsertLine(0, QStringLiteral("2")));
    ASSERT_TRUE(document.SetLines({QStringLiteral("3"), QStringLiteral("4")}));
    const TSwatchLines copy = document.StoredLines();
    document.SetStoredLines(copy);
    ASSERT_TRUE(document.AppendLines(copy));
    document.TruncateLines(3);
    EXPECT_EQ(document.Lines(), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3")}));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SwatchDocumentTest, AListThatSavesOnlyWhenToldNeverWritesItself)
{
    // This document saves only when told. Neither single edits nor a finished bulk edit write the
    // file; only an explicit SaveToFile does.
    TSwatchDocument results(TSwatchSaving::OnlyWhenTold);
    results.SetFileName(file);
    EXPECT_FALSE(results.AutoSaves());
    results.AddLine(-1, QStringLiteral("1"));
    {
        TSwatchDocument::BulkEdit edit(results);
        results.AddLine(-1, QStringLiteral("2"));
        EXPECT_TRUE(edit.Finish());
    }
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(results.SaveToFile(results.FileName()));
    EXPECT_EQ(FileBytes(file), QByteArray("1\r\n2\r\n"));
}

// ---- bulk edits ---------------------------------------------------------------

TEST_F(SwatchDocumentTest, ABulkEditHoldsSavingAndRepaintAndSavesOnceAtItsEnd)
{
    TiedTo({QStringLiteral("1")});
    EXPECT_TRUE(document.AutoSaves());
    EXPECT_FALSE(document.RepaintHeld());
    {
        // While the bulk edit lives, automatic saving is off and repaint is held.
        TSwatchDocument::BulkEdit edit(document);
        EXPECT_FALSE(document.AutoSaves());
        EXPECT_TRUE(document.RepaintHeld());
        document.AddLine(-1, QStringLiteral("2"));
        document.AddLine(0, QStringLiteral("-"));
        document.RemoveLine(2);
        document.AddLine(-1, QStringLiteral(" a"));
        EXPECT_FALSE(QFile::exists(file)) << "nothing written while the edits go in";
        EXPECT_EQ(bulkEnds, 0);
    }
    // Ending the bulk edit restores both and emits bulkEditEnded once.
    EXPECT_TRUE(document.AutoSaves());
    EXPECT_FALSE(document.RepaintHeld());
    EXPECT_EQ(bulkEnds, 1);
    // Traced: {1}; adding 2 gives {1,2}; "-" at 0 gives {-,1,2}; removing row 2 gives {-,1};
    // adding " a" gives {-,1, a}, written once at the end.
    EXPECT_EQ(FileBytes(file), QByteArray("-\r\n1\r\n a\r\n"));
}

// Each save of a list tied to a folder fails and is told: the count of
// messages is the count of saves.
TEST_F(SwatchDocumentTest, ABulkEditWritesOnceHoweverManyEditsAndNestsInOne)
{
    TiedTo({});
    document.SetFileName(dir.path());
    document.AddLine(-1, QStringLiteral("1"));
    document.AddLine(-1, QStringLiteral("2"));
    EXPECT_EQ(told.size(), 2) << "one save an edit";

    told.clear();
    bool saved = true;
    {
        TSwatchDocument::BulkEdit outer(document);
        {
            TSwatchDocument::BulkEdit inner(document);
            for (int i = 0; i < 5; ++i)
                document.AddLine(-1, QString::number(i));
            EXPECT_TRUE(inner.Finish()) << "an inner end saves nothing";
        }
        // After the inner end, repaint is still held and nothing has been saved: only the
        // outermost end acts.
        EXPECT_TRUE(document.RepaintHeld());
        EXPECT_TRUE(told.isEmpty());
        // Finish returns the result of the one save, which here is false.
        saved = outer.Finish();
        EXPECT_TRUE(outer.Finish()) << "finished once";
    }
    EXPECT_FALSE(saved) << "the failed save is the bulk edit's result";
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(bulkEnds, 1);
    // Two lines added before the bulk edit and five inside it make seven.
    EXPECT_EQ(document.Count(), 7);
}

// ---- appending another list --------------------------------------------------

TSwatchLines StoredOf(const QStringList &lines)
{
    TSwatchLines stored;
    // Every list the tests pass must be accepted whole.
    EXPECT_TRUE(stored.Assign(lines));
    return stored;
}

TEST_F(SwatchDocumentTest, AppendingAListAddsEachKindOfLineAsItsKind)
{
    const struct
    {
        QStringList lines, expected;
    } cases[] = {
        {{}, {}},
        {{"-", "16777215", " note"}, {"-", "16777215", " note"}},
        {{"note"}, {" note"}},                                       // a label the program did not make
        {{"  two spaces", " "}, {"  two spaces", " "}},              // labels stand as they are
        {{"99999999999", "16777216"}, {"99999999999", "16777216"}},  // digits but no colour
        {{"", "0", ""}, {"0"}},                                      // empty lines are skipped
        {{"0000255"}, {"255"}},                                      // a colour goes in as a colour
    };
    for (const auto &c : cases) {
        document.ClearLines();
        // A selected row of -1 puts the appended lines at the end.
        document.AppendList(StoredOf(c.lines), -1);
        EXPECT_EQ(document.Lines(), c.expected) << c.lines.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(SwatchDocumentTest, AppendedSeparatorsFollowTheSelectedLine)
{
    const struct
    {
        int selected;
        QStringList expected;
    } cases[] = {
        {-1, {"1", "2", "-", "3", "-"}},
        {0, {"1", "-", "-", "2", "3"}},
        // The last line selected: the first separator goes to the end, and
        // then the line is no longer the last.
        {1, {"1", "2", "-", "-", "3"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(document.SetLines({QStringLiteral("1"), QStringLiteral("2")}));
        // Traced for row 0: "-" goes after row 0, giving {1,-,2}. The colour 3 goes to the end,
        // giving {1,-,2,3}. The last "-" again goes after row 0, giving {1,-,-,2,3}.
        document.AppendList(StoredOf({"-", "3", "-"}), c.selected);
        EXPECT_EQ(document.Lines(), c.expected) << "selected " << c.selected;
    }
}

TEST_F(SwatchDocumentTest, AppendingAListToItselfEnds)
{
    ASSERT_TRUE(document.SetLines({QStringLiteral("1"), QStringLiteral(" a")}));
    // Appending the document's own lines doubles them once and returns.
    document.AppendList(document.StoredLines(), -1);
    EXPECT_EQ(document.Lines(), (QStringList{"1", " a", "1", " a"}));
}

TEST_F(SwatchDocumentTest, EachAppendedLineIsAnEditUnlessInABulkEdit)
{
    TiedTo({});
    // Outside a bulk edit each appended line is saved, so the file holds both.
    document.AppendList(StoredOf({"5", " b"}), -1);
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(file, saved));
    EXPECT_EQ(saved, (QStringList{"5", " b"}));

    document.SetFileName(dir.path());  // each save fails and is told
    document.AppendList(StoredOf({"1", "-", "2"}), -1);
    // Three appended lines mean three failed saves and three messages.
    EXPECT_EQ(told.size(), 3);
    told.clear();
    {
        TSwatchDocument::BulkEdit edit(document);
        document.AppendList(StoredOf({"1", "-", "2"}), -1);
    }
    // Inside a bulk edit the same three lines give one save, and so one message.
    EXPECT_EQ(told.size(), 1);
}

// ---- refusals -----------------------------------------------------------------

TEST_F(SwatchDocumentTest, ALineTheFileCannotHoldIsRefusedAndTold)
{
    TiedTo({QStringLiteral("1")});
    const struct
    {
        const char *why;
        QString line;
    } cases[] = {
        {"a character code page 950 lacks", QStringLiteral(" 微笑 \U0001F600")},
        {"a line break", QStringLiteral(" a\r\nb")},
    };
    for (const auto &c : cases) {
        told.clear();
        EXPECT_FALSE(document.AddLine(-1, c.line)) << c.why;
        ASSERT_EQ(told.size(), 1) << c.why;
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("無法加入這一行："))) << c.why;
        // SetLines with one bad line refuses the whole list and keeps the old one.
        EXPECT_FALSE(document.SetLines({QStringLiteral("2"), c.line})) << c.why;
        EXPECT_EQ(document.Lines(), QStringList{QStringLiteral("1")}) << c.why;
    }
    EXPECT_FALSE(QFile::exists(file)) << "a refused line saves nothing";
}

} // namespace

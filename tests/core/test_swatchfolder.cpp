// The swatch folder's file work: which lists it holds, the file and the free
// name of a list, creating, renaming and deleting a list's file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/SwatchFolder.h"

namespace {

// Each test gets a fresh temporary base directory; the fixture's folder is "sub/" under the
// colours root and is created in SetUp, so every test starts with an existing, empty list folder.
class SwatchFolderTest : public testing::Test
{
protected:
    // Both checks are ASSERTs because every test writes under this path, and going on without it
    // would only produce unrelated failures.
    void SetUp() override
    {
        ASSERT_TRUE(base_.isValid());
        ASSERT_TRUE(QDir().mkpath(folder_.FPath));
    }

    // The base path is passed with a trailing slash. The first test pins the result to
    // "<base>/colors/", so every list path below is built from that root.
    QString Root() const { return TSwatchFolder::RootIn(base_.path() + u'/'); }

    // Parent directories are made first so that nested names such as "deeper/c.color" can be
    // written. The default content is a single colour line. An ASSERT here only returns from this
    // helper, and the calling test goes on.
    static void MakeFile(const QString &path, const QByteArray &bytes = "255\r\n")
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // An unopenable file reads as "(missing)" instead of empty, so a check for an emptied file
    // cannot pass when the file is gone.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Sorting makes the comparison independent of directory order. The default sort is
    // case-sensitive, which puts ".hidden" before "B" before "a".
    QStringList SortedNames() const
    {
        QStringList names = folder_.ListNames(Root());
        names.sort();
        return names;
    }

    // Declared before folder_ so it is constructed first; folder_'s initialiser calls Root(),
    // which reads base_.path().
    QTemporaryDir base_;
    TSwatchFolder folder_{Root() + QStringLiteral("sub/"), QStringLiteral("甲")};
};

// A list's file is the folder path plus the name plus ".color", and HasList turns true once that
// file exists.
TEST_F(SwatchFolderTest, AListIsAFileOfTheFolderNamedForIt)
{
    EXPECT_EQ(Root(), base_.path() + QStringLiteral("/colors/"));
    EXPECT_EQ(folder_.ListFile(QStringLiteral("乙")), Root() + QStringLiteral("sub/乙.color"));
    EXPECT_FALSE(folder_.HasList(QStringLiteral("乙")));
    MakeFile(folder_.ListFile(QStringLiteral("乙")));
    EXPECT_TRUE(folder_.HasList(QStringLiteral("乙")));
}

// Kept: direct files of the folder whose names end in a lower-case ".color", hidden ones included,
// and a link to a file inside the root. Dropped: "x.COLOR", "note.txt", a file one level deeper, a
// directory named like a list, and a link to a file outside the root. Names come back without the
// extension.
TEST_F(SwatchFolderTest, ListsAreTheFolderOwnColorFilesAndLinksInsideTheRoot)
{
    for (const char *name : {"a.color", "B.color", ".hidden.color", "x.COLOR", "note.txt", "deeper/c.color"})
        MakeFile(folder_.FPath + QString::fromUtf8(name));
    ASSERT_TRUE(QDir().mkpath(folder_.FPath + QStringLiteral("folder.color")));
    // A second temporary directory that lies outside the root, so the "evil" link leads out of it.
    QTemporaryDir elsewhere;
    MakeFile(elsewhere.filePath(QStringLiteral("letter.txt")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("letter.txt")), folder_.ListFile(QStringLiteral("evil"))));
    MakeFile(Root() + QStringLiteral("other.color"));
    ASSERT_TRUE(QFile::link(Root() + QStringLiteral("other.color"), folder_.ListFile(QStringLiteral("shortcut"))));

    EXPECT_EQ(SortedNames(), (QStringList{".hidden", "B", "a", "shortcut"}));
}

// A folder that does not exist gives an empty list rather than an error, and EnsureFolder creates
// every missing level.
TEST_F(SwatchFolderTest, AMissingFolderHoldsNoListsUntilItIsEnsured)
{
    const TSwatchFolder missing(Root() + QStringLiteral("a/b/c/"));
    EXPECT_TRUE(missing.ListNames(Root()).isEmpty());
    missing.EnsureFolder();
    EXPECT_TRUE(QFileInfo(missing.FPath).isDir());
    missing.EnsureFolder(); // an existing folder stays as it is
    EXPECT_TRUE(QFileInfo(missing.FPath).isDir());
}

// The offered number is the smallest one not taken, not one past the highest: with 1 and 3 present
// it is 2, and with only 2 present it is 1.
TEST_F(SwatchFolderTest, ANewListIsOfferedTheFirstFreeNumber)
{
    const struct
    {
        std::initializer_list<int> present;
        const char *offered;
    } cases[] = {{{}, "新色票1"}, {{1, 2}, "新色票3"}, {{1, 3}, "新色票2"}, {{2}, "新色票1"}};
    int i = 0;
    for (const auto &tc : cases) {
        // Each case has its own folder so that one case's files do not affect the next; the
        // pre-increment names them case1 to case4.
        const TSwatchFolder folder(Root() + QStringLiteral("case%1/").arg(++i));
        ASSERT_TRUE(QDir().mkpath(folder.FPath));
        for (int n : tc.present)
            MakeFile(folder.ListFile(QStringLiteral("新色票") + QString::number(n)));
        EXPECT_EQ(folder.FreeNewListName(), QString::fromUtf8(tc.offered)) << "case " << i;
    }
}

// CreateList leaves the file at zero bytes, so the existing two-line list "舊" is cut to nothing
// instead of being kept or appended to.
TEST_F(SwatchFolderTest, CreatingAListWritesItEmptyAndEmptiesAnExistingOne)
{
    QString error;
    ASSERT_TRUE(folder_.CreateList(QStringLiteral("新"), Root(), &error)) << error.toStdString();
    EXPECT_EQ(Bytes(folder_.ListFile(QStringLiteral("新"))), QByteArray());

    MakeFile(folder_.ListFile(QStringLiteral("舊")), "255\r\n-\r\n");
    ASSERT_TRUE(folder_.CreateList(QStringLiteral("舊"), Root(), &error)) << error.toStdString();
    EXPECT_EQ(Bytes(folder_.ListFile(QStringLiteral("舊"))), QByteArray());
}

// The file named for the list is a link to a file outside the root. The call must fail, name the
// list file in its error, and leave the linked file's bytes unchanged.
TEST_F(SwatchFolderTest, CreatingThroughALinkThatLeadsOutIsRefused)
{
    QTemporaryDir elsewhere;
    const QString letter = elsewhere.filePath(QStringLiteral("letter.txt"));
    MakeFile(letter, "Dear friend\r\n");
    ASSERT_TRUE(QFile::link(letter, folder_.ListFile(QStringLiteral("evil"))));

    QString error;
    EXPECT_FALSE(folder_.CreateList(QStringLiteral("evil"), Root(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("evil.color"))) << error.toStdString();
    EXPECT_EQ(Bytes(letter), QByteArray("Dear friend\r\n"));
}

// Without the replace flag an existing target blocks the rename, and neither file changes. With
// the flag the target's content is overwritten. A source that no longer exists fails even with the
// flag and creates no target.
TEST_F(SwatchFolderTest, RenameMovesTheFileAndReplacesOnlyWhenTold)
{
    const QString from = folder_.ListFile(QStringLiteral("甲"));
    const QString taken = folder_.ListFile(QStringLiteral("丙"));
    MakeFile(from, "1\r\n");
    MakeFile(taken, "3\r\n");

    QString error;
    EXPECT_FALSE(folder_.RenameList(from, QStringLiteral("丙"), false, &error));
    EXPECT_EQ(error, QStringLiteral("無法將檔案「%1」重新命名為「%2」。")
                         .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(taken)));
    EXPECT_EQ(Bytes(from), QByteArray("1\r\n"));
    EXPECT_EQ(Bytes(taken), QByteArray("3\r\n"));

    ASSERT_TRUE(folder_.RenameList(from, QStringLiteral("乙"), false, &error));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(Bytes(folder_.ListFile(QStringLiteral("乙"))), QByteArray("1\r\n"));

    ASSERT_TRUE(folder_.RenameList(folder_.ListFile(QStringLiteral("乙")), QStringLiteral("丙"), true, &error));
    EXPECT_FALSE(folder_.HasList(QStringLiteral("乙")));
    EXPECT_EQ(Bytes(taken), QByteArray("1\r\n"));

    // Cleared so that a non-empty error proves this call set it.
    error.clear();
    EXPECT_FALSE(folder_.RenameList(from, QStringLiteral("丁"), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(folder_.HasList(QStringLiteral("丁")));
}

TEST_F(SwatchFolderTest, DeleteRemovesAFileAndRefusesFoldersAndReadOnlyFiles)
{
    const QString list = folder_.ListFile(QStringLiteral("甲"));
    const QString readOnly = folder_.ListFile(QStringLiteral("乙"));
    const QString folder = folder_.ListFile(QStringLiteral("丙"));
    MakeFile(list);
    MakeFile(readOnly);
    // Only read bits are left, which makes the file read-only for the refusal case.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Deleting a file that is already gone counts as success with no error. A read-only file and a
    // directory are refused, each with its own reason.
    const struct
    {
        QString path;
        bool deleted;
        QString reason;
    } cases[] = {
        {list, true, {}},
        {list, true, {}}, // already gone
        {readOnly, false, QStringLiteral("檔案為唯讀。")},
        {folder, false, QStringLiteral("這是資料夾，不是檔案。")},
    };
    for (const auto &tc : cases) {
        QString error;
        EXPECT_EQ(TSwatchFolder::DeleteListFile(tc.path, &error), tc.deleted) << tc.path.toStdString();
        // The error is empty exactly when the delete succeeded; a refused path must still exist
        // afterwards.
        EXPECT_EQ(error.isEmpty(), tc.deleted) << error.toStdString();
        if (!tc.deleted) {
            EXPECT_EQ(error, QStringLiteral("無法刪除檔案「%1」：%2").arg(QDir::toNativeSeparators(tc.path), tc.reason));
            EXPECT_TRUE(QFileInfo::exists(tc.path));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(list));
}

} // namespace

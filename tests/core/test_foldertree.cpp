/*
 * Tests deleting a folder tree only when it lies strictly inside a swatch root, and also listing,
 * naming, creating and renaming folders. The fixture makes a fresh temporary directory holding a
 * colors root and a sibling elsewhere folder with keep.color in it. Each test then builds files,
 * folders and symbolic links, and calls the function under test with paths built by Root, InRoot
 * and Outside. Results are judged by the return value and by what remains on disk. Present treats
 * a dangling link as still there, so a surviving link is never mistaken for a removal.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/FolderTree.h"

namespace {

class FolderTreeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its directory, and the assertion ends the test before
        // anything is built.
        ASSERT_TRUE(base_.isValid());
        ASSERT_TRUE(QDir().mkpath(Root()));
        ASSERT_TRUE(QDir().mkpath(Outside()));
        // keep.color is the outside file that the refusal and link tests check still exists
        // afterwards.
        MakeFile(Outside() + "/keep.color");
    }

    QString Root() const { return base_.filePath("colors"); }
    QString Outside() const { return base_.filePath("elsewhere"); }
    QString InRoot(const QString &relative) const { return Root() + u'/' + relative; }

    static void MakeFile(const QString &path)
    {
        // Parent folders are made first, so a nested path can be created in one call. A failed
        // ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("16777215\r\n");
    }

    static void MakeLink(const QString &target, const QString &link)
    {
        // QFile::link takes the target first and the new link's path second.
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
    }

    // Present as an entry, also when it is a dangling link.
    static bool Present(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

    QTemporaryDir base_;
};

TEST_F(FolderTreeTest, RemovesSubFoldersSeveralLevelsDeepThenTheFolder)
{
    for (const char *file : {"a/1.color", "a/b/2.color", "a/b/c/3.color", "a/b/c/d/4.color", "a/e/5.color"})
        MakeFile(InRoot(file));
    // An empty leaf folder four levels down makes the removal also handle folders that hold no
    // files.
    ASSERT_TRUE(QDir().mkpath(InRoot("a/b/c/d/empty")));
    MakeFile(InRoot("sibling/6.color"));

    EXPECT_TRUE(DeleteFolderTree(InRoot("a"), Root()));

    EXPECT_FALSE(Present(InRoot("a")));
    // The sibling outside the removed folder and the root itself both remain.
    EXPECT_TRUE(QFileInfo::exists(InRoot("sibling/6.color")));
    EXPECT_TRUE(QFileInfo(Root()).isDir());
}

TEST_F(FolderTreeTest, RemovesAnEmptyFolderAtOnce)
{
    ASSERT_TRUE(QDir().mkpath(InRoot("empty")));

    EXPECT_TRUE(DeleteFolderTree(InRoot("empty"), Root()));

    EXPECT_FALSE(Present(InRoot("empty")));
}

TEST_F(FolderTreeTest, AcceptsTrailingSlashAndRelativePath)
{
    ASSERT_TRUE(QDir().mkpath(InRoot("t/u")));
    ASSERT_TRUE(QDir().mkpath(InRoot("r")));

    EXPECT_TRUE(DeleteFolderTree(InRoot("t/"), Root()));
    EXPECT_FALSE(Present(InRoot("t")));

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Root()));
    // From inside colors, the root "..//colors/", with its doubled and trailing slash, names
    // colors again. The path "r" is resolved against the current directory.
    const bool removed = DeleteFolderTree("r", "..//colors/");
    // The working directory is restored before any check, so later tests run where they started.
    QDir::setCurrent(previous);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(Present(InRoot("r")));
}

TEST_F(FolderTreeTest, RemovesHiddenAndReadOnlyEntries)
{
    MakeFile(InRoot("a/.hidden.color"));
    MakeFile(InRoot("a/.hidden-folder/x.color"));
    MakeFile(InRoot("a/readonly.color"));
    ASSERT_TRUE(QFile::setPermissions(InRoot("a/readonly.color"), QFile::ReadOwner | QFile::ReadUser));
    MakeFile(InRoot("a/locked/inner.color"));
    // With only owner read and execute, the folder can be listed and entered but gives no write
    // permission over its entries. The removal is still expected to succeed.
    ASSERT_TRUE(QFile::setPermissions(InRoot("a/locked"), QFile::ReadOwner | QFile::ExeOwner));

    EXPECT_TRUE(DeleteFolderTree(InRoot("a"), Root()));

    EXPECT_FALSE(Present(InRoot("a")));
}

TEST_F(FolderTreeTest, RefusesPathsNotStrictlyInsideTheSwatchFolder)
{
    ASSERT_TRUE(QDir().mkpath(InRoot("a")));
    MakeFile(InRoot("a/file.color"));
    MakeFile(InRoot("top.color"));
    struct Case
    {
        const char *name;
        QString path;
        QString root;
    };
    // Every case must be refused: the root itself in three spellings, places outside or above it,
    // a missing path or root, a plain file, and colors-other, whose path only shares the root's
    // text as a prefix.
    const Case cases[] = {
        {"EmptyPath", QString(), Root()},
        {"EmptyRoot", InRoot("a"), QString()},
        {"RootItself", Root(), Root()},
        {"RootWithSlash", Root() + "/", Root()},
        {"RootThroughDot", InRoot("a/.."), Root()},
        {"Outside", Outside(), Root()},
        {"UpAndOut", InRoot("../elsewhere"), Root()},
        {"Parent", base_.path(), Root()},
        {"SharedPrefix", base_.filePath("colors-other"), Root()},
        {"Missing", InRoot("missing"), Root()},
        {"File", InRoot("top.color"), Root()},
        {"MissingRoot", InRoot("a"), base_.filePath("no-such-root")},
    };
    // This folder is made before the loop, so SharedPrefix names an existing folder and is refused
    // for where it is, not for being missing.
    ASSERT_TRUE(QDir().mkpath(base_.filePath("colors-other")));

    for (const Case &c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported in this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DeleteFolderTree(c.path, c.root));
    }

    // After all the refusals nothing has been removed, inside the root or out of it.
    EXPECT_TRUE(QFileInfo::exists(InRoot("a/file.color")));
    EXPECT_TRUE(QFileInfo::exists(InRoot("top.color")));
    EXPECT_TRUE(QFileInfo::exists(Outside() + "/keep.color"));
    EXPECT_TRUE(QFileInfo(base_.filePath("colors-other")).isDir());
}

TEST_F(FolderTreeTest, RemovesLinksInsideTheTreeWithoutFollowingThem)
{
    MakeFile(Outside() + "/deep/inner.color");
    MakeFile(InRoot("a/own.color"));
    MakeLink(Outside(), InRoot("a/folder-link"));
    MakeLink(Outside() + "/keep.color", InRoot("a/file-link.color"));
    // Three links now sit inside the tree being removed: one to a folder outside, one to a file
    // outside, and one to nothing.
    MakeLink(base_.filePath("nowhere"), InRoot("a/dangling"));

    EXPECT_TRUE(DeleteFolderTree(InRoot("a"), Root()));

    EXPECT_FALSE(Present(InRoot("a")));
    // Removing the links leaves their targets untouched, including the linked folder's contents.
    EXPECT_TRUE(QFileInfo::exists(Outside() + "/keep.color"));
    EXPECT_TRUE(QFileInfo::exists(Outside() + "/deep/inner.color"));
}

TEST_F(FolderTreeTest, RefusesALinkedFolderThatLeadsOutside)
{
    MakeLink(Outside(), InRoot("out"));

    EXPECT_FALSE(DeleteFolderTree(InRoot("out"), Root()));
    // A trailing slash makes path lookup go through the link to its target, and this form is
    // refused too.
    EXPECT_FALSE(DeleteFolderTree(InRoot("out/"), Root()));

    // The link itself is also left in place.
    EXPECT_TRUE(QFileInfo(InRoot("out")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(Outside() + "/keep.color"));
}

TEST_F(FolderTreeTest, RemovesOnlyTheLinkWhenThePathIsALinkWithinTheTree)
{
    MakeFile(InRoot("a/own.color"));
    MakeLink(InRoot("a"), InRoot("alias"));

    // alias is a link inside the root that points at a. Only the link goes, and a keeps its file.
    EXPECT_TRUE(DeleteFolderTree(InRoot("alias"), Root()));

    EXPECT_FALSE(Present(InRoot("alias")));
    EXPECT_TRUE(QFileInfo::exists(InRoot("a/own.color")));
}

TEST_F(FolderTreeTest, ResolvesDotDotAfterALinkAsTheFileSystemDoes)
{
    // elsewhere/into -> colors/a/b, so elsewhere/into/../victim is colors/a/victim,
    // whereas the text alone would name elsewhere/victim.
    ASSERT_TRUE(QDir().mkpath(InRoot("a/b")));
    MakeFile(InRoot("a/victim/x.color"));
    MakeFile(Outside() + "/victim/y.color");
    MakeLink(InRoot("a/b"), Outside() + "/into");

    EXPECT_TRUE(DeleteFolderTree(Outside() + "/into/../victim", Root()));

    EXPECT_FALSE(Present(InRoot("a/victim")));
    EXPECT_TRUE(QFileInfo::exists(Outside() + "/victim/y.color"));

    // colors/out -> elsewhere/deep, so colors/out/../victim is elsewhere/victim.
    ASSERT_TRUE(QDir().mkpath(Outside() + "/deep"));
    MakeFile(InRoot("victim/z.color"));
    MakeLink(Outside() + "/deep", InRoot("out"));

    // The resolved path is outside the root, so the call is refused and neither victim folder is
    // touched.
    EXPECT_FALSE(DeleteFolderTree(InRoot("out/../victim"), Root()));

    EXPECT_TRUE(QFileInfo::exists(Outside() + "/victim/y.color"));
    EXPECT_TRUE(QFileInfo::exists(InRoot("victim/z.color")));
}

} // namespace

namespace {

TEST_F(FolderTreeTest, ListsTheFoldersInAFolderByNameWithoutLinksOrFiles)
{
    for (const char *name : {"b", "a", ".hidden", "a/deeper"})
        ASSERT_TRUE(QDir().mkpath(InRoot(name)));
    MakeFile(InRoot("list.color"));
    MakeLink(Outside(), InRoot("way out"));
    // The list is sorted by name and includes .hidden. The file, the link "way out" and the nested
    // folder deeper are not listed. The parent is passed with a trailing slash.
    EXPECT_EQ(SubFolders(Root() + u'/'), (QStringList{".hidden", "a", "b"}));
    EXPECT_EQ(SubFolders(InRoot("a/")), QStringList{"deeper"});
    // A missing folder gives an empty list.
    EXPECT_TRUE(SubFolders(InRoot("missing/")).isEmpty());
}

TEST_F(FolderTreeTest, ANewFolderTakesTheFirstFreeNumberAndNeverAnEntryThatIsThere)
{
    const QString parent = Root() + u'/';
    // Numbering starts at 1 when no 新目錄 entry exists.
    EXPECT_EQ(FreeNewFolderName(parent), QStringLiteral("新目錄 1"));
    ASSERT_TRUE(CreateFolder(parent, QStringLiteral("新目錄 1")));
    MakeFile(parent + QStringLiteral("新目錄 2"));                     // a file counts as taken
    MakeLink(InRoot("nowhere"), parent + QStringLiteral("新目錄 3"));  // so does a dangling link
    EXPECT_EQ(FreeNewFolderName(parent), QStringLiteral("新目錄 4"));
    // CreateFolder refuses a name held by a file or by a dangling link, and it does not create the
    // link's missing target.
    EXPECT_FALSE(CreateFolder(parent, QStringLiteral("新目錄 2")));
    EXPECT_FALSE(CreateFolder(parent, QStringLiteral("新目錄 3")));
    EXPECT_FALSE(QFileInfo(InRoot("nowhere")).exists());

    // This fills 4 through 100, so every number from 1 to 100 is taken.
    for (int n = 4; n <= 100; ++n)
        ASSERT_TRUE(CreateFolder(parent, QStringLiteral("新目錄 %1").arg(n)));
    // The search stops at 100, offered as it is.
    EXPECT_EQ(FreeNewFolderName(parent), QStringLiteral("新目錄 100"));
}

TEST_F(FolderTreeTest, RenamesAFolderWithWhatItHolds)
{
    MakeFile(InRoot("old/list.color"));
    EXPECT_TRUE(RenameFolder(Root() + u'/', QStringLiteral("old"), QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo::exists(InRoot("new/list.color")));
    EXPECT_FALSE(Present(InRoot("old")));
    // old is gone after the rename, so renaming it again fails.
    EXPECT_FALSE(RenameFolder(Root() + u'/', QStringLiteral("old"), QStringLiteral("other")));
}

} // namespace

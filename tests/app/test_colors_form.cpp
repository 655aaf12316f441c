// The swatch folders window over a temporary folder tree: listing, choosing,
// new folder, rename in place and delete, driven through its widgets.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

#include "DialogTesting.h"
#include "ScriptedDialogs.h"
#include "app/Colors_Form.h"
#include "Eventually.h"

namespace {

// The texts the window must show, compared whole against what the scripted message boxes record,
// so any change to the window's wording has to be mirrored here.
const QString kExistsMessage = QStringLiteral("目錄已存在");
const QString kInvalidMessage = QStringLiteral("目錄名稱中不可包含 \\/:*?\"<>|");
const QString kControlMessage = QStringLiteral("目錄名稱中不可包含換行、定位字元等控制字元");
const QString kDeleteQuestion = QStringLiteral("刪除目錄將一併刪除子目錄及色票且無法還原\n確定刪除目錄嗎？");

// Each test gets its own temporary application folder `app`, holding the colors tree built in
// SetUp, and a second folder `elsewhere` that links point into; `messages` records every message
// box instead of showing it and hands back the answers the tests set.
class ColorsFormTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The tree is exactly five folders: colors/, .hidden, a, a/x and b. Several tests rely on
        // this count and on b being the third child of the root.
        for (const char *folder : {"colors/a/x", "colors/b", "colors/.hidden"})
            ASSERT_TRUE(QDir(app.path()).mkpath(QString::fromUtf8(folder)));
        // The swatch files only need to exist as files: one in a folder, one in a subfolder, and
        // one directly under colors/, so that deletes can be shown to spare files outside the
        // deleted folder.
        WriteFile(QStringLiteral("colors/a/1.color"));
        WriteFile(QStringLiteral("colors/a/x/2.color"));
        WriteFile(QStringLiteral("colors/top.color"));
    }

    // The trailing slash lets relative paths be appended directly, and it matches the form of
    // paths the window reports.
    QString AppPath() const { return app.path() + u'/'; }
    QString Path(const QString &relative) const { return AppPath() + relative; }

    void WriteFile(const QString &relative)
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the file's presence matters; no test reads its contents.
        file.write("255\r\n");
    }

    // Replacing `form` destroys any window from the previous case, so a loop can call Open once
    // per case. The window must be exposed and active before clicks and key presses reach it.
    void Open(const QString &swatchPath)
    {
        form = std::make_unique<TColorsForm>(AppPath(), swatchPath);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Every node's path, in tree order.
    QStringList TreePaths() const
    {
        // Uses the window's own NodePath, which gives paths relative to the application folder
        // with a trailing slash, in the tree's top-down order.
        QStringList paths;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            paths << form->NodePath(*it);
        return paths;
    }

    // Returns null when no node has that path; tests use this to check that a deleted folder left
    // the tree.
    QTreeWidgetItem *Node(const QString &relative) const
    {
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            if (form->NodePath(*it) == relative)
                return *it;
        }
        return nullptr;
    }

    QString Selected() const
    {
        const QTreeWidgetItem *node = form->TreeView1->currentItem();
        // An empty string when nothing is current, so comparisons never dereference a missing
        // node.
        return node ? form->NodePath(node) : QString();
    }

    // Clicks a node that is not selected yet (a click on the selected one
    // starts a rename).
    void ClickNode(const QString &relative)
    {
        QTreeWidgetItem *node = Node(relative);
        ASSERT_NE(node, nullptr) << relative.toStdString();
        // A click on the current node would open the editor instead of selecting, which is why
        // ClickNode refuses it.
        ASSERT_NE(node, form->TreeView1->currentItem());
        QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {},
                          form->TreeView1->visualItemRect(node).center());
        // Confirms the click really hit the node's row and made it current.
        ASSERT_EQ(Selected(), relative);
    }

    // The in-place editor is a QLineEdit under the viewport. After editing it may linger hidden,
    // so callers also check isVisible.
    QLineEdit *Editor() const { return form->TreeView1->viewport()->findChild<QLineEdit *>(); }

    // Types into the open in-place editor and confirms with Enter.
    void TypeIntoEditor(const QString &text)
    {
        QLineEdit *editor = nullptr;
        // The editor opens asynchronously after the button or key, so the test polls for it.
        ASSERT_EVENTUALLY((editor = Editor()) != nullptr && editor->isVisible());
        // ReplaceText goes through TypeText, so control characters in `text` are pasted, because
        // no key types them.
        ReplaceText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until Enter has committed and closed the editor, so the rename has run before the
        // caller checks the disk.
        ASSERT_EVENTUALLY(Editor() == nullptr || !Editor()->isVisible());
    }

    void Rename(const QString &relative, const QString &text)
    {
        // Only clicks when needed, because ClickNode asserts that the node is not current yet.
        if (Selected() != relative)
            ClickNode(relative);
        // SpeedButton1 opens the in-place editor on the current node.
        Click(form->SpeedButton1);
        TypeIntoEditor(text);
    }

    bool IsDir(const QString &relative) const { return QFileInfo(Path(relative)).isDir(); }

    // Members are destroyed in reverse order, so `form` goes before the temporary folders it
    // points into are removed.
    QTemporaryDir app;
    QTemporaryDir elsewhere;
    ScriptedMessageBoxes messages;
    std::unique_ptr<TColorsForm> form;
};

TEST_F(ColorsFormTest, ShowsItsLayout)
{
    // The title, size, tooltips, texts and tree settings are fixed values the window must keep.
    Open(Path(QStringLiteral("colors/")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  色票目錄"));
    EXPECT_EQ(form->size(), QSize(208, 300));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(form->SpeedButton6->toolTip(), QStringLiteral("增加目錄"));
    EXPECT_EQ(form->SpeedButton7->toolTip(), QStringLiteral("刪除目錄"));
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("重新命名"));
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("確定"));
    EXPECT_EQ(form->SpeedButton3->text(), QStringLiteral("取消"));
    EXPECT_EQ(form->Label9->text(), QStringLiteral("請選擇色票目錄"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_FALSE(form->TreeView1->rootIsDecorated());
    EXPECT_EQ(form->TreeView1->indentation(), 19);
}

TEST_F(ColorsFormTest, ListsTheFolderTreeWithoutLinksOrFiles)
{
    WriteFile(QStringLiteral("outside.txt"));
    // One link points outside the tree and one points back into it, from inside b. Neither may be
    // listed, and no plain file may be listed either; the hidden folder is listed, first in sort
    // order.
    ASSERT_TRUE(QFile::link(elsewhere.path(), Path(QStringLiteral("colors/link-out"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("colors/a")), Path(QStringLiteral("colors/b/link-in"))));
    Open(Path(QStringLiteral("colors/")));
    EXPECT_EQ(TreePaths(), (QStringList{"colors/", "colors/.hidden/", "colors/a/", "colors/a/x/", "colors/b/"}));
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
        EXPECT_TRUE((*it)->isExpanded()) << form->NodePath(*it).toStdString();
}

TEST_F(ColorsFormTest, SelectsTheCurrentFolderOrElseTheRoot)
{
    // An exact folder, a path missing its trailing slash, a folder that does not exist, a folder
    // outside the tree, and an empty path. The last three all fall back to the root.
    const struct
    {
        QString swatchPath;
        const char *selected;
    } cases[] = {
        {Path(QStringLiteral("colors/")), "colors/"},
        {Path(QStringLiteral("colors/a/x/")), "colors/a/x/"},
        {Path(QStringLiteral("colors/b")), "colors/b/"},
        {Path(QStringLiteral("colors/gone/")), "colors/"},
        {elsewhere.path() + u'/', "colors/"},
        {QString(), "colors/"},
    };
    for (const auto &tc : cases) {
        Open(tc.swatchPath);
        EXPECT_EQ(Selected(), QString::fromUtf8(tc.selected)) << tc.swatchPath.toStdString();
        // FChosenPath is always the absolute path of the selected node. Merely opening the window
        // never sets FAccepted.
        EXPECT_EQ(form->FChosenPath, Path(QString::fromUtf8(tc.selected))) << tc.swatchPath.toStdString();
        EXPECT_FALSE(form->FAccepted);
    }
}

TEST_F(ColorsFormTest, ChoosingAFolderAndClosing)
{
    // The node's selection updates FChosenPath at once. SpeedButton2 hides the window with
    // FAccepted true, and SpeedButton3 hides it with FAccepted false.
    for (const bool ok : {true, false}) {
        Open(Path(QStringLiteral("colors/")));
        ClickNode(QStringLiteral("colors/a/x/"));
        EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/a/x/")));
        Click(ok ? form->SpeedButton2 : form->SpeedButton3);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->FAccepted, ok);
    }
}

TEST_F(ColorsFormTest, ExecuteReportsTheChosenFolder)
{
    for (const bool ok : {true, false}) {
        // Execute blocks in a modal loop, so the clicks are scheduled before the call and run from
        // inside that loop.
        WhenModalDialogIsUp([&](QWidget *w) {
            auto *window = qobject_cast<TColorsForm *>(w);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(ColorsForm.data(), window);
            // child(2) is b because the root's children sort as .hidden, a, b.
            QTreeWidgetItem *b = window->TreeView1->topLevelItem(0)->child(2);
            ASSERT_EQ(b->text(0), QStringLiteral("b"));
            QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {},
                              window->TreeView1->visualItemRect(b).center());
            Click(ok ? window->SpeedButton2 : window->SpeedButton3);
        });
        QString chosen = QStringLiteral("unchanged");
        EXPECT_EQ(TColorsForm::Execute(AppPath(), Path(QStringLiteral("colors/a/")), nullptr, chosen), ok);
        // On cancel, Execute leaves the caller's string untouched. In both cases the global
        // ColorsForm pointer is cleared once Execute returns.
        EXPECT_EQ(chosen, ok ? Path(QStringLiteral("colors/b/")) : QStringLiteral("unchanged"));
        EXPECT_TRUE(ColorsForm.isNull());
    }
}

TEST_F(ColorsFormTest, NewFolderTakesTheNextFreeNumberAndIsRenamedAtOnce)
{
    // With numbers 1 and 2 taken, the new folder must get 3.
    for (const char *existing : {"colors/a/新目錄 1", "colors/a/新目錄 2"})
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromUtf8(existing))));
    Open(Path(QStringLiteral("colors/a/")));
    Click(form->SpeedButton6);

    // The folder exists on disk and is selected before any name is typed. The editor then proposes
    // its generated name.
    EXPECT_TRUE(IsDir(QStringLiteral("colors/a/新目錄 3")));
    EXPECT_EQ(Selected(), QStringLiteral("colors/a/新目錄 3/"));
    EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/a/新目錄 3/")));
    QLineEdit *editor = nullptr;
    ASSERT_EVENTUALLY((editor = Editor()) != nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("新目錄 3"));

    TypeIntoEditor(QStringLiteral("藍色"));
    EXPECT_FALSE(IsDir(QStringLiteral("colors/a/新目錄 3")));
    EXPECT_TRUE(IsDir(QStringLiteral("colors/a/藍色")));
    EXPECT_EQ(Selected(), QStringLiteral("colors/a/藍色/"));
    EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/a/藍色/")));
    // A committed rename counts as accepting the window, even though neither closing button was
    // clicked.
    EXPECT_TRUE(form->FAccepted);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ColorsFormTest, NewFolderInTheRootAndEscapeKeepsTheProposedName)
{
    Open(Path(QStringLiteral("colors/")));
    Click(form->SpeedButton6);
    QLineEdit *editor = nullptr;
    ASSERT_EVENTUALLY((editor = Editor()) != nullptr);
    // Escape leaves the folder under its proposed name and accepts nothing.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(IsDir(QStringLiteral("colors/新目錄 1")));
    EXPECT_EQ(Selected(), QStringLiteral("colors/新目錄 1/"));
    EXPECT_FALSE(form->FAccepted);
}

// Closing while a name is being typed drops the edit: nothing is renamed and
// nothing is reported once the window has gone.
TEST_F(ColorsFormTest, ClosingDuringARenameDropsIt)
{
    for (const bool ok : {true, false}) {
        Open(Path(QStringLiteral("colors/b/")));
        Click(form->SpeedButton1);
        QLineEdit *editor = nullptr;
        ASSERT_EVENTUALLY((editor = Editor()) != nullptr);
        ReplaceText(editor, QStringLiteral("renamed"));
        Click(ok ? form->SpeedButton2 : form->SpeedButton3);
        // Lets any edit commit still queued by closing the window run, so the checks see its final
        // effect.
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(IsDir(QStringLiteral("colors/b")));
        EXPECT_FALSE(IsDir(QStringLiteral("colors/renamed")));
        EXPECT_EQ(form->FAccepted, ok);
        EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/b/")));
        EXPECT_TRUE(messages.Calls().isEmpty());
    }
}

// A folder that cannot be made is reported and never shows up in the tree.
TEST_F(ColorsFormTest, NewFolderThatCannotBeMadeIsReported)
{
    // Two ways the mkdir can fail. In the first, the parent is replaced by a plain file. In the
    // second, numbers 1 through 100 are all taken, and the report names the attempt at 100.
    const struct
    {
        const char *name;
        const char *node;
        std::function<void(ColorsFormTest *)> spoil;
        const char *failedPath;
    } cases[] = {
        {"parent replaced by a file", "colors/b/",
         [](ColorsFormTest *t) {
             ASSERT_TRUE(QDir(t->Path(QStringLiteral("colors/b"))).removeRecursively());
             t->WriteFile(QStringLiteral("colors/b"));
         },
         "colors/b/新目錄 1/"},
        {"every number taken", "colors/a/x/",
         [](ColorsFormTest *t) {
             for (int n = 1; n <= 100; ++n)
                 ASSERT_TRUE(QDir().mkpath(t->Path(QStringLiteral("colors/a/x/新目錄 %1").arg(n))));
         },
         "colors/a/x/新目錄 100/"},
    };
    for (const auto &tc : cases) {
        const QString node = QString::fromUtf8(tc.node);
        Open(Path(node));
        const QStringList before = TreePaths();
        tc.spoil(this);
        const qsizetype calls = messages.Calls().size();
        Click(form->SpeedButton6);
        ASSERT_EQ(messages.Calls().size(), calls + 1) << tc.name;
        EXPECT_EQ(messages.Calls().last().text,
                  QStringLiteral("無法建立目錄!!\n") + Path(QString::fromUtf8(tc.failedPath)))
            << tc.name;
        EXPECT_EQ(messages.Calls().last().flags, 0x10) << tc.name;
        // A failed creation leaves the tree, the selection and the editor as they were, with
        // nothing accepted.
        EXPECT_EQ(TreePaths(), before) << tc.name;
        EXPECT_EQ(Selected(), node) << tc.name;
        EXPECT_EQ(Editor(), nullptr) << tc.name;
        EXPECT_FALSE(form->FAccepted) << tc.name;
    }
}

TEST_F(ColorsFormTest, RenameChecksTheNameAndRestoresARefusedOne)
{
    const struct
    {
        const char *typed;
        // "invalid" and "control" stand for kInvalidMessage and kControlMessage; any other text is
        // the message expected verbatim.
        const char *message; // nullptr: renamed without a message; "" restored silently
        const char *shown;
    } cases[] = {
        {"", "", "a"},
        {"b", "目錄已存在", "a"},
        {"a", "目錄已存在", "a"},
        {"c|d", "invalid", "a"},
        {"c/d", "invalid", "a"},
        {"c:d", "invalid", "a"},
        {"c\nd", "control", "a"},
        {"c\td", "control", "a"},
        {"c\xc2\x85", "control", "a"},
        {"紅色 2", nullptr, "紅色 2"},
    };
    for (const auto &tc : cases) {
        Open(Path(QStringLiteral("colors/")));
        const qsizetype calls = messages.Calls().size();
        Rename(QStringLiteral("colors/a/"), QString::fromUtf8(tc.typed));
        const QString shown = QString::fromUtf8(tc.shown);
        EXPECT_EQ(form->TreeView1->currentItem()->text(0), shown) << tc.typed;
        // Whether refused or renamed, the folder under the shown name still holds x, so a refusal
        // never touches the disk.
        EXPECT_TRUE(IsDir(QStringLiteral("colors/") + shown + QStringLiteral("/x"))) << tc.typed;
        if (!tc.message) {
            EXPECT_EQ(messages.Calls().size(), calls) << tc.typed;
            EXPECT_FALSE(IsDir(QStringLiteral("colors/a"))) << tc.typed;
            EXPECT_TRUE(form->FAccepted) << tc.typed;
            EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/") + shown + u'/')) << tc.typed;
            // The children follow their folder.
            EXPECT_NE(Node(QStringLiteral("colors/") + shown + QStringLiteral("/x/")), nullptr) << tc.typed;
            continue;
        }
        EXPECT_FALSE(form->FAccepted) << tc.typed;
        EXPECT_EQ(form->FChosenPath, Path(QStringLiteral("colors/a/"))) << tc.typed;
        if (!*tc.message) {
            EXPECT_EQ(messages.Calls().size(), calls) << tc.typed;
            continue;
        }
        ASSERT_EQ(messages.Calls().size(), calls + 1) << tc.typed;
        const QString expected = QString::fromUtf8(tc.message) == u"invalid" ? kInvalidMessage
                                 : QString::fromUtf8(tc.message) == u"control" ? kControlMessage
                                                                               : QString::fromUtf8(tc.message);
        EXPECT_EQ(messages.Calls().last().text, expected) << tc.typed;
        // These check messages have an empty caption, unlike the delete question.
        EXPECT_EQ(messages.Calls().last().caption, QString()) << tc.typed;
        EXPECT_EQ(messages.Calls().last().flags, 0x10) << tc.typed;
    }
}

// A rename the file system refuses is reported; the node keeps its name and
// the chosen folder stays the one that exists.
TEST_F(ColorsFormTest, FailedRenameIsReported)
{
    // The name passes the window's checks but the file system refuses it: a plain file already has
    // the new name, or the folder was removed after the tree was read.
    const struct
    {
        const char *name;
        const char *node;
        std::function<void(ColorsFormTest *)> spoil;
        const char *typed;
    } cases[] = {
        {"a file of the new name", "colors/a/",
         [](ColorsFormTest *t) { t->WriteFile(QStringLiteral("colors/c")); }, "c"},
        {"folder gone meanwhile", "colors/b/",
         [](ColorsFormTest *t) { ASSERT_TRUE(QDir(t->Path(QStringLiteral("colors/b"))).removeRecursively()); },
         "d"},
    };
    for (const auto &tc : cases) {
        const QString node = QString::fromUtf8(tc.node);
        Open(Path(node));
        tc.spoil(this);
        const qsizetype calls = messages.Calls().size();
        Rename(node, QString::fromUtf8(tc.typed));
        ASSERT_EQ(messages.Calls().size(), calls + 1) << tc.name;
        // The report names the folder's old path, not the typed name.
        EXPECT_EQ(messages.Calls().last().text, QStringLiteral("無法重新命名目錄!!\n") + Path(node)) << tc.name;
        EXPECT_EQ(messages.Calls().last().flags, 0x10) << tc.name;
        EXPECT_EQ(Selected(), node) << tc.name;
        EXPECT_EQ(form->FChosenPath, Path(node)) << tc.name;
        EXPECT_FALSE(form->FAccepted) << tc.name;
        EXPECT_FALSE(IsDir(QStringLiteral("colors/") + QString::fromUtf8(tc.typed))) << tc.name;
    }
}

TEST_F(ColorsFormTest, TheRootIsNeitherRenamedNorDeleted)
{
    // The root can be neither renamed nor deleted: neither the button nor F2 opens an editor,
    // delete asks nothing, and all five nodes remain.
    Open(Path(QStringLiteral("colors/")));
    ASSERT_EQ(Selected(), QStringLiteral("colors/"));
    Click(form->SpeedButton1);
    QTest::keyClick(form->TreeView1, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Editor(), nullptr);
    Click(form->SpeedButton7);
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(IsDir(QStringLiteral("colors/a/x")));
    EXPECT_EQ(TreePaths().size(), 5);
}

TEST_F(ColorsFormTest, F2RenamesTheSelectedFolder)
{
    Open(Path(QStringLiteral("colors/b/")));
    // F2 only acts when the tree has the focus.
    form->TreeView1->setFocus();
    QTest::keyClick(form->TreeView1, Qt::Key_F2);
    TypeIntoEditor(QStringLiteral("綠"));
    EXPECT_TRUE(IsDir(QStringLiteral("colors/綠")));
    EXPECT_EQ(Selected(), QStringLiteral("colors/綠/"));
}

TEST_F(ColorsFormTest, DeleteAsksOnceThenRemovesTheTreeAndSelectsTheParent)
{
    // A link inside a/x leads to a file in `elsewhere`, which deleting a/x must not reach.
    ASSERT_TRUE(QFile::link(elsewhere.path(), Path(QStringLiteral("colors/a/x/out"))));
    QFile kept(elsewhere.path() + QStringLiteral("/kept.color"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // The cases run in order on one tree. A refused delete keeps a, deleting a/x selects a, and
    // then deleting a selects the root.
    const struct
    {
        const char *node;
        int answer;
        const char *selected;
    } cases[] = {
        {"colors/a/", IDNO, "colors/a/"},
        {"colors/a/x/", IDYES, "colors/a/"},
        {"colors/a/", IDYES, "colors/"},
    };
    for (const auto &tc : cases) {
        const QString node = QString::fromUtf8(tc.node);
        Open(Path(node));
        messages.Answer(tc.answer);
        const qsizetype calls = messages.Calls().size();
        Click(form->SpeedButton7);
        ASSERT_EQ(messages.Calls().size(), calls + 1) << tc.node;
        EXPECT_EQ(messages.Calls().last().text, kDeleteQuestion);
        EXPECT_EQ(messages.Calls().last().caption, QStringLiteral("綺彩匣"));
        EXPECT_EQ(messages.Calls().last().flags, 0x34);
        EXPECT_EQ(Selected(), QString::fromUtf8(tc.selected)) << tc.node;
        EXPECT_EQ(form->FChosenPath, Path(QString::fromUtf8(tc.selected))) << tc.node;
        // FAccepted becomes true only when a folder was actually deleted.
        const bool deleted = tc.answer == IDYES;
        EXPECT_EQ(IsDir(node), !deleted) << tc.node;
        EXPECT_EQ(Node(node) == nullptr, deleted) << tc.node;
        EXPECT_EQ(form->FAccepted, deleted) << tc.node;
    }
    // The link's target, the sibling b and the swatch file directly under colors/ all survive the
    // deletes.
    EXPECT_TRUE(QFileInfo::exists(kept.fileName()));
    EXPECT_TRUE(IsDir(QStringLiteral("colors/b")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("colors/top.color"))));
}

// A folder swapped for a link to elsewhere after the tree was read is not
// deleted through the link: the refusal is reported and the tree reread.
TEST_F(ColorsFormTest, RefusedDeleteIsReportedAndTheTreeReread)
{
    QFile kept(elsewhere.path() + QStringLiteral("/kept.color"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    Open(Path(QStringLiteral("colors/b/")));
    // b is swapped for a link to `elsewhere` after the window has read the tree, so the node still
    // shows a folder.
    ASSERT_TRUE(QDir(Path(QStringLiteral("colors/b"))).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), Path(QStringLiteral("colors/b"))));
    Click(form->SpeedButton7);
    // The first call is the confirmation question, and the second is the refusal.
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(messages.Calls()[1].text, QStringLiteral("無法刪除目錄!!\n") + Path(QStringLiteral("colors/b/")));
    EXPECT_EQ(messages.Calls()[1].flags, 0x10);
    EXPECT_TRUE(QFileInfo::exists(kept.fileName()));
    // After the reread the link is not listed, so b's node is gone and the root is selected.
    EXPECT_EQ(Node(QStringLiteral("colors/b/")), nullptr);
    EXPECT_EQ(Selected(), QStringLiteral("colors/"));
    EXPECT_FALSE(form->FAccepted);
}

} // namespace

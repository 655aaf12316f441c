// The main window's swatch lists: the folder scan and the start-up choice,
// loading, new, rename and delete, the add commands and AddToCurrentSwatch,
// the display styles, the tool bar, the list's interplay with the current
// colour, and the help menu's windows.
#include <QAction>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "ScriptedNameDialog.h"
#include "ScriptedUrlOpener.h"
#include "SettingsTesting.h"
#include "controls/ColorDrag.h"
#include "app/Colors_Form.h"
#include "app/TodayTipForm.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/frmAdvise.h"
#include "controls/ColorList_BlockView.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/LineFile.h"
#include "platform/core/Product.h"
#include "Eventually.h"

namespace {

// These are the lines a list file holds for the three primaries, since lists store each colour as
// the decimal value of its TColor.
const QString kRed = QStringLiteral("255");       // 0x0000FF
const QString kGreen = QStringLiteral("65280");   // 0x00FF00
const QString kBlue = QStringLiteral("16711680"); // 0xFF0000

// A main window over a swatch folder the test fills: lists are written, then
// Restart() starts the window on them. The name dialog is scripted.
class SwatchTest : public SettingsTest
{
protected:
    // The name is appended directly, so folder must end with a separator; ColorsFolder() and the
    // sub-folders used here end with '/'.
    static QString ListFile(const QString &name, const QString &folder = ColorsFolder())
    {
        return folder + name + QStringLiteral(".color");
    }

    static void WriteList(const QString &name, const QStringList &lines, const QString &folder = ColorsFolder())
    {
        // mkpath lets lists be written into sub-folders that do not exist yet. A failed ASSERT
        // only returns from this helper, so the calling test keeps running and reports further
        // failures.
        QDir().mkpath(folder);
        ASSERT_TRUE(WriteLineFile(ListFile(name, folder), lines));
    }

    static QStringList FileLines(const QString &name, const QString &folder = ColorsFolder())
    {
        // EXPECT rather than ASSERT lets the helper return a value; a missing file gives an empty
        // list together with a failure naming the list.
        QStringList lines;
        EXPECT_TRUE(ReadLineFile(ListFile(name, folder), lines)) << name.toStdString();
        return lines;
    }

    static QStringList ListFiles()
    {
        // Only regular files are returned, sorted by name, so a folder called d.color never shows
        // up as a list file.
        return QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}, QDir::Files, QDir::Name);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < form->ComboBox1->count(); ++i)
            names << form->ComboBox1->itemText(i);
        return names;
    }

    // The name the box shows, empty when no list is selected.
    QString Selected() const
    {
        return form->ComboBox1->currentIndex() < 0 ? QString() : form->ComboBox1->currentText();
    }

    // No list selected, and the list shows nothing and names no file.
    void ExpectNothingLoaded() const
    {
        // FAcceptDrops is checked too, because a list that names no file must not take dropped
        // colours.
        EXPECT_FALSE(form->HasSwatchSelected());
        EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
        EXPECT_EQ(form->ColorList1->Count(), 0);
        EXPECT_TRUE(form->ColorList1->FileName().isEmpty());
        EXPECT_FALSE(form->ColorList1->FAcceptDrops);
    }

    void ExpectLoaded(const QString &name) const
    {
        // Compares the box, the form's own record, the file the list names, and the list's lines
        // against the file on disk.
        EXPECT_EQ(Selected(), name);
        EXPECT_EQ(form->SwatchName(), name);
        EXPECT_EQ(form->ColorList1->FileName(), ListFile(name));
        EXPECT_EQ(form->ColorList1->Lines(), FileLines(name));
        EXPECT_TRUE(form->ColorList1->FAcceptDrops);
    }

    // Chooses the item below the shown one, as the user does with the key.
    void ChooseNextInBox()
    {
        // Focus is needed for the key to reach the box; Down then fires the same change a user
        // makes.
        form->ComboBox1->setFocus();
        QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    }

    void ClickLine(int line)
    {
        // Mouse events go to the viewport, at the centre of the row's rectangle.
        QAbstractItemView *box = form->ColorList1->ListBox;
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualRect(box->model()->index(line, 0)).center());
    }

    // Drags a colour from a panel over the main list's first line and drops it.
    void DropColour(TColor color)
    {
        // The payload is built as a drag from a panel. The enter event is sent before the drop, as
        // in a real drag, so the list can accept or refuse before the drop arrives.
        const std::unique_ptr<QMimeData> data(CreateColorDragData({kDragPanel, 0, color}));
        QWidget *viewport = form->ColorList1->ListBox->viewport();
        const QPointF at(5, 5);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, actions, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
    }

    void Activate(QWidget *window)
    {
        // Waits until activation is done, because the Insert key and the add commands depend on
        // which window is active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Callers check the call count first, since constLast on an empty list is undefined.
    const MessageBoxCall &LastMessage() const { return messages.Calls().constLast(); }

    // Held in a unique_ptr so that a test can reset it and let the real name dialog appear.
    std::unique_ptr<ScriptedNameDialog> names = std::make_unique<ScriptedNameDialog>();
};

// ---- the folder scan and the start-up choice -----------------------------------

struct StartCase
{
    // Written to LastColorsName; loaded is the list expected to be shown after the restart.
    const char *remembered;
    const char *loaded;
};

class SwatchStartTest : public SwatchTest, public testing::WithParamInterface<StartCase>
{
};

// The remembered name has to match exactly: "C" does not pick "c", and an empty or unknown name
// also falls back to the first list in the box, with no message shown.
TEST_P(SwatchStartTest, RememberedListByExactNameElseTheFirst)
{
    WriteList(QStringLiteral("b"), {kGreen});
    WriteList(QStringLiteral("A"), {kRed});
    WriteList(QStringLiteral("c"), {kBlue, QStringLiteral("-")});
    // Neither a folder nor another extension is a list.
    QDir().mkpath(ColorsFolder() + QStringLiteral("d.color"));
    // Opening the temporary QFile for writing creates an empty file, which is closed when the
    // statement ends.
    QFile(ColorsFolder() + QStringLiteral("e.txt")).open(QIODevice::WriteOnly);
    WriteSettings(QByteArray("[note]\r\nLastColorsName=") + GetParam().remembered + "\r\n");
    Restart();

    EXPECT_EQ(Names(), (QStringList{"A", "b", "c"}));
    ExpectLoaded(QString::fromUtf8(GetParam().loaded));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Names, SwatchStartTest,
                         testing::Values(StartCase{"c", "c"}, StartCase{"b", "b"}, StartCase{"C", "A"},
                                         StartCase{"", "A"}, StartCase{"gone", "A"}));

// The fixture starts with an empty swatch folder, so no list exists to load.
TEST_F(SwatchTest, EmptyFolderLoadsNothingAndTheListNamesNoFile)
{
    EXPECT_TRUE(Names().isEmpty());
    ExpectNothingLoaded();
}

TEST_F(SwatchTest, ChoosingAListInTheBoxLoadsIt)
{
    WriteList(QStringLiteral("a"), {kRed});
    // A text line is stored with a leading space, as the lines added by the commands below show.
    WriteList(QStringLiteral("b"), {kGreen, QStringLiteral(" 標籤")});
    Restart();
    ExpectLoaded(QStringLiteral("a"));

    ChooseNextInBox();
    ExpectLoaded(QStringLiteral("b"));
    // Edits go to the list now shown.
    form->ColorList1->AddColor(0x123456);
    EXPECT_EQ(FileLines(QStringLiteral("b")).constLast(), QString::number(0x123456));
    EXPECT_EQ(FileLines(QStringLiteral("a")), QStringList{kRed});
}

TEST_F(SwatchTest, MissingFileIsReportedAndTheShownListStays)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("b"), {kGreen});
    Restart();
    // The file is removed after the restart, so the box still lists b while it no longer exists on
    // disk.
    ASSERT_TRUE(QFile::remove(ListFile(QStringLiteral("b"))));

    ChooseNextInBox();
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(LastMessage().text,
              QStringLiteral("找不到色票檔案!!\n") + QDir::toNativeSeparators(ListFile(QStringLiteral("b"))));
    EXPECT_EQ(LastMessage().resolvedCaption, ProductName());
    EXPECT_EQ(LastMessage().flags, 16);
    // The box goes back to the list that is shown, so both name one file.
    ExpectLoaded(QStringLiteral("a"));
    EXPECT_EQ(Names(), (QStringList{"a", "b"}));
}

// ---- new, rename, delete ----------------------------------------------------------

TEST_F(SwatchTest, NewListIsCreatedEmptySelectedAndLoaded)
{
    WriteList(QStringLiteral("b"), {kGreen});
    Restart();
    // The scripted dialog records how it was called: not as a rename, in the current folder, and
    // owned by the main window.
    names->Answer(QStringLiteral("新色票1"));
    form->N2->trigger();

    ASSERT_EQ(names->Calls().size(), 1);
    EXPECT_FALSE(names->Calls()[0].rename);
    EXPECT_EQ(names->Calls()[0].swatchPath, ColorsFolder());
    EXPECT_EQ(names->Calls()[0].owner, form.get());
    EXPECT_EQ(Names(), (QStringList{"b", "新色票1"}));
    ExpectLoaded(QStringLiteral("新色票1"));
    // The new list starts empty, and the other list's file is left as it was.
    EXPECT_TRUE(FileLines(QStringLiteral("新色票1")).isEmpty());
    EXPECT_EQ(FileLines(QStringLiteral("b")), QStringList{kGreen});
}

TEST_F(SwatchTest, NewListOverAnExistingOneEmptiesItAndKeepsOneItem)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("b"), {kGreen, kBlue});
    Restart();
    // b already holds two colours; making a new list by that name empties it and does not add a
    // second item to the box.
    names->Answer(QStringLiteral("b"), true);
    form->N70->trigger();

    EXPECT_EQ(Names(), (QStringList{"a", "b"}));
    ExpectLoaded(QStringLiteral("b"));
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_TRUE(FileLines(QStringLiteral("b")).isEmpty());
}

TEST_F(SwatchTest, NewListCancelledChangesNothing)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    names->Cancel();
    // CreateNewSwatch reports the cancel by returning false, and no file is created.
    EXPECT_FALSE(form->CreateNewSwatch());
    EXPECT_EQ(ListFiles(), QStringList{"a.color"});
    ExpectLoaded(QStringLiteral("a"));
}

TEST_F(SwatchTest, NewListThatCannotBeCreatedIsReportedAndNotListed)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    // The folder is made read-only, so creating a file in it fails. Permissions are restored
    // before any assertion, so an early return cannot leave a folder that cleanup is unable to
    // empty.
    ASSERT_TRUE(QFile::setPermissions(ColorsFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    names->Answer(QStringLiteral("x"));
    const bool created = form->CreateNewSwatch();
    QFile::setPermissions(ColorsFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(created);
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_TRUE(LastMessage().text.contains(QDir::toNativeSeparators(ListFile(QStringLiteral("x")))));
    EXPECT_EQ(LastMessage().flags, 16);
    EXPECT_EQ(Names(), QStringList{"a"});
    EXPECT_FALSE(QFileInfo::exists(ListFile(QStringLiteral("x"))));
    ExpectLoaded(QStringLiteral("a"));
}

TEST_F(SwatchTest, RenameMovesTheFileAndTheItem)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("m"), {kGreen});
    Restart();
    names->Answer(QStringLiteral("z"));
    // The rename dialog gets the current name; the renamed item takes its sorted place after m,
    // and the file moves with its contents.
    form->N32->trigger();

    ASSERT_EQ(names->Calls().size(), 1);
    EXPECT_TRUE(names->Calls()[0].rename);
    EXPECT_EQ(names->Calls()[0].swatchName, QStringLiteral("a"));
    EXPECT_EQ(Names(), (QStringList{"m", "z"}));
    ExpectLoaded(QStringLiteral("z"));
    EXPECT_EQ(FileLines(QStringLiteral("z")), QStringList{kRed});
    EXPECT_EQ(ListFiles(), (QStringList{"m.color", "z.color"}));
}

TEST_F(SwatchTest, RenameOntoAnExistingListReplacesIt)
{
    WriteList(QStringLiteral("a"), {kRed, kBlue});
    WriteList(QStringLiteral("b"), {kGreen});
    Restart();
    names->Answer(QStringLiteral("b"), true);
    form->N71->trigger();

    // Renaming a onto b leaves a single item and a single file, and b now holds a's colours.
    EXPECT_EQ(Names(), QStringList{"b"});
    ExpectLoaded(QStringLiteral("b"));
    EXPECT_EQ(FileLines(QStringLiteral("b")), (QStringList{kRed, kBlue}));
    EXPECT_EQ(ListFiles(), QStringList{"b.color"});
}

TEST_F(SwatchTest, RenameToTheSameNameInTheDialogChangesNothing)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    // Dropping the scripted dialog lets the real TForm3 appear. The callback checks its title and
    // the prefilled current name, then accepts it unchanged; no message follows and nothing is
    // renamed.
    names.reset();
    bool dialogSeen = false;
    WhenModalDialogIsUp([&](QWidget *w) {
        auto *dialog = qobject_cast<TForm3 *>(w);
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("重新命名色票"));
        EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("a"));
        Click(dialog->Button1);
    });
    form->N32->trigger();

    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(Names(), QStringList{"a"});
    ExpectLoaded(QStringLiteral("a"));
}

TEST_F(SwatchTest, RenameThatFailsIsReportedAndTheBoxKeepsTheFiles)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("b"), {kGreen});
    Restart();
    // A folder in the way: no file can take its name.
    ASSERT_TRUE(QDir().mkpath(ListFile(QStringLiteral("d"))));
    names->Answer(QStringLiteral("d"), true);
    form->N32->trigger();

    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(LastMessage().flags, 16);
    // The failure message names the source file, and the box still lists both files while a stays
    // loaded.
    EXPECT_TRUE(LastMessage().text.contains(QDir::toNativeSeparators(ListFile(QStringLiteral("a")))));
    EXPECT_EQ(Names(), (QStringList{"a", "b"}));
    ExpectLoaded(QStringLiteral("a"));
}

TEST_F(SwatchTest, DeleteAnsweredNoKeepsEverything)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    // Answering no to the confirmation keeps the file and the loaded list; the text, caption and
    // flags of the confirmation are checked.
    messages.Answer(IDNO);
    form->N4->trigger();

    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(LastMessage().text, QStringLiteral("刪除色票後無法還原\n確定刪除嗎？"));
    EXPECT_EQ(LastMessage().caption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(LastMessage().flags, 0x34);
    EXPECT_EQ(ListFiles(), QStringList{"a.color"});
    ExpectLoaded(QStringLiteral("a"));
}

TEST_F(SwatchTest, DeleteAnsweredYesLeavesNoListThatCouldBeWritten)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("b"), {kGreen});
    Restart();
    messages.Answer(IDYES);
    form->N72->trigger();

    EXPECT_EQ(ListFiles(), QStringList{"b.color"});
    EXPECT_EQ(Names(), QStringList{"b"});
    // After the delete no list is selected, so nothing can write to a file that no longer exists.
    ExpectNothingLoaded();
    // Adding now asks for a new list first; cancelled, nothing is written.
    Activate(form.get());
    names->Cancel();
    Click(form->btnAddColor1);
    EXPECT_EQ(names->Calls().size(), 1);
    EXPECT_EQ(ListFiles(), QStringList{"b.color"});
    EXPECT_EQ(FileLines(QStringLiteral("b")), QStringList{kGreen});
    // Nor is a dropped colour taken.
    DropColour(0x0000FF);
    ExpectNothingLoaded();
    EXPECT_EQ(ListFiles(), QStringList{"b.color"});
    // Once a list is chosen, drops go into it.
    ChooseNextInBox();
    ExpectLoaded(QStringLiteral("b"));
    DropColour(0x0000FF);
    // The drop lands over the first line, so red goes in before green and is saved at once.
    EXPECT_EQ(FileLines(QStringLiteral("b")), (QStringList{kRed, kGreen}));
}

TEST_F(SwatchTest, DeleteRemovesTheShownListEvenAfterAFailedChoice)
{
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("b"), {kGreen});
    WriteList(QStringLiteral("c"), {kBlue});
    Restart();
    // b goes missing behind the program's back; choosing it fails.
    ASSERT_TRUE(QFile::rename(ListFile(QStringLiteral("b")), ColorsFolder() + QStringLiteral("b.keep")));
    ChooseNextInBox();
    messages.Answer(IDYES);
    form->N4->trigger();

    // The delete removes a, the list actually shown, not b, the one the failed choice named; the
    // renamed file is left alone.
    EXPECT_EQ(ListFiles(), QStringList{"c.color"});
    EXPECT_EQ(Names(), (QStringList{"b", "c"}));
    EXPECT_TRUE(QFileInfo::exists(ColorsFolder() + QStringLiteral("b.keep")));
    ExpectNothingLoaded();
}

TEST_F(SwatchTest, DeleteThatFailsIsReportedAndTheListStays)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    // The file is made read-only before the delete; its write permission is restored right after
    // the command, before any assertion.
    ASSERT_TRUE(QFile::setPermissions(ListFile(QStringLiteral("a")), QFileDevice::ReadOwner));
    messages.Answer(IDYES);
    form->N4->trigger();
    QFile::setPermissions(ListFile(QStringLiteral("a")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The first message is the confirmation and the second reports the failed delete.
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(LastMessage().flags, 16);
    EXPECT_TRUE(LastMessage().text.contains(QDir::toNativeSeparators(ListFile(QStringLiteral("a")))));
    EXPECT_EQ(Names(), QStringList{"a"});
    ExpectLoaded(QStringLiteral("a"));
}

// ---- swatch folders ------------------------------------------------------------------

// Runs the folders window from the tool button and confirms `folder` there.
void ChooseFolder(TMainForm *form, const QString &folder)
{
    // folder is captured by value because the callback runs later, once the folders window is up
    // modally. The item has to be found exactly once, and SpeedButton2 confirms the choice.
    WhenModalDialogIsUp([folder](QWidget *w) {
        auto *window = qobject_cast<TColorsForm *>(w);
        ASSERT_NE(window, nullptr);
        const auto found = window->TreeView1->findItems(folder, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {},
                          window->TreeView1->visualItemRect(found[0]).center());
        Click(window->SpeedButton2);
    });
    Click(form->ToolButton1);
}

TEST_F(SwatchTest, ChosenFolderIsListedAndItsFirstListLoaded)
{
    // y is written before x, yet the box lists x first and x is loaded, showing the order is by
    // name and not by creation.
    const QString sub = ColorsFolder() + QStringLiteral("sub/");
    WriteList(QStringLiteral("a"), {kRed});
    WriteList(QStringLiteral("y"), {kBlue}, sub);
    WriteList(QStringLiteral("x"), {kGreen}, sub);
    Restart();

    ChooseFolder(form.get(), QStringLiteral("sub"));
    EXPECT_EQ(form->SwatchPath(), sub);
    EXPECT_EQ(Names(), (QStringList{"x", "y"}));
    EXPECT_EQ(Selected(), QStringLiteral("x"));
    EXPECT_EQ(form->ColorList1->FileName(), ListFile(QStringLiteral("x"), sub));
    EXPECT_EQ(form->ColorList1->Lines(), QStringList{kGreen});
}

TEST_F(SwatchTest, EmptyFolderChosenLeavesThePreviousListUntouched)
{
    WriteList(QStringLiteral("a"), {kRed});
    QDir().mkpath(ColorsFolder() + QStringLiteral("empty"));
    Restart();

    ChooseFolder(form.get(), QStringLiteral("empty"));
    EXPECT_TRUE(Names().isEmpty());
    ExpectNothingLoaded();
    // With no list loaded, an added colour is written to no file, and the old list a stays as it
    // was.
    form->ColorList1->AddColor(0x00FF00);
    EXPECT_EQ(FileLines(QStringLiteral("a")), QStringList{kRed});
}

// ---- adding ---------------------------------------------------------------------------

TEST_F(SwatchTest, AddCommandsAppendAndSaveAtOnce)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    Activate(form.get());
    form->FColor.SetColor(0x00FF00);
    // The one text label asked for gets this scripted answer.
    inputs.Answer(QStringLiteral("標籤"));

    // The keys as the user presses them while working in the list.
    form->ColorList1->ListBox->setFocus();
    Click(form->btnAddColor1);
    QTest::keyClick(form.get(), Qt::Key_Insert);
    QTest::mouseDClick(form->Panel8, Qt::LeftButton);
    form->ColorList1->SetItemIndex(0);
    QTest::keyClick(form.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(form.get(), Qt::Key_Insert, Qt::ControlModifier);

    // Separators and asked labels go after the selected line.
    const QStringList expected{kRed, QStringLiteral(" 標籤"), QStringLiteral("-"), kGreen, kGreen, kGreen};
    EXPECT_EQ(form->ColorList1->Lines(), expected);
    EXPECT_EQ(FileLines(QStringLiteral("a")), expected);
    // Only one of the commands asks for text; its caption is checked.
    ASSERT_EQ(inputs.Calls().size(), 1);
    EXPECT_EQ(inputs.Calls()[0].caption, QStringLiteral("加入文字"));
}

TEST_F(SwatchTest, LinksLeadingOutOfTheSwatchFolderAreNoLists)
{
    // A file of the user's elsewhere, planted into the folder as a list, and
    // a link from one list to another inside the folder.
    QTemporaryDir elsewhere;
    const QString letter = elsewhere.filePath(QStringLiteral("letter.txt"));
    ASSERT_TRUE(WriteLineFile(letter, {QStringLiteral("Dear friend")}));
    // The letter's bytes are kept so the end of the test can show the file was never written to.
    const QByteArray letterBytes = [&] {
        QFile file(letter);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    WriteList(QStringLiteral("real"), {kRed}, ColorsFolder() + QStringLiteral("sub/"));
    QDir().mkpath(ColorsFolder());
    ASSERT_TRUE(QFile::link(letter, ListFile(QStringLiteral("evil"))));
    ASSERT_TRUE(QFile::link(ListFile(QStringLiteral("real"), ColorsFolder() + QStringLiteral("sub/")),
                            ListFile(QStringLiteral("shortcut"))));
    WriteSettings("[note]\r\nLastColorsName=evil\r\n");
    Restart();

    // Only the link that stays inside the swatch folder is listed; the remembered "evil" is
    // neither listed nor loaded.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("shortcut")});
    ExpectLoaded(QStringLiteral("shortcut"));
    // A list of the folder reached through a link is written where it lies,
    // and the link stays.
    form->ColorList1->AddColor(0x00FF00);
    // The write goes through the link to the real list in sub, and the link itself remains a link.
    EXPECT_EQ(FileLines(QStringLiteral("real"), ColorsFolder() + QStringLiteral("sub/")), (QStringList{kRed, kGreen}));
    EXPECT_TRUE(QFileInfo(ListFile(QStringLiteral("shortcut"))).isSymLink());

    // Nor is a list written through a link that leads out, however the list
    // came to name it.
    const qsizetype shown = messages.Calls().size();
    // Even when the list is pointed straight at the outgoing link, the add is refused with a
    // message naming evil.color, and the letter stays byte for byte the same.
    form->ColorList1->SetFileName(ListFile(QStringLiteral("evil")));
    form->ColorList1->AddColor(0x00FF00);
    ASSERT_EQ(messages.Calls().size(), shown + 1);
    EXPECT_TRUE(messages.Calls().last().text.contains(QStringLiteral("evil.color")));
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), letterBytes);
    EXPECT_TRUE(QFileInfo(ListFile(QStringLiteral("evil"))).isSymLink());
}

TEST_F(SwatchTest, InsWhileAnotherWindowIsActiveAddsNothing)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    QWidget tool;
    tool.setWindowTitle(QStringLiteral("tool"));
    tool.show();
    Activate(&tool);
    // Insert goes to another active window, so neither the list nor its file changes.
    QTest::keyClick(&tool, Qt::Key_Insert);
    EXPECT_EQ(form->ColorList1->Lines(), QStringList{kRed});
    EXPECT_EQ(FileLines(QStringLiteral("a")), QStringList{kRed});
}

TEST_F(SwatchTest, AddWithoutAListAsksForOneFirst)
{
    Activate(form.get());
    form->FColor.SetColor(0x0000FF);
    names->Answer(QStringLiteral("新色票1"));
    // No list exists, so this first add asks for a name, creates the list and puts red into it.
    form->N29->trigger();
    // The cancel is scripted only to show that the second command never reaches the dialog.
    names->Cancel();
    form->N30->trigger();

    // A list is selected now: the separator asks nothing.
    ASSERT_EQ(names->Calls().size(), 1);
    ExpectLoaded(QStringLiteral("新色票1"));
    EXPECT_EQ(FileLines(QStringLiteral("新色票1")), (QStringList{kRed, QStringLiteral("-")}));
}

TEST_F(SwatchTest, AddToCurrentSwatchAppendsAtTheEndAndWritesOnce)
{
    WriteList(QStringLiteral("a"), {kRed, kGreen});
    Restart();
    // A selected line would make entries go in after it; the callback sees the selection cleared
    // (-1), so everything goes to the end.
    form->ColorList1->SetItemIndex(0);
    int calls = 0;
    // The callback runs once on ColorList1 while saving is held back; afterwards the file holds
    // all three entries, automatic saving is back on, repainting is no longer held, and no name
    // was asked for.
    const bool added = form->AddToCurrentSwatch([&](TColorList &list) {
        ++calls;
        EXPECT_EQ(&list, form->ColorList1);
        EXPECT_EQ(list.GetItemIndex(), -1);
        list.AddColor(0xFF0000);
        list.AddSeparator();
        list.AddText(QStringLiteral("結果"));
        // Nothing is written while the entries go in.
        EXPECT_EQ(FileLines(QStringLiteral("a")), (QStringList{kRed, kGreen}));
    });

    EXPECT_TRUE(added);
    EXPECT_EQ(calls, 1);
    const QStringList expected{kRed, kGreen, kBlue, QStringLiteral("-"), QStringLiteral(" 結果")};
    EXPECT_EQ(FileLines(QStringLiteral("a")), expected);
    EXPECT_TRUE(form->ColorList1->Document().AutoSaves());
    EXPECT_FALSE(form->ColorList1->Document().RepaintHeld());
    EXPECT_TRUE(names->Calls().isEmpty());
}

TEST_F(SwatchTest, AddToCurrentSwatchRepaintsTheBlockViewOnce)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    // Style 4 is the block view.
    form->MenuStyle4->trigger();
    form->AddToCurrentSwatch([](TColorList &list) {
        list.AddColor(0x00FF00);
        list.AddColor(0xFF0000);
        // During the callback the block view still shows the single old cell; it catches up only
        // when the callback returns.
        EXPECT_EQ(list.FCellCount, 1);
    });
    // Afterwards there are three cells and cell 3 holds the last added blue, so the cells are
    // numbered from 1 here.
    EXPECT_EQ(form->ColorList1->FCellCount, 3);
    EXPECT_EQ(form->ColorList1->Image1->CellColor(3), 0xFF0000);
}

TEST_F(SwatchTest, AddToCurrentSwatchCancelledAddsNothingAndWritesNoFile)
{
    names->Cancel();
    bool called = false;
    // When the new list is cancelled the callback is never run and the call returns false.
    EXPECT_FALSE(form->AddToCurrentSwatch([&](TColorList &) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(names->Calls().size(), 1);
    EXPECT_TRUE(ListFiles().isEmpty());
    ExpectNothingLoaded();
}

TEST_F(SwatchTest, AddToCurrentSwatchWithoutAListCreatesOne)
{
    names->Answer(QStringLiteral("結果"));
    // With no list selected, the answered name becomes a new list and the callback's red is
    // written into it.
    EXPECT_TRUE(form->AddToCurrentSwatch([](TColorList &list) { list.AddColor(0x0000FF); }));
    ExpectLoaded(QStringLiteral("結果"));
    EXPECT_EQ(FileLines(QStringLiteral("結果")), QStringList{kRed});
}

// ---- display styles ----------------------------------------------------------------

class SwatchStyleTest : public SwatchTest, public testing::WithParamInterface<int>
{
};

TEST_P(SwatchStyleTest, ItemSetsTheStyleAndChecksBothMenus)
{
    const int style = GetParam();
    WriteList(QStringLiteral("a"), {kRed, kGreen});
    Restart();
    form->ColorList1->SetItemIndex(1);
    // From the tool bar's drop-down on odd styles, from the options menu on even ones.
    const QString prefix = style % 2 ? QStringLiteral("PopCStyle") : QStringLiteral("MenuStyle");
    form->findChild<QAction *>(prefix + QString::number(style))->trigger();

    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), style);
    // Whichever menu was used, each of the nine styles in both menus is checked only when it is
    // the chosen one.
    for (int other = 0; other <= 8; ++other) {
        for (const char *menu : {"MenuStyle", "PopCStyle"})
            EXPECT_EQ(form->findChild<QAction *>(menu + QString::number(other))->isChecked(), other == style)
                << menu << other;
    }
    // The block view drops the list selection; the list styles keep it.
    EXPECT_EQ(form->ColorList1->GetItemIndex(), style == 4 ? -1 : 1);
    // Style 4 shows ScrollBox1 in place of the list box.
    EXPECT_EQ(form->ColorList1->ScrollBox1->isVisible(), style == 4);
    EXPECT_EQ(form->ColorList1->ListBox->isVisible(), style != 4);
}

// Range's end is exclusive, giving styles 0 to 8, the same as the loop above.
INSTANTIATE_TEST_SUITE_P(All, SwatchStyleTest, testing::Range(0, 9));

TEST_F(SwatchTest, StyleDropDownOfTheToolBarIsTheStyleMenu)
{
    EXPECT_EQ(form->ToolButton2->menu(), form->PopupMenu4);
    EXPECT_EQ(form->ToolButton3->menu(), form->PopupMenu6);
    EXPECT_EQ(form->ToolButton7->menu(), form->PopupMenu3);
}

// ---- tool bar ------------------------------------------------------------------------

TEST_F(SwatchTest, ToolBarHoldsEveryButtonInOrderWithItsHint)
{
    const struct
    {
        QToolButton *button;
        const char *hint;
    } buttons[] = {
        {form->ToolButton1, "選擇色票目錄"}, {form->ToolButton2, "色票樣式"}, {form->ToolButton3, "色票功能"},
        {form->ToolButton4, "往上移"},       {form->ToolButton5, "往下移"},   {form->ToolButton7, "增加"},
        {form->ToolButton9, "刪除選取\n拖曳色票項目到此直接刪除"},
        {form->ToolButton10, "清除目前色票全部內容"},
    };
    // Starting at -1 lets a first button at x 0 pass; each later button must lie strictly to the
    // right of the one before.
    int left = -1;
    for (const auto &entry : buttons) {
        EXPECT_EQ(entry.button->toolTip(), QString::fromUtf8(entry.hint));
        // All of them fit: none is pushed into the bar's overflow.
        EXPECT_TRUE(entry.button->isVisible()) << entry.hint;
        EXPECT_GT(entry.button->x(), left) << entry.hint;
        left = entry.button->x();
    }
}

TEST_F(SwatchTest, ToolBarMovesDeletesAndClearsAskingFirst)
{
    WriteList(QStringLiteral("a"), {kRed, kGreen, kBlue});
    Restart();
    form->ColorList1->SetItemIndex(2);
    Click(form->ToolButton4);
    EXPECT_EQ(FileLines(QStringLiteral("a")), (QStringList{kRed, kBlue, kGreen}));
    Click(form->ToolButton5);
    EXPECT_EQ(FileLines(QStringLiteral("a")), (QStringList{kRed, kGreen, kBlue}));

    // Delete and clear both ask first; answering no leaves the count unchanged and yes acts, so
    // four questions are asked in all.
    messages.Answer(IDNO);
    Click(form->ToolButton9);
    EXPECT_EQ(form->ColorList1->Count(), 3);
    messages.Answer(IDYES);
    Click(form->ToolButton9);
    EXPECT_EQ(FileLines(QStringLiteral("a")), (QStringList{kRed, kGreen}));

    messages.Answer(IDNO);
    Click(form->ToolButton10);
    EXPECT_EQ(form->ColorList1->Count(), 2);
    messages.Answer(IDYES);
    Click(form->ToolButton10);
    EXPECT_TRUE(FileLines(QStringLiteral("a")).isEmpty());
    EXPECT_EQ(messages.Calls().size(), 4);
}

TEST_F(SwatchTest, ToolBarDoesNothingWithoutAList)
{
    // Without a list loaded, delete and clear do not even ask.
    Click(form->ToolButton9);
    Click(form->ToolButton10);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// ---- the list and the current colour -------------------------------------------------

TEST_F(SwatchTest, ClickingAColourLineMakesItTheCurrentColour)
{
    WriteList(QStringLiteral("a"), {kRed, QStringLiteral(" 標籤"), QStringLiteral("-"), kBlue});
    Restart();
    form->FColor.SetColor(0x808080);

    // Clicking a colour line sets the current colour and Panel8; clicking the label or the
    // separator leaves the colour as it was.
    ClickLine(3);
    EXPECT_EQ(form->FColor.GetColor(), 0xFF0000);
    EXPECT_EQ(form->Panel8->Color(), 0xFF0000);
    ClickLine(1);
    ClickLine(2);
    EXPECT_EQ(form->FColor.GetColor(), 0xFF0000);
    ClickLine(0);
    EXPECT_EQ(form->FColor.GetColor(), 0x0000FF);
    // Moving with the keys picks the line as a click does.
    form->ColorList1->SetItemIndex(2);
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Down);
    EXPECT_EVENTUALLY_EQ(form->FColor.GetColor(), 0xFF0000);
    // Dragging a line up does not pick it.
    form->FColor.SetColor(0x808080);
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Up, Qt::ControlModifier);
    // Queued events are processed first, so any pick the move would cause has already happened
    // before the colour is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->FColor.GetColor(), 0x808080);
}

TEST_F(SwatchTest, ClickingABlockMakesItTheCurrentColour)
{
    WriteList(QStringLiteral("a"), {kRed, QStringLiteral("-"), kGreen});
    Restart();
    form->MenuStyle4->trigger();
    TColorList *list = form->ColorList1;

    // In the block view the separator takes no cell: at x 15 the second cell, green, is picked,
    // and at x 35, past the last block, nothing changes.
    QTest::mouseClick(list->Image1, Qt::LeftButton, {}, QPoint(15, 5));
    EXPECT_EQ(list->FSelectedCell, 2);
    EXPECT_EQ(form->FColor.GetColor(), 0x00FF00);
    // Beyond the last block nothing is picked.
    form->FColor.SetColor(0x808080);
    QTest::mouseClick(list->Image1, Qt::LeftButton, {}, QPoint(35, 5));
    EXPECT_EQ(form->FColor.GetColor(), 0x808080);

    QTest::mouseClick(list->Image1, Qt::LeftButton, {}, QPoint(5, 5));
    form->FColor.SetColor(0x808080);
    // The frame over the chosen block picks it again; its right button opens the block menu.
    QTest::mouseClick(list->Shape1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->FColor.GetColor(), 0x0000FF);
    QTest::mouseClick(list->Shape1, Qt::RightButton, {}, QPoint(5, 5));
    // The menu appears after the click's events are handled; it is closed so it does not stay open
    // into later tests.
    ASSERT_EVENTUALLY(list->PopupMenu2->isVisible());
    list->PopupMenu2->close();
}

// ---- help menu and small windows -----------------------------------------------------

TEST_F(SwatchTest, HelpMenuOpensTheHelpFileTheSiteAndTheReportMail)
{
    // Opened links are recorded rather than opened. The help file does not exist in the test's
    // folder, so its path is reported; the other two commands open the home page and a mailto link
    // whose subject is checked.
    ScriptedUrlOpener links;
    form->N10->trigger();
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(LastMessage().text, QStringLiteral("找不到說明檔!!\n")
                                      + QDir::toNativeSeparators(AppFolder() + QStringLiteral("help.chm")));
    form->N85->trigger();
    form->N86->trigger();
    ASSERT_EQ(links.Opened().size(), 2);
    EXPECT_EQ(links.Opened()[0].toString(), HomePageUrl());
    EXPECT_EQ(links.Opened()[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QUrlQuery(links.Opened()[1]).queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
              QStringLiteral("綺彩匣錯誤回報"));
}

TEST_F(SwatchTest, AboutBoxIsShownModally)
{
    bool shown = false;
    // The callback closes the modal box, so trigger can return and the test go on.
    WhenModalDialogIsUp([&](QWidget *w) {
        shown = qobject_cast<TAboutBox *>(w) != nullptr;
        w->close();
    });
    form->N11->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(SwatchTest, HiddenAdviceItemShowsOneWindow)
{
    // The item is hidden but still works when triggered, and triggering it again after closing
    // shows the same window; it is deleted at the end because AdviseForm outlives the test.
    EXPECT_FALSE(form->N84->isVisible());
    form->N84->trigger();
    QPointer<TAdviseForm> first = AdviseForm;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    first->close();
    form->N84->trigger();
    EXPECT_EQ(AdviseForm.data(), first.data());
    EXPECT_TRUE(first->isVisible());
    delete first.data();
}

TEST_F(SwatchTest, TipCommandOpensANewWindowEachTime)
{
    // Each trigger makes a new window. Unticking the box before closing turns off the option, and
    // flushing deferred deletes shows that both windows delete themselves once closed.
    form->N38->trigger();
    QPointer<TTodayTip> first = TodayTip;
    form->N38->trigger();
    QPointer<TTodayTip> second = TodayTip;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    // Unticking the option there turns it off.
    second->CheckBox1->setChecked(false);
    second->close();
    EXPECT_FALSE(form->ShowTodayTip());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() && second.isNull());
}

class TodayTipAtStartTest : public SwatchTest, public testing::WithParamInterface<bool>
{
};

TEST_P(TodayTipAtStartTest, OpensAtTheFirstShowingOnlyWhenTheOptionIsOn)
{
    const bool on = GetParam();
    WriteSettings(on ? "[config]\r\nTodayTip=1\r\n" : "[config]\r\nTodayTip=0\r\n");
    // MainForm is pointed at the new window before it is shown, because the tip opens at the first
    // showing.
    form.reset();
    auto fresh = std::make_unique<TMainForm>();
    MainForm = fresh.get();
    fresh->show();
    QPointer<TTodayTip> tip = TodayTip;
    ASSERT_EQ(!tip.isNull(), on);
    if (on) {
        EXPECT_TRUE(tip->isVisible());
        EXPECT_TRUE(tip->CheckBox1->isChecked());
        // Gone before it takes the focus, which later tests give the main window.
        delete tip.data();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    // A second showing of the same window does not open the tip again.
    fresh->hide();
    fresh->show();
    EXPECT_TRUE(TodayTip.isNull());
}

INSTANTIATE_TEST_SUITE_P(Option, TodayTipAtStartTest, testing::Bool());

TEST(MainFormNames, IsValidFileNameRefusesTheNineCharacters)
{
    // Each of these nine characters is refused; the empty name, names in Chinese, and names with a
    // dot or a space are accepted.
    for (const char *name : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        EXPECT_FALSE(TMainForm::IsValidFileName(QString::fromUtf8(name))) << name;
    for (const char *name : {"", "新色票1", "a.b", "a b"})
        EXPECT_TRUE(TMainForm::IsValidFileName(QString::fromUtf8(name))) << name;
}

} // namespace

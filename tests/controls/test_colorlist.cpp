/*
 * Tests TColorList, the swatch list: its lines, menus, keys, automatic saving to its file, the
 * line-file format and how long lists paint. The fixture gives each test a temporary folder and a
 * FakeMainForm. Its message and input boxes record each call and return answers queued with
 * Answer, so tests check both what was asked and the resulting lines and file bytes. ListWithFile
 * ties a shown list to a file in that folder; naming the file writes nothing. Tests therefore use
 * QFile::exists to tell whether a change saved anything. The last test runs with no main window,
 * using scripted boxes it creates itself.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>

#include "ColorListTesting.h"
#include "PaintRecorder.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"
#include "support/FakeMainForm.h"

using namespace colorlist_testing;

namespace {

// Lines hold decimal TColor values with red in the low byte: 16777215 is 0xFFFFFF and 13404229 is
// 0xCC8845.
const QString kOrange = QStringLiteral("33023");      // 0x0080FF: red 255, green 128
const QString kWhite = QStringLiteral("16777215");
const QString kBlue = QStringLiteral("13404229");     // 0xCC8845
// These are the exact texts the delete and clear-all questions must show.
const QString kDeleteQuestion = QStringLiteral("刪除後無法還原\n確定刪除嗎？");
const QString kClearQuestion = QStringLiteral("清除全部後無法還原\n確定全部清除嗎？");

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty bytes, the same as an empty file; tests use QFile::exists to
    // tell the two apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FileLines(const QString &path)
{
    QStringList lines;
    // The result of ReadLineFile is ignored, so a missing file gives an empty list.
    ReadLineFile(path, lines);
    return lines;
}

class ColorListTest : public ::testing::Test
{
protected:
    // A list tied to its own file, as the main window ties ColorList1.
    std::unique_ptr<TColorList> ListWithFile(const QStringList &lines)
    {
        // The file is named after the lines are inserted, so they reach the file only at the next
        // change or an explicit SaveToFile.
        auto list = ShownList(lines);
        list->SetFileName(dir.filePath(QStringLiteral("list.color")));
        return list;
    }

    QTemporaryDir dir;
    FakeMainForm main;
};

TEST_F(ColorListTest, ComponentsCaptionsAndDefaults)
{
    TColorList list;
    EXPECT_EQ(list.ListBox->toolTip(), QStringLiteral("色票 - 按住Alt鍵可拖曳項目"));
    EXPECT_EQ(list.GetDisplayStyle(), 1);
    EXPECT_EQ(list.FDropMarkIndex, -1);
    EXPECT_TRUE(list.FileName().isEmpty());
    EXPECT_TRUE(list.Document().AutoSaves());
    EXPECT_EQ(list.FSelectedCell, -1);
    EXPECT_EQ(list.FSelectedCellColor, -1);
    EXPECT_FALSE(list.Document().RepaintHeld());
    EXPECT_TRUE(list.FHighlightSelection);
    EXPECT_FALSE(list.FAcceptDrops);
    EXPECT_EQ(list.Shape1->size(), QSize(11, 11));
    // Shape1 starts 11x11 and parked at x -100.
    EXPECT_EQ(list.Shape1->x(), -100);

    const auto captions = [](QMenu *menu) {
        // Separators are recorded as "-". The shortcut names are part of the caption text, after
        // spaces.
        QStringList texts;
        for (QAction *item : menu->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    };
    EXPECT_EQ(captions(list.PopupMenu1),
              (QStringList{"刪除選取      Delete", "清除全部", "-", "加入分隔線", "加入文字", "-",
                           "往上移      Ctrl+Up", "往下移      Ctrl+Down", "-", "取消選取"}));
    EXPECT_EQ(captions(list.PopupMenu2),
              (QStringList{"刪除選取", "清除全部", "-", "往上移", "往下移", "-", "複製成圖片"}));
    // Checks that the named members sit at these menu positions.
    EXPECT_EQ(list.PopupMenu1->actions()[0], list.N1);
    EXPECT_EQ(list.PopupMenu1->actions()[9], list.N9);
    EXPECT_EQ(list.PopupMenu2->actions()[4], list.CtrlDown1);
    EXPECT_EQ(list.PopupMenu2->actions()[6], list.N11);
}

TEST_F(ColorListTest, LinesAreFifteenPixelsHigh)
{
    auto list = ShownList({kOrange, QStringLiteral("-"), QStringLiteral(" a")});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LineRect(*list, i).height(), 15);
    // The second line starts exactly 15 pixels below the first.
    EXPECT_EQ(LineRect(*list, 1).top(), LineRect(*list, 0).top() + 15);
}

TEST_F(ColorListTest, AddColorAppendsWhateverIsSelectedAndSaves)
{
    auto list = ListWithFile({kOrange, kWhite});
    list->SetItemIndex(0);
    list->AddColor(0xCC8845);
    EXPECT_EQ(list->Lines(), (QStringList{kOrange, kWhite, kBlue}));
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());
    EXPECT_EQ(list->GetItemIndex(), 0);

    list->AddColor(clNone);
    list->AddColor(-1);
    // clNone, -1 and 0x1000000 (one past 0xFFFFFF) are all refused, so the count stays 3.
    list->AddColor(0x1000000);
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(ColorListTest, SeparatorGoesAfterTheSelectedLineOrAtTheEnd)
{
    struct Case
    {
        int selected;
        QStringList expected;
    } cases[] = {
        {-1, {kOrange, kWhite, kBlue, "-"}},
        {0, {kOrange, "-", kWhite, kBlue}},
        {1, {kOrange, kWhite, "-", kBlue}},
        {2, {kOrange, kWhite, kBlue, "-"}},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh list. With no selection (-1) or the last line selected, the
        // separator is appended.
        auto list = ListWithFile({kOrange, kWhite, kBlue});
        list->SetItemIndex(c.selected);
        list->AddSeparator();
        EXPECT_EQ(list->Lines(), c.expected) << "selected " << c.selected;
        EXPECT_EQ(FileLines(list->FileName()), c.expected);
    }
}

TEST_F(ColorListTest, AddTextWithATextAppendsALabel)
{
    auto list = ListWithFile({kOrange, kWhite});
    list->SetItemIndex(0);
    // Given text, AddText appends it at the end with a leading space and asks nothing, whatever is
    // selected.
    list->AddText(QStringLiteral("暖色"));
    EXPECT_EQ(list->Lines(), (QStringList{kOrange, kWhite, QStringLiteral(" 暖色")}));
    EXPECT_TRUE(main.inputs.Calls().isEmpty());
}

TEST_F(ColorListTest, AddTextAsksForTheLabelAndInsertsItAfterTheSelection)
{
    auto list = ListWithFile({kOrange, kWhite});
    list->SetItemIndex(0);
    main.inputs.Answer(QStringLiteral("主色"));
    list->N8->trigger();
    ASSERT_EQ(main.inputs.Calls().size(), 1);
    EXPECT_EQ(main.inputs.Calls()[0].caption, QStringLiteral("加入文字"));
    // The prompt ends in an ideographic space (U+3000), and the default text is empty.
    EXPECT_EQ(main.inputs.Calls()[0].prompt, QStringLiteral("請輸入文字\u3000"));
    EXPECT_EQ(main.inputs.Calls()[0].defaultText, QString());
    EXPECT_EQ(list->Lines(), (QStringList{kOrange, QStringLiteral(" 主色"), kWhite}));
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());
}

TEST_F(ColorListTest, CancelledLabelInsertsAndSavesNothing)
{
    auto list = ListWithFile({kOrange});
    list->N8->trigger();  // nothing scripted: the box is cancelled
    // One question is recorded, nothing is inserted and the file is never written.
    EXPECT_EQ(main.inputs.Calls().size(), 1);
    EXPECT_EQ(list->Lines(), QStringList{kOrange});
    EXPECT_FALSE(QFile::exists(list->FileName()));
}

TEST_F(ColorListTest, ItemsThatNeedASwatchListDoNothingWithoutOne)
{
    auto list = ListWithFile({kOrange, kWhite});
    list->SetItemIndex(1);
    // With no swatch selected, every listed menu action must change nothing, ask nothing and write
    // nothing.
    main.swatchSelected = false;
    for (QAction *item : {list->N1, list->N2, list->N7, list->N8, list->N4, list->N5, list->Delete1, list->N12,
                          list->CtrlUp1, list->CtrlDown1})
        item->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{kOrange, kWhite}));
    EXPECT_TRUE(main.messages.Calls().isEmpty());
    EXPECT_TRUE(main.inputs.Calls().isEmpty());
    EXPECT_FALSE(QFile::exists(list->FileName()));
}

TEST_F(ColorListTest, AutomaticSaveOnlyWithAFileNameAndWhileOn)
{
    auto list = ShownList({kOrange});
    list->AddColor(0);  // no file name: nothing written
    // The folder stays empty, yet the line is kept in memory and appears in the later save.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    list->SetFileName(dir.filePath(QStringLiteral("list.color")));
    {
        // BulkEdit holds automatic saving for its scope; leaving it writes once, including both
        // earlier changes.
        TSwatchDocument::BulkEdit held(list->Document());
        EXPECT_FALSE(list->Document().AutoSaves());
        list->AddSeparator();
        EXPECT_FALSE(QFile::exists(list->FileName()));
    }
    EXPECT_TRUE(list->Document().AutoSaves());
    // Every line, the last one included, ends in CRLF.
    EXPECT_EQ(FileBytes(list->FileName()), QByteArray("33023\r\n0\r\n-\r\n"));

    list->AddText(QStringLiteral("x"));
    EXPECT_EQ(FileBytes(list->FileName()), QByteArray("33023\r\n0\r\n-\r\n x\r\n"));

    // A list that only saves when told to never writes itself.
    TColorList results(nullptr, TSwatchSaving::OnlyWhenTold);
    results.SetFileName(dir.filePath(QStringLiteral("results.color")));
    EXPECT_FALSE(results.Document().AutoSaves());
    results.AddColor(0);
    EXPECT_FALSE(QFile::exists(results.FileName()));
    ASSERT_TRUE(results.SaveToFile(results.FileName()));
    EXPECT_EQ(FileBytes(results.FileName()), QByteArray("0\r\n"));
}

TEST_F(ColorListTest, MovesByKeysAndMenu)
{
    auto list = ListWithFile({"1", "2", "3", "4"});
    list->SetItemIndex(2);
    // Ctrl+Up swaps the selected line with the one above, the selection follows it, and the file
    // is saved.
    QTest::keyClick(list->ListBox, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "3", "2", "4"}));
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());

    QTest::keyClick(list->ListBox, Qt::Key_Down, Qt::ControlModifier);
    // Trace from index 1: 1,3,2,4 becomes 1,2,3,4, then 1,2,4,3, ending at index 3.
    QTest::keyClick(list->ListBox, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "4", "3"}));
    EXPECT_EQ(list->GetItemIndex(), 3);

    list->N4->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "3", "4"}));
    list->N5->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "4", "3"}));
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());
}

TEST_F(ColorListTest, MovesThatWouldLeaveTheListDoNothing)
{
    auto list = ListWithFile({"1", "2"});
    list->SetItemIndex(0);
    list->N4->trigger();
    list->SetItemIndex(1);
    list->N5->trigger();
    list->ClearSelection();
    list->N4->trigger();
    list->N5->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2"}));
    // Moving the first line up, the last line down, or moving with nothing selected changes
    // nothing, so no file is written.
    EXPECT_FALSE(QFile::exists(list->FileName()));
}

TEST_F(ColorListTest, PlainArrowsStillMoveTheSelection)
{
    auto list = ShownList({"1", "2", "3"});
    list->SetItemIndex(0);
    QTest::keyClick(list->ListBox, Qt::Key_Down);
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "3"}));
}

TEST_F(ColorListTest, DeleteKeyAsksFirst)
{
    auto list = ListWithFile({"1", "2", "3"});
    // Saving first gives bytes to compare against after the refused delete.
    list->SaveToFile(list->FileName());
    const QByteArray before = FileBytes(list->FileName());
    list->SetItemIndex(1);

    // Answering IDNO leaves both the lines and the file as they were.
    main.messages.Answer(IDNO);
    QTest::keyClick(list->ListBox, Qt::Key_Delete);
    ASSERT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(main.messages.Calls()[0].text, kDeleteQuestion);
    EXPECT_EQ(main.messages.Calls()[0].caption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(main.messages.Calls()[0].flags, 0x34);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(FileBytes(list->FileName()), before);

    main.messages.Answer(IDYES);
    QTest::keyClick(list->ListBox, Qt::Key_Delete);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "3"}));
    EXPECT_EQ(list->GetItemIndex(), 1) << "the line that moved up is selected";
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());

    main.messages.Answer(IDYES);
    QTest::keyClick(list->ListBox, Qt::Key_Delete);
    EXPECT_EQ(list->Lines(), QStringList{"1"});
    EXPECT_EQ(list->GetItemIndex(), -1) << "past the end nothing is selected";
}

TEST_F(ColorListTest, CtrlDeleteDeletesWithoutAsking)
{
    auto list = ListWithFile({"1", "2", "3"});
    list->SetItemIndex(0);
    // Ctrl+Delete deletes without asking and keeps index 0 selected.
    QTest::keyClick(list->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list->Lines(), (QStringList{"2", "3"}));
    EXPECT_EQ(list->GetItemIndex(), 0);
    EXPECT_TRUE(main.messages.Calls().isEmpty());
    EXPECT_EQ(FileLines(list->FileName()), list->Lines());
}

TEST_F(ColorListTest, DeleteWithoutASelectionAsksButDeletesNothing)
{
    auto list = ListWithFile({"1", "2"});
    QTest::keyClick(list->ListBox, Qt::Key_Delete);
    // No answer is queued, and there is no selection either way, so both asks end with nothing
    // deleted.
    list->N1->trigger();
    // The question comes before the selection is looked at.
    EXPECT_EQ(main.messages.Calls().size(), 2);
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2"}));
    EXPECT_FALSE(QFile::exists(list->FileName())) << "nothing deleted, nothing saved";
}

TEST_F(ColorListTest, MenuDeleteAsksAndDeletes)
{
    auto list = ListWithFile({"1", "2"});
    list->SetItemIndex(1);
    main.messages.Answer(IDYES);
    list->N1->trigger();
    EXPECT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(list->Lines(), QStringList{"1"});
}

TEST_F(ColorListTest, ClearAllAsksFirst)
{
    auto list = ListWithFile({"1", "-", " a"});
    list->SaveToFile(list->FileName());
    // IDNO keeps all three lines and the saved file.
    main.messages.Answer(IDNO);
    list->N2->trigger();
    ASSERT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(main.messages.Calls()[0].text, kClearQuestion);
    EXPECT_EQ(main.messages.Calls()[0].caption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(main.messages.Calls()[0].flags, 0x34);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(FileLines(list->FileName()).size(), 3);

    main.messages.Answer(IDYES);
    list->N12->trigger();
    EXPECT_EQ(list->Count(), 0);
    // After clearing, the file is rewritten as zero bytes.
    EXPECT_EQ(FileBytes(list->FileName()), QByteArray());

    list->InsertLine("1", -1);
    // ClearAll(false) clears without asking, so the call count stays 2.
    list->ClearAll(false);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(main.messages.Calls().size(), 2);
}

TEST_F(ColorListTest, InsertLinePlacesBeforeTheIndexAndAppendsForMinusOne)
{
    TColorList list;
    list.InsertLine("a", -1);
    // Index 0 goes before "a", 1 goes after "b", and 99, past the end, appends like -1.
    list.InsertLine("b", 0);
    list.InsertLine("c", 1);
    list.InsertLine("d", 99);
    EXPECT_EQ(list.Lines(), (QStringList{"b", "c", "a", "d"}));
}

TEST_F(ColorListTest, PopupEnablingFollowsTheSelection)
{
    auto list = ShownList({"1", "2", "3"});
    struct Case
    {
        int selected;
        bool n1, n4, n5;
    } cases[] = {{-1, false, false, false}, {0, true, false, true}, {1, true, true, true}, {2, true, true, false}};
    for (const Case &c : cases) {
        list->SetItemIndex(c.selected);
        QContextMenuEvent event(QContextMenuEvent::Mouse, LineCentre(*list, 2),
                                list->ListBox->viewport()->mapToGlobal(LineCentre(*list, 2)));
        QApplication::sendEvent(list->ListBox->viewport(), &event);
        EXPECT_TRUE(list->PopupMenu1->isVisible());
        EXPECT_EQ(list->N1->isEnabled(), c.n1) << "selected " << c.selected;
        EXPECT_EQ(list->N4->isEnabled(), c.n4) << "selected " << c.selected;
        EXPECT_EQ(list->N5->isEnabled(), c.n5) << "selected " << c.selected;
        EXPECT_EQ(list->GetItemIndex(), c.selected) << "the pop-up leaves the selection";
        list->PopupMenu1->hide();
    }
}

TEST_F(ColorListTest, RightClickKeepsTheSelection)
{
    auto list = ShownList({"1", "2", "3"});
    list->SetItemIndex(0);
    // A right click leaves the selection alone, while a left click selects the line; then N9
    // clears it to -1.
    QTest::mouseClick(list->ListBox->viewport(), Qt::RightButton, {}, LineCentre(*list, 2));
    EXPECT_EQ(list->GetItemIndex(), 0);
    QTest::mouseClick(list->ListBox->viewport(), Qt::LeftButton, {}, LineCentre(*list, 2));
    EXPECT_EQ(list->GetItemIndex(), 2);
    list->N9->trigger();
    EXPECT_EQ(list->GetItemIndex(), -1);
}

// ---- the swatch file ---------------------------------------------------------

TEST_F(ColorListTest, Cp950FileRoundTripsByteForByte)
{
    // The fixture is CP950 text with CRLF line ends. Loading must decode it to these lines; saving
    // to a new path must give the same bytes.
    const QString fixture = QStringLiteral(QICAIXIA_FIXTURES "/swatch_cp950.color");
    const QByteArray original = FileBytes(fixture);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(original.contains("\r\n"));

    TColorList list;
    ASSERT_TRUE(list.LoadFromFile(fixture));
    EXPECT_TRUE(list.FileName().isEmpty()) << "loading does not name the file";
    EXPECT_EQ(list.Lines(), (QStringList{QStringLiteral(" 暖色系"), kOrange, QStringLiteral("-"), kWhite,
                                         QStringLiteral(" 藍色 Blue"), QStringLiteral("Label"),
                                         QStringLiteral("99999999999"), QStringLiteral("0")}));

    const QString copy = dir.filePath(QStringLiteral("copy.color"));
    ASSERT_TRUE(list.SaveToFile(copy));
    EXPECT_EQ(FileBytes(copy), original);
    EXPECT_TRUE(main.messages.Calls().isEmpty());
}

TEST_F(ColorListTest, LoadingReplacesTheLinesAndAcceptsEveryLineEnd)
{
    const QString path = dir.filePath(QStringLiteral("mixed.color"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // LF, CR and CRLF ends and a last line without an end all split lines. Loading replaces the
    // old lines and clears the selection.
    file.write("1\n-\r 2\r\n3");
    file.close();
    auto list = ShownList({"9", "8"});
    list->SetItemIndex(1);
    ASSERT_TRUE(list->LoadFromFile(path));
    EXPECT_EQ(list->Lines(), (QStringList{"1", "-", " 2", "3"}));
    EXPECT_EQ(list->GetItemIndex(), -1);
}

TEST_F(ColorListTest, FailedLoadKeepsTheListAndTellsWhy)
{
    auto list = ListWithFile({kOrange, kWhite});
    list->SaveToFile(list->FileName());
    const QByteArray saved = FileBytes(list->FileName());
    const QString missing = dir.filePath(QStringLiteral("missing.color"));

    // The failed load reports once, with flags 0x10, a text naming the file and the reason. The
    // lines and the saved file are left untouched.
    EXPECT_FALSE(list->LoadFromFile(missing));
    ASSERT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(main.messages.Calls()[0].flags, 0x10);
    EXPECT_TRUE(main.messages.Calls()[0].text.contains(QStringLiteral("missing.color")));
    EXPECT_TRUE(main.messages.Calls()[0].text.contains(QStringLiteral("檔案不存在")));
    EXPECT_EQ(list->Lines(), (QStringList{kOrange, kWhite}));
    EXPECT_EQ(FileBytes(list->FileName()), saved);

    // The next automatic save writes the whole list, not an empty one.
    list->AddColor(0);
    EXPECT_EQ(FileLines(list->FileName()), (QStringList{kOrange, kWhite, "0"}));
}

TEST_F(ColorListTest, FailedSaveIsReported)
{
    auto list = ShownList({kOrange});
    // A folder as the file name makes the automatic save fail. One message names the path with
    // native separators, and the line is still added.
    list->SetFileName(dir.path());  // a folder cannot be written as a file
    list->AddColor(0);
    ASSERT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(main.messages.Calls()[0].flags, 0x10);
    EXPECT_EQ(main.messages.Calls()[0].caption, QStringLiteral("綺彩匣"));
    EXPECT_TRUE(main.messages.Calls()[0].text.contains(QDir::toNativeSeparators(dir.path())));
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(ColorListTest, OversizedDigitLinesAreKeptAndShownAsText)
{
    // The first three exceed 0xFFFFFF, and two also exceed 32 bits. The fourth has leading zeros
    // but is still white.
    const QStringList lines{QStringLiteral("16777216"), QStringLiteral("4294967296"),
                            QStringLiteral("99999999999999999999"), QStringLiteral("0016777215")};
    auto list = ShownList(lines);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->LineText(i), lines[i]) << "shown as it stands";
        const QRect line = LineRect(*list, i);
        // Each oversized line must draw as a label: text at (5,1) in 0x333333 on white, without a
        // colour box.
        EXPECT_TRUE(ShowsText(*list, i, QRect(1, 1, line.width() - 2, line.height() - 2), QPoint(5, 1), lines[i],
                              0x333333, 0xFFFFFF))
            << "drawn as a label, without a colour box: " << lines[i].toStdString();
    }
    EXPECT_EQ(list->LineText(3), QStringLiteral("RGB : 255 ,255 , 255")) << "leading zeros are still a colour";
    const QString path = dir.filePath(QStringLiteral("big.color"));
    ASSERT_TRUE(list->SaveToFile(path));
    // Saving writes all four lines exactly as they stood.
    EXPECT_EQ(FileLines(path), lines);
}

// A long list is drawn by the lines in view: what a repaint hands the
// painter does not grow with the list.
TEST_F(ColorListTest, AHundredThousandLinesLoadAndPaintOnlyTheLinesInView)
{
    const QString path = dir.filePath(QStringLiteral("large.color"));
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << (i % 50 == 49 ? QStringLiteral("-") : QString::number(i * 97 % 0x1000000));
    // The last line is set to 0x0000FF, so a pixel inside its colour box at (left+10, top+7) can
    // be checked after scrolling to the bottom.
    lines.last() = QString::number(0x0000FF);
    ASSERT_TRUE(WriteLineFile(path, lines));

    auto list = ShownList({});
    ASSERT_TRUE(list->LoadFromFile(path));
    list->ListBox->scrollToBottom();
    const QImage shown = ShownLines(*list);
    EXPECT_EQ(list->Count(), 100000);
    const QRect last = LineRect(*list, 99999);
    ASSERT_TRUE(list->ListBox->viewport()->rect().contains(last));
    EXPECT_EQ(PixelAt(shown, last.left() + 10, last.top() + 7), 0x0000FF);

    QWidget *viewport = list->ListBox->viewport();
    PaintRecorder recorder(viewport->size());
    recorder.Paint(viewport);
    // Whole lines in view plus 2 for partly shown ones; at most two texts per line may reach the
    // painter.
    const int linesInView = viewport->height() / last.height() + 2;
    EXPECT_GT(recorder.Texts().size(), 0);
    EXPECT_LE(recorder.Texts().size(), 2 * linesInView) << "texts drawn for " << linesInView << " lines in view";
}

TEST_F(ColorListTest, KeysAndClicksReachEveryLineOfALongList)
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << QString::number(i);
    auto list = ShownList(lines);
    QAbstractItemView *box = list->ListBox;
    // A page is the number of whole 15-pixel lines in the viewport; PageUp from the end must move
    // by exactly that.
    const int page = box->viewport()->height() / 15;
    const auto shown = [&](int line) { return box->viewport()->rect().contains(LineRect(*list, line)); };

    box->setFocus();
    list->SetItemIndex(0);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(list->GetItemIndex(), 99999);
    EXPECT_TRUE(shown(99999));
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(list->GetItemIndex(), 99999 - page);
    EXPECT_TRUE(shown(99999 - page));
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(list->GetItemIndex(), 99998 - page);
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(list->GetItemIndex(), 0);
    EXPECT_EQ(LineRect(*list, 0).top(), 0);

    list->SetItemIndex(50000);
    ASSERT_TRUE(shown(50000));
    // y = 2*15+7 is the middle of the third visible line after scrolling to 50000. Each line is
    // its own number, so its text equals its row.
    const int third = box->indexAt(QPoint(5, 2 * 15 + 7)).row();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 2 * 15 + 7));
    EXPECT_EQ(list->GetItemIndex(), third);
    EXPECT_EQ(list->Line(third), QString::number(third));

    // Lines added at the end of a long list keep the scroll place and are
    // reached by the keys at once.
    list->AddColor(255);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(list->GetItemIndex(), 100000);
    EXPECT_TRUE(shown(100000));
}

TEST_F(ColorListTest, ALineTheFileCannotHoldIsRefusedAndTold)
{
    auto list = ListWithFile({kOrange});
    ASSERT_TRUE(list->SaveToFile(list->FileName()));
    const QByteArray saved = FileBytes(list->FileName());
    // The label holds a character the file's encoding cannot hold. It is refused with one 0x10
    // message, and both the lines and the file stay as they were.
    list->AddText(QStringLiteral("微笑 \U0001F600"));
    ASSERT_EQ(main.messages.Calls().size(), 1);
    EXPECT_EQ(main.messages.Calls()[0].flags, 0x10);
    EXPECT_EQ(list->Lines(), QStringList{kOrange});
    EXPECT_EQ(FileBytes(list->FileName()), saved);
    // The list goes on saving what it holds.
    list->AddColor(0);
    EXPECT_EQ(FileLines(list->FileName()), (QStringList{kOrange, "0"}));
}

// A label of ten million characters hands the painter its start only, so a
// repaint costs what a short label's does.
TEST_F(ColorListTest, AMegabyteLongLabelShowsItsStartOnly)
{
    // The label is 10 MiB of 'x' after a short start. The painter may receive more than 200 but at
    // most 1024 characters for it.
    const QString label = QStringLiteral(" 很長的標籤") + QString(10 * 1024 * 1024, u'x');
    const QString path = dir.filePath(QStringLiteral("long.color"));
    ASSERT_TRUE(WriteLineFile(path, {kOrange, label, kWhite}));
    auto list = ShownList({});
    ASSERT_TRUE(list->LoadFromFile(path));
    PaintRecorder recorder(list->ListBox->viewport()->size());
    recorder.Paint(list->ListBox->viewport());
    qsizetype longest = 0;
    for (const QString &text : recorder.Texts())
        longest = std::max(longest, text.size());
    EXPECT_GT(longest, 200);
    EXPECT_LE(longest, 1024) << "characters handed to the painter for one line";
    const QRect line = LineRect(*list, 1);
    EXPECT_TRUE(ShowsText(*list, 1, QRect(1, 1, line.width() - 2, line.height() - 2), QPoint(5, 1), label.left(200),
                          0x333333, 0xFFFFFF));
    // The stored line still holds the whole label.
    EXPECT_EQ(list->Line(1), label);
}

TEST(ColorListWithoutMainWindow, BehavesQuietly)
{
    // No main window is set, so the menu actions do nothing, while keys and direct calls ask
    // through the locally created scripted boxes.
    ASSERT_EQ(MainServices(), nullptr);
    ScriptedMessageBoxes messages;
    ScriptedInputBoxes inputs;
    auto list = ShownList({"1", "2"});
    list->SetItemIndex(1);
    list->N1->trigger();
    list->N4->trigger();
    list->N7->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2"})) << "no swatch selected without a main window";
    EXPECT_TRUE(messages.Calls().isEmpty());

    // The keys and direct calls still ask, through the dialog services.
    messages.Answer(IDYES);
    QTest::keyClick(list->ListBox, Qt::Key_Delete);
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].flags, 0x34);
    EXPECT_EQ(list->Lines(), QStringList{"1"});
    inputs.Answer(QStringLiteral("x"));
    list->AddText({});
    EXPECT_EQ(list->Lines(), (QStringList{"1", " x"}));

    // Display style 6 gives an empty LineText, and the list still paints an image.
    list->SetDisplayStyle(6);
    EXPECT_EQ(list->LineText(0), QString()) << "no custom code";
    EXPECT_FALSE(ShownLines(*list).isNull());
}

} // namespace

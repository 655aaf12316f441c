// The batch change: the seventeen actions on one small list, driven through
// the window's combo box and buttons, and what the list and its file hold
// afterwards; the refusals, the question and a save that fails.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "FormUnderTest.h"
#include "controls/ColorList_BlockView.h"
#include "core/SwatchLine.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"
#include "platform/core/LineFile.h"
#include "platform/Dialogs.h"
#include "platform/ImageList.h"
#include "tools/Autochangact.h"
#include "tools/frmBatchChange.h"

namespace {

struct Triple
{
    int r, g, b;
};

QString Line(Triple c)
{
    return ColorLine(TColorModel::MakeColor(c.r, c.g, c.b));
}

TColor Colour(Triple c)
{
    return TColorModel::MakeColor(c.r, c.g, c.b);
}

std::string Shown(TColor c)
{
    int r, g, b;
    TColorModel::SplitColor(c, r, g, b);
    return "(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}

// The list every action runs on: colours among a separator, a label and
// digit lines that are no colour.
const Triple kRed80{255, 51, 51};      // hue 0, saturation 80, brightness 100
// The pairs below sit on either side of a boundary that one action tests: grey sums 31 and 32 give
// 10 and 11 (31 / 3 is about 10.3, 32 / 3 is about 10.7), and hues 180 and 181 give complements 0
// and 1.
const Triple kDullRed{179, 90, 90};    // hue 0, saturation 50, brightness 70
const Triple kAlmostGrey{10, 10, 11};  // sum 31
const Triple kNearGrey{10, 11, 11};    // sum 32
const Triple kCyan{0, 255, 255};       // hue 180
const Triple kCyanBlue{0, 251, 255};   // hue 181
const Triple kBrown{200, 100, 50};
const Triple kOrange{255, 128, 0};

// Twelve lines. Indexes 1, 2, 3 and 11 are not colours, and every action must leave them in place;
// ApplyBatchAction turns such lines into clNone.
const QStringList kList{Line(kRed80),     QStringLiteral("-"), QStringLiteral(" 標籤"), QStringLiteral("99999999999"),
                        Line(kDullRed),   Line(kAlmostGrey),   Line(kNearGrey),       Line(kCyan),
                        Line(kCyanBlue),  Line(kBrown),        Line(kOrange),         QStringLiteral("16777216")};
// The indexes of kList that hold colours, in list order; it must change whenever kList does,
// because the simulation rows and the block view test walk it.
const std::vector<int> kColourLines{0, 4, 5, 6, 7, 8, 9, 10};

// The drop-down's item texts in action order: an action's number is its index here and in the
// combo box, and the completion message quotes the name at that index.
const char16_t *const kNames[kBatchActionCount] = {
    u"鮮明化", u"穩重化", u"明亮化", u"暗化",   u"粉彩化", u"灰階色", u"反相色",     u"互補色",      u"網頁安全色",
    u"紅色盲", u"紅色弱", u"綠色盲", u"綠色弱", u"藍色盲", u"藍色弱", u"典型全色盲", u"非典型全色盲",
};

// Each test starts with kList both in the current list and in its file, since SetUp writes the
// file and loads it.
class BatchChangeTest : public FormUnderTest<TBatchChangeForm>
{
protected:
    // Hands over the global window pointer, so Open shows that window and TearDown deletes
    // whatever is left of it.
    BatchChangeTest() : FormUnderTest(BatchChangeForm) {}

    void SetUp() override
    {
        FormUnderTest::SetUp();
        SetList(kList);
    }

    // The box gets the focus first, and Choose then steps to the action with arrow keys, so the
    // window reacts as it does to a user's choice.
    void ChooseAction(int action)
    {
        BatchChangeForm->ComboBox1->setFocus();
        Choose(BatchChangeForm->ComboBox1, action);
    }

    void ClickOK() { QTest::mouseClick(BatchChangeForm->BtnOK, Qt::LeftButton); }

    // True both when the window has been deleted (the guarded pointer is null) and when it is only
    // hidden.
    bool Closed() const { return !BatchChangeForm || !BatchChangeForm->isVisible(); }

    QStringList ListFileLines() const
    {
        QStringList lines;
        // A file that cannot be read fails the test here and yields an empty list.
        EXPECT_TRUE(ReadLineFile(list.FileName(), lines));
        return lines;
    }
};

} // namespace

TEST_F(BatchChangeTest, WindowListsTheActionsWithNoneChosen)
{
    TBatchChangeForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("批次更改色票顏色"));
    EXPECT_EQ(form->size(), QSize(233, 130));
    EXPECT_EQ(form->Label7->text(), QStringLiteral("自動化設值動作"));
    EXPECT_EQ(form->BtnOK->text(), QStringLiteral("確定"));
    EXPECT_EQ(form->BtnCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(form->LabAutoTip->text(), QStringLiteral("請選擇自動化設值動作"));
    // The window's picture must match picture 8 of the shared image list.
    EXPECT_EQ(form->Image1->pixmap().toImage(), ImageList1().GetBitmap(8).toImage());
    EXPECT_FALSE(form->MoTip->isVisible());
    ASSERT_EQ(form->ComboBox1->count(), kBatchActionCount);
    for (int i = 0; i < kBatchActionCount; ++i)
        EXPECT_EQ(form->ComboBox1->itemText(i), QString::fromUtf16(kNames[i])) << i;
    // -1: the window opens with no action chosen, which is what the "no action" refusal relies on.
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
}

TEST_F(BatchChangeTest, ChoosingAnActionShowsItsDescription)
{
    Open();
    // The cases run in rising action order, so each choice only steps down from the one before.
    const struct
    {
        int action;
        const char16_t *tip;
    } cases[] = {
        {0, u"將色票中的顏色更改成較為鮮明的顏色"},
        {5, u"將色票中的顏色更改成以灰階色彩構成的顏色"},
        {8, u"將色票中的顏色更改成最接近的網頁安全色"},
        {10, u"將色票中的顏色模擬更改成紅色弱所見之顏色"},
        {16, u"將色票中的顏色模擬更改成非典型全色盲所見之顏色"},
    };
    for (const auto &c : cases) {
        ChooseAction(c.action);
        EXPECT_EQ(BatchChangeForm->LabAutoTip->text(), QString::fromUtf16(c.tip)) << c.action;
    }
}

// Every action on the list: the colour lines as the table says, everything
// else in its place; one question, one save, the completion message, closed.
TEST_F(BatchChangeTest, EveryActionOnTheList)
{
    struct Expect
    {
        int line;
        Triple colour;
    };
    // Only the simulations have a non-zero kind; their expected lines are computed rather than
    // listed.
    struct Row
    {
        int action;
        TBlindKind kind;  // for the simulations: every colour as this kind sees it
        std::vector<Expect> expected;
    };
    // For actions 0 to 8 only the listed lines are compared; other colour lines are left
    // unchecked.
    const Row rows[] = {
        // saturation 80 + 30 held to 100, brightness 100
        {0, 0, {{0, {255, 0, 0}}}},
        {1, 0, {{0, {255, 165, 165}}}},
        // brightness 70 + 50 held to 100, saturation 30; it reads back as 31
        {2, 0, {{4, {255, 178, 178}}}},
        {3, 0, {{0, {89, 17, 17}}}},
        {4, 0, {{0, {229, 183, 183}}}},
        // the channels' sum times a third, rounded: 31 / 3 and 32 / 3
        {5, 0, {{5, {10, 10, 10}}, {6, {11, 11, 11}}, {0, {119, 119, 119}}}},
        // on the line's own colour, not on one taken through HSB and back
        {6, 0, {{9, {55, 155, 205}}, {0, {0, 204, 204}}}},
        // hue 180 + 180 is 360, converted as 0; 181 gives 1
        {7, 0, {{7, {255, 0, 0}}, {8, {255, 4, 0}}}},
        {8, 0, {{10, {255, 153, 0}}, {4, {204, 102, 102}}, {0, {255, 51, 51}}}},
        {9, 1, {}},
        {10, 4, {}},
        {11, 2, {}},
        {12, 5, {}},
        {13, 3, {}},
        {14, 6, {}},
        {15, 7, {}},
        {16, 8, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("action " + std::to_string(row.action));
        // The list is reset for every row, because the previous row's action changed and saved it.
        SetList(kList);
        // Counting the messages first lets each row check just the two it caused.
        const qsizetype messagesBefore = host.messages.Calls().size();
        Open();
        ChooseAction(row.action);
        ClickOK();

        QStringList expected = kList;
        for (const Expect &e : row.expected)
            expected[e.line] = Line(e.colour);
        if (row.kind) {
            // Each colour line becomes what SimulateColorBlind returns for the line's integer
            // value and this row's kind.
            for (int line : kColourLines) {
                TColor seen;
                expected[line] = ColorLine(SimulateColorBlind(seen, kList[line].toInt(), row.kind));
            }
        }
        for (const Expect &e : row.expected)
            EXPECT_EQ(list.Line(e.line), expected[e.line])
                << "line " << e.line << ": " << Shown(list.Line(e.line).toInt()) << ", expected "
                << Shown(Colour(e.colour));
        EXPECT_EQ(list.Lines().mid(1, 3), kList.mid(1, 3));
        EXPECT_EQ(list.Line(11), kList[11]);
        if (row.kind) {
            EXPECT_EQ(list.Lines(), expected);
        }
        // The file must match the list, so the change was saved, and the document must still save
        // on its own afterwards.
        EXPECT_EQ(ListFileLines(), list.Lines());
        EXPECT_TRUE(list.Document().AutoSaves());

        // The warning question comes first, then the completion message naming the chosen action.
        const QList<MessageBoxCall> calls = host.messages.Calls().mid(messagesBefore);
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[0].text, QStringLiteral("更改後無法還原\n確定更改嗎？"));
        EXPECT_EQ(calls[0].caption, QStringLiteral("綺彩匣"));
        EXPECT_EQ(calls[0].flags, MB_YESNO | MB_ICONWARNING);
        EXPECT_EQ(calls[1].text, QStringLiteral("已將色票顏色更改為「%1」").arg(QString::fromUtf16(kNames[row.action])));
        EXPECT_EQ(calls[1].caption, QStringLiteral("綺彩匣"));
        EXPECT_EQ(calls[1].flags, MB_ICONINFORMATION);
        EXPECT_TRUE(Closed());
        // Deleting the window nulls the global pointer, so the next Open builds a fresh window
        // with no action chosen.
        delete BatchChangeForm.data();
    }
}

// Nothing is changed, the window stays and the file keeps its bytes.
TEST_F(BatchChangeTest, RefusalsAndNoChangeNothing)
{
    struct Row
    {
        const char *name;
        bool choose;          // an action is chosen
        bool selected;        // a list is selected in the main window
        // A non-zero answer is queued before the window opens; at the end, PendingAnswers being 0
        // shows the question consumed it.
        int answer;           // to the question; 0 where none comes
        const char16_t *message;
        int flags;
    };
    const Row rows[] = {
        {"no action", false, true, 0, u"請選擇自動化設值動作", MB_OK},
        {"no list", true, false, 0, u"尚未選擇色票", MB_ICONERROR},
        {"answer no", true, true, IDNO, u"更改後無法還原\n確定更改嗎？", MB_YESNO | MB_ICONWARNING},
    };
    // Read once, before any row; each row must leave the file's bytes exactly as they were.
    const QByteArray bytes = ListFileBytes();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // False makes the window refuse with the "no list" error before it asks anything.
        host.swatchSelected = row.selected;
        if (row.answer)
            host.messages.Answer(row.answer);
        const qsizetype before = host.messages.Calls().size();
        Open();
        // Any action would do; only whether one is chosen matters here.
        if (row.choose)
            ChooseAction(3);
        ClickOK();
        ASSERT_EQ(host.messages.Calls().size(), before + 1);
        const MessageBoxCall &last = host.messages.Calls().constLast();
        EXPECT_EQ(last.text, QString::fromUtf16(row.message));
        EXPECT_EQ(last.resolvedCaption, QStringLiteral("綺彩匣"));
        EXPECT_EQ(last.flags, row.flags);
        EXPECT_EQ(host.newSwatchCalls, 0);
        EXPECT_EQ(list.Lines(), kList);
        EXPECT_EQ(ListFileBytes(), bytes);
        EXPECT_FALSE(Closed());
        EXPECT_EQ(host.messages.PendingAnswers(), 0);
        delete BatchChangeForm.data();
    }
}

// With no colour lines the list still goes through the change and is reported as done, yet its
// lines and bytes stay the same.
TEST_F(BatchChangeTest, ListWithoutColoursIsSavedUnchangedAndReported)
{
    const QStringList lines{QStringLiteral("-"), QStringLiteral(" 只有文字"), QStringLiteral("99999999999")};
    SetList(lines);
    const QByteArray bytes = ListFileBytes();
    Open();
    ChooseAction(7);
    ClickOK();
    EXPECT_EQ(list.Lines(), lines);
    EXPECT_EQ(ListFileBytes(), bytes);
    EXPECT_EQ(host.messages.Calls().constLast().text, QStringLiteral("已將色票顏色更改為「互補色」"));
    EXPECT_TRUE(Closed());
}

TEST_F(BatchChangeTest, FailedSaveKeepsTheOldLinesAndTheWindow)
{
    const QByteArray bytes = ListFileBytes();
    // A read-only file makes the save fail; write access is restored right after the click so
    // later reads and the temporary folder's removal still work.
    ASSERT_TRUE(QFile::setPermissions(list.FileName(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Open();
    ChooseAction(6);
    ClickOK();
    QFile::setPermissions(list.FileName(), QFile::ReadOwner | QFile::WriteOwner);

    const QList<MessageBoxCall> &calls = host.messages.Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].flags, MB_ICONERROR);
    // The error message must name the list's file.
    EXPECT_TRUE(calls[1].text.contains(QStringLiteral("list.color"))) << calls[1].text.toStdString();
    // A failed save leaves the list's lines as they were, and the window stays open.
    EXPECT_EQ(list.Lines(), kList);
    EXPECT_EQ(ListFileBytes(), bytes);
    EXPECT_TRUE(list.Document().AutoSaves());
    EXPECT_FALSE(Closed());
}

TEST_F(BatchChangeTest, BlockViewShowsTheChangedColours)
{
    // Style 4 shows the list as blocks, one cell per colour line.
    list.SetDisplayStyle(4);
    Open();
    ChooseAction(6);
    ClickOK();
    // Cells count from 1: cell n shows the inverse (action 6) of colour line kColourLines[n - 1],
    // and non-colour lines get no cell.
    ASSERT_EQ(list.FCellCount, int(kColourLines.size()));
    for (int cell = 1; cell <= list.FCellCount; ++cell)
        EXPECT_EQ(list.Image1->CellColor(cell), TColorModel::InvertColor(kList[kColourLines[cell - 1]].toInt()))
            << cell;
}

TEST_F(BatchChangeTest, CancelClosesWithoutAChange)
{
    const QByteArray bytes = ListFileBytes();
    Open();
    ChooseAction(0);
    QTest::mouseClick(BatchChangeForm->BtnCancel, Qt::LeftButton);
    EXPECT_TRUE(Closed());
    // Cancel closes the window without a single message box, even with an action chosen.
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_EQ(ListFileBytes(), bytes);
}

// ---- the actions as functions ------------------------------------------------

TEST(Autochangact, WorkingValuesHoldTheLoadedColour)
{
    // Loading fills both the RGB and the HSB working values: 100, 150, 200 gives hue 210,
    // saturation 50 and brightness 78.
    EXPECT_TRUE(LoadWorkColor(Line({100, 150, 200})));
    EXPECT_EQ((std::vector<int>{WorkRed, WorkGreen, WorkBlue, WorkH, WorkS, WorkB}),
              (std::vector<int>{100, 150, 200, 210, 50, 78}));
    // Storing rebuilds the colour from the HSB values, so the rounding comes back as 99, 149, 198
    // and not as the loaded channels.
    EXPECT_EQ(StoreWorkColor(), Colour({99, 149, 198}));
    WorkH = 60;
    WorkS = 100;
    WorkB = 100;
    // Hue 60 at full saturation and brightness stores as yellow, 255, 255, 0.
    EXPECT_EQ(StoreWorkColor(), Colour({255, 255, 0}));
}

// ApplyBatchAction must give the same result as calling BatchActions[i] directly for every index.
TEST(Autochangact, TheTableCallsEachActionAndABadIndexChangesNothing)
{
    const QString line = Line(kBrown);
    for (int i = 0; i < kBatchActionCount; ++i)
        EXPECT_EQ(ApplyBatchAction(i, line), BatchActions[i](line)) << i;
    // An out-of-range index returns the line's own colour unchanged.
    for (int bad : {-1, kBatchActionCount, 1000})
        EXPECT_EQ(ApplyBatchAction(bad, line), Colour(kBrown)) << bad;
    // A line that is no colour, the empty line included, comes back as clNone.
    for (const char *notColour : {"-", " label", "16777216", "99999999999", ""})
        EXPECT_EQ(ApplyBatchAction(6, QString::fromLatin1(notColour)), clNone) << notColour;
}

// The history window: it holds the history's entries while open, its
// maximum, clicks that navigate without recording, edits mirrored into the
// main window's history box, and adding everything to the swatch list.
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "ToolWindowTesting.h"
#include "platform/core/IniFile.h"
#include "tools/ToolWindow.h"
#include "tools/frmHistory.h"

using namespace tool_testing;

namespace {

class HistoryWindowTest : public ToolWindowTest
{
protected:
    void TearDown() override { delete HistoryForm.data(); }

    // The history holds colours n..1 (newest first).
    static QStringList Entries(int n)
    {
        QStringList entries;
        for (int i = n; i >= 1; --i)
            entries << QString::number(i);
        return entries;
    }

    THistoryForm *Open(const QStringList &entries)
    {
        host.historyEntries = entries;
        host.historyBox = entries;
        host.historyBoxIndex = entries.isEmpty() ? -1 : 0;
        THistoryForm *form = ShowToolWindow(HistoryForm);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // The user chooses a maximum in the drop-down list.
    static void ChooseMaximum(THistoryForm *form, const QString &maximum)
    {
        form->ComboBox1->setFocus();
        QTest::keyClick(form->ComboBox1, Qt::Key_Home);
        while (form->ComboBox1->currentText() != maximum)
            QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    }

    // Records, for every change of the current colour, whether both
    // navigation marks were set.
    void WatchChanges()
    {
        changes.clear();
        host.model.OnChange = [this](TColorModel *model) {
            changes << Change{model->GetColor(), host.suppressHistory && host.historyNavigating};
        };
    }

    struct Change
    {
        TColor color;
        bool navigating;
        bool operator==(const Change &) const = default;
    };
    QList<Change> changes;
};

TEST_F(HistoryWindowTest, LooksAsDesigned)
{
    THistoryForm *form = Open(Entries(3));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  歷史記錄"));
    EXPECT_EQ(form->size(), QSize(115, 285));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("總數 "));
    EXPECT_FALSE(form->ComboBox1->isEditable());
    QStringList items;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        items << form->ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{"10", "20", "30", "40", "50"}));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("將歷史紀錄中的顏色存入色目前色票"));
    EXPECT_EQ(form->SpeedButton4->toolTip(), QStringLiteral("關閉"));
    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), 0);

    // The list's own menu without the label and separator items and the
    // separator above them.
    QStringList shown;
    for (QAction *item : form->ColorList1->PopupMenu1->actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(shown, (QStringList{"刪除選取      Delete", "清除全部", "-", "往上移      Ctrl+Up",
                                  "往下移      Ctrl+Down", "-", "取消選取"}));
}

TEST_F(HistoryWindowTest, BoxShowsTheMaximumRoundedDown)
{
    const struct
    {
        int maximum;
        const char *shown;
    } cases[] = {{10, "10"}, {20, "20"}, {25, "20"}, {50, "50"}, {59, "50"}, {9, ""}, {60, ""}, {100, ""}};
    for (const auto &tc : cases) {
        host.historyMax = tc.maximum;
        THistoryForm *form = Open({});
        EXPECT_EQ(form->ComboBox1->currentText(), QString::fromLatin1(tc.shown)) << tc.maximum;
        CloseAndWait(form);
    }
}

TEST_F(HistoryWindowTest, HoldsTheEntriesWhileOpen)
{
    THistoryForm *form = Open(Entries(5));
    EXPECT_EQ(form->ColorList1->Lines(), Entries(5));
    EXPECT_TRUE(host.historyEntries.isEmpty()) << "the history's own list is empty while the window is open";
    EXPECT_EQ(host.historyWindowList, form->ColorList1);

    // An edit in the window goes back with the entries.
    ClickLine(form->ColorList1, 0);
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    form->move(30, 40);
    const QPoint placed = form->pos();
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HistoryForm.isNull());
    EXPECT_EQ(host.historyEntries, Entries(4));
    EXPECT_EQ(host.historyWindowList, nullptr);
    const IniFile settings(host.configFile);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("HistoryFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("HistoryFormY"), -1), placed.y());
}

TEST_F(HistoryWindowTest, LowerMaximumDropsTheOldestAndShowsAtOnce)
{
    const struct
    {
        int position, positionAfter, boxAfter;
    } cases[] = {{-1, -1, 0}, {0, 0, 0}, {3, 3, 3}, {9, 9, 9}, {14, 9, 9}, {24, 9, 9}};
    for (const auto &tc : cases) {
        WatchChanges();
        host.historyMax = 30;
        THistoryForm *form = Open(Entries(25));
        host.historyPosition = tc.position;
        ChooseMaximum(form, QStringLiteral("10"));
        EXPECT_EQ(host.historyMax, 10);
        EXPECT_EQ(form->ColorList1->Lines(), Entries(25).first(10)) << "the 15 oldest are gone";
        EXPECT_EQ(host.historyBox, Entries(25).first(10)) << "the box shows it at once";
        EXPECT_EQ(host.historyPosition, tc.positionAfter) << tc.position;
        EXPECT_EQ(host.historyBoxIndex, tc.boxAfter) << tc.position;
        EXPECT_TRUE(changes.isEmpty()) << "the colour stays";
        CloseAndWait(form);
    }
}

TEST_F(HistoryWindowTest, HigherMaximumKeepsTheEntries)
{
    host.historyMax = 10;
    THistoryForm *form = Open(Entries(10));
    ChooseMaximum(form, QStringLiteral("50"));
    EXPECT_EQ(host.historyMax, 50);
    EXPECT_EQ(form->ColorList1->Lines(), Entries(10));
}

TEST_F(HistoryWindowTest, ClickNavigatesWithoutRecording)
{
    THistoryForm *form = Open(Entries(5));
    WatchChanges();
    ClickLine(form->ColorList1, 2);
    EXPECT_EQ(changes, (QList<Change>{{3, true}}));
    EXPECT_FALSE(host.suppressHistory);
    EXPECT_FALSE(host.historyNavigating);
    EXPECT_EQ(host.historyPosition, 2);
    EXPECT_EQ(host.historyBoxIndex, 2);
    EXPECT_EQ(form->ColorList1->Lines(), Entries(5)) << "no new entry";

    // A key that moves the selection picks the line as a click does.
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Down);
    EXPECT_EVENTUALLY_EQ(host.historyPosition, 3);
    EXPECT_EQ(changes.last(), (Change{2, true}));
    EXPECT_EQ(host.historyBoxIndex, 3);
}

TEST_F(HistoryWindowTest, LineThatIsNoColourIsNeverMadeCurrent)
{
    THistoryForm *form = Open({"16777216", "99999999999", "-", "5"});
    WatchChanges();
    for (int line = 0; line < 3; ++line) {
        ClickLine(form->ColorList1, line);
        EXPECT_EQ(host.historyPosition, -1) << line;
    }
    EXPECT_TRUE(changes.isEmpty());
    ClickLine(form->ColorList1, 3);
    EXPECT_EQ(changes, (QList<Change>{{5, true}}));
    EXPECT_EQ(host.historyPosition, 3);
}

TEST_F(HistoryWindowTest, EditsMirrorTheBoxAndMakeTheSelectedEntryCurrent)
{
    const struct
    {
        const char *what;
        std::function<void(THistoryForm *)> edit;
        int answer;                // to the question, 0: none asked
        QStringList lines;         // afterwards
        int current;               // the colour made current, 0: none
        int position;
    } cases[] = {
        {"delete by menu", [](THistoryForm *f) { f->ColorList1->N1->trigger(); }, IDYES,
         {"5", "4", "2", "1"}, 2, 2},
        {"delete declined", [](THistoryForm *f) { f->ColorList1->N1->trigger(); }, IDNO,
         {"5", "4", "3", "2", "1"}, 3, 2},
        {"delete key", [](THistoryForm *f) { QTest::keyClick(f->ColorList1->ListBox, Qt::Key_Delete); },
         IDYES, {"5", "4", "2", "1"}, 2, 2},
        {"move up", [](THistoryForm *f) { f->ColorList1->N4->trigger(); }, 0, {"5", "3", "4", "2", "1"}, 3,
         1},
        {"move down key",
         [](THistoryForm *f) { QTest::keyClick(f->ColorList1->ListBox, Qt::Key_Down, Qt::ControlModifier); }, 0,
         {"5", "4", "2", "3", "1"}, 3, 3},
        {"clear declined", [](THistoryForm *f) { f->ColorList1->N2->trigger(); }, IDNO,
         {"5", "4", "3", "2", "1"}, 3, 2},
    };
    for (const auto &tc : cases) {
        THistoryForm *form = Open(Entries(5));
        ClickLine(form->ColorList1, 2);
        WatchChanges();
        if (tc.answer)
            host.messages.Answer(tc.answer);
        tc.edit(form);
        EXPECT_EQ(host.messages.PendingAnswers(), 0) << tc.what;
        EXPECT_EQ(form->ColorList1->Lines(), tc.lines) << tc.what;
        EXPECT_EQ(host.historyBox, tc.lines) << tc.what;
        EXPECT_EQ(host.historyBoxIndex, tc.position) << tc.what;
        EXPECT_EQ(host.historyPosition, tc.position) << tc.what;
        // Every key runs the mirroring, the Ctrl key of Ctrl+Down too.
        ASSERT_FALSE(changes.isEmpty()) << tc.what;
        EXPECT_EQ(changes.last(), (Change{tc.current, true})) << tc.what;
        for (const Change &change : changes)
            EXPECT_TRUE(change.navigating) << tc.what << ": nothing is recorded";
        CloseAndWait(form);
    }
}

TEST_F(HistoryWindowTest, DeleteWithoutSelectionMakesTheFirstCurrent)
{
    THistoryForm *form = Open(Entries(3));
    WatchChanges();
    form->ColorList1->N1->trigger();
    EXPECT_EQ(form->ColorList1->Lines(), Entries(3));
    EXPECT_EQ(changes, (QList<Change>{{3, true}}));
    EXPECT_EQ(host.historyPosition, 0);
}

TEST_F(HistoryWindowTest, ClearEmptiesTheBoxAndKeepsTheColour)
{
    THistoryForm *form = Open(Entries(5));
    ClickLine(form->ColorList1, 1);
    WatchChanges();
    form->ColorList1->N2->trigger();
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_TRUE(host.historyBox.isEmpty());
    EXPECT_EQ(host.historyBoxIndex, -1);
    EXPECT_EQ(host.historyPosition, -1);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(HistoryWindowTest, AddsAllEntriesToTheSwatchList)
{
    THistoryForm *form = Open(Entries(3));
    swatches.AddColor(9);
    swatches.SetItemIndex(0);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(swatches.Lines(), (QStringList{"9", "3", "2", "1"}));
    EXPECT_EQ(SavedSwatches(), swatches.Lines());
    EXPECT_EQ(swatches.GetItemIndex(), -1);
    EXPECT_TRUE(form->isVisible());

    // Without a list and the new-list dialog cancelled: nothing.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(swatches.Count(), 4);
}

TEST_F(HistoryWindowTest, WindowOutlivingItsMainWindowTouchesNothing)
{
    auto other = std::make_unique<FakeMainForm>();
    other->historyEntries = Entries(2);
    THistoryForm *form = ShowToolWindow(HistoryForm);
    // That main window goes; the one before it is the host again.
    other.reset();
    ClickLine(form->ColorList1, 0);
    form->ColorList1->N2->trigger();
    CloseAndWait(form);
    EXPECT_EQ(host.historyWindowList, nullptr);
    EXPECT_TRUE(host.historyEntries.isEmpty());
    EXPECT_TRUE(host.historyBox.isEmpty());
}

} // namespace

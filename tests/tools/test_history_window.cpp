// The history window: it shows the colour document's history and edits it
// there, its maximum, clicks that navigate without recording, edits that
// reach the entries the main window's history box shows, and adding
// everything to the swatch list.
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

    // The history holds colours n..1 (newest first), as the list shows them.
    static QStringList Entries(int n)
    {
        QStringList entries;
        for (int i = n; i >= 1; --i)
            entries << QString::number(i);
        return entries;
    }

    static QList<TColor> Colours(const QStringList &entries)
    {
        QList<TColor> colours;
        for (const QString &entry : entries)
            colours << entry.toInt();
        return colours;
    }

    THistoryForm *Open(const QStringList &entries) { return Open(Colours(entries)); }
    THistoryForm *Open(const QList<TColor> &entries)
    {
        // The history is set newest first, with position -1.
        host.document.SetHistory(entries, -1);
        THistoryForm *form = ShowToolWindow(HistoryForm);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // What the main window's history box shows: the entries and the chosen one.
    QStringList Box() const { return host.document.HistoryTexts(); }
    // Box and BoxIndex read the document, whose entries and chosen entry the main window's history
    // box shows.
    int BoxIndex() const { return host.document.ChosenEntry(); }
    int Position() const { return host.document.HistoryPosition(); }

    // The user chooses a maximum in the drop-down list.
    static void ChooseMaximum(THistoryForm *form, const QString &maximum)
    {
        // The combo is not editable, so keys choose the maximum: Home to the first item, then Down
        // until the text matches. maximum has to be one of the items, or the loop does not end.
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
        QObject::disconnect(watching);
        // Replacing the previous connection keeps repeated calls from counting a change twice.
        // navigating is true only when suppressHistory and historyNavigating are both set while
        // the colour changes.
        watching = QObject::connect(&host.document, &TColorDocument::colorChanged, [this](TColor color) {
            changes << Change{color, host.suppressHistory && host.historyNavigating};
        });
    }

    struct Change
    {
        TColor color;
        bool navigating;
        // The defaulted comparison lets EXPECT_EQ compare whole lists of changes.
        bool operator==(const Change &) const = default;
    };
    QList<Change> changes;
    QMetaObject::Connection watching;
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
    // Maximums between items round down to the ten below: 25 shows 20 and 59 shows 50. 9, 60 and
    // 100 match no item, and the combo shows no text.
    const struct
    {
        int maximum;
        const char *shown;
    } cases[] = {{10, "10"}, {20, "20"}, {25, "20"}, {50, "50"}, {59, "50"}, {9, ""}, {60, ""}, {100, ""}};
    for (const auto &tc : cases) {
        // The maximum is set before Open, so the window reads it when it is created.
        host.document.SetHistoryMaxCount(tc.maximum);
        THistoryForm *form = Open(QList<TColor>{});
        EXPECT_EQ(form->ComboBox1->currentText(), QString::fromLatin1(tc.shown)) << tc.maximum;
        CloseAndWait(form);
    }
}

TEST_F(HistoryWindowTest, ShowsTheEntriesAndEditsThemInTheHistory)
{
    THistoryForm *form = Open(Entries(5));
    EXPECT_EQ(form->ColorList1->Lines(), Entries(5));

    // New colours reach the list with nothing selected.
    form->ColorList1->SetItemIndex(1);
    host.document.AddToHistory(6, true, true);
    EXPECT_EQ(form->ColorList1->Lines(), (QStringList{"6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(form->ColorList1->GetItemIndex(), -1);

    // An edit in the window is the history's at once and stays when the
    // window closes.
    ClickLine(form->ColorList1, 0);
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Box(), Entries(5));
    form->move(30, 40);
    const QPoint placed = form->pos();
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HistoryForm.isNull());
    EXPECT_EQ(Box(), Entries(5));
    // Closing writes the window's position to the config file under "note".
    const IniFile settings(host.configFile);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("HistoryFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("HistoryFormY"), -1), placed.y());
}

TEST_F(HistoryWindowTest, LowerMaximumDropsTheOldestAndShowsAtOnce)
{
    // Each case starts from 25 entries at maximum 30 and lowers the maximum to 10. Positions 0, 3
    // and 9 survive unchanged. Positions 14 and 24 were on dropped entries and land on 9, the
    // oldest entry kept. -1 stays -1 while the box still shows entry 0 as chosen.
    const struct
    {
        int position, positionAfter, boxAfter;
    } cases[] = {{-1, -1, 0}, {0, 0, 0}, {3, 3, 3}, {9, 9, 9}, {14, 9, 9}, {24, 9, 9}};
    for (const auto &tc : cases) {
        WatchChanges();
        host.document.SetHistoryMaxCount(30);
        // Maximum 30 first, so that all 25 entries are kept before the cut.
        THistoryForm *form = Open(Entries(25));
        host.document.SetHistoryPosition(tc.position);
        ChooseMaximum(form, QStringLiteral("10"));
        EXPECT_EQ(host.document.HistoryMaxCount(), 10);
        EXPECT_EQ(form->ColorList1->Lines(), Entries(25).first(10)) << "the 15 oldest are gone";
        EXPECT_EQ(Box(), Entries(25).first(10)) << "the box shows it at once";
        EXPECT_EQ(Position(), tc.positionAfter) << tc.position;
        EXPECT_EQ(BoxIndex(), tc.boxAfter) << tc.position;
        EXPECT_TRUE(changes.isEmpty()) << "the colour stays";
        CloseAndWait(form);
    }
}

TEST_F(HistoryWindowTest, HigherMaximumKeepsTheEntries)
{
    host.document.SetHistoryMaxCount(10);
    THistoryForm *form = Open(Entries(10));
    ChooseMaximum(form, QStringLiteral("50"));
    EXPECT_EQ(host.document.HistoryMaxCount(), 50);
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
    EXPECT_EQ(Position(), 2);
    EXPECT_EQ(BoxIndex(), 2);
    EXPECT_EQ(form->ColorList1->Lines(), Entries(5)) << "no new entry";
    EXPECT_EQ(Box(), Entries(5));

    // A key that moves the selection picks the line as a click does.
    QTest::keyClick(form->ColorList1->ListBox, Qt::Key_Down);
    EXPECT_EVENTUALLY_EQ(Position(), 3);
    EXPECT_EQ(changes.last(), (Change{2, true}));
    EXPECT_EQ(BoxIndex(), 3);
}

TEST_F(HistoryWindowTest, EntryThatIsNoColourIsNeverMadeCurrent)
{
    // The first three entries are not used as colours (0x1000000 lies above 0xFFFFFF). Clicking
    // them leaves the position at -1 and records no change.
    THistoryForm *form = Open(QList<TColor>{0x1000000, -1, clNone, 5});
    WatchChanges();
    for (int line = 0; line < 3; ++line) {
        ClickLine(form->ColorList1, line);
        EXPECT_EQ(Position(), -1) << line;
    }
    EXPECT_TRUE(changes.isEmpty());
    ClickLine(form->ColorList1, 3);
    EXPECT_EQ(changes, (QList<Change>{{5, true}}));
    EXPECT_EQ(Position(), 3);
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
        // An answer is queued only for edits that ask. No pending answer afterwards shows that the
        // question was asked and consumed.
        if (tc.answer)
            host.messages.Answer(tc.answer);
        tc.edit(form);
        EXPECT_EQ(host.messages.PendingAnswers(), 0) << tc.what;
        EXPECT_EQ(form->ColorList1->Lines(), tc.lines) << tc.what;
        EXPECT_EQ(Box(), tc.lines) << tc.what;
        EXPECT_EQ(BoxIndex(), tc.position) << tc.what;
        EXPECT_EQ(Position(), tc.position) << tc.what;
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
    // N1 with nothing selected deletes nothing and makes the first entry, 3, current at position
    // 0.
    form->ColorList1->N1->trigger();
    EXPECT_EQ(form->ColorList1->Lines(), Entries(3));
    EXPECT_EQ(changes, (QList<Change>{{3, true}}));
    EXPECT_EQ(Position(), 0);
}

TEST_F(HistoryWindowTest, ClearEmptiesTheBoxAndKeepsTheColour)
{
    THistoryForm *form = Open(Entries(5));
    ClickLine(form->ColorList1, 1);
    WatchChanges();
    // Clear empties the list and the box and sets the position to -1; the current colour records
    // no change.
    form->ColorList1->N2->trigger();
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_TRUE(Box().isEmpty());
    EXPECT_EQ(BoxIndex(), -1);
    EXPECT_EQ(Position(), -1);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(HistoryWindowTest, AddsAllEntriesToTheSwatchList)
{
    THistoryForm *form = Open(Entries(3));
    swatches.AddColor(9);
    swatches.SetItemIndex(0);
    // SpeedButton2 appends 3, 2, 1 after the existing 9, clears the swatch selection and leaves
    // the window open.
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
    // While other lives, the window takes it as its host and shows its 2, 1. Once it is destroyed,
    // the edits below must not reach the first host's document, whose revision stays 0.
    auto other = std::make_unique<FakeMainForm>();
    other->document.SetHistory({2, 1}, -1);
    THistoryForm *form = ShowToolWindow(HistoryForm);
    EXPECT_EQ(form->ColorList1->Lines(), Entries(2));
    // That main window goes; the one before it is the host again.
    other.reset();
    WatchChanges();
    ClickLine(form->ColorList1, 0);
    form->ColorList1->N2->trigger();
    CloseAndWait(form);
    EXPECT_TRUE(host.document.History().isEmpty());
    EXPECT_EQ(host.document.HistoryRevision(), 0u) << "nothing written to it";
    EXPECT_EQ(Position(), -1);
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace

// The colour history: recording, the history box, undo, redo, picks from the
// box, the maximum count and the refresh of following tool windows.
#include <QTabWidget>
#include <QToolButton>

#include "MainFormTesting.h"
#include "controls/ColorTrackBar_Frame.h"

namespace {

class HistoryTest : public MainFormTest
{
protected:
    // Sets colours 1..n as ordinary changes; the history then reads n..1, white.
    void SetColours(int n)
    {
        for (int i = 1; i <= n; ++i)
            form->FColor.SetColor(i);
    }

    QStringList Expected(std::initializer_list<int> colours)
    {
        QStringList list;
        for (int c : colours)
            list << Dec(c);
        return list;
    }

    int Current() const { return form->ColorCmbHistory->cmbBox->currentIndex(); }
};

TEST_F(HistoryTest, RecordsNewColoursOnceNewestFirst)
{
    SetColours(3);
    form->FColor.SetColor(3); // a repeat is not recorded
    EXPECT_EQ(HistoryBox(), Expected({3, 2, 1, 0xFFFFFF}));
    EXPECT_EQ(Current(), 0);
}

TEST_F(HistoryTest, MaximumDropsTheOldest)
{
    form->ColorDocument().SetHistoryMaxCount(20);
    SetColours(19);
    EXPECT_EQ(HistoryBox().size(), 20);
    form->FColor.SetColor(100);
    EXPECT_EQ(HistoryBox().size(), 20);
    EXPECT_EQ(HistoryBox().first(), Dec(100));
    EXPECT_FALSE(HistoryBox().contains(Dec(0xFFFFFF)));
    EXPECT_EQ(Current(), 0);

    // A lowered maximum removes one entry per insertion: the length stays.
    form->ColorDocument().SetHistoryMaxCount(10);
    form->FColor.SetColor(101);
    EXPECT_EQ(HistoryBox().size(), 20);
}

TEST_F(HistoryTest, UndoRedoWalkAndStopAtTheEnds)
{
    SetColours(3); // 3 2 1 white
    notifications = 0;
    QTest::mouseClick(form->sbtnUndo, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), 2);
    EXPECT_EQ(Current(), 1);
    form->N102->trigger();
    form->N102->trigger();
    EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF);
    form->N102->trigger(); // the oldest: nothing happens
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(HistoryBox(), Expected({3, 2, 1, 0xFFFFFF})) << "navigation keeps the list";
    QTest::mouseClick(form->sbtnRedo, Qt::LeftButton);
    form->N103->trigger();
    EXPECT_EQ(form->FColor.GetColor(), 2);
    form->N103->trigger();
    form->N103->trigger(); // the newest: nothing happens
    EXPECT_EQ(form->FColor.GetColor(), 3);
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(form->FSuppressHistory);
    EXPECT_FALSE(form->FHistoryNavigating);
}

TEST_F(HistoryTest, ChangeAfterUndoDiscardsNewerEntries)
{
    SetColours(4); // 4 3 2 1 white
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(form->sbtnUndo, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), 1);
    // A slider change: recorded at once (a click) after the navigated entry.
    QTest::mouseClick(form->ColorBarRed->ColorBar, Qt::LeftButton, {}, QPoint(77, 7));
    EXPECT_EQ(HistoryBox(), Expected({TColorModel::MakeColor(77, 0, 0), 1, 0xFFFFFF}));
    EXPECT_EQ(Current(), 0);
}

TEST_F(HistoryTest, PageSwitchAfterUndoDiscardsWithoutAdding)
{
    SetColours(3); // 3 2 1 white
    QTest::mouseClick(form->sbtnUndo, Qt::LeftButton);
    QTest::mouseClick(form->sbtnUndo, Qt::LeftButton);
    form->PageControl1->setCurrentIndex(1);
    // The two newer entries are gone from the box too; the current colour is
    // the new head and is not added again.
    EXPECT_EQ(HistoryBox(), Expected({1, 0xFFFFFF}));
    EXPECT_EQ(Current(), 0);
}

TEST_F(HistoryTest, PickFromTheBox)
{
    SetColours(3);
    notifications = 0;
    QComboBox *box = form->ColorCmbHistory->cmbBox;
    box->setCurrentIndex(2);
    Q_EMIT box->activated(2);
    EXPECT_EQ(form->FColor.GetColor(), 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(form->ColorDocument().HistoryPosition(), 2);
    EXPECT_EQ(HistoryBox(), Expected({3, 2, 1, 0xFFFFFF}));
}

TEST_F(HistoryTest, FollowersAreRefreshedInOrderButNotForRepeats)
{
    QStringList calls;
    TColorDocument &document = form->ColorDocument();
    document.Follow(TFollowerKind::Related, this, [&] { calls << "related"; });
    document.Follow(TFollowerKind::Blind, this, [&] { calls << "blind"; });
    document.Follow(TFollowerKind::Scrollbars, this, [&] { calls << "scrollbars"; });
    form->FColor.SetColor(5);
    EXPECT_EQ(calls, (QStringList{"blind", "related", "scrollbars"}));
    calls.clear();
    form->FColor.SetColor(5);
    EXPECT_TRUE(calls.isEmpty()) << "a repeat refreshes nothing";
    form->FColor.SetColor(6);
    QTest::mouseClick(form->sbtnUndo, Qt::LeftButton); // navigation: windows follow
    EXPECT_EQ(calls.size(), 6);
    calls.clear();
    document.Unfollow(TFollowerKind::Related, this);
    document.Unfollow(TFollowerKind::Blind, &calls);  // not the one registered
    form->FColor.SetColor(7);
    EXPECT_EQ(calls, (QStringList{"blind", "scrollbars"}));
}

TEST(ColorHistory, DropsNoMoreThanItHoldsAndMirrorsTheDrop)
{
    TColorDocument document;
    TColorHistory history(document);
    TColorComboBox box;
    history.SetBox(&box);
    for (int c : {1, 2, 3})
        history.Add(c, true, false);
    // A position beyond the entries (the maximum was lowered meanwhile).
    document.SetHistoryPosition(10);
    history.Add(9, true, false);
    EXPECT_EQ(document.HistoryTexts(), QStringList{"9"});
    EXPECT_EQ(box.cmbBox->count(), 1);

    for (int c : {4, 5})
        history.Add(c, true, false); // 5 4 9
    document.SetHistoryPosition(1);
    history.Add(4, true, false); // drops 5, then 4 is a repeat
    EXPECT_EQ(document.HistoryTexts(), (QStringList{"4", "9"}));
    EXPECT_EQ(box.cmbBox->itemText(0), QStringLiteral("4")) << "the box never shows discarded entries";
    EXPECT_EQ(box.cmbBox->count(), 2);
}

} // namespace

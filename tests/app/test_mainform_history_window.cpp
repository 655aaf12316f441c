// The history window on the real main window: it shows the history and
// edits it, its maximum and the history box, clicks that navigate, edits
// that keep the navigation position true, and shut-down.
#include <QAction>
#include <QComboBox>

#include "Eventually.h"
#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "tools/frmHistory.h"

namespace {

class HistoryWindowTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        // The window is deleted before the base teardown, and only if it is still open.
        delete HistoryForm.data();
        SettingsTest::TearDown();
    }

    // Colours n..1 over the first entry, white: the history reads n..1, white.
    void SetColours(int n)
    {
        // Each SetColor records one entry at the front. For example, n = 3 sets 1, 2, 3 and gives
        // 3, 2, 1, then white.
        for (int i = 1; i <= n; ++i)
            form->FColor.SetColor(i);
    }

    // Gives the decimal texts that the history box and the document's history use.
    static QStringList Expected(std::initializer_list<int> colours)
    {
        QStringList list;
        for (int c : colours)
            list << Dec(c);
        return list;
    }

    // N58 both opens and closes the window. Deferred deletes run so that a closing toggle leaves
    // HistoryForm null and returns nullptr; exposure is waited for only when the window is open.
    THistoryForm *Toggle()
    {
        form->N58->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HistoryForm) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(HistoryForm.data()));
        }
        return HistoryForm;
    }

    void ClickLine(int line)
    {
        TColorListView *box = HistoryForm->ColorList1->ListBox;
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(box->model()->index(line, 0)).center());
    }

    // The history box's current index follows the document's navigation position, so it stands in
    // for that position.
    int BoxIndex() const { return form->ColorCmbHistory->cmbBox->currentIndex(); }
};

TEST_F(HistoryWindowTest, ShowsTheEntriesWhileOpenEditsKept)
{
    SetColours(3);
    THistoryForm *window = Toggle();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ColorList1->Lines(), Expected({3, 2, 1, 0xFFFFFF}));

    // While open, new colours go into the window's list and the box.
    form->FColor.SetColor(4);
    EXPECT_EQ(window->ColorList1->Lines(), Expected({4, 3, 2, 1, 0xFFFFFF}));
    EXPECT_EQ(HistoryBox(), Expected({4, 3, 2, 1, 0xFFFFFF}));

    // An edit, then the command again closes the window.
    ClickLine(1);
    QTest::keyClick(window->ColorList1->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(HistoryBox(), Expected({4, 2, 1, 0xFFFFFF}));
    EXPECT_EQ(form->ColorDocument().HistoryTexts(), Expected({4, 2, 1, 0xFFFFFF}));
    EXPECT_EQ(Toggle(), nullptr);
    EXPECT_EQ(form->ColorDocument().HistoryTexts(), Expected({4, 2, 1, 0xFFFFFF}));
    // After the delete, position 1 holds colour 2, so the new colour replaces only colour 4 above
    // it: the history becomes 5, 2, 1, white.
    form->FColor.SetColor(5);
    EXPECT_EQ(form->ColorDocument().HistoryTexts(), Expected({5, 2, 1, 0xFFFFFF}))
        << "the position the edit left (entry 1) drops the one entry above it";
}

TEST_F(HistoryWindowTest, LowerMaximumTrimsAndTheBoxShowsItAtOnce)
{
    // A maximum of 30 leaves room for all 25 entries: white plus colours 1 to 24.
    form->ColorDocument().SetHistoryMaxCount(30);
    SetColours(24);
    ASSERT_EQ(HistoryBox().size(), 25);
    THistoryForm *window = Toggle();
    const TColor current = form->FColor.GetColor();
    window->ComboBox1->setFocus();
    // Home selects the first choice, 10. The history then keeps the newest ten, colours 24 down to
    // 15, and drops white and colours 1 to 14, while the current colour stays as it was.
    QTest::keyClick(window->ComboBox1, Qt::Key_Home);
    EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->ColorDocument().HistoryMaxCount(), 10);
    EXPECT_EQ(window->ColorList1->Count(), 10);
    EXPECT_EQ(HistoryBox(), window->ColorList1->Lines());
    EXPECT_EQ(HistoryBox().last(), Dec(15)) << "the 15 oldest are gone";
    EXPECT_EQ(form->FColor.GetColor(), current);
}

TEST_F(HistoryWindowTest, MaximumOfTheSettingsFileShowsTheTenBelow)
{
    // A maximum of 25 from the settings file is kept by the document, while the window's choice
    // box shows 20.
    WriteSettings("[config]\r\nHistoryCount=25\r\n");
    Restart();
    EXPECT_EQ(form->ColorDocument().HistoryMaxCount(), 25);
    EXPECT_EQ(Toggle()->ComboBox1->currentText(), QStringLiteral("20"));
}

TEST_F(HistoryWindowTest, ClickOnTheThirdEntryNavigatesWithoutRecording)
{
    SetColours(4);
    THistoryForm *window = Toggle();
    // The count is reset so that only the click's change is counted.
    notifications = 0;
    ClickLine(2);
    EXPECT_EQ(form->FColor.GetColor(), 2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(form->ColorDocument().HistoryPosition(), 2);
    EXPECT_EQ(BoxIndex(), 2);
    EXPECT_EQ(HistoryBox(), Expected({4, 3, 2, 1, 0xFFFFFF})) << "no new entry";
    EXPECT_EQ(window->ColorList1->Lines(), HistoryBox());
    EXPECT_FALSE(form->FSuppressHistory);
    EXPECT_FALSE(form->FHistoryNavigating);

    // Undo goes on from there.
    form->N102->trigger();
    EXPECT_EQ(form->FColor.GetColor(), 1);
}

TEST_F(HistoryWindowTest, AfterAnEditThePositionIsTheEntryMadeCurrent)
{
    SetColours(4);
    THistoryForm *window = Toggle();
    ClickLine(3);
    messages.Answer(IDYES);
    QTest::keyClick(window->ColorList1->ListBox, Qt::Key_Delete);
    EXPECT_EQ(HistoryBox(), Expected({4, 3, 2, 0xFFFFFF}));
    EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF) << "the entry that took the deleted one's place";
    EXPECT_EQ(form->ColorDocument().HistoryPosition(), 3);
    EXPECT_EQ(BoxIndex(), 3);

    // The next colour drops the entries above it, no more.
    form->FColor.SetColor(9);
    EXPECT_EQ(HistoryBox(), Expected({9, 0xFFFFFF}));

    // Deleting everything leaves nothing to stand on.
    ClickLine(0);
    // Ctrl+Delete is used so that no confirmation needs an answer on each pass. The loop ends when
    // the list is empty, with position -1, and the next colour then starts a one-entry history.
    while (window->ColorList1->Count() > 0)
        QTest::keyClick(window->ColorList1->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(HistoryBox().isEmpty());
    EXPECT_EQ(form->ColorDocument().HistoryPosition(), -1);
    form->FColor.SetColor(10);
    EXPECT_EQ(HistoryBox(), Expected({10}));
}

TEST_F(HistoryWindowTest, DeleteReselectsAndClearKeepsTheColour)
{
    ScriptedNameDialog names;
    names.Answer(QStringLiteral("清單"));
    ASSERT_TRUE(form->CreateNewSwatch());
    SetColours(3);
    THistoryForm *window = Toggle();
    ClickLine(1);
    messages.Answer(IDYES);
    // N1 deletes the selected line (colour 2). The selection stays at index 1, which now holds
    // colour 1, and that becomes the current colour.
    window->ColorList1->N1->trigger();
    EXPECT_EQ(HistoryBox(), Expected({3, 1, 0xFFFFFF}));
    EXPECT_EQ(window->ColorList1->GetItemIndex(), 1);
    EXPECT_EQ(form->FColor.GetColor(), 1);

    messages.Answer(IDYES);
    // N2 clears every entry. The box is left with no current index, but the current colour stays
    // 1.
    window->ColorList1->N2->trigger();
    EXPECT_TRUE(HistoryBox().isEmpty());
    EXPECT_EQ(BoxIndex(), -1);
    EXPECT_EQ(form->FColor.GetColor(), 1);
}

TEST_F(HistoryWindowTest, ShutDownClosesTheWindowAndKeepsItsEntries)
{
    // A settings file exists, so shutting down writes the history and the window's place into it.
    WriteSettings("[config]\r\n");
    Restart();
    SetColours(2);
    THistoryForm *window = Toggle();
    window->move(50, 60);
    // The position is read back rather than assumed to be 50,60, so the check holds wherever the
    // window system put it.
    const QPoint placed = window->pos();
    form->close();
    EXPECT_EQ(form->ColorDocument().HistoryTexts(), Expected({2, 1, 0xFFFFFF}));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("HistoryFormX")), QString::number(placed.x()));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("HistoryFormY")), QString::number(placed.y()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HistoryForm.isNull());
}

TEST_F(HistoryWindowTest, WithoutASettingsFileShutDownLeavesTheWindowAlone)
{
    SetColours(2);
    Toggle();
    // With no settings file, saving the configuration leaves the history window open.
    form->SaveConfig();
    EXPECT_FALSE(HistoryForm.isNull());
    EXPECT_TRUE(HistoryForm->isVisible());
    // The main window goes first; the window then touches nothing of it.
    form.reset();
    HistoryForm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HistoryForm.isNull());
}

} // namespace

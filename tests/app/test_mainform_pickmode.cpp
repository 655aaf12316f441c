// Pick mode: a tool window lends the main window's colour editor to choose
// the colour of one of its panels. Window heights, OK and Cancel by button
// and by key, the menu items it holds off, leaving it, and asking windows
// that close while it lasts.
#include <QAction>
#include <QToolButton>
#include <memory>

#include "MainFormTesting.h"

namespace {

// Both constants are heights of the central widget. Pick mode adds 52 pixels for its bar and
// buttons.
constexpr int kNormalClient = 293;
constexpr int kPickClient = 345;

// A throwaway tool window with one colour panel.
struct AskingWindow
{
    // The panel's parent is the window, so destroying the window also deletes the panel.
    AskingWindow()
        : window(std::make_unique<QWidget>())
        , panel(new TColorPanel(window.get()))
    {
        window->resize(120, 80);
        // This colour differs from every colour the tests set, so a write to the panel can be
        // seen.
        panel->SetColor(0x010203);
        window->show();
    }
    std::unique_ptr<QWidget> window;
    TColorPanel *panel;
};

class PickModeTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The frame is measured once, before any change, so that ExpectHeights can check that the
        // whole window grows and shrinks by the same amount as its client area.
        frame = form->height() - form->centralWidget()->height();
    }

    // What a tool window does when its panel is clicked.
    void Enter(AskingWindow &asking)
    {
        // After entering pick mode, the tool window hides itself and the main window is enabled
        // for the pick. After OK or Cancel, the tests expect it disabled again.
        form->EnterPickMode(asking.window.get(), asking.panel);
        asking.window->hide();
        form->setEnabled(true);
    }

    int Client() const { return form->centralWidget()->height(); }

    void ExpectHeights(int client, const char *when)
    {
        EXPECT_EQ(Client(), client) << when;
        EXPECT_EQ(form->height(), frame + client) << when;
    }

    int frame = 0;
};

TEST_F(PickModeTest, EnteringGrowsTheBarAndHoldsOffTheTools)
{
    ExpectHeights(kNormalClient, "before");
    AskingWindow asking;
    Enter(asking);
    ExpectHeights(kPickClient, "in pick mode");
    // The bar ends 7 pixels above the bottom of the client area, the same gap as outside pick
    // mode.
    EXPECT_EQ(form->Bevel3->geometry().bottom() + 1 + 7, kPickClient);
    EXPECT_TRUE(form->SpeedButton15->isVisible());
    EXPECT_EQ(form->SpeedButton15->text(), QStringLiteral("確定 (Enter)"));
    EXPECT_EQ(form->SpeedButton16->text(), QStringLiteral("取消 (Esc)"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("目前為選色模式，調配好顏色後按下確定鈕"));
    EXPECT_FALSE(form->N18->isEnabled());
    EXPECT_FALSE(form->N21->isEnabled());
    EXPECT_EQ(form->N18->text(), QStringLiteral("漸層色工具"));
    EXPECT_EQ(form->N21->text(), QStringLiteral("對比度工具"));
}

TEST_F(PickModeTest, OkAndCancelByButtonAndByKey)
{
    const struct
    {
        const char *how;
        std::function<void(TMainForm &)> act;
        bool takes;
    } cases[] = {
        {"OK button", [](TMainForm &f) { QTest::mouseClick(f.SpeedButton15, Qt::LeftButton); }, true},
        {"Enter in a field", [](TMainForm &f) { QTest::keyClick(f.EditRed, Qt::Key_Return); }, true},
        {"keypad Enter", [](TMainForm &f) { QTest::keyClick(f.ColorCmbHistory->cmbBox, Qt::Key_Enter); }, true},
        {"Cancel button", [](TMainForm &f) { QTest::mouseClick(f.SpeedButton16, Qt::LeftButton); }, false},
        {"Esc in a field", [](TMainForm &f) { QTest::keyClick(f.EditHTML, Qt::Key_Escape); }, false},
    };
    // Each case enters pick mode with a new window and acts once. OK and Enter write 0x445566 to
    // the panel, while Cancel and Esc leave 0x010203.
    for (const auto &tc : cases) {
        AskingWindow asking;
        Enter(asking);
        form->FColor.SetColor(0x445566);
        tc.act(*form);
        EXPECT_EQ(asking.panel->Color(), tc.takes ? 0x445566 : 0x010203) << tc.how;
        EXPECT_TRUE(asking.window->isVisible()) << tc.how;
        ExpectHeights(kNormalClient, tc.how);
        EXPECT_FALSE(form->isEnabled()) << tc.how << ": the tool window takes the input again";
        EXPECT_FALSE(form->N18->isEnabled()) << tc.how << ": until the tool window closes";

        // Pick mode is over: the keys are left alone.
        form->setEnabled(true);
        form->FColor.SetColor(0x778899);
        QTest::keyClick(form->EditRed, Qt::Key_Return);
        EXPECT_EQ(asking.panel->Color(), tc.takes ? 0x445566 : 0x010203) << tc.how;
        // Leaving with the asking window gives back the menu items before the next case.
        form->LeavePickMode(asking.window.get());
    }
}

TEST_F(PickModeTest, OkWithoutAChangeCopiesTheCurrentColour)
{
    form->FColor.SetColor(0xABCDEF);
    AskingWindow asking;
    Enter(asking);
    QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
    // The current colour set before entering is the one copied.
    EXPECT_EQ(asking.panel->Color(), 0xABCDEF);
}

TEST_F(PickModeTest, KeysOutsidePickModeDoNothing)
{
    const TColor before = form->FColor.GetColor();
    QTest::keyClick(form->EditRed, Qt::Key_Return);
    QTest::keyClick(form->EditRed, Qt::Key_Escape);
    ExpectHeights(kNormalClient, "outside pick mode");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->FColor.GetColor(), before);
}

TEST_F(PickModeTest, ClosingTheAskingWindowAfterAPickGivesEverythingBack)
{
    AskingWindow asking;
    Enter(asking);
    QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
    ASSERT_FALSE(form->isEnabled());
    form->LeavePickMode(asking.window.get());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->N18->isEnabled());
    EXPECT_TRUE(form->N21->isEnabled());
    ExpectHeights(kNormalClient, "after leaving");
}

TEST_F(PickModeTest, AnotherWindowLeavingChangesNothing)
{
    AskingWindow asking, other;
    Enter(asking);
    // Only the asking window can end pick mode. A call from any other window changes nothing.
    form->LeavePickMode(other.window.get());
    ExpectHeights(kPickClient, "still in pick mode");
    EXPECT_FALSE(form->N18->isEnabled());

    // After the pick, while the asking window is still open.
    QTest::keyClick(form->EditRed, Qt::Key_Return);
    ASSERT_FALSE(form->isEnabled());
    form->LeavePickMode(other.window.get());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(form->N21->isEnabled());

    // Once the asking window has left, any window may leave.
    form->LeavePickMode(asking.window.get());
    // The form is disabled first, so that enabling it by the other window's call can be seen.
    form->setEnabled(false);
    form->LeavePickMode(other.window.get());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(PickModeTest, AnAskingWindowClosedDuringPickModeIsNeverWrittenTo)
{
    const struct
    {
        const char *how;
        bool leaves; // the window leaves pick mode as it closes
        std::function<void(TMainForm &)> act;
    } cases[] = {
        {"gone, then OK", false, [](TMainForm &f) { QTest::mouseClick(f.SpeedButton15, Qt::LeftButton); }},
        {"gone, then Cancel", false, [](TMainForm &f) { QTest::mouseClick(f.SpeedButton16, Qt::LeftButton); }},
        {"left and gone, then Enter", true, [](TMainForm &f) { QTest::keyClick(f.EditRed, Qt::Key_Return); }},
        {"left and gone, then OK", true, [](TMainForm &f) { QTest::mouseClick(f.SpeedButton15, Qt::LeftButton); }},
    };
    for (const auto &tc : cases) {
        auto asking = std::make_unique<AskingWindow>();
        Enter(*asking);
        // The QPointer becomes null when the panel is deleted with its window. This shows that
        // nothing is left to write to.
        QPointer<TColorPanel> panel = asking->panel;
        if (tc.leaves)
            form->LeavePickMode(asking->window.get());
        // Destroying the window also deletes the panel, which is its child.
        asking.reset();
        ASSERT_TRUE(panel.isNull());
        form->FColor.SetColor(0x102030);
        tc.act(*form);
        ExpectHeights(kNormalClient, tc.how);
        // After OK, Cancel or Enter, pick mode ends without writing, and the main window stays
        // enabled.
        EXPECT_TRUE(form->isEnabled()) << tc.how << ": no window is left to give the input back";
        // Called with null between cases; each case then enters pick mode afresh.
        form->LeavePickMode(nullptr);
    }
}

} // namespace

// The gradient and related-colours windows on the real main window: their
// commands, the main window held disabled by the gradient window, pick mode,
// following the current colour, and dialogs above these on-top windows.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "Eventually.h"
#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/SwatchLine.h"
#include "platform/core/LineFile.h"
#include "tools/frmGradually.h"
#include "tools/frmRelated.h"

namespace {

// Red sits in the low byte of a TColor: elsewhere in these tests a pasted #123456 becomes
// 0x563412.
constexpr TColor kRed = 0x0000FF;

class GradientRelatedTest : public SettingsTest
{
protected:
    // Deleting through the guarded pointers does nothing when a test already closed a window,
    // because a destroyed QObject leaves its QPointer null and deleting null is a no-op.
    void TearDown() override
    {
        delete GraduallyForm.data();
        delete RelatedForm.data();
        SettingsTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT, so a window that fails to open gives a null return and the
    // test goes on to fail at its first use.
    TGraduallyForm *OpenGradient()
    {
        form->N18->trigger();
        EXPECT_FALSE(GraduallyForm.isNull());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(GraduallyForm.data()));
        return GraduallyForm;
    }

    TRelatedForm *OpenRelated()
    {
        form->N26->trigger();
        EXPECT_FALSE(RelatedForm.isNull());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(RelatedForm.data()));
        return RelatedForm;
    }

    // A list selected in the main window, so that saving needs no new one.
    void SelectList()
    {
        // The scripted dialog is given its answer before CreateNewSwatch asks for a name, so no
        // real dialog waits for input.
        names.Answer(QStringLiteral("清單"));
        ASSERT_TRUE(form->CreateNewSwatch());
    }

    // The window may delete itself later on close, so posted deferred deletes are run at once;
    // after that a guarded pointer to it reads null.
    static void CloseAndWait(QWidget *window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static TColor LineColor(const TColorList *list, int line)
    {
        // If the line holds no colour, the failed expectation is reported and clNone comes back.
        TColor color = clNone;
        EXPECT_TRUE(SwatchLineColor(list->Line(line), color));
        return color;
    }

    ScriptedNameDialog names;
};

TEST_F(GradientRelatedTest, CommandsStandWhereTheyBelong)
{
    // The related-colours command must come right after N21 in the tools menu, and the history
    // command right after N103 in the functions menu.
    const QList<QAction *> tools = form->MenuTools->actions();
    ASSERT_TRUE(tools.contains(form->N21));
    EXPECT_EQ(tools.at(tools.indexOf(form->N21) + 1), form->N26);
    EXPECT_EQ(form->N26->text(), QStringLiteral("相關色工具"));
    EXPECT_EQ(form->N18->text(), QStringLiteral("漸層色工具"));
    const QList<QAction *> functions = form->MenuFunctions->actions();
    ASSERT_TRUE(functions.contains(form->N103));
    EXPECT_EQ(functions.at(functions.indexOf(form->N103) + 1), form->N58);
    EXPECT_EQ(form->N58->text(), QStringLiteral("歷史記錄"));
}

TEST_F(GradientRelatedTest, GradientHoldsTheMainWindowUntilItCloses)
{
    // Each way of closing is run in turn on a fresh gradient window, and each must give the main
    // window back.
    const struct
    {
        const char *how;
        std::function<void(TGraduallyForm *)> close;
    } ways[] = {
        {"關閉", [](TGraduallyForm *g) { QTest::mouseClick(g->SpeedButton4, Qt::LeftButton); }},
        {"確定存入色票", [](TGraduallyForm *g) { QTest::mouseClick(g->SpeedButton2, Qt::LeftButton); }},
        {"the window's close button", [](TGraduallyForm *g) { g->close(); }},
    };
    // A list is selected first, so the save button stores into it instead of asking for a new
    // list. The two panel colours set here must show up as the gradient's second and third ends.
    SelectList();
    form->FColor.SetColor(kRed);
    form->Panel9->SetColor(0x00FF00);
    form->Panel10->SetColor(0xFF0000);
    for (const auto &way : ways) {
        TGraduallyForm *gradient = OpenGradient();
        EXPECT_FALSE(form->isEnabled()) << way.how;
        EXPECT_EQ(gradient->Panel1->Color(), kRed);
        EXPECT_EQ(gradient->Panel2->Color(), 0x00FF00);
        EXPECT_EQ(gradient->Panel3->Color(), 0xFF0000);
        way.close(gradient);
        // Without running the deferred deletes, GraduallyForm would still point at the closing
        // window and the null check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(GraduallyForm.isNull()) << way.how;
        EXPECT_TRUE(form->isEnabled()) << way.how;
    }
    // The save added both lists once.
    EXPECT_EQ(form->ColorList1->Count(), 24);
}

// Clicking an end panel hides the gradient window and lends the main window out for picking. While
// picking, N18 is disabled so a second gradient window cannot open. OK (SpeedButton15) copies the
// current colour 0x336699 into Panel3. Cancel (SpeedButton16) leaves it white. In both cases the
// second list is rebuilt toward that end, and the main window is held again.
TEST_F(GradientRelatedTest, PickModeOkColoursThePanelCancelKeepsIt)
{
    const struct
    {
        const char *how;
        // A pointer to member picks the main window's button per case; it is applied to the live
        // form at the click.
        QToolButton *TMainForm::*button;
        TColor panelAfter;
    } cases[] = {{"OK", &TMainForm::SpeedButton15, 0x336699}, {"Cancel", &TMainForm::SpeedButton16, 0xFFFFFF}};
    for (const auto &tc : cases) {
        form->Panel10->SetColor(0xFFFFFF);
        TGraduallyForm *gradient = OpenGradient();
        QTest::mouseClick(gradient->Panel3, Qt::LeftButton);
        EXPECT_FALSE(gradient->isVisible()) << tc.how;
        EXPECT_TRUE(form->isEnabled()) << tc.how << ": the main window is lent out";
        EXPECT_FALSE(form->N18->isEnabled()) << tc.how;

        form->FColor.SetColor(0x336699);
        QTest::mouseClick((*form).*tc.button, Qt::LeftButton);
        ASSERT_TRUE(QICAIXIA_WAIT_FOR(gradient->isVisible())) << tc.how;
        EXPECT_EQ(gradient->Panel3->Color(), tc.panelAfter) << tc.how;
        // The last line of the list toward the third end must carry that end's colour, which shows
        // the list was rebuilt after the pick.
        const TColorList *towardsEndTwo = gradient->ColorList2;
        EXPECT_EQ(LineColor(towardsEndTwo, towardsEndTwo->Count() - 1), tc.panelAfter) << tc.how << ": rebuilt";
        EXPECT_FALSE(form->isEnabled()) << tc.how;

        CloseAndWait(gradient);
        EXPECT_TRUE(form->isEnabled()) << tc.how;
        EXPECT_TRUE(form->N18->isEnabled()) << tc.how;
    }
}

TEST_F(GradientRelatedTest, NewListDialogComesUpOverTheToolWindow)
{
    // With no list selected, saving in either tool window has to ask for a new list name.
    ASSERT_FALSE(form->HasSwatchSelected());
    // Both windows are opened before the loop, so the gradient window already holds the main
    // window while each save is tried.
    for (QWidget *window : {static_cast<QWidget *>(OpenGradient()), static_cast<QWidget *>(OpenRelated())}) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The scripted dialog cancels. Its recorded owner must be the tool window itself, which is
        // how the dialog comes up above that on-top window.
        names.Cancel();
        QToolButton *save = qobject_cast<TGraduallyForm *>(window) ? GraduallyForm->SpeedButton2
                                                                   : RelatedForm->SpeedButton2;
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_FALSE(names.Calls().isEmpty());
        EXPECT_EQ(names.Calls().last().owner, window);
        EXPECT_EQ(form->ColorList1->Count(), 0) << "a cancelled new list adds nothing";
        // Deferred deletes run before the visibility check, so a window that had scheduled its own
        // deletion would show as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->isVisible()) << "and the window stays";
    }
    // A cancelled name writes no .color file into the colours folder.
    EXPECT_TRUE(QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}).isEmpty());
}

TEST_F(GradientRelatedTest, RelatedFollowsTheCurrentColour)
{
    // Asking again must hand back the same window rather than a second one.
    TRelatedForm *related = OpenRelated();
    EXPECT_EQ(OpenRelated(), related) << "a second command shows the open window";
    form->FColor.SetColor(kRed);
    EXPECT_EQ(related->Panel1->Color(), kRed);
    // For pure red (255,0,0), the first related line is the darker 204,0,0.
    EXPECT_EQ(LineColor(related->ColorList3, 0), TColorModel::MakeColor(204, 0, 0));

    // A double click makes the line current, as an ordinary change.
    QWidget *lines = related->ColorList3->ListBox->viewport();
    const QPoint at = related->ColorList3->ListBox->visualRect(related->ColorList3->ListBox->model()->index(1, 0))
                          .center();
    QTest::mouseClick(lines, Qt::LeftButton, {}, at);
    QTest::mouseDClick(lines, Qt::LeftButton, {}, at);
    const TColor picked = TColorModel::MakeColor(153, 0, 0);
    EXPECT_EQ(form->FColor.GetColor(), picked);
    EXPECT_EQ(related->Panel1->Color(), picked);
    EXPECT_EQ(HistoryBox().first(), Dec(picked));
}

TEST_F(GradientRelatedTest, ClosingRelatedLeavesAHeldMainWindowHeld)
{
    // Opening the gradient window after the related window disables the main window.
    TRelatedForm *related = OpenRelated();
    OpenGradient();
    ASSERT_FALSE(form->isEnabled());
    // Closing the related window must not re-enable the main window while the gradient window
    // still holds it.
    CloseAndWait(related);
    EXPECT_FALSE(form->isEnabled()) << "the gradient window still holds it";
    EXPECT_FALSE(GraduallyForm.isNull());
}

} // namespace

// The gradient window: its lists in RGB and HSB, the step text, swapping,
// picking a colour in the main window, the lists' menu, saving.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include "ToolWindowTesting.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmGradually.h"

using namespace tool_testing;

namespace {

constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF;
const TColor kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kGreen = Rgb(0, 255, 0);

class GraduallyTest : public ToolWindowTest
{
protected:
    // GraduallyForm.data() is null once the window has deleted itself, and deleting null does
    // nothing, so this works whether or not the test closed the window.
    void TearDown() override { delete GraduallyForm.data(); }

    // The window opened on these colours: start, end one, end two.
    TGraduallyForm *Open(TColor start, TColor endOne, TColor endTwo = kWhite)
    {
        // These three host fields seed Panel1, Panel2 and Panel3 in that order, as LooksAsDesigned
        // checks.
        host.currentPanelColor = start;
        host.gradientBegin = endOne;
        host.gradientEnd = endTwo;
        TGraduallyForm *form = ShowToolWindow(GraduallyForm);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    static void SetSteps(TGraduallyForm *form, const QString &text)
    {
        // The step count goes in through the combo's line edit, the same path whose clamping and
        // rebuild count StepTextIsHeldToOneTo255 checks.
        PasteOver(form->ComboBox1->lineEdit(), text);
    }

    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6)); }
};

QList<TColor> Greys(std::initializer_list<int> levels)
{
    QList<TColor> colors;
    for (int level : levels)
        colors << Grey(level);
    return colors;
}

TEST_F(GraduallyTest, LooksAsDesigned)
{
    TGraduallyForm *form = Open(kRed, kBlack);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("漸層色工具"));
    EXPECT_EQ(form->size(), QSize(311, 280));
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // No parent widget: the dialog is a top-level window of its own, kept on top.
    EXPECT_EQ(form->parentWidget(), nullptr);
    QStringList items;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        items << form->ComboBox1->itemText(i);
    EXPECT_EQ(items, QString("1 3 5 7 10 15 20 25 30 35 40 45 50").split(u' '));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(form->ComboBox1->isEditable());
    EXPECT_TRUE(form->rdoModel1->isChecked());
    EXPECT_EQ(form->CheckBox2->text(), QStringLiteral("包含基準色與混色"));
    EXPECT_TRUE(form->CheckBox2->isChecked());
    EXPECT_EQ(form->CheckBox1->text(), QStringLiteral("雙混色"));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    for (TColorPanel *panel : {form->Panel1, form->Panel2, form->Panel3}) {
        EXPECT_EQ(panel->toolTip(), QStringLiteral("按一下更換顏色"));
        EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(form->ColorList1->ListBox->toolTip(), QStringLiteral("混色結果一"));
    EXPECT_EQ(form->ColorList2->ListBox->toolTip(), QStringLiteral("混色結果二"));
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("確定存入色票"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("將混色結果存入目前色票"));
    EXPECT_EQ(form->SpeedButton4->text(), QStringLiteral("關閉"));
    // Centred on the main window.
    EXPECT_EQ(form->frameGeometry().center().x(), host.mainWindowFrame.center().x());
    // The colours it starts from: the current colour and the gradient strip's.
    EXPECT_EQ(form->Panel1->Color(), kRed);
    EXPECT_EQ(form->Panel2->Color(), kBlack);
    EXPECT_EQ(form->Panel3->Color(), kWhite);
}

TEST_F(GraduallyTest, ListsFollowThePartsFormula)
{
    // List one holds the given number of steps between start and end, plus start and end when ends
    // is set. Step k of n lies k/(n+2) of the way, fractions dropped: with 10 steps from black,
    // 255·4/12 = 85 and 255·10/12 = 212.5 is shown as 212, while the end stays 255. Red to blue in
    // 2 steps gives 191.25 red as 191 and 63.75 blue as 63, and in HSB the hue from 0 to 240 goes
    // 60, 120.
    const struct
    {
        const char *what;
        TColor start, end;
        const char *steps;
        bool hsb, ends;
        QList<TColor> expected;
    } cases[] = {
        {"black to white, 10 steps", kBlack, kWhite, "10", false, true,
         Greys({0, 21, 42, 63, 85, 106, 127, 148, 170, 191, 212, 255})},
        {"black to white, 1 step", kBlack, kWhite, "1", false, true, Greys({0, 85, 255})},
        {"without the ends", kBlack, kWhite, "1", false, false, Greys({85})},
        {"red to blue, RGB", kRed, kBlue, "2", false, false, {Rgb(191, 0, 63), Rgb(127, 0, 127)}},
        {"red to blue, HSB", kRed, kBlue, "2", true, false, {Hsb(60, 100, 100), Hsb(120, 100, 100)}},
        {"red to blue, HSB, ends", kRed, kBlue, "2", true, true, {kRed, Hsb(60, 100, 100), Hsb(120, 100, 100), kBlue}},
    };
    TGraduallyForm *form = Open(kBlack, kWhite);
    // One window serves all cases and keeps its settings between them, so each case sets start,
    // end, steps, model and ends.
    for (const auto &tc : cases) {
        form->Panel1->SetColor(tc.start);
        form->Panel2->SetColor(tc.end);
        SetSteps(form, QString::fromLatin1(tc.steps));
        // A click toggles the button, so it is clicked only when its state differs from the
        // case's.
        if (tc.hsb != form->rdoModel2->isChecked())
            Click(tc.hsb ? form->rdoModel2 : form->rdoModel1);
        if (tc.ends != form->CheckBox2->isChecked())
            Click(form->CheckBox2);
        EXPECT_EQ(Colors(form->ColorList1), tc.expected) << tc.what;
    }
    // The hues of the HSB case.
    int r, g, b, h, s, br;
    // Line(1) and Line(2) are the last case's HSB colours. Reading them back through RgbToHsb
    // shows that hues 60 and 120 survive the trip through RGB.
    TColorModel::SplitColor(form->ColorList1->Line(1).toInt(), r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    EXPECT_EQ(h, 60);
    TColorModel::SplitColor(form->ColorList1->Line(2).toInt(), r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    EXPECT_EQ(h, 120);
}

TEST_F(GraduallyTest, HueGoesStraightFromStartToEndThroughCyan)
{
    const TColor start = Hsb(350, 100, 100), end = Hsb(10, 100, 100);
    TGraduallyForm *form = Open(start, end);
    // HSB, then the CheckBox2 click drops the ends, leaving the 10 default steps between hue 350
    // and hue 10.
    Click(form->rdoModel2);
    Click(form->CheckBox2);
    const QList<TColor> colors = Colors(form->ColorList1);
    ASSERT_EQ(colors.size(), 10);
    int previous = 350;
    for (const TColor c : colors) {
        int r, g, b, h, s, br;
        TColorModel::SplitColor(c, r, g, b);
        TColorModel::RgbToHsb(r, g, b, h, s, br);
        EXPECT_LT(h, previous) << "the hue falls from 350 towards 10";
        previous = h;
    }
    // at(5) is step 6 of 10, 6/12 of the way, and the hue falls by the full 340 rather than
    // crossing 0: 350 − 340·6/12 = 180.
    EXPECT_EQ(colors.at(5), Hsb(180, 100, 100)) << "half-way lies hue 180, not 0";
}

TEST_F(GraduallyTest, SecondListOnlyWithTheDoubleMix)
{
    // End two is red, so with 1 step list two runs black to red with 255/3 = 85 red in the middle.
    TGraduallyForm *form = Open(kBlack, kWhite, kRed);
    SetSteps(form, QStringLiteral("1"));
    EXPECT_EQ(Colors(form->ColorList2), (QList<TColor>{kBlack, Rgb(85, 0, 0), kRed}));
    // Unchecking CheckBox1 empties list two, while list one keeps start, middle and end.
    Click(form->CheckBox1);
    EXPECT_EQ(form->ColorList2->Count(), 0);
    EXPECT_EQ(form->ColorList1->Count(), 3);

    // Saving then adds list one only, and closes the window.
    Click(form->SpeedButton2);
    EXPECT_EQ(swatches.Lines(), Lines(Greys({0, 85, 255})));
    EXPECT_EQ(SavedSwatches(), swatches.Lines());
    // The window deletes itself after saving; the wait polls until the guarded pointer is null.
    EXPECT_TRUE(QICAIXIA_WAIT_FOR(GraduallyForm.isNull()));
}

TEST_F(GraduallyTest, SaveAddsBothListsAndCloses)
{
    TGraduallyForm *form = Open(kBlack, kWhite, kRed);
    SetSteps(form, QStringLiteral("1"));
    // The swatch list has its one colour selected, yet the saved colours still go after it, list
    // one first and then list two.
    swatches.AddColor(0x123456);
    swatches.SetItemIndex(0);
    Click(form->SpeedButton2);
    EXPECT_EQ(swatches.Lines(), Lines({0x123456, kBlack, Grey(85), kWhite, kBlack, Rgb(85, 0, 0), kRed}));
    EXPECT_EQ(SavedSwatches(), swatches.Lines());
    EXPECT_TRUE(swatches.Document().AutoSaves());
    EXPECT_EQ(host.leavePickCalls.size(), 1) << "closing gives the main window back";
    EXPECT_TRUE(QICAIXIA_WAIT_FOR(GraduallyForm.isNull()));
}

TEST_F(GraduallyTest, SaveThatDoesNotHappenKeepsTheWindow)
{
    TGraduallyForm *form = Open(kBlack, kWhite);
    // The new-list dialog cancelled: nothing added, nothing asked further.
    host.swatchSelected = false;
    Click(form->SpeedButton2);
    // With swatchSelected false, the host's new-list dialog counts as cancelled; it was opened
    // once and nothing was added.
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(swatches.Count(), 0);
    EXPECT_TRUE(form->isVisible());

    // A write that fails is reported and the window stays.
    host.swatchSelected = true;
    // A file in a folder that does not exist cannot be written, so this save fails.
    swatches.SetFileName(dir.filePath(QStringLiteral("missing/list.color")));
    Click(form->SpeedButton2);
    ASSERT_EQ(host.messages.Calls().size(), 1);
    EXPECT_EQ(host.messages.Calls().first().flags & MB_ICONMASK, MB_ICONERROR);
    // Running deferred deletes would remove the window if the failed save had closed it; the
    // guarded pointer shows it did not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(GraduallyForm.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(host.leavePickCalls.isEmpty());
}

TEST_F(GraduallyTest, StepTextIsHeldToOneTo255)
{
    // Text that is not a whole number, or that is below 1, shows 1 ("abc", "", "0", "12a").
    // Anything above 255 shows 255, including thirty nines, far beyond an int. "007" shows 7.
    const struct
    {
        QString typed, shown;
    } cases[] = {
        {"abc", "1"},   {"", "1"},      {"300", "255"}, {"0", "1"},
        {"007", "7"},   {"255", "255"}, {"1", "1"},     {QString(30, u'9'), "255"},
        {"12a", "1"},   {"256", "255"},
    };
    TGraduallyForm *form = Open(kBlack, kWhite);
    // With the ends off, list one holds exactly the number of steps used, so Count() tells that
    // number.
    Click(form->CheckBox2);
    int rebuilds = 0;
    // Counting model resets checks that one typed text causes one rebuild, even when the text is
    // rewritten to the clamped value.
    QObject::connect(form->ColorList1->ListBox->model(), &QAbstractItemModel::modelReset, [&] { ++rebuilds; });
    for (const auto &tc : cases) {
        rebuilds = 0;
        SetSteps(form, tc.typed);
        EXPECT_EQ(form->ComboBox1->currentText(), tc.shown) << tc.typed.toStdString();
        EXPECT_EQ(form->ColorList1->Count(), tc.shown.toInt()) << tc.typed.toStdString();
        EXPECT_EQ(rebuilds, 1) << tc.typed.toStdString() << ": the rewrite runs no second rebuild";
    }
    // Choosing an item rebuilds too.
    form->ComboBox1->showPopup();
    QAbstractItemView *items = form->ComboBox1->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
    // Row 1 of the popup is "3"; clicking it also rebuilds list one, to three colours.
    const QModelIndex three = items->model()->index(1, 0);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(three).center());
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("3"));
    EXPECT_EQ(form->ColorList1->Count(), 3);
}

TEST_F(GraduallyTest, SwapButtonsExchangeWithTheStartAndRebuild)
{
    TGraduallyForm *form = Open(kRed, kGreen, kBlue);
    SetSteps(form, QStringLiteral("1"));
    // SpeedButton1 swaps Panel1 with Panel2, and SpeedButton3 swaps Panel1 with Panel3; each swap
    // rebuilds the lists.
    Click(form->SpeedButton1);
    EXPECT_EQ(form->Panel1->Color(), kGreen);
    EXPECT_EQ(form->Panel2->Color(), kRed);
    EXPECT_EQ(Colors(form->ColorList1).first(), kGreen);
    Click(form->SpeedButton3);
    EXPECT_EQ(form->Panel1->Color(), kBlue);
    EXPECT_EQ(form->Panel3->Color(), kGreen);
    // After both swaps the start is blue, end one red and end two green. One step lies a third of
    // the way: blue to red gives 85, 0, 170 and blue to green gives 0, 85, 170.
    EXPECT_EQ(Colors(form->ColorList1), (QList<TColor>{kBlue, Rgb(85, 0, 170), kRed}));
    EXPECT_EQ(Colors(form->ColorList2), (QList<TColor>{kBlue, Rgb(0, 85, 170), kGreen}));
}

TEST_F(GraduallyTest, PanelClickLendsThePanelToTheMainWindow)
{
    TGraduallyForm *form = Open(kBlack, kWhite);
    SetSteps(form, QStringLiteral("1"));
    // The main window starts disabled, so the check below shows that the click enables it.
    host.mainWindowEnabled = false;
    // Clicking a panel hands it to the main window's picker: the host records the form and the
    // panel, and this window hides.
    QTest::mouseClick(form->Panel2, Qt::LeftButton);
    ASSERT_EQ(host.pickCalls.size(), 1);
    EXPECT_EQ(host.pickCalls.first().form, form);
    EXPECT_EQ(host.pickCalls.first().target, form->Panel2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(host.mainWindowEnabled);

    // The main window's OK colours the panel and shows the window again,
    // which rebuilds the lists.
    form->Panel2->SetColor(kRed);
    form->show();
    EXPECT_EQ(Colors(form->ColorList1), (QList<TColor>{kBlack, Rgb(85, 0, 0), kRed}));
}

TEST_F(GraduallyTest, MenuUsesTheSelectedLine)
{
    TGraduallyForm *form = Open(kBlack, kWhite, kRed);
    SetSteps(form, QStringLiteral("1"));

    // The menu shown over list one is the form's own PopupMenu1.
    QMenu *menu = OpenMenu(form->ColorList1);
    ASSERT_EQ(menu, form->PopupMenu1);
    QStringList captions;
    for (QAction *item : menu->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"選取項目做為起始色", "選取項目做為結束一", "選取項目做為結束二", "-",
                                     "選取項目存入色票", "存入此清單到色票", "-", "取消選取"}));
    // With no line selected, N2 stays on and the five items that act on a selected line are off.
    for (QAction *item : {form->N1, form->N3, form->N6, form->N7, form->N8})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString() << " without a selected line";
    EXPECT_TRUE(form->N2->isEnabled());
    menu->hide();

    ClickLine(form->ColorList2, 1);
    OpenMenu(form->ColorList2)->hide();
    // FPopupList records the list the menu was opened over; the items act on that list's selected
    // line.
    EXPECT_EQ(form->FPopupList, form->ColorList2);
    for (QAction *item : {form->N1, form->N2, form->N3, form->N6, form->N7, form->N8})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

    // "選取項目做為結束一": the line's colour becomes end one, the lists follow.
    form->N7->trigger();
    EXPECT_EQ(form->Panel2->Color(), Rgb(85, 0, 0));
    EXPECT_EQ(Colors(form->ColorList1), (QList<TColor>{kBlack, Rgb(28, 0, 0), Rgb(85, 0, 0)}));

    // "選取項目存入色票": one colour, saved by the list's own saving.
    ClickLine(form->ColorList1, 1);
    OpenMenu(form->ColorList1)->hide();
    form->N1->trigger();
    // N1 adds list one's selected line, 28, 0, 0, to the empty swatch list, which writes its file.
    EXPECT_EQ(swatches.Lines(), Lines({Rgb(28, 0, 0)}));
    EXPECT_EQ(SavedSwatches(), swatches.Lines());

    // "存入此清單到色票": the whole list, the window stays and the swatch
    // list keeps its selection.
    swatches.SetItemIndex(0);
    form->N2->trigger();
    // N2 appends all three lines of list one after the existing colour although item 0 is
    // selected, and the selection stays at 0.
    EXPECT_EQ(swatches.Lines(), Lines({Rgb(28, 0, 0), kBlack, Rgb(28, 0, 0), Rgb(85, 0, 0)}));
    EXPECT_EQ(SavedSwatches(), swatches.Lines());
    EXPECT_EQ(swatches.GetItemIndex(), 0);
    EXPECT_TRUE(form->isVisible());

    // "取消選取".
    form->N3->trigger();
    EXPECT_EQ(form->ColorList1->GetItemIndex(), -1);

    // "選取項目做為起始色" and "選取項目做為結束二".
    ClickLine(form->ColorList1, 2);
    OpenMenu(form->ColorList1)->hide();
    form->N6->trigger();
    EXPECT_EQ(form->Panel1->Color(), Rgb(85, 0, 0));
    ClickLine(form->ColorList1, 0);
    OpenMenu(form->ColorList1)->hide();
    form->N8->trigger();
    EXPECT_EQ(form->Panel3->Color(), Rgb(85, 0, 0));
}

TEST_F(GraduallyTest, MenuWithoutAListAndTheDialogCancelledAddsNothing)
{
    TGraduallyForm *form = Open(kBlack, kWhite);
    host.swatchSelected = false;
    ClickLine(form->ColorList1, 0);
    OpenMenu(form->ColorList1)->hide();
    form->N1->trigger();
    form->N2->trigger();
    // Both N1 and N2 open the new-list dialog when no swatch list is selected; each cancel adds
    // nothing, and no file is created.
    EXPECT_EQ(host.newSwatchCalls, 2);
    EXPECT_EQ(swatches.Count(), 0);
    EXPECT_FALSE(QFile::exists(swatches.FileName()));
}

TEST_F(GraduallyTest, EveryWayOfClosingGivesTheMainWindowBack)
{
    // Close button, save and close(): each way has to delete the window and hand the main window
    // back once.
    const std::function<void(TGraduallyForm *)> ways[] = {
        [](TGraduallyForm *form) { QTest::mouseClick(form->SpeedButton4, Qt::LeftButton); },
        [](TGraduallyForm *form) { QTest::mouseClick(form->SpeedButton2, Qt::LeftButton); },
        [](TGraduallyForm *form) { form->close(); },
    };
    for (const auto &way : ways) {
        host.leavePickCalls.clear();
        TGraduallyForm *form = Open(kBlack, kWhite);
        way(form);
        // form is not dereferenced after this; it is only compared as a pointer with what
        // leavePickCalls recorded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(GraduallyForm.isNull());
        EXPECT_EQ(host.leavePickCalls, QList<QWidget *>{form});
    }
}

} // namespace

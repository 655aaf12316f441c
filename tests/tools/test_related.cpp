// The related-colours window: the three lists for a base colour, step and
// deviation, following the current colour, using a line, saving.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include "ScriptedDrags.h"
#include "ToolWindowTesting.h"
#include "controls/ColorDrag.h"
#include "platform/core/IniFile.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmRelated.h"

using namespace tool_testing;

namespace {

const TColor kRed = Rgb(255, 0, 0);

struct Triple
{
    int a, b, c;
};

QList<TColor> FromHsb(std::initializer_list<Triple> triples)
{
    QList<TColor> colors;
    for (const Triple &t : triples)
        colors << Hsb(t.a, t.b, t.c);
    return colors;
}

QList<TColor> FromRgb(std::initializer_list<Triple> triples)
{
    QList<TColor> colors;
    for (const Triple &t : triples)
        colors << Rgb(t.a, t.b, t.c);
    return colors;
}

class RelatedTest : public ToolWindowTest
{
protected:
    // Deletes the window the test left open, so each test starts from a fresh form; if the window
    // already closed itself and RelatedForm is null, deleting a null pointer does nothing.
    void TearDown() override { delete RelatedForm.data(); }

    // The host's panel colour is set before the window is shown, so the form takes it as its first
    // base colour. Waiting for exposure lets later clicks land on mapped widgets.
    TRelatedForm *Open(TColor base)
    {
        host.currentPanelColor = base;
        TRelatedForm *form = ShowToolWindow(RelatedForm);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // The user picks a deviation from the drop-down list.
    static void ChooseDeviation(TRelatedForm *form, int d)
    {
        // Focus first, so the key presses reach the box. Home always returns to index 0, whatever
        // an earlier case chose, and then d Down presses land on index d; for example, d = 3
        // selects "3".
        form->ComboBox1->setFocus();
        QTest::keyClick(form->ComboBox1, Qt::Key_Home);
        for (int i = 0; i < d; ++i)
            QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    }
};

TEST_F(RelatedTest, LooksAsDesigned)
{
    // The window is opened on red, so the base panel must show red.
    TRelatedForm *form = Open(kRed);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("相關色工具"));
    EXPECT_EQ(form->size(), QSize(313, 330));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("基準色"));
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("密度"));
    EXPECT_EQ(form->GroupBox2->title(), QStringLiteral("偏離度"));
    // Each step button carries its step size in the "Tag" property: 30 for the coarse step, 15,
    // and 10. The coarse button is the one checked on opening.
    const struct
    {
        QRadioButton *button;
        const char *caption;
        int tag;
    } steps[] = {{form->RadioButton1, "粗糙", 30}, {form->RadioButton2, "普通", 15}, {form->RadioButton3, "細緻", 10}};
    for (const auto &step : steps) {
        EXPECT_EQ(step.button->text(), QString::fromUtf8(step.caption));
        EXPECT_EQ(step.button->property("Tag").toInt(), step.tag);
    }
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->ComboBox1->isEditable());
    QStringList items;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        items << form->ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("類似色相"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("對比色相"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("相同色相"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("改變目前顏色可即時取得相關顏色資訊"));
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("確定存入色票"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("將結果存入目前色票"));
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("關閉"));
    QStringList captions;
    // Separators are recorded as "-", so the expected list shows where the menu is split as well
    // as the item captions.
    for (QAction *item : form->PopupMenu1->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"選取項目做為基準色", "-", "選取項目存入色票", "存入此清單到色票", "-", "取消選取"}));
    EXPECT_EQ(form->Panel1->Color(), kRed);
}

// The cases run against one window in turn. Each case goes through the same path the program uses:
// set the host colour, broadcast, then pick the deviation. Worked example: deviation 3 moves the
// analogous hues from 30/330 to 60/300 and the contrasting hues from 120/240 to 150/210, so each
// deviation step adds 10 degrees. The same-hue shades do not change with deviation. Black, white
// and grey have no hue, so only their shade list is filled, and shades clip at 0 and 255.
TEST_F(RelatedTest, ListsForABaseColour)
{
    const struct
    {
        const char *what;
        TColor base;
        int deviation;
        QList<TColor> analogous, contrasting, sameHue;
    } cases[] = {
        {"pure red", kRed, 0,
         FromHsb({{30, 100, 100}, {30, 100, 70}, {30, 70, 100}, {30, 70, 70},
                  {330, 100, 100}, {330, 100, 70}, {330, 70, 100}, {330, 70, 70}}),
         FromHsb({{120, 100, 100}, {120, 100, 70}, {120, 100, 40}, {120, 70, 100}, {120, 70, 70}, {120, 70, 40},
                  {240, 100, 100}, {240, 100, 70}, {240, 70, 100}, {240, 70, 70}}),
         FromRgb({{204, 0, 0}, {153, 0, 0}, {102, 0, 0}, {255, 51, 51}, {255, 102, 102}, {255, 153, 153}})},
        {"pure red, deviation 3", kRed, 3,
         FromHsb({{60, 100, 100}, {60, 100, 70}, {60, 70, 100}, {60, 70, 70},
                  {300, 100, 100}, {300, 100, 70}, {300, 70, 100}, {300, 70, 70}}),
         FromHsb({{150, 100, 100}, {150, 100, 70}, {150, 100, 40}, {150, 70, 100}, {150, 70, 70}, {150, 70, 40},
                  {210, 100, 100}, {210, 100, 70}, {210, 70, 100}, {210, 70, 70}}),
         FromRgb({{204, 0, 0}, {153, 0, 0}, {102, 0, 0}, {255, 51, 51}, {255, 102, 102}, {255, 153, 153}})},
        // Brightness 50: the offset 60 would leave 0..100 and lists nothing.
        {"brightness 50", Rgb(128, 0, 0), 0,
         FromHsb({{30, 100, 50}, {30, 100, 80}, {30, 70, 50}, {30, 70, 80},
                  {330, 100, 50}, {330, 100, 20}, {330, 70, 50}, {330, 70, 20}}),
         FromHsb({{120, 100, 50}, {120, 100, 80}, {120, 70, 50}, {120, 70, 80},
                  {240, 100, 50}, {240, 100, 20}, {240, 70, 50}, {240, 70, 20}}),
         FromRgb({{102, 0, 0}, {76, 0, 0}, {51, 0, 0}, {153, 51, 51}, {178, 102, 102}, {204, 153, 153}})},
        {"black", 0x000000, 0, {}, {},
         FromRgb({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {51, 51, 51}, {102, 102, 102}, {153, 153, 153}})},
        {"white", 0xFFFFFF, 0, {}, {},
         FromRgb({{204, 204, 204}, {153, 153, 153}, {102, 102, 102}, {255, 255, 255}, {255, 255, 255},
                  {255, 255, 255}})},
        {"grey", Grey(128), 0, {}, {},
         FromRgb({{102, 102, 102}, {76, 76, 76}, {51, 51, 51}, {153, 153, 153}, {178, 178, 178},
                  {204, 204, 204}})},
    };
    // The window is opened on red and then moved to each case's base by broadcasting. This also
    // checks that it follows the current colour.
    TRelatedForm *form = Open(kRed);
    for (const auto &tc : cases) {
        host.currentPanelColor = tc.base;
        host.Broadcast();
        ChooseDeviation(form, tc.deviation);
        EXPECT_EQ(form->Panel1->Color(), tc.base) << tc.what;
        EXPECT_EQ(Colors(form->ColorList1), tc.analogous) << tc.what;
        EXPECT_EQ(Colors(form->ColorList2), tc.contrasting) << tc.what;
        EXPECT_EQ(Colors(form->ColorList3), tc.sameHue) << tc.what;
    }
}

// The buttons are clicked in the order 15, 10, 30 so that every click changes the checked step;
// the 30 button is already checked on opening. The same-hue list holds a darker and a lighter run
// of shades, hence twice the shade count. With step 30 on red, that is 204, 153 and 102 below and
// three tints above.
TEST_F(RelatedTest, FinerStepsListMoreColours)
{
    TRelatedForm *form = Open(kRed);
    const struct
    {
        QRadioButton *button;
        int shades;
    } steps[] = {{form->RadioButton2, 6}, {form->RadioButton3, 9}, {form->RadioButton1, 3}};
    for (const auto &step : steps) {
        // The point (6, 6) falls on the button's indicator.
        QTest::mouseClick(step.button, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(form->ColorList3->Count(), 2 * step.shades) << step.shades;
    }
    // Step 10: offsets 0, 10, 20, 30 in each loop; the base itself and the
    // brightness that leaves 0..100 are left out.
    QTest::mouseClick(form->RadioButton3, Qt::LeftButton, {}, QPoint(6, 6));
    // These are upper bounds, because some offsets are dropped.
    EXPECT_LE(form->ColorList1->Count(), 32);
    EXPECT_LE(form->ColorList2->Count(), 44);
    EXPECT_FALSE(Colors(form->ColorList1).contains(kRed));
}

TEST_F(RelatedTest, FollowsTheCurrentColourUntilClosed)
{
    // Opening registers the window with the host as a follower of the current colour.
    TRelatedForm *form = Open(kRed);
    EXPECT_TRUE(host.HasFollower(TFollowerKind::Related));
    host.currentPanelColor = 0x000000;
    host.Broadcast();
    EXPECT_EQ(form->Panel1->Color(), 0x000000);
    EXPECT_EQ(form->ColorList1->Count(), 0);

    // The position is read back after the move, because the window system may adjust it. That
    // read-back value is what must be stored.
    form->move(40, 50);
    const QPoint placed = form->pos();
    CloseAndWait(form);
    EXPECT_TRUE(RelatedForm.isNull());
    EXPECT_FALSE(host.HasFollower(TFollowerKind::Related));
    EXPECT_TRUE(host.leavePickCalls.isEmpty()) << "it never lends the main window's editor";
    const IniFile settings(host.configFile);
    // The default of -1 makes a key that was never written fail the comparison.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("RelatedFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("RelatedFormY"), -1), placed.y());
    EXPECT_EQ(ShowToolWindow(RelatedForm)->pos(), placed);
}

TEST_F(RelatedTest, DoubleClickOrMenuMakesALineCurrent)
{
    // The current colour is set to red first, so that making a line current is visible as a
    // change.
    TRelatedForm *form = Open(kRed);
    host.model.SetColor(kRed);
    const QPoint line = LineCentre(form->ColorList3, 1);
    // The user's double click: a click, then the second press that the
    // system reports as a double click.
    QTest::mouseClick(form->ColorList3->ListBox->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(form->ColorList3->ListBox->viewport(), Qt::LeftButton, {}, line);
    EXPECT_EQ(host.model.GetColor(), Rgb(153, 0, 0));

    ClickLine(form->ColorList1, 0);
    QMenu *menu = OpenMenu(form->ColorList1);
    ASSERT_EQ(menu, form->PopupMenu1);
    for (QAction *item : {form->N1, form->N2, form->N3, form->N6})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    menu->hide();
    form->N6->trigger();
    EXPECT_EQ(host.model.GetColor(), Hsb(30, 100, 100));

    // After N3, the menu is reopened, so the checks see the items as they stand for an empty
    // selection. Only N2 still applies, because it works on the whole list.
    form->N3->trigger();
    OpenMenu(form->ColorList1)->hide();
    for (QAction *item : {form->N1, form->N3, form->N6})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(form->N2->isEnabled());
}

TEST_F(RelatedTest, LinesAreDraggedAsColours)
{
    // Records each drag the form starts, so its payload can be read back.
    ScriptedDrags drags;
    TRelatedForm *form = Open(kRed);
    QWidget *lines = form->ColorList3->ListBox->viewport();
    const QPoint from = LineCentre(form->ColorList3, 2);
    QTest::mousePress(lines, Qt::LeftButton, {}, from);
    // One pixel beyond the system's drag distance, so the move counts as a drag.
    const QPoint far = from + QPoint(QApplication::startDragDistance() + 1, 0);
    // Built by hand, so the move carries the held left button in its buttons().
    QMouseEvent move(QEvent::MouseMove, far, lines->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lines, &move);
    QTest::mouseRelease(lines, Qt::LeftButton, {}, far);
    ASSERT_EQ(drags.Started().size(), 1);
    const auto payload = ReadColorDragData(drags.Started().first().get());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->color, Rgb(102, 0, 0));
}

TEST_F(RelatedTest, SaveWritesHeadingsAndNonEmptyListsThenCloses)
{
    TRelatedForm *form = Open(kRed);
    // The swatch list starts with one colour, 1, and has it selected, so the save must append
    // after it.
    swatches.AddColor(1);
    swatches.SetItemIndex(0);
    // The lists are taken before the click, because saving closes the window.
    const QStringList analogous = form->ColorList1->Lines(), contrasting = form->ColorList2->Lines(),
                      sameHue = form->ColorList3->Lines();
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // Each block is a heading line with a leading space, between "-" lines. The base is written as
    // ColorLine(kRed), and each list follows its heading.
    const QStringList expected = QStringList{"1", "-", " 基準色", "-", ColorLine(kRed), "-", " 類似色相", "-"}
                               + analogous + QStringList{"-", " 對比色相", "-"} + contrasting
                               + QStringList{"-", " 相同色相", "-"} + sameHue;
    EXPECT_EQ(swatches.Lines(), expected);
    // The same lines must also reach the saved file.
    EXPECT_EQ(SavedSwatches(), expected);
    EXPECT_TRUE(QICAIXIA_WAIT_FOR(RelatedForm.isNull()));
}

TEST_F(RelatedTest, SaveWithEmptyListsWritesFourLines)
{
    // A black base fills only the shade list.
    TRelatedForm *form = Open(0x000000);
    // The black base has no hues; the user deletes the shades line by line.
    ClickLine(form->ColorList3, 0);
    while (form->ColorList3->Count() > 0)
        QTest::keyClick(form->ColorList3->ListBox, Qt::Key_Delete, Qt::ControlModifier);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // The headings of empty lists are left out, so only the base heading and black's line, "0",
    // remain.
    const QStringList expected{"-", " 基準色", "-", "0"};
    EXPECT_EQ(swatches.Lines(), expected);
    EXPECT_EQ(SavedSwatches(), expected);
}

TEST_F(RelatedTest, CancelledNewListAddsNothingAndKeepsTheWindow)
{
    TRelatedForm *form = Open(kRed);
    // With no swatch list selected, each save action asks the host for a new list, and the test
    // host reports that request as cancelled.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    ClickLine(form->ColorList1, 0);
    OpenMenu(form->ColorList1)->hide();
    form->N1->trigger();
    form->N2->trigger();
    // Three requests: the save button, N1 and N2.
    EXPECT_EQ(host.newSwatchCalls, 3);
    EXPECT_EQ(swatches.Count(), 0);
    // Posted deletions are flushed, so a close scheduled by the save button would already have
    // taken effect here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(RelatedForm.isNull());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(RelatedTest, MenuAddsTheLineOrTheWholeList)
{
    TRelatedForm *form = Open(kRed);
    ClickLine(form->ColorList3, 0);
    OpenMenu(form->ColorList3)->hide();
    // N1 adds only the selected line, 204 red. N2 then appends the whole list after it.
    form->N1->trigger();
    EXPECT_EQ(swatches.Lines(), Lines({Rgb(204, 0, 0)}));
    form->N2->trigger();
    EXPECT_EQ(swatches.Lines(), QStringList{ColorLine(Rgb(204, 0, 0))} + form->ColorList3->Lines());
    EXPECT_EQ(SavedSwatches(), swatches.Lines());
    // Unlike the save button, the menu items leave the window open.
    EXPECT_TRUE(form->isVisible());
}

} // namespace

// The mixing plate: the window as laid out, the first colour and mixes by
// ratio and by degree, the log, clicks on the block and the log, the plate
// as a drag source, adding to the swatch list and the window's place.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "ColorDrops.h"
#include "ScriptedDrags.h"
#include "FormUnderTest.h"
#include "controls/ColorList_ListBox.h"
#include "controls/ColorTrackBar_Frame.h"
#include "platform/core/ColorConvert.h"
#include "platform/ImageList.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/frmPlate.h"

namespace {

const QString kTip1 = QStringLiteral("拖曳目前顏色到方塊中以設定初始色");
// Tip shown once the plate holds a colour but nothing has been mixed into it yet. kTip1 is the tip
// for an empty plate.
const QString kTip2 = QStringLiteral("改變顏色後拖曳目前顏色（來源色）到方塊中加入混色");
// Tip shown after at least one mix, and also after a log click sets the plate.
const QString kTip3 = QStringLiteral("可再次改變顏色後拖曳目前顏色（來源色）到方塊中再次混色");

class PlateTest : public FormUnderTest<TPlateForm>
{
protected:
    // PlateForm is the form's global handle; the tests later check it with isNull() to see that
    // closing destroyed the window.
    PlateTest() : FormUnderTest(PlateForm) {}

    void SetUp() override
    {
        FormUnderTest::SetUp();
        // Each test starts from a newly opened form, so plate, log and mode begin at their
        // defaults.
        form = Open();
    }

    // The current colour panel dropped on the block.
    DropResult Drop(TColor color) { return SendDrop(form->Shape1, Payload(kDragPanel, color).get()); }

    // The log lists plate colours as decimal TColor numbers, newest first.
    QStringList Log() const { return form->ColorList1->Lines(); }

    // Clicks the centre of the row's visual rect, so the row must be inside the list's visible
    // area.
    void ClickLogLine(int line)
    {
        TColorListView *box = form->ColorList1->ListBox;
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(box->model()->index(line, 0)).center());
    }

    void ChooseDegree(int level)
    {
        // The slider is on Panel2, which only shows in degree mode, so the mode is switched before
        // the level is set.
        QTest::mouseClick(form->RadioButton2, Qt::LeftButton);
        ASSERT_TRUE(form->RadioButton2->isChecked());
        // The full bar width is set through the N1 action instead of a click at x == width. Any
        // other level is a click at that x on ColorBar.
        if (level == form->MaxlLevel->BarWidth())
            form->MaxlLevel->N1->trigger(); // "最大值"
        else
            QTest::mouseClick(form->MaxlLevel->ColorBar, Qt::LeftButton, {}, QPoint(level, 7));
        // Asserting the position makes a click that missed the expected level stop the test here,
        // before any mix is checked.
        ASSERT_EQ(form->MaxlLevel->GetPosition(), level);
    }

    TPlateForm *form = nullptr;
};

} // namespace

TEST_F(PlateTest, OpensWithAnEmptyPlate)
{
    // The leading spaces in the title are part of the expected text.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  調色盤工具"));
    EXPECT_EQ(form->size(), QSize(349, 197));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->Shape1->size(), QSize(80, 80));
    EXPECT_EQ(form->Shape1->toolTip(), QStringLiteral("調色方塊"));
    EXPECT_EQ(form->Shape1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(form->Shape1->Hatched());
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 0 , 0 , 0"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 0 , 0"));
    EXPECT_EQ(form->LabTips->text(), kTip1);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("調色紀錄"));
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), 0);
    EXPECT_FALSE(form->ColorList1->Document().AutoSaves());
    EXPECT_EQ(form->Label1->text(), QStringLiteral("混色選項"));
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Panel2->isVisible());
    for (QComboBox *box : {form->ComboBox1, form->ComboBox2}) {
        ASSERT_EQ(box->count(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(box->itemText(i), QString::number(i + 1));
        EXPECT_EQ(box->currentText(), QStringLiteral("1"));
    }
    EXPECT_EQ(form->Label5->text(), QStringLiteral("來源"));
    EXPECT_EQ(form->Label6->text(), QStringLiteral("目標"));
    EXPECT_EQ(form->MaxlLevel->BarWidth(), 80);
    EXPECT_EQ(form->MaxlLevel->GetPosition(), 40);
    EXPECT_EQ(form->Label8->text(), QStringLiteral("來源色程度"));
    EXPECT_EQ(FontColor(form->Label2), 0x008000);
    EXPECT_EQ(FontColor(form->Label3), 0x0000FF);
    EXPECT_EQ(form->SpeedButton2->text(), QStringLiteral("重新調配"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("重新調配顏色"));
    EXPECT_EQ(form->SpeedButton3->text(), QStringLiteral("加入色票"));
    EXPECT_EQ(form->SpeedButton3->toolTip(), QStringLiteral("將目前調色方塊中的顏色加入到色票"));
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("儲存調色紀錄到色票中，並關閉調色工具"));
    EXPECT_EQ(form->SpeedButton4->toolTip(), QStringLiteral("關閉"));
    // Each button must carry the very icon from ImageList1 at that index. Equal cache keys show it
    // is the same pixmap, not just a similar picture.
    for (const auto &[button, glyph] : {std::pair{form->SpeedButton2, 25}, {form->SpeedButton3, 9},
                                        {form->SpeedButton1, 21}, {form->SpeedButton4, 22}})
        EXPECT_EQ(button->icon().cacheKey(), ImageList1().Icon(glyph).cacheKey()) << glyph;
    EXPECT_EQ(form->Image1->pixmap().toImage(), ImageList1().GetBitmap(8).toImage());

    // Black diagonal lines over the window's own background.
    const QImage block = form->Shape1->grab().toImage();
    const QRgb background = form->palette().color(QPalette::Window).rgb();
    int lines = 0, gaps = 0;
    for (int x = 0; x < block.width(); ++x) {
        lines += block.pixel(x, 40) == qRgb(0, 0, 0);
        gaps += block.pixel(x, 40) == background;
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(gaps, lines);
}

TEST_F(PlateTest, TheModeButtonsShowTheirPanel)
{
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton);
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_TRUE(form->Panel2->isVisible());
    QTest::mouseClick(form->RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_FALSE(form->Panel2->isVisible());
}

TEST_F(PlateTest, TheFirstDropSetsThePlateThenDropsMix)
{
    // Dropping clNone on an empty plate neither sets it nor logs anything.
    Drop(clNone);
    EXPECT_TRUE(form->Shape1->Hatched()) << "no colour, no plate";
    EXPECT_EQ(Log().size(), 0);

    EXPECT_TRUE(Drop(Rgb(255, 0, 0)).dropped);
    EXPECT_FALSE(form->Shape1->Hatched());
    EXPECT_EQ(form->Shape1->BrushColor(), Rgb(255, 0, 0));
    EXPECT_EQ(form->LabTips->text(), kTip2);
    EXPECT_EQ(Log(), QStringList{QString::number(Rgb(255, 0, 0))});
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 100 , 100"));

    // Dropping the plate's own colour, or no colour, counts as no mix: the log and the tip stay
    // unchanged.
    Drop(Rgb(255, 0, 0));
    Drop(clNone);
    EXPECT_EQ(Log().size(), 1) << "its own colour and no colour mix nothing";
    EXPECT_EQ(form->LabTips->text(), kTip2);

    Drop(Rgb(0, 0, 255));
    // At the default 1:1 ratio each channel is averaged with rounding. Red 255 and 0 give 127.5,
    // which becomes 128.
    EXPECT_EQ(form->Shape1->BrushColor(), Rgb(128, 0, 128));
    EXPECT_EQ(form->LabTips->text(), kTip3);
    // The mixed colour goes on top of the log, above the starting colour.
    EXPECT_EQ(Log(), (QStringList{QString::number(Rgb(128, 0, 128)), QString::number(Rgb(255, 0, 0))}));
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 128 , 0 , 128"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 300 , 100 , 50"));

    // Mixing again empties the plate and keeps the log and the values.
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(form->Shape1->Hatched());
    EXPECT_EQ(form->LabTips->text(), kTip1);
    EXPECT_EQ(Log().size(), 2);
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 128 , 0 , 128"));
    Drop(Rgb(0, 255, 0));
    EXPECT_EQ(form->Shape1->BrushColor(), Rgb(0, 255, 0)) << "a new start, no mix";
    EXPECT_EQ(form->LabTips->text(), kTip2);
    // The fresh starting colour is logged as well, giving three entries.
    EXPECT_EQ(Log().size(), 3);
}

TEST_F(PlateTest, MixesByRatio)
{
    // Weights of the dropped ("來源") and the plate's ("目標") colour.
    const struct
    {
        TColor plate, dropped;
        int source, target;
        TColor mixed;
    } cases[] = {
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 1, 1, Rgb(128, 0, 128)},
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 3, 1, Rgb(64, 0, 191)},
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 1, 10, Rgb(232, 0, 23)},
        {Rgb(10, 20, 30), Rgb(11, 21, 31), 1, 1, Rgb(11, 21, 31)},
        {Rgb(255, 255, 255), Rgb(0, 0, 0), 10, 3, Rgb(59, 59, 59)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << ":" << c.target);
        // The plate is emptied first, so the first drop of each case sets the plate instead of
        // mixing into the previous case's result.
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        // The combo indexes are zero-based, while the weights start at 1.
        Choose(form->ComboBox1, c.source - 1);
        Choose(form->ComboBox2, c.target - 1);
        Drop(c.plate);
        Drop(c.dropped);
        EXPECT_EQ(form->Shape1->BrushColor(), c.mixed);
    }
}

TEST_F(PlateTest, MixesByDegreeWithinTheTwoColours)
{
    // With bar width 80, each channel moves from the plate towards the dropped colour by level/80
    // of the gap, with the fraction dropped. Level 40 gives 255*40/80 = 127.5 → 127 and level 20
    // gives 255*60/80 = 191.25 → 191. Level 79 from 250 to 255 gives 250 + 4.94 → 254, so only the
    // full width reaches the dropped colour.
    const struct
    {
        TColor plate, dropped;
        int level;
        TColor mixed;
    } cases[] = {
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 40, Rgb(127, 0, 127)},
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 80, Rgb(0, 0, 255)},
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 20, Rgb(191, 0, 63)},
        {Rgb(255, 0, 0), Rgb(0, 0, 255), 0, Rgb(255, 0, 0)},
        {Rgb(250, 250, 250), Rgb(255, 255, 255), 80, Rgb(255, 255, 255)},
        {Rgb(250, 250, 250), Rgb(255, 255, 255), 79, Rgb(254, 254, 254)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        ChooseDegree(c.level);
        Drop(c.plate);
        Drop(c.dropped);
        EXPECT_EQ(form->Shape1->BrushColor(), c.mixed);
    }
}

TEST_F(PlateTest, TheLogKeepsTheNineNewestPlateColours)
{
    // The first drop sets the plate and the other nine mix into it. Each resulting plate colour is
    // logged, so ten entries arrive and only the newest nine must remain.
    QStringList plates;
    for (int i = 0; i < 10; ++i) {
        Drop(Rgb(20 * i, 255 - 20 * i, 7 * i));
        plates.prepend(QString::number(form->Shape1->BrushColor()));
    }
    EXPECT_EQ(Log(), plates.mid(0, 9));
    // Logging must not leave a row selected.
    EXPECT_EQ(form->ColorList1->GetItemIndex(), -1);
}

TEST_F(PlateTest, ALogClickSetsOnlyThePlateAndTheNextDropMixesIntoIt)
{
    Drop(Rgb(255, 0, 0));
    Drop(Rgb(0, 0, 255));
    // A host colour is set beforehand to prove that a log click does not change the current
    // colour.
    host.model.SetColor(Rgb(1, 2, 3));
    const QStringList log = Log();
    // Row 1 holds the starting red, under the purple mix.
    ClickLogLine(1);
    EXPECT_EQ(form->Shape1->BrushColor(), Rgb(255, 0, 0));
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 0 , 0"));
    EXPECT_EQ(form->LabTips->text(), kTip3);
    // Picking from the log neither adds nor reorders entries.
    EXPECT_EQ(Log(), log);
    EXPECT_EQ(host.model.GetColor(), Rgb(1, 2, 3));

    // On an empty plate too.
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // The click fills an emptied plate again, with red.
    ClickLogLine(1);
    EXPECT_FALSE(form->Shape1->Hatched());

    Drop(Rgb(255, 255, 255));
    // The next drop mixes 1:1 into the picked red: (255+255)/2, and 127.5 → 128 for green and
    // blue. That mix makes the third log entry.
    EXPECT_EQ(form->Shape1->BrushColor(), Rgb(255, 128, 128));
    EXPECT_EQ(Log().size(), 3);
}

TEST_F(PlateTest, AReleaseStrictlyInsideMakesThePlateTheCurrentColour)
{
    const TColor before = Rgb(1, 2, 3);
    host.model.SetColor(before);
    // A release on an empty plate leaves the host colour unchanged.
    QTest::mouseRelease(form->Shape1, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(host.model.GetColor(), before) << "an empty plate";

    Drop(Rgb(200, 100, 0));
    const struct
    {
        Qt::MouseButton button;
        QPoint at;
        bool taken;
    } releases[] = {
        {Qt::LeftButton, {40, 40}, true},  {Qt::LeftButton, {1, 1}, true},   {Qt::LeftButton, {79, 79}, true},
        {Qt::LeftButton, {0, 40}, false},  {Qt::LeftButton, {40, 0}, false}, {Qt::LeftButton, {80, 40}, false},
        {Qt::LeftButton, {40, 80}, false}, {Qt::RightButton, {40, 40}, false},
    };
    for (const auto &r : releases) {
        SCOPED_TRACE(testing::Message() << r.at.x() << "," << r.at.y() << " button " << r.button);
        // The host colour is reset before each release so that an earlier accepted release cannot
        // mask a rejected one.
        host.model.SetColor(before);
        QTest::mouseRelease(form->Shape1, r.button, {}, r.at);
        EXPECT_EQ(host.model.GetColor(), r.taken ? Rgb(200, 100, 0) : before);
    }
}

TEST_F(PlateTest, AnEmptyPlateDragsNoColour)
{
    ScriptedDrags drags;
    PressAndMove(form->Shape1, QPoint(40, 40));
    ASSERT_EQ(drags.Started().size(), 1);
    // Even an empty plate starts a drag. Its payload is of the shape class and carries clNone.
    EXPECT_EQ(ReadColorDragData(drags.Started()[0].get())->className, kDragShape);
    EXPECT_EQ(host.GetDragSourceColor(drags.Started()[0].get()), clNone);

    Drop(Rgb(0, 128, 255));
    PressAndMove(form->Shape1, QPoint(40, 40));
    ASSERT_EQ(drags.Started().size(), 2);
    EXPECT_EQ(host.GetDragSourceColor(drags.Started()[1].get()), Rgb(0, 128, 255));

    // Dropped on itself it is its own colour: nothing is mixed.
    drags.whileDragging = [this](const QMimeData *data) { SendDrop(form->Shape1, data); };
    PressAndMove(form->Shape1, QPoint(40, 40));
    EXPECT_EQ(Log().size(), 1);
}

TEST_F(PlateTest, TheDegreeSliderLeavesTheHistoryAlone)
{
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton);
    TColorTrackBar *bar = form->MaxlLevel;
    // In degree mode the slider's pointer is pressed at x 5, moved to x 15 and released. The move
    // of 10 takes the position from 40 to 50.
    QTest::mousePress(bar->ColorPoint, Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_FALSE(host.suppressHistory);
    QMouseEvent move(QEvent::MouseMove, QPointF(15, 2), bar->ColorPoint->mapToGlobal(QPointF(15, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar->ColorPoint, &move);
    QTest::mouseRelease(bar->ColorPoint, Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_EQ(bar->GetPosition(), 50);
    EXPECT_FALSE(host.suppressHistory);
    // The host's history-suppression flag is never raised, and nothing is written to the document
    // history.
    EXPECT_TRUE(host.document.History().isEmpty());
}

TEST_F(PlateTest, AddsThePlateColourToTheSwatchList)
{
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    // With nothing on the plate the button neither adds a colour nor creates the list's file.
    EXPECT_EQ(list.Count(), 0) << "an empty plate adds nothing";
    EXPECT_FALSE(QFile::exists(list.FileName()));

    Drop(Rgb(12, 34, 56));
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(list.Lines(), QStringList{QString::number(Rgb(12, 34, 56))});
    QStringList saved;
    // Adding writes the list to its file at once, so the file matches the in-memory lines.
    ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
    EXPECT_EQ(saved, list.Lines());

    // No list selected: a new one is asked for; cancelled, nothing is added.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(PlateTest, SavingTheLogClosesOnlyOnceItIsWritten)
{
    Drop(Rgb(255, 0, 0));
    Drop(Rgb(0, 0, 255));
    const QStringList log = Log();

    // With no list selected and the new-list request refused, the log is not saved and the window
    // stays open.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(form->isVisible()) << "cancelled: the log stays";

    host.newSwatchAccepted = true;
    const QString file = list.FileName();
    // Pointing the list at the temporary folder makes the write fail. That failure must produce
    // exactly one message and keep the window open.
    list.SetFileName(dir.path()); // a folder cannot be written as a file
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(host.messages.Calls().size(), 1) << "the failed write is told";
    EXPECT_TRUE(form->isVisible()) << "not written: the log stays";

    // The lines are cleared so that the final check proves the list holds exactly the log, not the
    // log plus leftovers from the failed attempt.
    list.SetLines({});
    list.SetFileName(file);
    // A successful write closes and destroys the form, and the file on disk holds the log in the
    // same order.
    CloseAndWait(form->SpeedButton1);
    EXPECT_TRUE(PlateForm.isNull());
    EXPECT_EQ(list.Lines(), log);
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(file, saved));
    EXPECT_EQ(saved, log);
}

TEST_F(PlateTest, ClosingKeepsThePlace)
{
    form->move(160, 110);
    const QPoint placed = form->pos();
    CloseAndWait(form->SpeedButton4);
    EXPECT_TRUE(PlateForm.isNull());
    IniFile settings(host.configFile);
    // The -1 default tells a missing key apart from a stored position.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("PlateFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("PlateFormY"), -1), placed.y());
    // Reopening places the window at the saved position. Plate and log start empty because they
    // belonged to the destroyed form.
    form = Open();
    EXPECT_EQ(form->pos(), placed);
    EXPECT_TRUE(form->Shape1->Hatched()) << "the plate and its log go with the window";
    EXPECT_EQ(Log().size(), 0);
}

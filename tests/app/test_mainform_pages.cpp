// The main window's colour pages: fields, sliders, up-downs, labels,
// gradients, conversions and the web-safe indicator, driven as a user would.
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

#include "MainFormTesting.h"
#include "controls/ColorTrackBar_Frame.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/Product.h"

namespace {

// Reads row 8 of the bar's picture at column x and masks off the alpha byte, so the result can be
// compared with Rgb() values.
QRgb BarPixel(TColorTrackBar *bar, int x)
{
    return bar->BarPicture().pixel(x, 8) & 0xFFFFFF;
}

// qRgb sets the alpha byte to 0xFF; masking it off matches the masked pixels read in these tests.
QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

TEST_F(MainFormTest, StartsWithWhiteAsFirstHistoryEntry)
{
    EXPECT_EQ(form->windowTitle(), ProductName());
    QStringList menus;
    for (QAction *a : form->menuBar()->actions())
        menus << a->text();
    // The order of the menu bar's top-level entries is checked as well as their texts.
    EXPECT_EQ(menus, (QStringList{"色票", "色碼", "功能", "工具", "選項", "說明"}));
    EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF);
    // The history box holds exactly one entry, white written as a decimal number.
    EXPECT_EQ(HistoryBox(), QStringList{Dec(0xFFFFFF)});
    EXPECT_EQ(form->EditHTML->text(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(form->LabelRGB->text(), QStringLiteral("RGB : 255 , 255 , 255"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 0 , 100"));
    EXPECT_EQ(form->Panel8->Color(), 0xFFFFFF);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->EditRed->text(), QStringLiteral("255"));
    EXPECT_EQ(form->ColorBarRed->GetPosition(), 255);
    // The client area ends 7 pixels above the pick-mode bar.
    EXPECT_EQ(form->centralWidget()->height(), form->Bevel3->y() - 7);
    EXPECT_FALSE(form->Panel2->isVisible());
}

// Each case starts from the same colour, switches to the page that holds the field, types the text
// and checks both the cleaned text and the model's value. For example, "1a2" shows 12 because the
// letter never reaches the field, and hue 400 shows 0, as 360 does below.
TEST_F(MainFormTest, FieldsCleanAndClampWhatIsTyped)
{
    const struct {
        int page;
        // A pointer to a member of TMainForm lets one table name fields on different pages.
        TLabeledEdit *TMainForm::*edit;
        const char *typed, *shown;
        // A pointer to a const getter of TColorModel reads the channel that belongs to the field.
        int (TColorModel::*get)() const;
        int value;
    } cases[] = {
        {0, &TMainForm::EditRed, "007", "7", &TColorModel::GetR, 7},
        {0, &TMainForm::EditGreen, "300", "255", &TColorModel::GetG, 255},
        {0, &TMainForm::EditBlue, "", "0", &TColorModel::GetB, 0},
        {0, &TMainForm::EditRed, "99999999999", "255", &TColorModel::GetR, 255},
        {0, &TMainForm::EditRed, "1a2", "12", &TColorModel::GetR, 12},
        {1, &TMainForm::EditH, "", "0", &TColorModel::GetH, 0},
        {1, &TMainForm::EditH, "400", "0", &TColorModel::GetH, 0},
        {1, &TMainForm::EditH, "200", "200", &TColorModel::GetH, 200},
        {1, &TMainForm::EditS, "150", "100", &TColorModel::GetS, 100},
        {2, &TMainForm::EditK, "101", "100", &TColorModel::GetK, 100},
        {2, &TMainForm::EditC, "042", "42", &TColorModel::GetC, 42},
    };
    for (const auto &tc : cases) {
        // The colour is reset so that no case depends on what the previous one left behind.
        form->FColor.SetRGB(10, 20, 30);
        form->PageControl1->setCurrentIndex(tc.page);
        // form is a smart pointer, so ->* needs the raw pointer from get().
        QLineEdit *edit = form.get()->*tc.edit;
        Type(edit, QString::fromUtf8(tc.typed));
        // Streaming the typed text names the failing case in the message.
        EXPECT_EQ(edit->text(), QString::fromUtf8(tc.shown)) << tc.typed;
        EXPECT_EQ((form->FColor.*tc.get)(), tc.value) << tc.typed;
    }
}

// Every step that changes the colour must raise the fixture's notification count by exactly one,
// whether it is a keystroke, an up-down click, a slider click or a menu conversion.
TEST_F(MainFormTest, OneNotificationPerEdit)
{
    form->FColor.SetRGB(0, 0, 0);
    // The count is cleared after SetRGB so that the setup's own change is not counted.
    notifications = 0;
    form->EditRed->setFocus();
    // With the text selected, the first key replaces "0" instead of appending to it.
    form->EditRed->selectAll();
    QTest::keyClicks(form->EditRed, QStringLiteral("3"));
    EXPECT_EQ(notifications, 1);
    QTest::keyClicks(form->EditRed, QStringLiteral("0"));
    EXPECT_EQ(notifications, 2);
    QTest::keyClicks(form->EditRed, QStringLiteral("0")); // 300 is clamped to 255
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(form->FColor.GetR(), 255);

    // Hue 360 is stored as 0 and still reported once.
    form->PageControl1->setCurrentIndex(1);
    // The hue starts at 10, so each of the texts 3, 36 and 360 differs from the value before it.
    form->FColor.SetHSB(10, 100, 100);
    notifications = 0;
    form->EditH->setFocus();
    form->EditH->selectAll();
    QTest::keyClicks(form->EditH, QStringLiteral("3"));
    QTest::keyClicks(form->EditH, QStringLiteral("6"));
    QTest::keyClicks(form->EditH, QStringLiteral("0"));
    // Three keys give three notifications. The last one stores 360 as hue 0.
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(form->FColor.GetH(), 0);
    EXPECT_EQ(form->EditH->text(), QStringLiteral("0"));

    // An up-down click, a slider click and a conversion: one each.
    form->PageControl1->setCurrentIndex(0);
    notifications = 0;
    // Setting the up-down's position is not counted. Only the click that follows brings the count
    // to 1 and red to 101.
    form->UpDownRed->SetPosition(100);
    QTest::mouseClick(form->UpDownRed->UpButton, Qt::LeftButton);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(form->FColor.GetR(), 101);
    // On the red, green and blue bars the click's x is the channel value, so x = 40 gives green
    // 40.
    QTest::mouseClick(form->ColorBarGreen->ColorBar, Qt::LeftButton, {}, QPoint(40, 7));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(form->FColor.GetG(), 40);
    form->N42->trigger();
    EXPECT_EQ(notifications, 3);
}

// Letters, '-', '.' and space are all dropped, so the text stays "12". Backspace then leaves "1",
// and the model follows.
TEST_F(MainFormTest, NonDigitKeysNeverReachAField)
{
    form->FColor.SetRGB(12, 0, 0);
    form->EditRed->setFocus();
    // end(false) puts the cursor after the last digit without selecting, so Backspace removes the
    // 2.
    form->EditRed->end(false);
    QTest::keyClicks(form->EditRed, QStringLiteral("a-.x "));
    EXPECT_EQ(form->EditRed->text(), QStringLiteral("12"));
    QTest::keyClick(form->EditRed, Qt::Key_Backspace);
    EXPECT_EQ(form->FColor.GetR(), 1);
}

// Slider positions use a 0..255 scale. Hue 120 gives 84 and saturation 20 gives 50, one below the
// exact 85 and 51, while brightness 100 reaches 255.
TEST_F(MainFormTest, SliderPositionsFollowTheValues)
{
    form->PageControl1->setCurrentIndex(1);
    form->FColor.SetHSB(120, 20, 100);
    EXPECT_EQ(form->ColorBarH->GetPosition(), 84);
    EXPECT_EQ(form->ColorBarS->GetPosition(), 50);
    EXPECT_EQ(form->ColorBarB->GetPosition(), 255);
    EXPECT_EQ(form->UpDownH->Position(), 120);

    form->PageControl1->setCurrentIndex(2);
    form->FColor.SetRGB(100, 150, 200); // C 50 M 25 Y 0 K 22
    // Each is the CMYK percentage times 255/100 with the fraction dropped: 50 gives 127, 25 gives
    // 63 and 22 gives 56.
    EXPECT_EQ(form->ColorBarC->GetPosition(), 127);
    EXPECT_EQ(form->ColorBarM->GetPosition(), 63);
    EXPECT_EQ(form->ColorBarY->GetPosition(), 0);
    EXPECT_EQ(form->ColorBarK->GetPosition(), 56);
    EXPECT_EQ(form->EditK->text(), QStringLiteral("22"));
}

TEST_F(MainFormTest, SliderClicksGiveScaledValues)
{
    form->PageControl1->setCurrentIndex(1);
    form->FColor.SetHSB(0, 100, 100);
    // Going from a position back to a value drops the fraction. For example, saturation 128 x 100
    // / 255 = 50.2 gives 50, and brightness 51 x 100 / 255 gives exactly 20.
    const struct { TColorTrackBar *TMainForm::*bar; int x; int (TColorModel::*get)() const; int value; } cases[] = {
        {&TMainForm::ColorBarH, 84, &TColorModel::GetH, 118},  // 84 x 360 / 255 = 118.6
        {&TMainForm::ColorBarH, 128, &TColorModel::GetH, 180}, // 180.7
        {&TMainForm::ColorBarS, 128, &TColorModel::GetS, 50},  // 50.2
        {&TMainForm::ColorBarB, 51, &TColorModel::GetBr, 20},
    };
    for (const auto &tc : cases) {
        // The bar is looked up through a member pointer, because the thumb position is checked on
        // the same bar afterwards.
        TColorTrackBar *bar = form.get()->*tc.bar;
        QTest::mouseClick(bar->ColorBar, Qt::LeftButton, {}, QPoint(tc.x, 7));
        EXPECT_EQ((form->FColor.*tc.get)(), tc.value) << tc.x;
        // The thumb stays where it was put, not where the rounded value is.
        EXPECT_EQ(bar->GetPosition(), tc.x);
    }
}

TEST_F(MainFormTest, DraggingTheHueThumbToTheEndGivesHueZero)
{
    form->PageControl1->setCurrentIndex(1);
    form->FColor.SetHSB(100, 100, 100);
    TColorTrackBar *bar = form->ColorBarH;
    QWidget *thumb = bar->ColorPoint;
    const int start = thumb->x();
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 2));
    // While the thumb is held, history recording is suppressed, so the colours passed during the
    // drag are not recorded.
    EXPECT_TRUE(form->FSuppressHistory);
    // The move event is built by hand so that it can carry the held left button. Going 400 pixels
    // to the right overshoots the bar, and the thumb stops at position 255.
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + 400, 2), thumb->mapToGlobal(QPointF(5 + 400, 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(5, 2));
    EXPECT_GT(thumb->x(), start);
    EXPECT_EQ(bar->GetPosition(), 255);
    // Position 255 maps to hue 360, which is stored as 0.
    EXPECT_EQ(form->FColor.GetH(), 0);
    EXPECT_EQ(form->EditH->text(), QStringLiteral("0"));
    EXPECT_EQ(form->LabelHSB->text(), QStringLiteral("HSB : 0 , 100 , 100"));
    EXPECT_EQ(bar->GetPosition(), 255) << "the thumb is not snapped back";
    // Releasing the thumb ends the suppression, so the final colour is recorded.
    EXPECT_FALSE(form->FSuppressHistory);
    // Only the released colour is recorded.
    EXPECT_EQ(HistoryBox().first(), Dec(TColorModel::MakeColor(255, 0, 0)));
}

// Each RGB bar pixel at x shows the current colour with that bar's channel replaced by x.
TEST_F(MainFormTest, GradientsShowWhatEachSliderWouldGive)
{
    form->FColor.SetRGB(10, 20, 30);
    EXPECT_EQ(BarPixel(form->ColorBarRed, 0), Rgb(0, 20, 30));
    EXPECT_EQ(BarPixel(form->ColorBarRed, 200), Rgb(200, 20, 30));
    EXPECT_EQ(BarPixel(form->ColorBarGreen, 77), Rgb(10, 77, 30));
    EXPECT_EQ(BarPixel(form->ColorBarBlue, 255), Rgb(10, 20, 255));

    form->PageControl1->setCurrentIndex(1);
    // With the box unchecked, the hue bar for black is black everywhere. Once the box is checked,
    // it shows full-strength hues even though the colour is black.
    form->CheckBox1->setChecked(false);
    form->FColor.SetColor(0);
    for (int x : {0, 64, 128, 200, 255})
        EXPECT_EQ(BarPixel(form->ColorBarH, x), Rgb(0, 0, 0)) << x;
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    ASSERT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(BarPixel(form->ColorBarH, 0), Rgb(255, 0, 0));
    EXPECT_EQ(BarPixel(form->ColorBarH, 85), Rgb(0, 255, 0)); // t rounds to 1/3: hue 120
    EXPECT_EQ(BarPixel(form->ColorBarH, 255), Rgb(255, 0, 0));

    form->FColor.SetHSB(210, 50, 78);
    // At hue 210, saturation 50 and brightness 78, saturation 0 gives grey at 78% of 255, which is
    // 198.9 and becomes 198. Full brightness gives (127, 191, 255).
    EXPECT_EQ(BarPixel(form->ColorBarS, 0), Rgb(198, 198, 198));
    EXPECT_EQ(BarPixel(form->ColorBarB, 0), Rgb(0, 0, 0));
    EXPECT_EQ(BarPixel(form->ColorBarB, 255), Rgb(127, 191, 255));

    form->PageControl1->setCurrentIndex(2);
    form->FColor.SetRGB(100, 150, 200);
    // K at 255 is full black whatever the other inks are.
    EXPECT_EQ(BarPixel(form->ColorBarK, 255), Rgb(0, 0, 0));
    // With cyan at 0, and M 25 and K 22 kept, red = 255 x 0.78 = 198, green = 255 x 0.75 x 0.78 =
    // 149, and blue = 198.
    EXPECT_EQ(BarPixel(form->ColorBarC, 0), Rgb(198, 149, 198));
}

TEST_F(MainFormTest, ConversionsOfTheCurrentColour)
{
    form->FColor.SetRGB(100, 150, 200);
    // Each channel moves to the nearest multiple of 51: 100 goes to 102, 150 to 153, and 200 to
    // 204.
    form->N41->trigger();
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(102, 153, 204));
    // Each channel becomes 255 minus itself: 102 becomes 153, 153 becomes 102, and 204 becomes 51.
    form->N39->trigger();
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(153, 102, 51));
    // The result equals the mean of 153, 102 and 51, which is 102.
    form->N67->trigger();
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(102, 102, 102));
    form->FColor.SetRGB(0, 255, 255);
    form->N16->trigger();
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(255, 0, 0));
    // Fifty clicks are made, and after each one every channel must lie between 10 and 255.
    for (int i = 0; i < 50; ++i) {
        QTest::mouseClick(form->SpeedButton17, Qt::LeftButton);
        for (int v : {form->FColor.GetR(), form->FColor.GetG(), form->FColor.GetB()}) {
            EXPECT_GE(v, 10);
            EXPECT_LE(v, 255);
        }
    }
}

TEST_F(MainFormTest, WebSafeIndicator)
{
    form->FColor.SetRGB(100, 150, 200);
    // The panel appears because 100, 150 and 200 are not multiples of 51. It then offers the
    // nearest such colour.
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(form->Panel2->Color(), TColorModel::MakeColor(102, 153, 204));
    // Taking the offered colour makes the current colour web-safe, which hides the panel.
    QTest::mouseClick(form->Panel2, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(102, 153, 204));
    EXPECT_FALSE(form->Panel2->isVisible());

    // Switched off, the indicator keeps the state it had.
    form->FColor.SetRGB(1, 2, 3);
    ASSERT_TRUE(form->Panel2->isVisible());
    // With N46 unchecked, black does not hide the panel, yet its colour still follows the current
    // colour.
    form->N46->setChecked(false);
    form->FColor.SetRGB(0, 0, 0);
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(form->Panel2->Color(), TColorModel::MakeColor(0, 0, 0));
}

// Counts the paint events each widget receives while it is installed.
class PaintCounter : public QObject
{
public:
    // The filter covers every object in the application for as long as the counter lives, and the
    // destructor removes it again.
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    // QHash::value returns 0 for a widget that never painted.
    int Of(const QWidget *widget) const { return counts.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // Returning false lets every event go on to its widget unchanged.
        return false;
    }

private:
    QHash<const QObject *, int> counts;
};

// Only red changes. The green and blue bars must repaint because their gradients contain red,
// while the red bar's gradient, which varies red itself, stays the same.
TEST_F(MainFormTest, AColourChangeRepaintsOnlyWhatShowsIt)
{
    form->FColor.SetRGB(10, 100, 50);
    // Paints still pending from the first SetRGB are flushed before counting starts.
    QCoreApplication::processEvents();
    PaintCounter paints;
    form->FColor.SetRGB(200, 100, 50);
    QCoreApplication::processEvents();

    // What shows the new colour was repainted...
    for (QWidget *changed : std::initializer_list<QWidget *>{
             form->Panel8, form->EditHTML, form->LabelRGB, form->LabelHSB, form->EditRed,
             form->ColorBarGreen->ColorBar, form->ColorBarBlue->ColorBar, form->ColorCmbHistory->cmbBox})
        EXPECT_GE(paints.Of(changed), 1) << changed->objectName().toStdString();
    // ...but neither what stayed the same nor anything behind the changes.
    for (QWidget *same : std::initializer_list<QWidget *>{
             form->EditGreen, form->EditBlue, form->ColorBarRed->ColorBar, form.get(), form->centralWidget(),
             form->Panel7, form->PageControl1, form->PageControl1->currentWidget()})
        EXPECT_EQ(paints.Of(same), 0) << same->metaObject()->className() << " " << same->objectName().toStdString();

    // The panels and the history box still look as they should.
    const QImage panel = form->Panel8->grab().toImage();
    // The centre of the panel shows the new colour.
    EXPECT_EQ(panel.pixel(panel.width() / 2, panel.height() / 2) & 0xFFFFFF, Rgb(200, 100, 50));
    // The panel's corner is drawn in its palette's WindowText colour.
    EXPECT_EQ(QColor(panel.pixel(0, 0)), form->Panel8->palette().color(QPalette::WindowText));
    const QImage box = form->ColorCmbHistory->cmbBox->grab().toImage();
    // The history box's corner shows the parent panel's Window colour.
    EXPECT_EQ(QColor(box.pixel(0, 0)), form->Panel7->palette().color(QPalette::Window)) << "corner";
}

TEST_F(MainFormTest, IsNumericAndInputBox)
{
    // Only a non-empty string made entirely of digits counts as numeric. Leading zeros are
    // allowed, and '-' is rejected.
    EXPECT_TRUE(TMainForm::IsNumeric(QStringLiteral("0123")));
    EXPECT_FALSE(TMainForm::IsNumeric(QString()));
    EXPECT_FALSE(TMainForm::IsNumeric(QStringLiteral("12a")));
    EXPECT_FALSE(TMainForm::IsNumeric(QStringLiteral("-1")));

    // The queued answer is returned by the first input box. The second call has none and expects
    // an empty string, the result of a cancelled box, even though its default is "x".
    inputs.Answer(QStringLiteral("標籤"));
    EXPECT_EQ(form->ShowInputBox(QStringLiteral("加入文字"), QStringLiteral("請輸入文字　"), QString()),
              QStringLiteral("標籤"));
    EXPECT_EQ(form->ShowInputBox(QStringLiteral("加入文字"), QStringLiteral("請輸入文字　"), QStringLiteral("x")),
              QString()) << "cancelled";
}

} // namespace

// The web palette pop-up and the gradient strip of the main window: the
// palettes' pixels, the frame that follows the mouse from cell to cell, taking
// a colour, showing and hiding the pop-up, the strip's rows in extended
// precision and the commands of its two panels.
#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include "SettingsTesting.h"
#include "core/WebPalette.h"
#include "platform/core/ColorConvert.h"
#include "platform/Shape.h"
#include "Eventually.h"

namespace {

QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

// Sends a mouse move (button held or not) or press to `widget` at `at`, also
// outside it, as the mouse grab delivers them.
void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF p = at;
    const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, p, widget->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class PaletteTest : public SettingsTest
{
protected:
    QImage Palette() const { return form->Image2->grab().toImage(); }
    // The colour inside cell (column, row) of the shown palette.
    QRgb Cell(int column, int row) const { return Palette().pixel(11 * column + 6, 11 * row + 6) & 0xFFFFFF; }
    QPoint FramePos() const { return form->Shape1->pos(); }
    int FrameTag() const { return form->Shape1->property("Tag").toInt(); }
    QRgb StripRow(int y) const { return form->ImageGradually->grab().toImage().pixel(5, y) & 0xFFFFFF; }
    void ShowPalette()
    {
        if (form->Panel1->x() < 0)
            QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        ASSERT_GE(form->Panel1->x(), 0);
    }
};

TEST_F(PaletteTest, TheCubeIsDrawnAtStart)
{
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->Image2->size(), QSize(199, 144));
    EXPECT_EQ(Cell(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(Cell(1, 0), Rgb(0, 0x33, 0));
    EXPECT_EQ(Cell(2, 0), Rgb(0, 0x66, 0));
    EXPECT_EQ(Cell(0, 6), Rgb(0x99, 0, 0));
    EXPECT_EQ(Cell(17, 11), Rgb(0xFF, 0xFF, 0xFF));
    // The basic colours' row, and the black left right of it.
    EXPECT_EQ(Cell(0, 12), Rgb(0, 0, 0));
    EXPECT_EQ(Cell(4, 12), Rgb(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(Cell(6, 12), Rgb(0xFF, 0, 0));
    EXPECT_EQ(Cell(9, 12), Rgb(0xFF, 0xFF, 0));
    EXPECT_EQ(Cell(11, 12), Rgb(0xFF, 0, 0xFF));
    EXPECT_EQ(Cell(14, 12), Rgb(0, 0, 0));
    // Neighbouring cells share a one-pixel black border.
    EXPECT_EQ(Palette().pixel(11, 6) & 0xFFFFFF, Rgb(0, 0, 0));
    EXPECT_EQ(Palette().pixel(12, 6) & 0xFFFFFF, Rgb(0, 0x33, 0));
}

TEST_F(PaletteTest, TheRadioButtonsSwitchTheArrangement)
{
    ShowPalette();
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(form->RadioButton2->isChecked());
    EXPECT_EQ(Cell(0, 0), Rgb(0xCC, 0xFF, 0xFF));
    EXPECT_EQ(Cell(1, 0), Rgb(0xCC, 0xFF, 0xCC));
    EXPECT_EQ(Cell(17, 11), Rgb(0x33, 0xFF, 0x00));
    EXPECT_EQ(Cell(6, 12), Rgb(0xFF, 0, 0)) << "the basic colours stay";
    QTest::mouseClick(form->RadioButton1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Cell(0, 0), Rgb(0, 0, 0));

    // Any kind other than 1 is the continuous tone.
    form->DrawWebPalette(form->Image2, 7);
    EXPECT_EQ(form->Image2->Picture, WebPalettePicture(2));
}

TEST_F(PaletteTest, SettingsChooseTheArrangement)
{
    WriteSettings("[note]\r\nLastWebPalette=2\r\n");
    Restart();
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_EQ(Cell(0, 0), Rgb(0xCC, 0xFF, 0xFF));
}

TEST_F(PaletteTest, TheFrameFollowsTheMouseFromCellToCell)
{
    ShowPalette();
    const QPoint image = form->Image2->pos();
    const QPoint parked(-500, FramePos().y());
    ASSERT_EQ(FramePos().x(), -500) << "hidden until the mouse is over a cell";
    const struct
    {
        QPoint at;
        bool frames;
        QPoint cell;   // top-left of the framed cell in the picture
        TColor colour; // the frame's tag
    } cases[] = {
        {{5, 5}, true, {0, 0}, 0x000000},
        {{12, 5}, true, {11, 0}, TColorModel::MakeColor(0, 0x33, 0)},
        {{11, 5}, true, {0, 0}, 0x000000},          // a vertical border: the cell to its left
        {{16, 11}, true, {11, 0}, TColorModel::MakeColor(0, 0x33, 0)}, // a horizontal border: the cell above
        {{22, 22}, true, {11, 11}, TColorModel::MakeColor(0, 0x33, 0x33)},
        {{0, 5}, false, {}, 0},                     // the left column
        {{5, 0}, false, {}, 0},                     // the top row
        {{70, 135}, true, {66, 132}, 0x0000FF},     // basic colour 7: red
        {{140, 135}, false, {}, 0},                 // right of the basic colours
        {{-4, 5}, false, {}, 0},                    // outside the picture
        {{5, 150}, false, {}, 0},
        {{205, 60}, false, {}, 0},
    };
    for (const auto &tc : cases) {
        form->Shape1->move(parked);
        SendMouse(form->Image2, QEvent::MouseMove, tc.at);
        if (tc.frames) {
            EXPECT_EQ(FramePos(), image + tc.cell) << tc.at.x() << "," << tc.at.y();
            EXPECT_EQ(FrameTag(), tc.colour) << tc.at.x() << "," << tc.at.y();
        } else {
            EXPECT_EQ(FramePos(), parked) << tc.at.x() << "," << tc.at.y();
        }
    }
    EXPECT_EQ(form->Shape1->size(), QSize(12, 12));
    EXPECT_EQ(form->Shape1->PenColor(), 0xFFFFFF);
    EXPECT_EQ(form->Shape1->BrushColor(), clNone);
}

TEST_F(PaletteTest, AClickOnACellTakesItsColourAndClosesThePalette)
{
    ShowPalette();
    form->FColor.SetColor(0x123456);
    // Points that are no cell take nothing; the palette stays.
    for (const QPoint at : {QPoint(0, 40), QPoint(40, 0), QPoint(150, 138), QPoint(-3, 20), QPoint(220, 20)}) {
        SendMouse(form->Image2, QEvent::MouseButtonPress, at, Qt::LeftButton);
        EXPECT_EQ(form->FColor.GetColor(), 0x123456) << at.x() << "," << at.y();
        EXPECT_GE(form->Panel1->x(), 0);
    }
    // Only the left button takes a colour.
    SendMouse(form->Image2, QEvent::MouseButtonPress, QPoint(80, 136), Qt::RightButton);
    EXPECT_EQ(form->FColor.GetColor(), 0x123456);
    QTest::mouseClick(form->Image2, Qt::LeftButton, {}, QPoint(80, 136)); // basic colour 8: green
    EXPECT_EQ(form->FColor.GetColor(), 0x00FF00);
    EXPECT_EQ(form->Panel1->x(), -500);
    EXPECT_EQ(HistoryBox().first(), Dec(0x00FF00));
}

TEST_F(PaletteTest, TheButtonAndTheCloseIconShowAndHideThePalette)
{
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    const QPoint below = form->SpeedButton5->mapTo(form->centralWidget(), QPoint(0, form->SpeedButton5->height()));
    EXPECT_EQ(form->Panel1->pos(), below);
    EXPECT_TRUE(form->Panel1->isVisible());
    SendMouse(form->Image2, QEvent::MouseMove, QPoint(5, 5));
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(form->Panel1->x(), -500);
    EXPECT_EQ(FramePos().x(), -500) << "the frame is hidden too";

    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    ASSERT_EQ(form->Panel1->pos(), below);
    EXPECT_EQ(form->Image7->toolTip(), QStringLiteral("關閉網頁色盤"));
    QTest::mouseClick(form->Image7, Qt::LeftButton);
    EXPECT_EQ(form->Panel1->x(), -500);
}

// The picking and palette buttons are the larger ones of the top panel; the
// palette that opens below the second lies wholly inside the window.
TEST_F(PaletteTest, PickAndPaletteButtonsAreFullSize)
{
    for (QToolButton *button : {form->SpeedButton2, form->SpeedButton5}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->size(), QSize(62, 25));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(form->Panel7->rect().contains(button->geometry()));
    }
    EXPECT_FALSE(form->SpeedButton2->geometry().intersects(form->SpeedButton5->geometry()));
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_TRUE(form->centralWidget()->rect().contains(form->Panel1->geometry()));
}

TEST_F(PaletteTest, ThePaletteHidesWhenTheFocusLeavesIt)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ShowPalette();
    ASSERT_EVENTUALLY(form->Panel1->hasFocus());
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_GE(form->Panel1->x(), 0) << "the focus is still inside";
    form->EditRed->setFocus();
    EXPECT_EVENTUALLY_EQ(form->Panel1->x(), -500);
}

// ---- the gradient strip ------------------------------------------------------

TEST_F(PaletteTest, TheStripStartsBlackToWhite)
{
    EXPECT_EQ(form->ImageGradually->size(), QSize(12, 48));
    EXPECT_EQ(StripRow(0), Rgb(0, 0, 0));
    EXPECT_EQ(StripRow(24), Rgb(127, 127, 127));
    EXPECT_EQ(StripRow(47), Rgb(249, 249, 249)) << "one step short of the end";
}

TEST_F(PaletteTest, StripRowsInExtendedPrecision)
{
    // Start red 0, green 0, blue 255; end red 112, green 255, blue 0.
    form->FColor.SetRGB(0, 0, 255);
    QTest::mouseClick(form->SpeedButton11, Qt::LeftButton);
    form->FColor.SetRGB(112, 255, 0);
    QTest::mouseClick(form->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(form->Panel9->Color(), TColorModel::MakeColor(0, 0, 255));
    EXPECT_EQ(form->Panel10->Color(), TColorModel::MakeColor(112, 255, 0));
    const struct
    {
        int row;
        QRgb colour;
    } rows[] = {
        {0, Rgb(0, 0, 255)},
        {1, Rgb(2, 5, 249)},      // 255 - 5.3125
        {24, Rgb(56, 127, 127)},  // 127.5 both ways
        {27, Rgb(62, 143, 111)},  // 112 / 48 x 27 is 62.99.. in extended precision
        {47, Rgb(109, 249, 5)},
    };
    for (const auto &r : rows)
        EXPECT_EQ(StripRow(r.row), r.colour) << "row " << r.row;
    // Every column of a row is the same.
    const QImage strip = form->ImageGradually->grab().toImage();
    EXPECT_EQ(strip.pixel(0, 27) & 0xFFFFFF, Rgb(62, 143, 111));
    EXPECT_EQ(strip.pixel(11, 27) & 0xFFFFFF, Rgb(62, 143, 111));

    // A click on the strip takes the colour under the mouse.
    QTest::mouseClick(form->ImageGradually, Qt::RightButton, {}, QPoint(6, 27));
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::MakeColor(62, 143, 111));
}

TEST_F(PaletteTest, PanelClicksAndTheirMenu)
{
    form->Panel9->SetColor(0x0000AA);
    QTest::mouseClick(form->Panel9, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->FColor.GetColor(), 0x0000AA);

    // The right button turns the start panel black, then offers black and
    // white; the end panel turns white.
    form->Panel10->SetColor(0x00AA00);
    QTest::mouseClick(form->Panel9, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->Panel9->Color(), 0x000000);
    EXPECT_EQ(StripRow(0), Rgb(0, 0, 0));
    ASSERT_EVENTUALLY(form->PopupMenu5->isVisible());
    EXPECT_EQ(form->PopupMenu5->property("Tag").toInt(), 9);
    form->N63->trigger();
    form->PopupMenu5->close();
    EXPECT_EQ(form->Panel9->Color(), 0xFFFFFF);
    EXPECT_EQ(StripRow(0), Rgb(255, 255, 255));

    QTest::mouseClick(form->Panel10, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->Panel10->Color(), 0xFFFFFF);
    ASSERT_EVENTUALLY(form->PopupMenu5->isVisible());
    EXPECT_EQ(form->PopupMenu5->property("Tag").toInt(), 10);
    form->N62->trigger();
    form->PopupMenu5->close();
    EXPECT_EQ(form->Panel10->Color(), 0x000000);
    EXPECT_EQ(StripRow(47), Rgb(5, 5, 5));
    EXPECT_EQ(form->FColor.GetColor(), 0x0000AA) << "the menu leaves the current colour alone";
}

} // namespace

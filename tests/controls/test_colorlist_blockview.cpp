/*
 * Checks the colour list's block view, display style 4, where each colour line becomes a 10-pixel
 * cell in a grid and neighbouring cells share 1-pixel black borders. The helpers build numbered
 * colour lines, switch a shown list to the grid, grab the grid picture and send raw mouse events
 * to it. The tests cover layout, hit testing, the selection frame, scrolling, cell moves,
 * deletion, repaint timing and copying the picture. The fixture's fake main form answers and
 * records the message boxes that deletion asks.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "ColorListTesting.h"
#include "support/FakeMainForm.h"

using namespace colorlist_testing;

namespace {

// Distinct colours: cell n (from 1) gets n * 0x1F07, so every cell of up to
// 2000 shows which one it is.
TColor CellColour(int n)
{
    // At n = 2000 the product is 15886000, still below 0xFFFFFF, so every value stays a 24-bit
    // colour.
    return n * 0x1F07;
}

QStringList Colours(int count)
{
    // One decimal colour line per cell, so cell n is at line n - 1 when nothing else is inserted;
    // a count of 0 gives an empty list.
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << QString::number(CellColour(n));
    return lines;
}

std::unique_ptr<TColorList> BlockView(const QStringList &lines, QSize size = QSize(260, 300))
{
    // The default 260 by 300 size is the one the tests' 18-column layout and their pixel positions
    // are worked out for.
    auto list = ShownList(lines, size);
    list->SetDisplayStyle(4);
    return list;
}

QImage Cells(const TColorList &list)
{
    // Converting to RGB32 gives every grab the same pixel format, whatever the widget's backing
    // store uses.
    return list.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A left click on the grid (QTest would move a click at 0, 0 to the centre).
void ClickCell(TColorList &list, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // Both events carry a global position so that handlers reading it see the same point; the
    // release lists no held buttons because the button has just gone up.
    const QPoint global = list.Image1->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(list.Image1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.Image1, &release);
}

class ColorListBlockView : public ::testing::Test
{
protected:
    // Each test gets its own fake main form, which answers and records message boxes.
    FakeMainForm main;
};

TEST_F(ColorListBlockView, StyleFourShowsTheGridInsteadOfTheList)
{
    auto list = ShownList(Colours(3));
    list->SetDisplayStyle(4);
    EXPECT_FALSE(list->ListBox->isVisible());
    EXPECT_TRUE(list->ScrollBox1->isVisible());
    EXPECT_TRUE(list->Image1->isVisible());
    list->SetDisplayStyle(1);
    EXPECT_TRUE(list->ListBox->isVisible());
    EXPECT_FALSE(list->ScrollBox1->isVisible());
    EXPECT_EQ(list->GetDisplayStyle(), 1);
    // An unknown style number leaves the current style as it was.
    list->SetDisplayStyle(9);
    EXPECT_EQ(list->GetDisplayStyle(), 1) << "no such style";
}

TEST_F(ColorListBlockView, CellsShareTheirBlackBorders)
{
    // 20 colours with a separator and labels between: two rows.
    QStringList lines = Colours(20);
    // A separator, a label and an 11-digit number (too big for 32 bits) are inserted among the
    // colours; none of them takes a cell.
    lines.insert(5, QStringLiteral("-"));
    lines.insert(9, QStringLiteral(" label"));
    lines.insert(12, QStringLiteral("99999999999"));
    auto list = BlockView(lines);
    EXPECT_EQ(list->FCellCount, 20) << "separators and labels take no cell";
    // 18 columns of 10 pixels plus the closing border give 181; two rows give 21.
    EXPECT_EQ(list->Image1->size(), QSize(181, 21));

    const QImage cells = Cells(*list);
    for (int n = 1; n <= 20; ++n) {
        // Cell n lies in column (n - 1) % 18 and row (n - 1) / 18, so cell 19 starts at (0, 10)
        // and cell 20 at (10, 10).
        const int x = (n - 1) % 18 * 10, y = (n - 1) / 18 * 10;
        EXPECT_EQ(PixelAt(cells, x + 1, y + 1), CellColour(n)) << "cell " << n;
        EXPECT_EQ(PixelAt(cells, x + 9, y + 9), CellColour(n)) << "cell " << n;
        EXPECT_EQ(PixelAt(cells, x, y + 5), 0x000000);
        EXPECT_EQ(PixelAt(cells, x + 10, y + 5), 0x000000);
        EXPECT_EQ(PixelAt(cells, x + 5, y), 0x000000);
        EXPECT_EQ(PixelAt(cells, x + 5, y + 10), 0x000000);
    }
    // (25, 15) is where cell 21 would be; with no cell there, no border or fill is drawn and it
    // stays white.
    EXPECT_EQ(PixelAt(cells, 25, 15), 0xFFFFFF) << "after the last cell";
    EXPECT_EQ(PixelAt(cells, 180, 15), 0xFFFFFF);
}

TEST_F(ColorListBlockView, EmptyListHasNoCells)
{
    // Only a separator and a label: no line is a colour.
    auto list = BlockView({QStringLiteral("-"), QStringLiteral(" a")});
    EXPECT_EQ(list->FCellCount, 0);
    EXPECT_EQ(list->Image1->height(), 0);
    EXPECT_EQ(list->CellToLine(1), -1);
}

TEST_F(ColorListBlockView, CellToLineCountsColourLinesOnly)
{
    // Built without a window; CellToLine works on the lines alone.
    TColorList list;
    for (const char *line : {" a", "5", "-", "7", "4294967296", "9"})
        list.InsertLine(QString::fromLatin1(line), -1);
    EXPECT_EQ(list.CellToLine(-1), -1);
    EXPECT_EQ(list.CellToLine(0), -1);
    EXPECT_EQ(list.CellToLine(1), 1);
    EXPECT_EQ(list.CellToLine(2), 3);
    EXPECT_EQ(list.CellToLine(3), 5) << "a digit line beyond 32 bits is no colour";
    EXPECT_EQ(list.CellToLine(4), -1);
}

struct Click
{
    // Position in the grid picture's own coordinates.
    int x, y;
    int cell;  // selected afterwards; 3 is the cell selected before
};

TEST_F(ColorListBlockView, ClicksSelectTheCellUnderThePointer)
{
    // The expected cells follow column (x - 1) / 10 and row (y - 1) / 10 for x from 1 to 180 and y
    // from 1 to 20; (20, 10) gives column 1, row 0, cell 2, and (25, 15) gives cell 21, which does
    // not exist.
    const Click clicks[] = {
        {5, 5, 1},     {15, 5, 2},     {175, 5, 18},  {5, 15, 19},  {15, 15, 20},
        {10, 5, 1},    // vertical grid line: the cell to the left
        {5, 10, 1},    // horizontal grid line: the cell above
        {10, 10, 1},   // a crossing: left, then above
        {20, 10, 2},   {180, 5, 18},  // the right border belongs to the last column
        {5, 20, 19},   // the bottom border to the last row
        {0, 5, 3},     {5, 0, 3},   {0, 0, 3},   {10, 0, 3},  // x = 0 or y = 0: nothing
        {181, 5, 3},   {5, 21, 3},  {200, 5, 3}, {5, 40, 3},  // outside the picture: nothing
        {25, 15, -1},  // beyond the last cell: no selection
    };
    auto list = BlockView(Colours(20));
    for (const Click &c : clicks) {
        // Cell 3 is selected first, so a click that hits nothing shows as an unchanged 3, while a
        // click past the last cell shows as -1.
        ClickCell(*list, QPoint(3 * 10 - 5, 5));
        ASSERT_EQ(list->FSelectedCell, 3);
        ClickCell(*list, QPoint(c.x, c.y));
        EXPECT_EQ(list->FSelectedCell, c.cell) << "click at " << c.x << ", " << c.y;
        // With no cell selected, the selected colour is -1.
        EXPECT_EQ(list->FSelectedCellColor, c.cell > 0 ? CellColour(c.cell) : -1)
            << "click at " << c.x << ", " << c.y;
    }
    EXPECT_EQ(list->GetItemIndex(), -1) << "the list box selection is not changed";
}

TEST_F(ColorListBlockView, OtherButtonsSelectNothing)
{
    auto list = BlockView(Colours(5));
    ClickCell(*list, QPoint(5, 5), Qt::RightButton);
    ClickCell(*list, QPoint(5, 5), Qt::MiddleButton);
    // Only the left button selects; the selection stays at its starting -1.
    EXPECT_EQ(list->FSelectedCell, -1);
}

TEST_F(ColorListBlockView, RightClickOpensTheGridsMenu)
{
    auto list = BlockView(Colours(5));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list->Image1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list->Image1, &event);
    // The grid has its own context menu, separate from the list box's.
    EXPECT_TRUE(list->PopupMenu2->isVisible());
    EXPECT_FALSE(list->PopupMenu1->isVisible());
    // The menu is hidden so that it does not stay open into the next test.
    list->PopupMenu2->hide();
}

TEST_F(ColorListBlockView, TheFrameMarksTheSelectedCell)
{
    auto list = BlockView(Colours(20));
    // With no selection the frame is parked off the picture at x = -100.
    EXPECT_EQ(list->Shape1->x(), -100);
    ClickCell(*list, QPoint(15, 15));
    // The frame for cell 20 starts at its origin (10, 10) and is 11 pixels wide so that it covers
    // all four of the cell's borders.
    EXPECT_EQ(list->Shape1->geometry(), QRect(10, 10, 11, 11));
    EXPECT_TRUE(list->Shape1->isVisible());
    const QImage cells = Cells(*list);
    EXPECT_EQ(PixelAt(cells, 10, 10), 0xFFFFFF);
    EXPECT_EQ(PixelAt(cells, 20, 15), 0xFFFFFF);
    EXPECT_EQ(PixelAt(cells, 15, 20), 0xFFFFFF);
    // Only the border pixels turn white; the inside keeps the cell's colour, and cell 19's inside
    // at x = 9 is untouched.
    EXPECT_EQ(PixelAt(cells, 15, 15), CellColour(20)) << "not filled";
    EXPECT_EQ(PixelAt(cells, 9, 15), CellColour(19));

    ClickCell(*list, QPoint(35, 15));  // beyond the last cell
    EXPECT_EQ(list->Shape1->x(), -100);
    list->PlaceFrame(18);
    // Cell 18 is column 17, row 0, so its frame starts at (170, 0).
    EXPECT_EQ(list->Shape1->pos(), QPoint(170, 0));

    list->PaintBlockView();
    EXPECT_EQ(list->Shape1->x(), -100) << "a repaint clears the selection";
    EXPECT_EQ(list->FSelectedCell, -1);
}

TEST_F(ColorListBlockView, EveryCellOfALongListCanBeScrolledToAndSelected)
{
    // The narrower 220-pixel view still makes the grid taller than the scroll area, so scrolling
    // is needed.
    auto list = BlockView(Colours(2000), QSize(220, 300));
    EXPECT_EQ(list->FCellCount, 2000);
    // 112 rows hold 2000 cells (111 full rows of 18 and 2 left over), each row 10 pixels high,
    // plus the closing border.
    EXPECT_EQ(list->Image1->height(), 112 * 10 + 1);

    QScrollBar *bar = list->ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());

    // The last cell, as the user sees it in the scrolled view.
    QWidget *viewport = list->ScrollBox1->viewport();
    const QPoint cellCentre = TColorBlockView::CellOrigin(2000) + QPoint(5, 5);
    const QPoint shownAt = list->Image1->mapTo(viewport, cellCentre);
    // After scrolling to the bottom, the last cell's centre has to fall inside the viewport and
    // show its colour there.
    ASSERT_TRUE(viewport->rect().contains(shownAt));
    const QImage shown = viewport->grab().toImage();
    EXPECT_EQ(PixelAt(shown, shownAt), CellColour(2000));
    // The click below only reaches the grid if nothing else covers that point.
    ASSERT_EQ(viewport->childAt(shownAt), list->Image1);

    ClickCell(*list, cellCentre);
    EXPECT_EQ(list->FSelectedCell, 2000);
    EXPECT_EQ(list->FSelectedCellColor, CellColour(2000));
    EXPECT_EQ(list->Shape1->pos(), TColorBlockView::CellOrigin(2000));
}

TEST_F(ColorListBlockView, MovesSwapNeighbouringColoursAcrossSeparators)
{
    const QString a = QString::number(CellColour(1)), b = QString::number(CellColour(2)),
                  c = QString::number(CellColour(3));
    auto list = BlockView({a, QStringLiteral("-"), b, QStringLiteral(" label"), c});
    ClickCell(*list, QPoint(15, 5));
    ASSERT_EQ(list->FSelectedCell, 2);

    list->CtrlUp1->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{b, "-", a, " label", c})) << "the separator stays where it was";
    EXPECT_EQ(list->FSelectedCell, 1);
    EXPECT_EQ(list->FSelectedCellColor, -1);
    EXPECT_EQ(list->Shape1->pos(), QPoint(0, 0));
    EXPECT_EQ(PixelAt(Cells(*list), 5, 5), CellColour(2));

    list->CtrlUp1->trigger();  // already first
    EXPECT_EQ(list->Lines(), (QStringList{b, "-", a, " label", c}));

    // First down: b swaps with a (cell 2). Second down: b swaps with c, giving a, -, c, label, b
    // with b in cell 3 at (20, 0).
    list->CtrlDown1->trigger();
    list->CtrlDown1->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{a, "-", c, " label", b}));
    EXPECT_EQ(list->FSelectedCell, 3);
    EXPECT_EQ(list->Shape1->pos(), QPoint(20, 0));

    list->CtrlDown1->trigger();  // already last
    EXPECT_EQ(list->Lines(), (QStringList{a, "-", c, " label", b}));
}

TEST_F(ColorListBlockView, DeleteRemovesTheSelectedCellsLine)
{
    auto list = BlockView({QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("2"), QStringLiteral("3")});
    // With no cell selected, nothing is removed.
    list->Delete1->trigger();
    EXPECT_EQ(list->Count(), 4) << "no cell selected";

    // Selects cell 2, the line "2" at index 2.
    ClickCell(*list, QPoint(15, 5));
    // The answer given before each trigger decides the confirmation: No keeps the line, Yes
    // removes it.
    main.messages.Answer(IDNO);
    list->Delete1->trigger();
    EXPECT_EQ(list->Count(), 4);
    main.messages.Answer(IDYES);
    list->Delete1->trigger();
    EXPECT_EQ(list->Lines(), (QStringList{"1", "-", "3"}));
    EXPECT_EQ(list->FCellCount, 2);
    EXPECT_EQ(list->FSelectedCell, -1);
    // The fake form records three message calls across the three triggers.
    EXPECT_EQ(main.messages.Calls().size(), 3);
}

TEST_F(ColorListBlockView, EditsRepaintUnlessHeldBack)
{
    auto list = BlockView(Colours(2));
    // Each single edit repaints at once: cell 3 at (25, 5) shows the new colour.
    list->AddColor(0x0000FF);
    EXPECT_EQ(list->FCellCount, 3);
    EXPECT_EQ(PixelAt(Cells(*list), 25, 5), 0x0000FF);

    {
        // While the bulk edit is held, neither the new colour nor an explicit repaint updates the
        // grid.
        TSwatchDocument::BulkEdit held(list->Document());
        list->AddColor(0x00FF00);
        list->PaintBlockView();
        EXPECT_EQ(list->FCellCount, 3);
    }
    EXPECT_EQ(list->FCellCount, 4) << "the end of the bulk edit repaints";

    list->ClearAll(false);
    EXPECT_EQ(list->FCellCount, 0);
}

TEST_F(ColorListBlockView, CopyAsPicturePutsTheGridOnTheClipboard)
{
    auto list = BlockView(Colours(20));
    ClickCell(*list, QPoint(5, 5));
    list->N11->trigger();
    const QImage copied = QApplication::clipboard()->image();
    // The clipboard holds a picture of the whole grid at its own size.
    ASSERT_EQ(copied.size(), list->Image1->size());
    EXPECT_EQ(PixelAt(copied, 15, 15), CellColour(20));
    // Cell 1 is selected, yet (0, 0) stays black: the frame is not part of the copy.
    EXPECT_EQ(PixelAt(copied, 0, 0), 0x000000) << "the grid alone, without the frame";
    // (100, 15) is in row 2 past the last cell, so it is white.
    EXPECT_EQ(PixelAt(copied, 100, 15), 0xFFFFFF);
}

}  // namespace

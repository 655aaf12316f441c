/*
 * Exercises the colour slider TColorTrackBar through its child widgets: the thumb ColorPoint, the
 * picture strip ColorBar, the hidden SelPosition edit whose text carries the position to the
 * owner, and the jump menu PopupMenu1. Owner wraps a shown slider, records every SelPosition text
 * change, and drives the thumb with press, move and release events sent straight to ColorPoint.
 * The drag tests hand the slider a TColorDocument. They check that a press turns FSuppressHistory
 * on, that moves leave the history empty, and that the release turns it off and records one entry.
 * Other tests cover layout, painting, clicks on the strip and the menu jumps.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "controls/ColorTrackBar_Frame.h"
#include "platform/Cursors.h"
#include "support/FakeMainForm.h"
#include "Eventually.h"

namespace {

// Where tests grab the thumb: on its tip column, a little below the top.
constexpr QPoint kGrip(5, 2);

// A slider shown in a window, with the positions that reached the owner's
// handler and the FChanged value the handler saw at each call.
struct Owner
{
    // The connected lambda captures this, so an Owner must stay where it was built; every test
    // here keeps it as a plain local.
    explicit Owner(int barWidth)
    {
        bar.SetBarWidth(barWidth);
        // Each text change counts as one notification: the position parsed from the text and the
        // FChanged value at that moment are recorded. FChanged is then cleared, so each entry
        // shows only whether that one change set it.
        QObject::connect(bar.SelPosition, &QLineEdit::textChanged, [this](const QString &text) {
            seen.append(text.toInt());
            changedSeen.append(bar.FChanged);
            bar.FChanged = false;
        });
        // Tests that grab pixels or map points to global coordinates run on this shown, exposed
        // window.
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // The thumb's left edge in frame coordinates; with kGrip.x of 5 the tip sits at ThumbLeft() +
    // 5, e.g. frame column 45 for position 40.
    int ThumbLeft() const { return bar.ColorPoint->x(); }

    // The thumb follows the mouse: mouse events carry the point in the
    // thumb's coordinates at the moment they arrive, as a real mouse does.
    void PressThumb(Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(bar.ColorPoint, button, Qt::NoModifier, kGrip);
        // held remembers the button, so later moves and the release carry it, as a real mouse
        // holding it would.
        held = button;
    }
    void MoveMouseToFrameX(int frameX)
    {
        // The thumb has moved since the press, so the frame x is turned into thumb coordinates
        // from its current left edge: thumb at 100 and frame x 115 give local x 15.
        const QPoint local(frameX - ThumbLeft(), kGrip.y());
        // No button changes in a move, but held is reported as down, which is how a move during a
        // drag arrives.
        QMouseEvent move(QEvent::MouseMove, local, bar.ColorPoint->mapToGlobal(local), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(bar.ColorPoint, &move);
    }
    void ReleaseThumb()
    {
        // The release is sent at the grab point in thumb coordinates, wherever the thumb now is.
        QTest::mouseRelease(bar.ColorPoint, held, Qt::NoModifier, kGrip);
        held = Qt::NoButton;
    }

    TColorTrackBar bar;
    QList<int> seen;
    QList<bool> changedSeen;
    // Stays NoButton between drags; MovesWithoutAPressAreIgnored sets it by hand to fake a move
    // with a button down but no press.
    Qt::MouseButton held = Qt::NoButton;
};

// The frame is 261 by 21 and the strip sits one pixel inside the bevel at x 5, which is why bar
// column b is frame column b + 5; the thumb row starts at y 16 below it.
TEST(ColorTrackBar, LaysOutTheFrameAsDesigned)
{
    TColorTrackBar bar;
    EXPECT_EQ(bar.size(), QSize(261, 21));
    EXPECT_EQ(bar.Bevel1->geometry(), QRect(4, 0, 257, 16));
    EXPECT_EQ(bar.ColorBar->geometry(), QRect(5, 1, 255, 15));
    EXPECT_EQ(bar.ColorPoint->pos(), QPoint(0, 16));
    EXPECT_FALSE(bar.SelPosition->isVisibleTo(&bar));
    EXPECT_EQ(bar.ColorPoint->cursor().shape(), Qt::PointingHandCursor);
    // The strip's cursor is compared by shape, image and hot spot, because a pixmap cursor's shape
    // alone cannot tell two such cursors apart.
    EXPECT_EQ(bar.ColorBar->cursor().shape(), PickCursor().shape());
    EXPECT_EQ(bar.ColorBar->cursor().pixmap().toImage(), PickCursor().pixmap().toImage());
    EXPECT_EQ(bar.ColorBar->cursor().hotSpot(), PickCursor().hotSpot());
    EXPECT_FALSE(bar.FDragging);
    EXPECT_FALSE(bar.FChanged);

    // SetBarWidth changes only the strip's width: 255 becomes 100 while its origin and height
    // stay.
    bar.SetBarWidth(100);
    EXPECT_EQ(bar.ColorBar->geometry(), QRect(5, 1, 100, 15));
    EXPECT_EQ(bar.BarWidth(), 100);
}

TEST(ColorTrackBar, MenuHoldsTheJumpsInOrder)
{
    TColorTrackBar bar;
    const QList<QAction *> items = bar.PopupMenu1->actions();
    // Compared as a whole list, so any added, dropped or reordered action fails here.
    ASSERT_EQ(items, (QList<QAction *>{bar.N1, bar.N3, bar.N2, bar.N4, bar.N5}));
    EXPECT_EQ(bar.N1->text(), QStringLiteral("最大值"));
    EXPECT_EQ(bar.N3->text(), QStringLiteral("中間值"));
    EXPECT_EQ(bar.N2->text(), QStringLiteral("最小值"));
    EXPECT_TRUE(bar.N4->isSeparator());
    EXPECT_EQ(bar.N5->text(), QStringLiteral("隨機值"));
}

TEST(ColorTrackBar, ContextMenuOnTheBarOpensTheJumps)
{
    Owner owner(255);
    // The strip gets a context-menu event at (20, 5); the menu is closed afterwards so it does not
    // outlive the slider.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 5), owner.bar.ColorBar->mapToGlobal(QPoint(20, 5)));
    QApplication::sendEvent(owner.bar.ColorBar, &menu);
    EXPECT_TRUE(owner.bar.PopupMenu1->isVisible());
    owner.bar.PopupMenu1->close();
}

TEST(ColorTrackBar, ThumbIsAnUpwardArrowUnderItsPosition)
{
    Owner owner(255);
    owner.bar.SetPosition(40);
    const QImage shot = owner.bar.grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    // The tip points at bar column 40, which is frame column 45.
    EXPECT_EQ(shot.pixel(45, 16), black);
    EXPECT_NE(shot.pixel(44, 16), black);
    EXPECT_NE(shot.pixel(46, 16), black);
    // Row 20 is the arrow's base, reaching from 41 to 49, four columns either side of the tip,
    // with 40 outside it.
    EXPECT_EQ(shot.pixel(41, 20), black);
    EXPECT_EQ(shot.pixel(49, 20), black);
    EXPECT_NE(shot.pixel(40, 20), black);
}

TEST(ColorTrackBar, ShowsThePictureTheOwnerPaints)
{
    Owner owner(100);
    {
        // BarPicture is painted in place; the painter's scope ends before update so the drawing is
        // complete when the strip repaints.
        QPainter painter(&owner.bar.BarPicture());
        // Columns 0 to 255 are painted, column x with red x and blue 255 - x, whatever the bar
        // width.
        for (int x = 0; x < 256; ++x) {
            painter.setPen(QColor(x, 0, 255 - x));
            painter.drawLine(x, 0, x, 15);
        }
    }
    owner.bar.ColorBar->update();
    // Repainting is asynchronous, so the first check waits; on a 100-wide strip, column 99 shows
    // picture column 99 unscaled, blue 255 - 99 = 156.
    EXPECT_EVENTUALLY_EQ(owner.bar.ColorBar->grab().toImage().pixel(10, 7), qRgb(10, 0, 245));
    EXPECT_EQ(owner.bar.ColorBar->grab().toImage().pixel(99, 0), qRgb(99, 0, 156));

    QImage green(256, 16, QImage::Format_RGB32);
    green.fill(Qt::green);
    // SetBarPicture replaces the whole picture with a 256 by 16 image, and the strip shows it
    // after a repaint.
    owner.bar.SetBarPicture(green);
    EXPECT_EVENTUALLY_EQ(owner.bar.ColorBar->grab().toImage().pixel(50, 7), qRgb(0, 255, 0));
}

TEST(ColorTrackBar, SetPositionMovesThumbAndTellsTheOwner)
{
    // Running at full width and at 100 shows that the thumb's limit follows SetBarWidth.
    for (int width : {255, 100}) {
        SCOPED_TRACE(width);
        Owner owner(width);
        // A position equal to the width puts the thumb's left edge at the width, its rightmost
        // allowed place.
        owner.bar.SetPosition(width);
        EXPECT_EQ(owner.bar.GetPosition(), width);
        EXPECT_EQ(owner.ThumbLeft(), width);
        EXPECT_EQ(owner.bar.SelPosition->text(), QString::number(width));
        EXPECT_EQ(owner.seen, QList<int>{width});

        // Only the thumb is kept on the bar; the value is taken as given.
        owner.bar.SetPosition(width + 20);
        EXPECT_EQ(owner.ThumbLeft(), width);
        EXPECT_EQ(owner.bar.GetPosition(), width + 20);
        owner.bar.SetPosition(-5);
        EXPECT_EQ(owner.ThumbLeft(), 0);
        EXPECT_EQ(owner.bar.GetPosition(), -5);
        // No drag move happened, so the owner never saw FChanged.
        EXPECT_EQ(owner.changedSeen, (QList<bool>{false, false, false}));
    }
}

TEST(ColorTrackBar, DraggingFollowsTheMouseAndStopsAtTheEnds)
{
    struct Case
    {
        int width, start;
        QList<int> mouseXs;     // frame x of each move
        QList<int> positions;   // thumb and position after each move
    };
    // After a move the position is the mouse frame x minus FDragStartX (5, the grip column),
    // clamped to 0..width. For example 135 - 5 = 130, -300 clamps to 0, 900 clamps to 255, and at
    // width 100 the x 3 gives -2 and clamps to 0.
    const Case cases[] = {
        {255, 100, {115, 135, 125}, {110, 130, 120}},
        {255, 100, {-300, 40}, {0, 35}},
        {255, 100, {900, 200}, {255, 195}},
        {255, 250, {261, 262}, {255, 255}},
        {100, 50, {-1, 500}, {0, 100}},
        {100, 50, {3, 20}, {0, 15}},
        {100, 90, {120, 80}, {100, 75}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " start " << c.start);
        // The document is built before Owner, so it outlives the slider that points at it.
        TColorDocument document;
        Owner owner(c.width);
        owner.bar.SetColorDocument(&document);
        owner.bar.SetPosition(c.start);
        // SetPosition itself notifies, so the lists are cleared to keep only what the drag sends.
        owner.seen.clear();
        owner.changedSeen.clear();

        owner.PressThumb();
        EXPECT_TRUE(owner.bar.FDragging);
        // FDragStartX holds the press point in thumb coordinates; the expected positions show it
        // being subtracted on each move.
        EXPECT_EQ(owner.bar.FDragStartX, kGrip.x());
        EXPECT_TRUE(document.FSuppressHistory);
        for (int i = 0; i < c.mouseXs.size(); ++i) {
            owner.MoveMouseToFrameX(c.mouseXs[i]);
            EXPECT_EQ(owner.ThumbLeft(), c.positions[i]);
            EXPECT_EQ(owner.bar.GetPosition(), c.positions[i]);
            EXPECT_EQ(owner.bar.SelPosition->text(), QString::number(c.positions[i]));
            EXPECT_TRUE(document.FSuppressHistory);
        }
        EXPECT_TRUE(document.History().isEmpty());
        // Each move reached the owner with its new position, FChanged set.
        QList<int> changes;
        // A move that leaves the position unchanged is not expected to notify, so a repeat such as
        // 255 after 255 is dropped from the expected list.
        for (int i = 0; i < c.positions.size(); ++i)
            if (i == 0 ? c.positions[i] != c.start : c.positions[i] != c.positions[i - 1])
                changes.append(c.positions[i]);
        EXPECT_EQ(owner.seen, changes);
        EXPECT_EQ(owner.changedSeen, QList<bool>(changes.size(), true));

        owner.ReleaseThumb();
        EXPECT_FALSE(owner.bar.FDragging);
        EXPECT_FALSE(document.FSuppressHistory);
        // The release records exactly one entry, however many moves came before it.
        EXPECT_EQ(document.History().size(), 1);
    }
}

TEST(ColorTrackBar, PressAndReleaseRecordsTheCurrentColourOnce)
{
    // Both buttons start a drag, so the right button also suppresses history and records on
    // release.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        TColorDocument document;
        // Nothing changes the colour during this drag, so this is the value the release must
        // record.
        document.Model().SetColor(0x00336699);
        int refreshes = 0;
        // The counter shows that the release refreshes ColorInfo followers exactly once.
        document.Follow(TFollowerKind::ColorInfo, &refreshes, [&] { ++refreshes; });
        Owner owner(255);
        owner.bar.SetColorDocument(&document);
        owner.bar.SetPosition(77);
        owner.seen.clear();

        owner.PressThumb(button);
        EXPECT_TRUE(document.FSuppressHistory);
        EXPECT_TRUE(document.History().isEmpty());
        owner.ReleaseThumb();

        // Recorded, and the windows that follow the colour refreshed.
        EXPECT_FALSE(document.FSuppressHistory);
        EXPECT_EQ(document.History(), QList<TColor>{0x00336699});
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(owner.bar.GetPosition(), 77);
        EXPECT_EQ(owner.ThumbLeft(), 77);
        EXPECT_TRUE(owner.seen.isEmpty());
        EXPECT_FALSE(owner.bar.FChanged);
    }
}

// A slider that sets no current colour is handed no document.
TEST(ColorTrackBar, ASliderThatSetsNoCurrentColourLeavesTheHistoryAlone)
{
    // The slider is never given a document, so FakeMainForm's suppressHistory flag and document
    // history must stay untouched through the whole drag.
    FakeMainForm main;
    main.model.SetColor(0x00336699);
    Owner owner(80);
    owner.bar.SetPosition(40);
    owner.seen.clear();

    owner.PressThumb();
    EXPECT_FALSE(main.suppressHistory);
    // 65 - 5 = 60, inside the 80-wide bar.
    owner.MoveMouseToFrameX(65);
    EXPECT_FALSE(main.suppressHistory);
    owner.ReleaseThumb();

    EXPECT_EQ(owner.bar.GetPosition(), 60);
    EXPECT_EQ(owner.seen, QList<int>{60});
    EXPECT_FALSE(owner.bar.FDragging);
    EXPECT_FALSE(main.suppressHistory);
    EXPECT_TRUE(main.document.History().isEmpty());
}

TEST(ColorTrackBar, MovesWithoutAPressAreIgnored)
{
    TColorDocument document;
    Owner owner(255);
    owner.bar.SetColorDocument(&document);
    owner.bar.SetPosition(60);
    owner.seen.clear();
    // held is set without a press, so the move carries the left button while FDragging is still
    // false.
    owner.held = Qt::LeftButton;
    owner.MoveMouseToFrameX(200);
    EXPECT_EQ(owner.ThumbLeft(), 60);
    EXPECT_EQ(owner.bar.GetPosition(), 60);
    EXPECT_TRUE(owner.seen.isEmpty());
    EXPECT_FALSE(owner.bar.FChanged);
}

TEST(ColorTrackBar, DragsWithoutAMainWindowStillMove)
{
    // With MainServices() null and no document, the drag still moves the thumb: 45 - 5 gives 40.
    ASSERT_EQ(MainServices(), nullptr);
    Owner owner(255);
    owner.PressThumb();
    owner.MoveMouseToFrameX(45);
    owner.ReleaseThumb();
    EXPECT_EQ(owner.bar.GetPosition(), 40);
    EXPECT_FALSE(owner.bar.FDragging);
}

TEST(ColorTrackBar, LeftClickOnTheBarSetsThePositionWithoutSuppressingHistory)
{
    struct Case
    {
        int width, x;
    };
    for (const Case &c : {Case{255, 0}, Case{255, 137}, Case{255, 254}, Case{100, 63}, Case{100, 99}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " x " << c.x);
        TColorDocument document;
        Owner owner(c.width);
        owner.bar.SetColorDocument(&document);
        // The start differs from the click point, so the click always changes the text and
        // notifies exactly once.
        owner.bar.SetPosition(c.x == 0 ? 1 : 0);
        owner.seen.clear();
        bool suppressedDuringChange = false;
        // A second listener reads FSuppressHistory at the moment the owner is told, not just
        // afterwards.
        QObject::connect(owner.bar.SelPosition, &QLineEdit::textChanged,
                         [&] { suppressedDuringChange |= document.FSuppressHistory; });

        // A strip x maps straight to the position, e.g. 137 gives 137, with no grip offset because
        // the click lands on the strip, not the thumb.
        QTest::mouseClick(owner.bar.ColorBar, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, 7));

        EXPECT_EQ(owner.bar.GetPosition(), c.x);
        EXPECT_EQ(owner.ThumbLeft(), c.x);
        EXPECT_EQ(owner.bar.SelPosition->text(), QString::number(c.x));
        EXPECT_EQ(owner.seen, QList<int>{c.x});
        EXPECT_FALSE(suppressedDuringChange);
        EXPECT_FALSE(document.FSuppressHistory);
        EXPECT_TRUE(document.History().isEmpty()) << "the owner's change handler records it";
        EXPECT_FALSE(owner.bar.FDragging);
    }
}

TEST(ColorTrackBar, OtherButtonsOnTheBarDoNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        TColorDocument document;
        Owner owner(255);
        owner.bar.SetColorDocument(&document);
        owner.bar.SetPosition(30);
        owner.seen.clear();
        QTest::mouseClick(owner.bar.ColorBar, button, Qt::NoModifier, QPoint(200, 7));
        EXPECT_EQ(owner.bar.GetPosition(), 30);
        EXPECT_EQ(owner.ThumbLeft(), 30);
        EXPECT_TRUE(owner.seen.isEmpty());
        EXPECT_FALSE(document.FSuppressHistory);
        EXPECT_TRUE(document.History().isEmpty());
        // A right click may open the jump menu, so it is closed before the next case.
        owner.bar.PopupMenu1->close();
    }
}

TEST(ColorTrackBar, MenuJumpsToMaximumMiddleAndMinimum)
{
    struct Case
    {
        int width;
        // A pointer to member picks N1, N3 or N2 for each case, applied to each fresh Owner's bar.
        QAction *TColorTrackBar::*item;
        int expected;
    };
    // The middle of 255 comes out as 128, and the middle of 100 as 50.
    const Case cases[] = {
        {255, &TColorTrackBar::N1, 255}, {255, &TColorTrackBar::N3, 128}, {255, &TColorTrackBar::N2, 0},
        {100, &TColorTrackBar::N1, 100}, {100, &TColorTrackBar::N3, 50},  {100, &TColorTrackBar::N2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " expected " << c.expected);
        Owner owner(c.width);
        // Starts away from the target, so the jump changes the text and reaches the owner once.
        owner.bar.SetPosition(c.expected == 0 ? 7 : 0);
        owner.seen.clear();
        (owner.bar.*c.item)->trigger();
        EXPECT_EQ(owner.bar.GetPosition(), c.expected);
        EXPECT_EQ(owner.ThumbLeft(), c.expected);
        EXPECT_EQ(owner.seen, QList<int>{c.expected});
    }
}

TEST(ColorTrackBar, RandomJumpStaysOnTheBar)
{
    for (int width : {255, 100}) {
        SCOPED_TRACE(width);
        Owner owner(width);
        std::set<int> drawn;
        // ASSERT ends the case at the first bad draw instead of reporting thousands; both ends are
        // allowed, so any value from 0 to width passes.
        for (int i = 0; i < 6000; ++i) {
            owner.bar.N5->trigger();
            const int p = owner.bar.GetPosition();
            ASSERT_GE(p, 0);
            ASSERT_LE(p, width);
            ASSERT_EQ(owner.ThumbLeft(), p);
            ASSERT_EQ(owner.bar.SelPosition->text(), QString::number(p));
            drawn.insert(p);
        }
        // So many draws reach both ends (a miss is below one in a billion).
        EXPECT_EQ(*drawn.begin(), 0);
        EXPECT_EQ(*drawn.rbegin(), width);
    }
}

}  // namespace

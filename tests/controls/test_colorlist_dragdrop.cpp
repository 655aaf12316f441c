/*
 * Checks dropping colours onto a colour list's list box and dragging its lines out. DragOver sends
 * Qt's enter, move, leave and drop events straight to the viewport, with payloads built by
 * CreateColorDragData from a panel or from a list's line. A dropped colour is inserted before the
 * line under the pointer, or appended below the last line, and the file is saved. For the main
 * list (tag 9999), its own lines are refused without Alt and moved with it. ScriptedDrags records
 * the drags a press or a move starts, and it can run a scripted drop while a drag is under way.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "ColorListTesting.h"
#include "controls/ColorDrag.h"
#include "platform/core/LineFile.h"
#include "support/FakeMainForm.h"
#include "support/ScriptedDrags.h"

using namespace colorlist_testing;

namespace {

// Copy and move are both offered with every drag event.
constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;

std::unique_ptr<QMimeData> PanelColour(TColor color)
{
    // A panel drag has no line, so its line is -1.
    return std::unique_ptr<QMimeData>(CreateColorDragData({kDragPanel, 0, color, -1, 0x1234}));
}

// A drag over the list box's viewport, as Qt delivers it: enter, move, drop.
struct DragOver
{
    QWidget *viewport;
    const QMimeData *data;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    // Returns whether the list accepted the drag, which decides whether later moves and the drop
    // are delivered as accepted.
    bool Enter(QPoint at) const
    {
        QDragEnterEvent event(at, kActions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    bool Move(QPoint at) const
    {
        QDragMoveEvent event(at, kActions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }
    void Leave() const
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(viewport, &event);
    }
    void Drop(QPoint at) const
    {
        // QDropEvent takes a floating-point position.
        QDropEvent event(QPointF(at), kActions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
    // Enter at `at` and drop there.
    void DropAt(QPoint at) const
    {
        // No move event comes between: the drop has to work from the enter position alone.
        Enter(at);
        Drop(at);
    }
};

class ColorListDragDrop : public ::testing::Test
{
protected:
    std::unique_ptr<TColorList> MainList(const QStringList &lines)
    {
        // Tag 9999 on both the list box and the list makes this the main list, whose own lines
        // move only with Alt.
        auto list = ShownList(lines);
        list->ListBox->Tag = 9999;
        list->Tag = 9999;
        list->FAcceptDrops = true;
        // A file in the temporary directory, so that every accepted drop can be checked against
        // what was saved.
        list->SetFileName(dir.filePath(QStringLiteral("main.color")));
        return list;
    }

    // The payload of a line of `list` dragged by the user.
    static std::unique_ptr<QMimeData> LineOf(const TColorList &list, int line)
    {
        // A line that is not a 32-bit integer, such as a label, a separator or "99999999999",
        // carries clNone.
        TColor color = clNone;
        bool ok = false;
        const int value = list.Line(line).toInt(&ok);
        if (ok)
            color = value;
        return std::unique_ptr<QMimeData>(CreateColorDragData(
            {kDragListBox, list.ListBox->Tag, color, line, reinterpret_cast<quintptr>(list.ListBox)}));
    }

    static QPoint BelowTheLines(const TColorList &list)
    {
        // 30 pixels below the last line's rectangle lies empty space, which counts as "below the
        // last line" (-1).
        return LineRect(list, list.Count() - 1).bottomLeft() + QPoint(20, 30);
    }

    QStringList Saved(const TColorList &list) const
    {
        QStringList lines;
        ReadLineFile(list.FileName(), lines);
        return lines;
    }

    QTemporaryDir dir;
    FakeMainForm main;
};

TEST_F(ColorListDragDrop, DroppedColourGoesBeforeTheLineUnderThePointer)
{
    struct Case
    {
        // 255 is 0x0000FF, the colour dropped in every case.
        int line;  // under the pointer, -1 below the last line
        QStringList expected;
    } cases[] = {
        {0, {"255", "1", "2", "3"}},
        {1, {"1", "255", "2", "3"}},
        {2, {"1", "2", "255", "3"}},
        {-1, {"1", "2", "3", "255"}},
    };
    for (const Case &c : cases) {
        auto list = ShownList({"1", "2", "3"});
        list->FAcceptDrops = true;
        list->SetFileName(dir.filePath(QStringLiteral("list.color")));
        const auto data = PanelColour(0x0000FF);
        const DragOver drag{list->ListBox->viewport(), data.get()};
        const QPoint at = c.line >= 0 ? LineCentre(*list, c.line) : BelowTheLines(*list);
        EXPECT_TRUE(drag.Enter(at));
        EXPECT_TRUE(drag.Move(at));
        drag.Drop(at);
        EXPECT_EQ(list->Lines(), c.expected) << "line " << c.line;
        EXPECT_EQ(Saved(*list), c.expected);
        // No drop marker is left after the drop.
        EXPECT_FALSE(list->ListBox->HasDropMark());
    }
}

TEST_F(ColorListDragDrop, DropsAreRefusedWhileTheListTakesNone)
{
    // Drops are off by default, so the enter and the move are both refused and the drop adds
    // nothing.
    auto list = ShownList({"1", "2"});
    const auto data = PanelColour(0x0000FF);
    const DragOver drag{list->ListBox->viewport(), data.get()};
    EXPECT_FALSE(drag.Enter(LineCentre(*list, 0)));
    EXPECT_FALSE(drag.Move(LineCentre(*list, 0)));
    EXPECT_FALSE(list->ListBox->HasDropMark());
    drag.Drop(LineCentre(*list, 0));
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2"}));
}

TEST_F(ColorListDragDrop, OnlyTheProgramsOwnColourDragsAreTaken)
{
    auto list = ShownList({"1"});
    list->FAcceptDrops = true;
    QMimeData text;
    // Plain text that looks like a colour number is still refused.
    text.setText(QStringLiteral("255"));
    const DragOver drag{list->ListBox->viewport(), &text};
    EXPECT_FALSE(drag.Enter(LineCentre(*list, 0)));
    drag.Drop(LineCentre(*list, 0));

    const auto none = PanelColour(clNone);  // a source without a colour
    const DragOver noColour{list->ListBox->viewport(), none.get()};
    // A panel drag with no colour is accepted on entry, but the drop adds no line.
    EXPECT_TRUE(noColour.Enter(LineCentre(*list, 0)));
    noColour.Drop(LineCentre(*list, 0));
    EXPECT_EQ(list->Lines(), QStringList{"1"});
}

TEST_F(ColorListDragDrop, MarkerShowsWhereTheDropWouldGo)
{
    auto list = ShownList({"1", "2", "3"});
    list->FAcceptDrops = true;
    const auto data = PanelColour(0x00FF00);
    const DragOver drag{list->ListBox->viewport(), data.get()};
    const int width = list->ListBox->viewport()->width();

    drag.Enter(LineCentre(*list, 1));
    EXPECT_EQ(list->FDropMarkIndex, 1);
    // The marker is 2 pixels high across the whole viewport, on the top edge of the line under the
    // pointer.
    EXPECT_EQ(list->ListBox->DropMark(), QRect(0, LineRect(*list, 1).top(), width, 2));
    QImage shown = ShownLines(*list);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 1).top()), 0x0000FF);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 1).top() + 1), 0x0000FF);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 1).top() + 2), 0xFFFFFF);

    // Below the last line the index is -1, and the marker moves to the last line's bottom edge.
    drag.Move(BelowTheLines(*list));
    EXPECT_EQ(list->FDropMarkIndex, -1);
    EXPECT_EQ(list->ListBox->DropMark(), QRect(0, LineRect(*list, 2).bottom() - 1, width, 2));
    shown = ShownLines(*list);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 2).bottom()), 0x0000FF);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 1).top()), 0xFFFFFF) << "the old marker is gone";

    // Leaving removes the marker and its pixels.
    drag.Leave();
    EXPECT_FALSE(list->ListBox->HasDropMark());
    shown = ShownLines(*list);
    EXPECT_EQ(PixelAt(shown, 40, LineRect(*list, 2).bottom()), 0xFFFFFF);
}

TEST_F(ColorListDragDrop, MainListLinesMoveOnlyWithAlt)
{
    auto list = MainList({"1", "2", "3", "4"});
    const auto data = LineOf(*list, 3);
    const DragOver plain{list->ListBox->viewport(), data.get()};
    // Without Alt, the main list refuses its own line: no marker, no change and no file written.
    EXPECT_FALSE(plain.Enter(LineCentre(*list, 0)));
    EXPECT_FALSE(list->ListBox->HasDropMark());
    plain.Drop(LineCentre(*list, 0));
    EXPECT_EQ(list->Lines(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(QFile::exists(list->FileName()));
}

TEST_F(ColorListDragDrop, AltMovesExactlyTheDraggedLine)
{
    struct Case
    {
        int from;
        int to;  // line under the pointer, -1 below the last line
        QStringList expected;
        int selected;
    } cases[] = {
        {3, 0, {"4", "1", "2", "3"}, 0},   // up
        {2, 1, {"1", "3", "2", "4"}, 1},   // up by one
        {0, 2, {"2", "1", "3", "4"}, 1},   // down
        {0, -1, {"2", "3", "4", "1"}, 3},  // to the end
        {1, 1, {"1", "2", "3", "4"}, 1},   // onto itself
        {1, 2, {"1", "2", "3", "4"}, 1},   // before the next line: where it is
    };
    for (const Case &c : cases) {
        auto list = MainList({"1", "2", "3", "4"});
        list->SetItemIndex(c.from);
        const auto data = LineOf(*list, c.from);
        const DragOver drag{list->ListBox->viewport(), data.get(), Qt::AltModifier};
        const QPoint at = c.to >= 0 ? LineCentre(*list, c.to) : BelowTheLines(*list);
        EXPECT_TRUE(drag.Enter(at));
        drag.Drop(at);
        EXPECT_EQ(list->Lines(), c.expected) << c.from << " to " << c.to;
        EXPECT_EQ(list->GetItemIndex(), c.selected) << c.from << " to " << c.to;
        EXPECT_EQ(Saved(*list), c.expected);
        EXPECT_EQ(list->FDropMarkIndex, -1);
    }
}

TEST_F(ColorListDragDrop, MoveTakesTheDraggedLineNotADuplicate)
{
    auto list = MainList({"7", " a", "7", " b"});
    const auto data = LineOf(*list, 2);
    const DragOver drag{list->ListBox->viewport(), data.get(), Qt::AltModifier};
    drag.DropAt(LineCentre(*list, 1));
    EXPECT_EQ(list->Lines(), (QStringList{"7", "7", " a", " b"}));

    auto labels = MainList({" x", " y", " z"});
    const auto last = LineOf(*labels, 2);
    const DragOver up{labels->ListBox->viewport(), last.get(), Qt::AltModifier};
    // A label has no colour, but it still moves by its line index.
    up.DropAt(LineCentre(*labels, 0));
    EXPECT_EQ(labels->Lines(), (QStringList{" z", " x", " y"}));
}

TEST_F(ColorListDragDrop, AltPressStartsADragOfTheLineAtOnce)
{
    ScriptedDrags drags;
    auto list = MainList({"1", "-", " label", "99999999999", "255"});
    for (int line = 0; line < list->Count(); ++line) {
        // With Alt, a press alone starts the drag, with no move needed.
        QTest::mousePress(list->ListBox->viewport(), Qt::LeftButton, Qt::AltModifier, LineCentre(*list, line));
        QTest::mouseRelease(list->ListBox->viewport(), Qt::LeftButton, Qt::AltModifier, LineCentre(*list, line));
        ASSERT_EQ(drags.Started().size(), line + 1);
        const auto payload = ReadColorDragData(drags.Started().last().get());
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->className, QStringLiteral("TListBox"));
        EXPECT_EQ(payload->tag, 9999);
        EXPECT_EQ(payload->line, line);
        EXPECT_EQ(payload->source, reinterpret_cast<quintptr>(list->ListBox));
        const TColor expected = line == 0 ? 1 : line == 4 ? 255 : clNone;
        EXPECT_EQ(payload->color, expected) << "line " << line;
    }

    QTest::mousePress(list->ListBox->viewport(), Qt::LeftButton, {}, LineCentre(*list, 0));
    QTest::mouseRelease(list->ListBox->viewport(), Qt::LeftButton, {}, LineCentre(*list, 0));
    EXPECT_EQ(drags.Started().size(), 5) << "no drag without Alt";
}

TEST_F(ColorListDragDrop, AltDragAndDropWithinTheMainList)
{
    ScriptedDrags drags;
    auto list = MainList({"1", "2", "3", "4"});
    // The drop is delivered while the drag is still running, the way a real drag loop would
    // deliver it.
    drags.whileDragging = [&](const QMimeData *data) {
        const DragOver drag{list->ListBox->viewport(), data, Qt::AltModifier};
        drag.Enter(LineCentre(*list, 0));
        drag.Move(LineCentre(*list, 1));
        drag.Drop(LineCentre(*list, 1));
    };
    QTest::mousePress(list->ListBox->viewport(), Qt::LeftButton, Qt::AltModifier, LineCentre(*list, 3));
    QTest::mouseRelease(list->ListBox->viewport(), Qt::LeftButton, Qt::AltModifier, LineCentre(*list, 3));
    EXPECT_EQ(list->Lines(), (QStringList{"1", "4", "2", "3"}));
    EXPECT_EQ(Saved(*list), list->Lines());
    EXPECT_FALSE(list->ListBox->HasDropMark());
}

TEST_F(ColorListDragDrop, DragAutomaticStartsAfterTheDragDistance)
{
    ScriptedDrags drags;
    auto list = ShownList({"1", "2"});
    list->ListBox->DragAutomatic = true;
    const QPoint from = LineCentre(*list, 1);
    QTest::mousePress(list->ListBox->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent near(QEvent::MouseMove, from + QPoint(1, 0), list->ListBox->viewport()->mapToGlobal(from),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->ListBox->viewport(), &near);
    // One pixel is under the drag distance, so no drag starts yet.
    EXPECT_TRUE(drags.Started().isEmpty());
    const QPoint far = from + QPoint(QApplication::startDragDistance() + 1, 0);
    QMouseEvent move(QEvent::MouseMove, far, list->ListBox->viewport()->mapToGlobal(far), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->ListBox->viewport(), &move);
    ASSERT_EQ(drags.Started().size(), 1);
    // The drag carries the pressed line's colour, 2.
    EXPECT_EQ(ReadColorDragData(drags.Started()[0].get())->color, 2);
    QTest::mouseRelease(list->ListBox->viewport(), Qt::LeftButton, {}, far);
}

TEST_F(ColorListDragDrop, OtherListsLinesAreColoursToTheMainList)
{
    auto source = ShownList({"255", " label"});
    auto list = MainList({"1"});
    const auto colour = LineOf(*source, 0);
    const DragOver drag{list->ListBox->viewport(), colour.get()};
    // A line from a list that is not the main list is just a colour to the main list: it is taken
    // without Alt and copied in, and the source keeps its lines.
    EXPECT_TRUE(drag.Enter(LineCentre(*list, 0)));
    drag.Drop(LineCentre(*list, 0));
    EXPECT_EQ(list->Lines(), (QStringList{"255", "1"}));
    EXPECT_EQ(source->Lines(), (QStringList{"255", " label"}));

    const auto label = LineOf(*source, 1);
    const DragOver noColour{list->ListBox->viewport(), label.get()};
    // A label line has no colour, so dropping it adds nothing.
    noColour.DropAt(LineCentre(*list, 0));
    EXPECT_EQ(list->Lines(), (QStringList{"255", "1"}));
}

}  // namespace

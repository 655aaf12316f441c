// The pointer by device pixels: which device pixel holds a point in window
// coordinates, and moving and reading the pointer through the window
// system (these tests also run at scale 2).
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "DevicePointer.h"
#include "Eventually.h"
#include "platform/Pointer.h"

namespace {

TEST(Pointer, DevicePixelAtTruncatesToThePixelHoldingThePoint)
{
    const struct
    {
        QPointF pos;
        qreal ratio;
        QPoint pixel;
    } cases[] = {
        {{1005.5, 712.5}, 2, {2011, 1425}}, {{1006, 713}, 2, {2012, 1426}}, {{1005.75, 0.25}, 2, {2011, 0}},
        {{2011 / 1.5, 1425 / 1.5}, 1.5, {2011, 1425}}, {{10 / 3.0, 11 / 3.0}, 3, {10, 11}},
        {{3, 4}, 1, {3, 4}},   {{3.9, 4.99}, 1, {3, 4}},    {{-0.5, -0.25}, 2, {-1, -1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DevicePixelAt(c.pos, c.ratio), c.pixel) << c.pos.x() << "," << c.pos.y() << " at " << c.ratio;
}

TEST(Pointer, MovesAndReadsThePointerByDevicePixels)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.devicePixelRatioF();
    const auto pixel = [&] { return DevicePixelAt(PointerPosition(&window), ratio); };

    WarpPointer(&window, {21, 31});
    EXPECT_EVENTUALLY_EQ(pixel(), QPoint(21, 31));
    EXPECT_EQ(PointerPosition(&window), QPointF(21, 31) / ratio);
    const QPoint steps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-3, 2}};
    QPoint expected(21, 31);
    for (const QPoint &step : steps) {
        MovePointerBy(step);
        expected += step;
        EXPECT_EVENTUALLY_EQ(pixel(), expected);
    }
}

} // namespace

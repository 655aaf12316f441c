// Tool windows that remember their place, under a window manager: each comes
// back to the very pixel where it was closed, time after time and across a
// restart, and a remembered place beyond any edge of the screen brings the
// whole frame back onto it.
#include "DesktopTesting.h"

namespace {

class WindowPlaces : public ToolWindowTest
{
protected:
    QString FormName() const { return QString::fromLatin1(GetParam().formName); }
};

TEST_P(WindowPlaces, ComesBackToTheSamePixel)
{
    // Moved somewhere new each time, then closed as it stands, and once
    // closed where it opened.
    const std::optional<QPoint> moves[] = {QPoint(120, 90), QPoint(731, 403), std::nullopt, QPoint(37, 612)};
    std::optional<QPoint> closedAt;
    for (const auto &move : moves) {
        QWidget *window = Open();
        ASSERT_NE(window, nullptr) << "never framed";
        if (closedAt) {
            EXPECT_EQ(ClientCorner(window), *closedAt) << "reopened";
        }
        if (move) {
            ASSERT_TRUE(DragFrameTo(window, *move));
        }
        closedAt = ClientCorner(window);
        ASSERT_TRUE(Close(window));
        EXPECT_EQ(SavedKeys(FormName()), *closedAt);
    }

    RestartMainWindow();
    QWidget *window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ClientCorner(window), *closedAt) << "after a restart";
    ASSERT_TRUE(Close(window));
    EXPECT_EQ(SavedKeys(FormName()), *closedAt);
}

TEST_P(WindowPlaces, APlaceBeyondAnEdgeBringsTheWholeFrameOntoTheScreen)
{
    const QPoint stored[] = {
        {-99999, -99999}, {-500, 300}, {300, -500}, {5000, 300}, {300, 5000}, {999999, 999999}, {-500, 5000},
    };
    for (const QPoint place : stored) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(place.x()).arg(place.y()).toStdString());
        WriteKeys(FormName(), place);
        QWidget *window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EVENTUALLY(Screen().contains(Frame(window)));
        // The window's own idea of its place is the one the window manager
        // shows, so that is what it keeps.
        const QPoint shown = ClientCorner(window);
        EXPECT_EQ(window->geometry().topLeft(), shown);
        ASSERT_TRUE(Close(window));
        EXPECT_EQ(SavedKeys(FormName()), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPlaces, ::testing::ValuesIn(kPlacedWindows), ToolWindowName);

} // namespace

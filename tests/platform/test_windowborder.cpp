// The border kinds: which frame, which buttons.
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/WindowBorder.h"

namespace {

// Each case pairs a border kind with its full expected flags; `titled` is the title, system-menu
// and customize hints shared by the titled kinds. With CustomizeWindowHint set, only the button
// hints listed appear, so bsSingle has no maximize button.
TEST(WindowBorder, EachKindHasItsFrameAndButtons)
{
    constexpr Qt::WindowFlags titled = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    const struct
    {
        TFormBorderStyle style;
        Qt::WindowFlags flags;
    } cases[] = {
        {TFormBorderStyle::bsNone, Qt::Window | Qt::FramelessWindowHint},
        {TFormBorderStyle::bsSingle, Qt::Window | titled | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint},
        {TFormBorderStyle::bsSizeable,
         Qt::Window | titled | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint},
        {TFormBorderStyle::bsDialog, Qt::Dialog | titled | Qt::WindowCloseButtonHint},
        {TFormBorderStyle::bsToolWindow, Qt::Tool | titled | Qt::WindowCloseButtonHint},
    };
    // Each kind is checked twice: once against the pure mapping of BorderFlags, and once against
    // what SetBorderStyle leaves on a fresh widget.
    for (const auto &c : cases) {
        // On failure, the kind's integer value is printed to show which case broke.
        SCOPED_TRACE(int(c.style));
        EXPECT_EQ(BorderFlags(c.style), c.flags);
        QWidget window;
        SetBorderStyle(&window, c.style);
        EXPECT_EQ(window.windowFlags(), c.flags);
    }
}

TEST(WindowBorder, AWindowKeepsStayingOnTop)
{
    // The window starts out on top. The test then changes its kind twice, from Tool to Dialog, and
    // expects the other flags to be replaced while the stay-on-top hint survives both changes.
    QWidget window(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    SetBorderStyle(&window, TFormBorderStyle::bsToolWindow);
    EXPECT_EQ(window.windowFlags(), BorderFlags(TFormBorderStyle::bsToolWindow) | Qt::WindowStaysOnTopHint);
    SetBorderStyle(&window, TFormBorderStyle::bsDialog);
    EXPECT_EQ(window.windowFlags(), BorderFlags(TFormBorderStyle::bsDialog) | Qt::WindowStaysOnTopHint);
}

} // namespace

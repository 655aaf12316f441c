#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/ProgramStyle.h"

namespace {

QImage Picture(const QIcon &icon, int side)
{
    return icon.pixmap(side).toImage();
}

// The application runs with the program's style over the toolkit's own.
TEST(ProgramStyle, IsTheApplicationsStyleOverTheToolkitsOwn)
{
    auto *style = dynamic_cast<ProgramStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->baseStyle(), nullptr);
    EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("fusion"));
}

// The overflow buttons' pictures, read when first drawn, are the toolkit's,
// left to right and right to left, at every size it has.
TEST(ProgramStyle, ExtensionButtonsShowTheToolkitsPictures)
{
    auto *style = dynamic_cast<ProgramStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QStyle *toolkit = style->baseStyle();
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QIcon icon = style->standardIcon(which);
        const QIcon expected = toolkit->standardIcon(which);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (int side : {5, 8, 16, 20, 32})
            EXPECT_EQ(Picture(icon, side), Picture(expected, side)) << side;
        EXPECT_EQ(Picture(style->standardIcon(which, &rightToLeft), 16),
                  Picture(toolkit->standardIcon(which, &rightToLeft), 16));
    }
    // Other pictures are the toolkit's as they come.
    EXPECT_EQ(Picture(style->standardIcon(QStyle::SP_ArrowUp), 16),
              Picture(toolkit->standardIcon(QStyle::SP_ArrowUp), 16));
}

// A menu bar and a tool bar too narrow for their items show the overflow
// button with the toolkit's picture.
TEST(ProgramStyle, NarrowBarsShowTheirOverflowButton)
{
    QMainWindow window;
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(QStringLiteral("選單%1").arg(i));
    auto *bar = window.addToolBar(QStringLiteral("bar"));
    for (int i = 0; i < 12; ++i)
        bar->addAction(QStringLiteral("動作%1").arg(i));
    window.resize(120, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *style = dynamic_cast<ProgramStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const QImage expected =
        Picture(style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16);
    int shown = 0;
    for (QToolButton *button : window.findChildren<QToolButton *>()) {
        if (!button->isVisible() || button->defaultAction())
            continue;
        ++shown;
        EXPECT_EQ(Picture(button->icon(), 16), expected) << button->objectName().toStdString();
    }
    EXPECT_EQ(shown, 2) << "the menu bar's and the tool bar's";
}

} // namespace

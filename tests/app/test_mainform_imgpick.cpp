// The main window's command for the image colour picker: menu "工具", item
// "圖像取色", a new picker each time, each a window of its own.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "MainFormTesting.h"
#include "tools/frmImgPick.h"

namespace {

TEST_F(MainFormTest, ImagePickerCommandOpensANewPickerEachTime)
{
    EXPECT_EQ(form->N55->text(), QStringLiteral("圖像取色"));
    EXPECT_TRUE(form->MenuTools->actions().contains(form->N55));
    EXPECT_EQ(form->MenuTools->title(), QStringLiteral("工具"));

    form->N55->trigger();
    QPointer<TImgPick> first = ImgPick;
    ASSERT_FALSE(first.isNull());
    form->N55->trigger();
    QPointer<TImgPick> second = ImgPick;
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowType(), Qt::Window);
    EXPECT_EQ(second->parentWidget(), nullptr);
    delete first.data();
    delete second.data();
}

} // namespace

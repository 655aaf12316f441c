// The main window's command for the colour information window: it opens the
// window once, the window follows the main window's colour, and its choice of
// custom template is the main window's.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "Eventually.h"
#include "MainFormTesting.h"
#include "platform/core/ColorConvert.h"
#include "platform/Shape.h"
#include "tools/frmColorInfo.h"

namespace {

class ColorInfoCommandTest : public MainFormTest
{
protected:
    void TearDown() override
    {
        delete ColorInfoForm.data();
        MainFormTest::TearDown();
    }
};

} // namespace

TEST_F(ColorInfoCommandTest, OpensOnceAndFollowsTheCurrentColour)
{
    ASSERT_TRUE(form->MenuTools->actions().contains(form->N65));
    EXPECT_EQ(form->N65->text(), QStringLiteral("色彩資訊"));
    form->N65->trigger();
    ASSERT_FALSE(ColorInfoForm.isNull());
    TColorInfoForm *info = ColorInfoForm;
    form->N65->trigger();
    EXPECT_EQ(ColorInfoForm.data(), info);

    form->FColor.SetColor(TColorModel::MakeColor(255, 128, 0));
    EXPECT_EQ(info->StaticText1->palette().color(QPalette::Window), QColor(255, 128, 0));
    EXPECT_EQ(info->Label3->text(), QStringLiteral("暖色系"));
    Type(form->EditBlue, QStringLiteral("255"));
    EXPECT_EQ(info->StaticText1->palette().color(QPalette::Window), QColor(255, 128, 255));

    // A click on a derived colour makes it the main window's colour.
    QTest::mouseClick(info->ShpGreyColor, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), TColorModel::GreyOf(TColorModel::MakeColor(255, 128, 255)));
}

TEST_F(ColorInfoCommandTest, TheTemplateChoiceIsTheMainWindows)
{
    form->N65->trigger();
    TColorInfoForm *info = ColorInfoForm;
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));
    QTabBar *tabs = info->Page1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    form->FColor.SetColor(TColorModel::MakeColor(255, 128, 0));
    info->N21->trigger();
    EXPECT_EQ(form->CustomCodeIndex(), 2);
    EXPECT_EQ(info->CustomCode->text(), form->ExpandCustomCode(form->FColor.GetColor(), form->ColorDocument().CustomCode(2)));
    EXPECT_EQ(info->CustomCode->text(), QStringLiteral("R255 , G128 , B0"));
}

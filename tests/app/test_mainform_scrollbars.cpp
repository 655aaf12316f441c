// The main window's command for the scroll-bar designer: it opens the window
// once, and the window follows the main window's colour in automatic mode
// only.
#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "MainFormTesting.h"
#include "platform/Shape.h"
#include "tools/frmScrollbars.h"

namespace {

class ScrollbarsCommandTest : public MainFormTest
{
protected:
    void TearDown() override
    {
        delete ScrollbarsForm.data();
        MainFormTest::TearDown();
    }
};

} // namespace

TEST_F(ScrollbarsCommandTest, OpensOnceAndFollowsInAutomaticModeOnly)
{
    ASSERT_TRUE(form->MenuTools->actions().contains(form->N78));
    EXPECT_EQ(form->N78->text(), QStringLiteral("網頁捲軸配色工具"));
    form->N78->trigger();
    ASSERT_FALSE(ScrollbarsForm.isNull());
    TScrollbarsForm *designer = ScrollbarsForm;
    form->N78->trigger();
    EXPECT_EQ(ScrollbarsForm.data(), designer);

    const TColor layoutFace = designer->shp_face_color->BrushColor();
    form->FColor.SetColor(TColorModel::MakeColor(0, 0, 255));
    EXPECT_EQ(designer->shp_face_color->BrushColor(), layoutFace);

    QTest::mouseClick(designer->RdoAuto, Qt::LeftButton);
    designer->CmbModel->setCurrentIndex(1);
    Type(form->EditRed, QStringLiteral("200"));
    EXPECT_EQ(designer->shp_face_color->BrushColor(), TColorModel::MakeColor(200, 0, 255));

    // A part's colour becomes the main window's colour.
    QTest::mouseClick(designer->shp_highlight_color, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF);
}

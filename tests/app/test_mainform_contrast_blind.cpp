// The contrast checker with the real main window: its command, pick mode
// with OK and Cancel, and the main window given back by every way of
// closing the checker.
#include <QAction>
#include <QToolButton>

#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "tools/frmContrast.h"

namespace {

class ContrastCommandTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        delete ContrastForm.data();
        SettingsTest::TearDown();
    }

    TContrastForm *OpenChecker()
    {
        form->N21->trigger();
        if (!ContrastForm || !QTest::qWaitForWindowExposed(ContrastForm.data()))
            ADD_FAILURE() << "the checker did not open";
        return ContrastForm;
    }

    void ExpectMainWindowFree()
    {
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(form->N18->isEnabled());
        EXPECT_TRUE(form->N21->isEnabled());
    }
};

TEST_F(ContrastCommandTest, TheCommandOpensTheCheckerAndHoldsTheMainWindow)
{
    form->FColor.SetColor(0x123456);
    form->Panel9->SetColor(0xABCDEF);
    TContrastForm *checker = OpenChecker();
    EXPECT_EQ(form->N21->text(), QStringLiteral("對比度工具"));
    EXPECT_EQ(checker->Panel1->Color(), 0x123456);
    EXPECT_EQ(checker->Panel2->Color(), 0xABCDEF);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(checker->isEnabled()) << "a window of its own, not a child of the main window";
}

TEST_F(ContrastCommandTest, PickModeOkAndCancel)
{
    form->FColor.SetColor(0);
    form->Panel9->SetColor(0xFFFFFF);
    TContrastForm *checker = OpenChecker();

    // The background picked: the main window is lent, then held again.
    QTest::mouseClick(checker->Panel2, Qt::LeftButton);
    EXPECT_FALSE(checker->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->N18->isEnabled());
    EXPECT_FALSE(form->N21->isEnabled());
    form->FColor.SetRGB(20, 255, 255);
    QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
    EXPECT_TRUE(checker->isVisible());
    EXPECT_EQ(checker->Panel2->Color(), TColorModel::MakeColor(20, 255, 255));
    EXPECT_EQ(checker->StaticText1->text(), QStringLiteral("對比度：70 %   強烈"));
    EXPECT_FALSE(form->isEnabled());

    // Cancelled: the foreground stays.
    QTest::mouseClick(checker->Panel1, Qt::LeftButton);
    form->FColor.SetRGB(1, 2, 3);
    QTest::mouseClick(form->SpeedButton16, Qt::LeftButton);
    EXPECT_TRUE(checker->isVisible());
    EXPECT_EQ(checker->Panel1->Color(), 0);
    EXPECT_FALSE(form->isEnabled());

    checker->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ContrastForm.isNull());
    ExpectMainWindowFree();
}

TEST_F(ContrastCommandTest, EveryWayOfClosingGivesTheMainWindowBack)
{
    ScriptedNameDialog names;
    const std::function<void(TContrastForm *)> ways[] = {
        [](TContrastForm *checker) { QTest::mouseClick(checker->SpeedButton4, Qt::LeftButton); },
        [](TContrastForm *checker) { checker->close(); },
        [](TContrastForm *checker) { QTest::mouseClick(checker->SpeedButton2, Qt::LeftButton); },
        // After a pick, as well.
        [this](TContrastForm *checker) {
            QTest::mouseClick(checker->Panel1, Qt::LeftButton);
            QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
            checker->close();
        },
    };
    int way = 0;
    for (const auto &close : ways) {
        SCOPED_TRACE(way++);
        // Saving needs a list: the new-list dialog gives one.
        names.Answer(QStringLiteral("配對%1").arg(way));
        close(OpenChecker());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ContrastForm.isNull());
        ExpectMainWindowFree();
    }
}

} // namespace

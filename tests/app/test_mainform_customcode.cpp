// The main window's command for the custom colour-code editor: the main
// window is disabled while the editor is open and enabled again however it
// closes; confirmed templates reach the main window, its settings file, its
// copy command and the colour information window; the command is off while
// a tool window borrows the main window in pick mode.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "SettingsTesting.h"
#include "tools/frmColorInfo.h"
#include "tools/frmCustomCode.h"

namespace {

// Fixture for the custom colour-code command. TearDown deletes the editor and the colour
// information window, which any test may have left open.
class CustomCodeCommandTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        delete CustomCodeForm.data();
        delete ColorInfoForm.data();
        SettingsTest::TearDown();
    }

    // Triggers N93 and returns CustomCodeForm. EXPECT_FALSE lets the test go on, so the result can
    // be null after a failure.
    TCustomCodeForm *Open()
    {
        form->N93->trigger();
        EXPECT_FALSE(CustomCodeForm.isNull());
        return CustomCodeForm;
    }
};

} // namespace

TEST_F(CustomCodeCommandTest, ConfirmedTemplatesReachEveryUser)
{
    ASSERT_TRUE(form->MenuCodes->actions().contains(form->N93));
    EXPECT_EQ(form->N93->text(), QStringLiteral("設置自訂色碼"));
    // The colour (255, 128, 0) feeds both the information window that N65 opens and the editor's
    // preview.
    form->FColor.SetColor(TColorModel::MakeColor(255, 128, 0));
    form->N65->trigger();
    TColorInfoForm *info = ColorInfoForm;
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));
    QTabBar *tabs = info->Page1->tabBar();
    // Clicks the centre of the second tab's rectangle, which is the tab that shows the custom
    // code.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(info->CustomCode->text(), QStringLiteral("C0 , M50 , Y100 , K0"));

    // Opening the editor disables the main window. The editor is made to stay on top, so it cannot
    // fall behind that window.
    TCustomCodeForm *editor = Open();
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(editor->Label1->text(), QStringLiteral("預覽 : C0 , M50 , Y100 , K0"));
    // The preview follows each edit of the template. Here the {R%}, {G%} and {B%} fields turn 255,
    // 128 and 0 into 100, 50 and 0.
    editor->edtCode->setText(QStringLiteral("rgb({R%}%,{G%}%,{B%}%)"));
    EXPECT_EQ(editor->Label1->text(), QStringLiteral("預覽 : rgb(100%,50%,0%)"));
    // btn1 confirms the template. After that the main window is enabled again, and the template is
    // stored as CustomCode(1) and written as CustomCode1.
    QTest::mouseClick(editor->btn1, Qt::LeftButton);

    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->ColorDocument().CustomCode(1), QStringLiteral("rgb({R%}%,{G%}%,{B%}%)"));
    EXPECT_EQ(Value(QStringLiteral("config"), QStringLiteral("CustomCode1")), QStringLiteral("rgb({R%}%,{G%}%,{B%}%)"));
    // CustomCode2 keeps its own template, so confirming one template rewrites only its own key.
    EXPECT_EQ(Value(QStringLiteral("config"), QStringLiteral("CustomCode2")), QStringLiteral("R{R} , G{G} , B{B}"));
    EXPECT_EQ(info->CustomCode->text(), QStringLiteral("rgb(100%,50%,0%)"));
    // N110 copies the current colour formatted by the new template.
    form->N110->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("rgb(100%,50%,0%)"));

    // The next start reads them.
    Restart();
    EXPECT_EQ(form->ColorDocument().CustomCode(1), QStringLiteral("rgb({R%}%,{G%}%,{B%}%)"));
}

TEST_F(CustomCodeCommandTest, TheMainWindowIsEnabledAfterEveryWayOfClosing)
{
    // The three ways of closing the editor: btn1, btn2 and the window's own close.
    const std::pair<const char *, void (*)(TCustomCodeForm *)> ways[] = {
        {"confirm", [](TCustomCodeForm *editor) { QTest::mouseClick(editor->btn1, Qt::LeftButton); }},
        {"cancel", [](TCustomCodeForm *editor) { QTest::mouseClick(editor->btn2, Qt::LeftButton); }},
        {"the window's close", [](TCustomCodeForm *editor) { editor->close(); }},
    };
    for (const auto &[how, close] : ways) {
        TCustomCodeForm *editor = Open();
        EXPECT_FALSE(form->isEnabled()) << how;
        // A second command shows the same editor.
        EXPECT_EQ(Open(), editor);
        close(editor);
        // Flushes the deferred deletion, so CustomCodeForm reads null before the next pass opens a
        // new editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(CustomCodeForm.isNull()) << how;
        EXPECT_TRUE(form->isEnabled()) << how;
        // Besides the window itself, the N18, N21 and N93 commands must all be enabled again.
        EXPECT_TRUE(form->N18->isEnabled() && form->N21->isEnabled() && form->N93->isEnabled()) << how;
    }
}

TEST_F(CustomCodeCommandTest, IsOffDuringPickMode)
{
    // EnterPickMode is given a shown window and a TColorPanel inside it. While pick mode lasts,
    // N93 and N18 are off; LeavePickMode with the same window turns N93 back on.
    QWidget asking;
    TColorPanel target(&asking);
    asking.show();
    form->EnterPickMode(&asking, &target);
    EXPECT_FALSE(form->N93->isEnabled());
    EXPECT_FALSE(form->N18->isEnabled());
    form->LeavePickMode(&asking);
    EXPECT_TRUE(form->N93->isEnabled());
}

// The program's start: an exception while the start-up windows are built
// is shown in the program's message box and the start ends normally.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app/InputBoxFrm.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "controls/ColorList_Frame.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/QiApplication.h"
#include "tools/frmScrollbarCSS.h"

namespace {

// Message boxes that fail the way program code might: the one about an
// unreadable settings file throws, in the middle of the settings load.
class ThrowingMessageBoxes final : public MessageBoxService
{
public:
    struct Call
    {
        QString text, caption;
        int flags;
    };

    int Show(const QString &text, const QString &caption, int flags) override
    {
        calls.append({text, MessageBoxCaption(caption), flags});
        if (text.startsWith(QStringLiteral("無法讀取設定檔")))
            throw std::runtime_error("設定檔讀取失敗");
        return IDOK;
    }

    QList<Call> calls;
};

TEST(StartUp, AnExceptionInTheSettingsLoadIsShownAndTheProgramEnds)
{
    // A folder where the settings file should be: it cannot be read.
    const QString settings = AppFolder() + QStringLiteral("configs/config.ini");
    ASSERT_TRUE(QDir().mkpath(settings));
    ThrowingMessageBoxes boxes;
    {
        MessageBoxServiceScope scope(&boxes);
        EXPECT_EQ(RunProgram(*qobject_cast<QiApplication *>(qApp)), 0);
    }
    QDir(settings).removeRecursively();

    ASSERT_EQ(boxes.calls.size(), 2);
    EXPECT_TRUE(boxes.calls[0].text.startsWith(QStringLiteral("無法讀取設定檔")));
    EXPECT_EQ(boxes.calls[1].text, QStringLiteral("設定檔讀取失敗"));
    EXPECT_EQ(boxes.calls[1].caption, QStringLiteral("綺彩匣"));
    EXPECT_EQ(boxes.calls[1].flags, MB_ICONERROR);
    // Nothing of the start stays behind.
    EXPECT_FALSE(MainForm);
    EXPECT_FALSE(Form2);
    EXPECT_FALSE(MyInputBox);
    EXPECT_FALSE(FormScrollbarCSS);
    EXPECT_EQ(MainServices(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace

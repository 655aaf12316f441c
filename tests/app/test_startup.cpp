// The program's start: an exception while the start-up windows are built
// is shown in the program's message box and the start ends normally.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

#include "ScriptedFileDialogs.h"
#include "ScriptedPictureFiles.h"

#include "app/InputBoxFrm.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "controls/ColorList_Frame.h"
#include "platform/core/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/QiApplication.h"
#include "tools/frmImgPick.h"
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

// ---- quitting while a picture loads -----------------------------------------

namespace {

const char kSlowLoadChild[] = "QICAIXIA_SLOW_LOAD_CHILD";

} // namespace

// Runs only as the program in the test below: the real start-up and end,
// with a picture load in the image picker that never finishes (a disk that
// does not answer). The main window is closed while it waits.
namespace {

// In the child no box may wait for a user who is not there: each message is
// written out, for the test to show, and answered with the cautious button.
class PrintedMessageBoxes final : public MessageBoxService
{
public:
    int Show(const QString &text, const QString &, int flags) override
    {
        std::fprintf(stdout, "message: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        switch (flags & 0x0F) {
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL:
        case MB_YESNOCANCEL: return IDCANCEL;
        default: return IDOK;
        }
    }

private:
    MessageBoxServiceScope scope_{this};
};

void Say(const char *step)
{
    std::fputs(step, stdout);
    std::fflush(stdout);
}

} // namespace

TEST(SlowLoadChild, Run)
{
    if (!qEnvironmentVariableIsSet(kSlowLoadChild))
        GTEST_SKIP() << "runs only as the program in QuitWhileAPictureLoads";
    // Never released and never deleted: the load waits for ever.
    auto *pictures = new ScriptedPictureFiles;
    pictures->Hold();
    auto *dialogs = new ScriptedFileDialogs;
    dialogs->Answer(QStringLiteral("/slow/disk/photo.jpg"));
    new PrintedMessageBoxes;
    // Once the main window shows (the start runs the event loop on the way,
    // before the window exists): open a picture in the image picker, and
    // close the main window once the load has begun.
    auto *step = new QTimer;
    QObject::connect(step, &QTimer::timeout, [pictures, step, opened = false]() mutable {
        if (!opened) {
            if (!MainForm || !MainForm->isVisible())
                return;
            opened = true;
            Say("shown\n");
            MainForm->N55Click();
            ImgPick->SpeedButton1Click();
            Say("asked\n");
            return;
        }
        if (pictures->Paths().isEmpty())
            return;
        step->stop();
        Say("loading\n");
        MainForm->close();
    });
    step->start(10);
    const int result = RunProgram(*static_cast<QiApplication *>(qApp));
    FinishProgram(result);
    // Only when the program did not end at once: the test below then waits
    // in vain, as a user would for the process to go.
    std::fputs("returned\n", stdout);
    std::fflush(stdout);
}

// The process ends once its last window has closed, even while a picture
// load is still waiting on the disk.
TEST(StartUp, QuitWhileAPictureLoadsEndsTheProcess)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSlowLoadChild), QStringLiteral("1"));
    environment.remove(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"));
    QTemporaryDir home;
    environment.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SlowLoadChild.Run"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(30000)) << "still running: " << program.readAllStandardOutput().toStdString();
    const QByteArray output = program.readAllStandardOutput();
    EXPECT_TRUE(output.contains("loading")) << output.toStdString();
    EXPECT_FALSE(output.contains("returned")) << output.toStdString();
    EXPECT_FALSE(output.contains("message:")) << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A start removes what killed saves of earlier runs left beside the
// settings, the input history and the swatch lists; a running instance's
// (here: this test process's) stay.
TEST(StartUp, RemovesWhatKilledSavesLeft)
{
    QTemporaryDir home;
    const QString root = home.path() + u'/';
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(10000));
    const auto left = [&](qint64 pid) { return QStringLiteral(".qicaixia-%1-00000000000000ab.tmp").arg(pid); };
    const QStringList gone = {left(ended.processId()), QStringLiteral("configs/") + left(ended.processId()),
                              QStringLiteral("colors/sub/") + left(ended.processId())};
    const QStringList kept = {QStringLiteral("configs/") + left(QCoreApplication::applicationPid()),
                              QStringLiteral("colors/") + left(QCoreApplication::applicationPid())};
    for (const QString &name : gone + kept) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root + name).absolutePath()));
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a whole list, written before the kill");
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
    environment.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QICAIXIA_EXE), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    for (const QString &name : gone)
        EXPECT_FALSE(QFileInfo::exists(root + name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(root + name)) << name.toStdString();
}

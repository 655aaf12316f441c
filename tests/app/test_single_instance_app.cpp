// Starting the program while this process's main window runs: it hands over
// and ends without a window, unless "CanRunAgain" lets it run; and the rule
// behind it on a window of its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include "MainFormTesting.h"
#include "XWindows.h"
#include "app/SingleInstanceRule.h"
#include "platform/core/Product.h"
#include "platform/SingleInstance.h"

namespace {

class SecondStartTest : public MainFormTest
{
protected:
    // Runs the program with this test's folders; returns its exit code and
    // what it printed. The event loop runs meanwhile, so this process can
    // answer the hand-over.
    std::pair<int, QString> RunProgram()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(QICAIXIA_EXE), {});
        EXPECT_TRUE(process.waitForStarted(10000));
        EXPECT_TRUE(finished.wait(20000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
    }

    void WriteConfig(const QByteArray &text)
    {
        const QString dir = qEnvironmentVariable("QICAIXIA_HOME") + QStringLiteral("/configs");
        QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        writtenConfig = file.fileName();
    }

    void TearDown() override
    {
        // The folder is shared by the tests of this process: leave no option
        // behind for the next one.
        MainFormTest::TearDown();
        if (!writtenConfig.isEmpty())
            QFile::remove(writtenConfig);
    }

    QString writtenConfig;
};

TEST_F(SecondStartTest, HandsOverToTheRunningInstance)
{
    form->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(gInstanceMutex);
    QSignalSpy raised(gInstanceMutex.data(), &SingleInstance::raiseRequested);
    const auto [exitCode, output] = RunProgram();
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(output.contains(QStringLiteral("shown"))) << "the second start never shows its window";
    EXPECT_EQ(raised.size(), 1);
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized) << "the running window is restored";
}

TEST_F(SecondStartTest, CanRunAgainLetsASecondInstanceRun)
{
    WriteConfig("[config]\r\nCanRunAgain=1\r\n");
    QSignalSpy raised(gInstanceMutex.data(), &SingleInstance::raiseRequested);
    const auto [exitCode, output] = RunProgram();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(output.contains(QStringLiteral("shown")));
    EXPECT_EQ(raised.size(), 0);
}

// A running instance that does not answer (stopped, hung): the second start
// says so in a message box captioned with the product name, and ends once it
// is read, without a main window.
TEST_F(SecondStartTest, AnInstanceThatDoesNotAnswerIsToldOfAndTheStartEnds)
{
    XDisplay x;
    ASSERT_TRUE(x.IsOpen());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QICAIXIA_EXE), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // This process holds the instance lock and, running no event loop while
    // it waits here, never answers the hand-over: as a hung instance.
    QList<quint32> box;
    for (int i = 0; i < 600 && box.isEmpty() && process.state() == QProcess::Running; ++i) {
        process.waitForFinished(50);
        box = x.ShownWindowsOf(process.processId(), ProductName());
    }
    ASSERT_EQ(box.size(), 1) << "no message box from the second start";
    x.AskToClose(box.constFirst());
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(process.readAllStandardOutput().contains("shown")) << "no main window";
}

// The rule on a window of its own: the guard it takes is the program's until
// it is given up at close, and then the next start runs as the first.
TEST(SingleInstanceRuleTest, TheGuardGivenUpLetsTheNextStartRunAsTheFirst)
{
    const QPointer<SingleInstance> running = gInstanceMutex;
    const QString name = QStringLiteral("rule test %1").arg(QCoreApplication::applicationPid());
    QWidget window;
    {
        TSingleInstanceRule first(&window);
        first.Check(name);
        EXPECT_FALSE(first.IsSecondInstance());
        ASSERT_TRUE(gInstanceMutex);
        EXPECT_TRUE(gInstanceMutex->IsFirst());
        first.Release();
        EXPECT_FALSE(gInstanceMutex->IsFirst());

        TSingleInstanceRule next(&window);
        next.Check(name);
        EXPECT_FALSE(next.IsSecondInstance());
        ASSERT_TRUE(gInstanceMutex);
        EXPECT_TRUE(gInstanceMutex->IsFirst());
    }
    EXPECT_TRUE(gInstanceMutex.isNull()) << "the guard goes with its rule";
    gInstanceMutex = running;
}

} // namespace

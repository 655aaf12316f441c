// The program under a real window manager on a display of its own, as a
// desktop user meets it: it opens where it was closed, start after start,
// whether the user moved it or the settings were written; a remembered
// place off the screen comes back onto it; and the frame offers no
// maximising or resizing of the main window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "Eventually.h"
#include "XWindows.h"
#include "platform/core/IniFile.h"

namespace {

const QSize kScreen(1600, 1000);
const QString kTitle = QStringLiteral("綺彩匣");
constexpr int kStartMs = 30000;

class UnderWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.Start(kScreen))
            GTEST_SKIP() << desktop.Why().toStdString();
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/configs")));
        // The settings file an installation ships, without the tip of the day.
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[config]\r\nTodayTip=0\r\n[note]\r\n");
    }

    void TearDown() override
    {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    XDisplay &X() { return desktop.X(); }
    QString ConfigFile() const { return home.path() + QStringLiteral("/configs/config.ini"); }

    void WriteKeys(QPoint position)
    {
        IniFile ini(ConfigFile());
        ASSERT_TRUE(ini.WriteInteger(QStringLiteral("note"), QStringLiteral("MianFormX"), position.x()));
        ASSERT_TRUE(ini.WriteInteger(QStringLiteral("note"), QStringLiteral("MianFormY"), position.y()));
    }

    QPoint SavedKeys()
    {
        IniFile ini(ConfigFile());
        return {ini.ReadInteger(QStringLiteral("note"), QStringLiteral("MianFormX"), INT_MIN),
                ini.ReadInteger(QStringLiteral("note"), QStringLiteral("MianFormY"), INT_MIN)};
    }

    // Starts the program; its main window once the window manager has framed
    // and shown it (0 when it never did).
    quint32 Start()
    {
        program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.Display()));
        environment.insert(QStringLiteral("QICAIXIA_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QICAIXIA_QUIT_WHEN_SHOWN"));
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(QICAIXIA_EXE), {});
        if (!program->waitForStarted(kStartMs))
            return 0;
        quint32 window = 0;
        const bool framed = QTest::qWaitFor(
            [&] {
                window = X().ClientWindow(kTitle);
                return (window && X().IsViewable(window) && !X().FrameExtents(window).isNull())
                    || program->state() == QProcess::NotRunning;
            },
            kStartMs);
        if (framed && program->state() != QProcess::NotRunning)
            return window;
        // A window the program made but the window manager never took on:
        // the window manager cannot keep up here.
        if (program->state() == QProcess::Running && X().TopLevelTitles().contains(kTitle)) {
            unmanaged = true;
            return 0;
        }
        // What there was instead, for the failure message.
        QStringList titles;
        for (quint32 client : X().ClientWindows())
            titles << X().Title(client);
        ADD_FAILURE() << "no framed main window; program "
                      << (program->state() == QProcess::NotRunning ? "ended with " + std::to_string(program->exitCode())
                                                                    : std::string("still running"))
                      << "; managed windows: " << titles.join(QStringLiteral(", ")).toStdString()
                      << "; top-level windows: " << X().TopLevelTitles().join(QStringLiteral(", ")).toStdString()
                      << "; window manager " << (desktop.WindowManagerRuns() ? "runs" : "ended");
        return 0;
    }

    // Closes the window as a user does; the program saves and ends.
    void Close(quint32 window)
    {
        X().Close(window);
        ASSERT_TRUE(program->waitForFinished(kStartMs));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }

    QPoint ClientCorner(quint32 window) { return X().ClientGeometry(window).topLeft(); }
    QRect Frame(quint32 window) { return X().ClientGeometry(window).marginsAdded(X().FrameExtents(window)); }

    PrivateDesktop desktop;
    QTemporaryDir home, runtime;
    std::unique_ptr<QProcess> program;
    // The window manager left the program's window unmanaged.
    bool unmanaged = false;
};

// Skips the test when the window manager did not take on the window in time:
// on a machine too busy for it the test cannot tell anything.
#define START_OR_SKIP(window)                                                                                   \
    const quint32 window = Start();                                                                             \
    if (unmanaged)                                                                                              \
        GTEST_SKIP() << "openbox did not take on the program's window within 30 s";                            \
    ASSERT_NE(window, 0u) << "the main window never showed"

TEST_F(UnderWindowManager, OpensWhereItWasClosedStartAfterStart)
{
    const struct
    {
        const char *what;
        std::optional<QPoint> keys;        // written before the start
        std::optional<QPoint> moveFrameTo; // the user moves the window before closing it
    } starts[] = {
        {"first start: centred, then moved", {}, QPoint(200, 150)},
        {"closed as it opened", {}, {}},
        {"settings written by hand", QPoint(100, 180), {}},
        {"moved again", {}, QPoint(900, 600)},
        {"closed as it opened again", {}, {}},
    };
    std::optional<QPoint> closedAt;
    for (const auto &start : starts) {
        SCOPED_TRACE(start.what);
        if (start.keys)
            WriteKeys(*start.keys);
        START_OR_SKIP(window);
        const QPoint opened = ClientCorner(window);
        if (start.keys)
            EXPECT_EQ(opened, *start.keys);
        else if (closedAt)
            EXPECT_EQ(opened, *closedAt) << "opens where it was closed";
        else
            EXPECT_EQ(opened.x(), kScreen.width() / 2 - X().ClientGeometry(window).width() / 2);
        if (start.moveFrameTo) {
            const QMargins frame = X().FrameExtents(window);
            X().MoveFrame(window, *start.moveFrameTo);
            EXPECT_EVENTUALLY_EQ(ClientCorner(window), *start.moveFrameTo + QPoint(frame.left(), frame.top()));
        }
        const QPoint before = ClientCorner(window);
        Close(window);
        EXPECT_EQ(SavedKeys(), before);
        closedAt = before;
    }
}

TEST_F(UnderWindowManager, APlaceOffTheScreenComesBackOntoIt)
{
    const QRect screen(QPoint(0, 0), kScreen);
    WriteKeys({1546, -266});
    START_OR_SKIP(window);
    EXPECT_EVENTUALLY(screen.contains(Frame(window)));
    const QPoint shown = ClientCorner(window);
    Close(window);
    EXPECT_EQ(SavedKeys(), shown) << "saved where it showed, not off the screen again";

    START_OR_SKIP(again);
    EXPECT_EQ(ClientCorner(again), shown);
    EXPECT_TRUE(screen.contains(Frame(again)));
    Close(again);
}

TEST_F(UnderWindowManager, TheMainWindowCanBeMinimisedButNotResizedOrMaximised)
{
    START_OR_SKIP(window);
    // The window manager settles what it allows once it has read the size
    // hints, which may come in after the window first shows.
    const auto refusesResizing = [&] {
        const QList<QByteArray> actions = X().AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
        return !actions.isEmpty() && !actions.contains("_NET_WM_ACTION_RESIZE");
    };
    EXPECT_EVENTUALLY(refusesResizing());
    const QList<QByteArray> actions = X().AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char *offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"})
        EXPECT_TRUE(actions.contains(offered)) << offered;
    for (const char *refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(actions.contains(refused)) << refused;
    Close(window);
}

} // namespace

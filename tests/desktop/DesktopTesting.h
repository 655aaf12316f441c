#pragma once
// The real main window on a display with a window manager (openbox, started
// by the test launcher on a 1600x1000 screen), seen through a connection of
// the test's own to the X server: where the window manager put each window,
// its frame, the stacking order and the focus.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "Eventually.h"
#include "XWindows.h"
#include "app/TodayTipForm.h"
#include "app/Unit1.h"
#include "platform/core/AppFolder.h"
#include "platform/core/IniFile.h"
#include "tools/frmBlind.h"
#include "tools/frmColorInfo.h"
#include "tools/frmHistory.h"
#include "tools/frmPageMatch.h"
#include "tools/frmPlate.h"
#include "tools/frmRelated.h"
#include "tools/frmScrollbars.h"

class DesktopTest : public ::testing::Test
{
protected:
    static constexpr int kWindowManagerMs = 20000;

    void SetUp() override
    {
        if (!x.IsOpen())
            GTEST_SKIP() << "no X display";
        // The launcher starts the window manager beside the test; it takes
        // charge a moment later.
        if (!QTest::qWaitFor([this] { return x.WindowManagerRuns(); }, kWindowManagerMs))
            GTEST_SKIP() << "no window manager on this display: these tests run under openbox "
                            "(scripts/with-xvfb.sh with QICAIXIA_WINDOW_MANAGER=openbox)";
        QDir().mkpath(AppFolder() + QStringLiteral("configs"));
        QFile settings(ConfigFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file an installation ships, without the tip of the day.
        settings.write("[config]\r\nTodayTip=0\r\n[note]\r\n");
        settings.close();
        StartMainWindow();
    }

    void TearDown() override
    {
        form.reset();
        MainForm = nullptr;
    }

    // The main window as the program starts it, once the window manager has
    // framed it.
    void StartMainWindow()
    {
        form = std::make_unique<TMainForm>();
        MainForm = form.get();
        form->show();
        delete TodayTip.data();
        // The first window of a fresh window manager may wait long on a busy
        // machine.
        QString why;
        ASSERT_TRUE(WaitFramed(form.get(), 30000, &why)) << "the main window was never framed: " << why.toStdString();
    }

    // Ends the main window and starts a new one, as a restart of the
    // program does (the settings file stays).
    void RestartMainWindow()
    {
        form.reset();
        MainForm = nullptr;
        StartMainWindow();
    }

    static QString ConfigFile() { return AppFolder() + QStringLiteral("configs/config.ini"); }

    static void WriteKeys(const QString &formName, QPoint position)
    {
        IniFile ini(ConfigFile());
        ASSERT_TRUE(ini.WriteInteger(QStringLiteral("note"), formName + u'X', position.x()));
        ASSERT_TRUE(ini.WriteInteger(QStringLiteral("note"), formName + u'Y', position.y()));
    }

    static QPoint SavedKeys(const QString &formName)
    {
        IniFile ini(ConfigFile());
        return {ini.ReadInteger(QStringLiteral("note"), formName + u'X', INT_MIN),
                ini.ReadInteger(QStringLiteral("note"), formName + u'Y', INT_MIN)};
    }

    static QRect Screen() { return QApplication::primaryScreen()->geometry(); }

    quint32 Id(QWidget *window) { return quint32(window->winId()); }
    QPoint ClientCorner(QWidget *window) { return x.ClientGeometry(Id(window)).topLeft(); }
    QRect Frame(QWidget *window)
    {
        return x.ClientGeometry(Id(window)).marginsAdded(x.FrameExtents(Id(window)));
    }

    // Shown, framed by the window manager, and standing still. What was
    // missing at the end goes to `why`.
    bool WaitFramed(QWidget *window, int timeoutMs = 10000, QString *why = nullptr)
    {
        QRect last;
        int still = 0;
        QString missing;
        const bool framed = QTest::qWaitFor(
            [&] {
                if (!window->isVisible())
                    missing = QStringLiteral("not shown by the program");
                else if (!x.IsViewable(Id(window)))
                    missing = QStringLiteral("not mapped by the window manager");
                else if (x.FrameExtents(Id(window)).isNull())
                    missing = QStringLiteral("no frame");
                else
                    missing = QStringLiteral("still moving");
                if (missing != QStringLiteral("still moving"))
                    return false;
                const QRect frame = Frame(window);
                still = frame == last ? still + 1 : 0;
                last = frame;
                // Three looks 10 ms apart without a move: the window manager
                // and the program are done placing it.
                return still >= 3;
            },
            timeoutMs);
        if (why)
            *why = missing;
        return framed;
    }

    // Moves the window by its title bar, as a user drags it, and waits until
    // it stands there.
    bool DragFrameTo(QWidget *window, QPoint frameCorner)
    {
        x.MoveFrame(Id(window), frameCorner);
        return QTest::qWaitFor(
            [&] { return Frame(window).topLeft() == frameCorner && window->geometry().topLeft() == ClientCorner(window); },
            5000);
    }

    // The window manager's close button.
    template <typename Form>
    bool CloseByTitleBar(QPointer<Form> &window)
    {
        x.Close(Id(window));
        return QTest::qWaitFor([&] { return window.isNull(); }, 5000);
    }

    // Makes `window` the active one, as a click on it does.
    bool Activate(QWidget *window)
    {
        window->raise();
        window->activateWindow();
        return QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == window && x.ActiveWindow() == Id(window); }, 5000);
    }

    // What the window manager shows of a waiting window against the windows
    // it must stand above; empty when all is well.
    QString Standing(QWidget *waiting, std::initializer_list<QWidget *> below)
    {
        const quint32 id = Id(waiting);
        if (!x.IsViewable(id))
            return QStringLiteral("not shown yet");
        const QList<quint32> stack = x.Stacking();
        for (QWidget *other : below) {
            if (stack.indexOf(id) < stack.indexOf(Id(other)))
                return QStringLiteral("under ") + other->windowTitle();
        }
        if (x.ActiveWindow() != id || QApplication::activeWindow() != waiting)
            return QStringLiteral("without the focus");
        return {};
    }

    // Runs `wait` (which shows a waiting window and returns when it is
    // answered) while `look` is called every 20 ms with the modal window in
    // charge; `look` answers it (closes it) when it has seen what it needs.
    // After ten seconds the waiting window is closed anyway, so nothing
    // hangs; false then.
    static bool WhileWaiting(const std::function<void()> &wait, const std::function<bool(QWidget *modal)> &look)
    {
        bool answered = false;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && look(modal)) {
                answered = true;
                return;
            }
            if (clock.elapsed() > 10000 && modal) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
            }
        });
        poll.start(20);
        wait();
        poll.stop();
        return answered;
    }

    XDisplay x;
    std::unique_ptr<TMainForm> form;
};

// One window that remembers its place: its command, the guarded pointer the
// program reaches it by, and the name its keys start with.
struct PlacedWindow
{
    const char *formName;
    QAction *TMainForm::*command;
    std::function<QWidget *()> open;
};

template <typename Form>
inline std::function<QWidget *()> Opened(QPointer<Form> &window)
{
    return [&window]() -> QWidget * { return window.data(); };
}

// They are also the tool windows that stay on top of other windows.
inline const PlacedWindow kPlacedWindows[] = {
    {"RelatedForm", &TMainForm::N26, Opened(RelatedForm)},
    {"HistoryForm", &TMainForm::N58, Opened(HistoryForm)},
    {"PageMatchForm", &TMainForm::N28, Opened(PageMatchForm)},
    {"BlindForm", &TMainForm::N22, Opened(BlindForm)},
    {"PlateForm", &TMainForm::N64, Opened(PlateForm)},
    {"ColorInfoForm", &TMainForm::N65, Opened(ColorInfoForm)},
    {"ScrollbarsForm", &TMainForm::N78, Opened(ScrollbarsForm)},
};

inline void PrintTo(const PlacedWindow &window, std::ostream *out) { *out << window.formName; }

inline std::string ToolWindowName(const ::testing::TestParamInfo<PlacedWindow> &info)
{
    return info.param.formName;
}

// One of those windows, opened through its menu command.
class ToolWindowTest : public DesktopTest, public ::testing::WithParamInterface<PlacedWindow>
{
protected:
    // The window once framed and still; nullptr when it never was.
    QWidget *Open()
    {
        (form.get()->*GetParam().command)->trigger();
        QWidget *window = GetParam().open();
        if (!window || !WaitFramed(window))
            return nullptr;
        return window;
    }

    // Closes it by its title bar, as a user does.
    bool Close(QWidget *window)
    {
        QPointer<QWidget> guarded(window);
        x.Close(Id(window));
        return QTest::qWaitFor([&] { return guarded.isNull(); }, 5000);
    }
};

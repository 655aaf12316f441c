// The tray icon through a double of the notification area: adding and
// removing, minimising into it, the balloon shown once, the enabled checks,
// the icon's menu and the option; and one run under a real tray host; the
// tray control on a window of its own.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <tuple>

#include "Eventually.h"
#include "SettingsTesting.h"
#include "app/TodayTipForm.h"
#include "app/TrayControl.h"
#include "app/frmAdvise.h"
#include "app/frmMsg.h"
#include "platform/TrayIcon.h"

namespace {

class FakeTrayIcon final : public TrayIcon
{
public:
    using TrayIcon::TrayIcon;

    bool IsAvailable() const override { return available; }
    void Add(const QIcon &icon, const QString &tip) override
    {
        ++adds;
        if (!available)
            return;
        added = true;
        this->icon = icon;
        this->tip = tip;
    }
    void Remove() override { added = false; }
    bool IsAdded() const override { return added; }
    void ShowBalloon(const QString &title, const QString &text, int timeoutMs) override
    {
        balloons.append({title, text, timeoutMs});
    }

    // What the user does to the icon.
    void Send(TrayEvent event) { Q_EMIT Activated(event); }

    struct Balloon
    {
        QString title, text;
        int timeoutMs;
    };
    bool available = true;
    bool added = false;
    int adds = 0;
    QIcon icon;
    QString tip;
    QList<Balloon> balloons;
};

class FakeTrayFactory final : public TrayIconFactory
{
public:
    TrayIcon *Create(QObject *parent) override
    {
        last = new FakeTrayIcon(parent);
        last->available = available;
        return last;
    }
    bool available = true;
    QPointer<FakeTrayIcon> last;
};

class TrayTest : public SettingsTest
{
protected:
    // A start with these settings (the file must exist for the close to
    // write it).
    void StartWith(const QByteArray &settings = "[config]\r\n")
    {
        WriteSettings(settings);
        Restart();
        Activate();
    }

    // What the window system reports when the window becomes the active one
    // (without a window manager, Xvfb activates nothing by itself).
    void Activate()
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form.get(), &activate);
        QCoreApplication::processEvents();
    }

    FakeTrayIcon &Tray() { return *trays.last; }

    void Minimise()
    {
        form->showMinimized();
        QCoreApplication::processEvents();
    }

    FakeTrayFactory trays;
    TrayIconFactoryScope trayScope{&trays};
};

TEST_F(TrayTest, TheActiveWindowPutsItsIconInTheTrayWhenTheOptionIsOn)
{
    const struct
    {
        QByteArray settings;
        bool added;
    } cases[] = {{"[config]\r\n", true}, {"[config]\r\nIsMinimizeToTray=1\r\n", true},
                 {"[config]\r\nIsMinimizeToTray=0\r\n", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.constData());
        StartWith(c.settings);
        EXPECT_EQ(Tray().added, c.added);
        EXPECT_EQ(gTrayIconAdded, c.added);
        EXPECT_EQ(form->N89->isChecked(), c.added);
        EXPECT_EQ(form->N89->text(), QStringLiteral("縮小到系統圖示"));
    }
    StartWith();
    EXPECT_EQ(Tray().tip, QStringLiteral("綺彩匣\n雙擊滑鼠左鍵：顯示主視窗\n單擊滑鼠右鍵：顯示功能表"));
    EXPECT_FALSE(Tray().icon.isNull());
    // Activating again adds nothing more.
    const int adds = Tray().adds;
    form->FormActivate();
    EXPECT_EQ(Tray().adds, adds);
}

TEST_F(TrayTest, MinimisingHidesIntoTheTrayWithTheBalloonOncePerSettingsFile)
{
    StartWith();
    Minimise();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(Tray().balloons.size(), 1);
    EXPECT_EQ(Tray().balloons[0].title, QStringLiteral("注意到綺彩匣在這裡嗎？"));
    EXPECT_EQ(Tray().balloons[0].text,
              QStringLiteral("每當您縮小綺彩匣主視窗之後您可以在這個圖示上\n「單擊滑鼠左鍵」顯示綺彩匣\n「單擊滑鼠右鍵」顯示功能選單"));
    EXPECT_EQ(Tray().balloons[0].timeoutMs, 15000);

    // A left click on the icon brings the window back; the next minimise
    // shows no balloon.
    Tray().Send(TrayEvent::LeftButtonUp);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    Minimise();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Tray().balloons.size(), 1);
    // Other events on the icon do nothing.
    for (TrayEvent event : {TrayEvent::DoubleClick, TrayEvent::Other})
        Tray().Send(event);
    EXPECT_FALSE(form->isVisible());

    // The settings keep it for the next start.
    Tray().Send(TrayEvent::LeftButtonUp);
    form->close();
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("IsMinimized")), QStringLiteral("1"));
    EXPECT_FALSE(Tray().added);
    Restart();
    Activate();
    Minimise();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Tray().balloons.isEmpty());
}

TEST_F(TrayTest, WithoutATrayOrWithTheOptionOffMinimisingStaysOrdinary)
{
    const struct
    {
        const char *name;
        bool available;
        QByteArray settings;
    } cases[] = {{"no tray on this desktop", false, "[config]\r\n"},
                 {"option off", true, "[config]\r\nIsMinimizeToTray=0\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        trays.available = c.available;
        StartWith(c.settings);
        EXPECT_FALSE(gTrayIconAdded);
        Minimise();
        // Still a window of its own, which the desktop can bring back.
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isMinimized());
        EXPECT_TRUE(Tray().balloons.isEmpty());
        form->showNormal();
    }
}

TEST_F(TrayTest, TheOptionIsOfferedOnlyWhereThereIsATray)
{
    for (bool available : {false, true}) {
        SCOPED_TRACE(available ? "a tray" : "no tray");
        trays.available = available;
        StartWith();
        form->MenuOptions->popup(form->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->MenuOptions->isVisible(); }));
        EXPECT_EQ(form->N89->isEnabled(), available);
        // The setting itself stays as it was.
        EXPECT_TRUE(form->N89->isChecked());
        form->MenuOptions->hide();
    }
}

TEST_F(TrayTest, WhileAModalWindowIsOpenOrTheWindowIsDisabledTheIconIgnoresClicks)
{
    enum Blocker { ModalDialog, Disabled };
    for (Blocker blocker : {ModalDialog, Disabled}) {
        SCOPED_TRACE(blocker);
        StartWith();
        Minimise();
        ASSERT_FALSE(form->isVisible());
        QDialog modal;
        modal.setModal(true);
        if (blocker == ModalDialog)
            modal.show();
        else
            form->setEnabled(false);
        Tray().Send(TrayEvent::LeftButtonUp);
        Tray().Send(TrayEvent::RightButtonUp);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->PopupMenu7->isVisible());
        // Minimising does not hide the window either.
        Tray().Send(TrayEvent::LeftButtonUp);
        form->N76->trigger();
        ASSERT_TRUE(form->isVisible());
        Minimise();
        EXPECT_TRUE(form->isVisible());
        modal.hide();
        form->setEnabled(true);
    }
}

TEST_F(TrayTest, TheIconsMenuRestoresMinimisesAndExits)
{
    StartWith();
    const QList<QAction *> items = form->PopupMenu7->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], form->N76);
    EXPECT_EQ(items[0]->text(), QStringLiteral("還原"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("縮小"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("離開"));

    Minimise();
    Tray().Send(TrayEvent::RightButtonUp);
    EXPECT_TRUE(form->PopupMenu7->isVisible());
    form->PopupMenu7->close();
    form->N76->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    form->N77->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Tray().added);

    // Exit: the normal shut-down, settings written and the icon gone.
    form->FColor.SetColor(0x123456);
    form->N88->trigger();
    EXPECT_FALSE(Tray().added);
    EXPECT_FALSE(gTrayIconAdded);
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastColor")), QString::number(0x123456));
}

TEST_F(TrayTest, TheOptionAddsAndRemovesTheIconAtOnce)
{
    StartWith();
    ASSERT_TRUE(Tray().added);
    form->N89->trigger();
    EXPECT_FALSE(form->N89->isChecked());
    EXPECT_FALSE(gMinimizeToTray);
    EXPECT_FALSE(Tray().added);
    form->N89->trigger();
    EXPECT_TRUE(form->N89->isChecked());
    EXPECT_TRUE(gMinimizeToTray);
    EXPECT_TRUE(Tray().added);
    // The tray's menu has no item for the option.
    EXPECT_FALSE(form->PopupMenu7->actions().contains(form->N89));
    form->N89->trigger();
    form->close();
    EXPECT_EQ(Value(QStringLiteral("config"), QStringLiteral("IsMinimizeToTray")), QStringLiteral("0"));
}

// The desktop's own notification area, where this machine has a tray host
// program to provide one.
class RealTrayTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        const QString host = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (host.isEmpty())
            GTEST_SKIP() << "no tray host under this X server: install the \"trayer\" package to run this test";
        tray.start(host, {QStringLiteral("--expand"), QStringLiteral("false")});
        if (!tray.waitForStarted()
            || !QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
            GTEST_SKIP() << "the tray host \"trayer\" did not provide a notification area";
        SettingsTest::SetUp();
    }

    void TearDown() override
    {
        if (form)
            SettingsTest::TearDown();
        if (tray.state() != QProcess::NotRunning) {
            tray.kill();
            tray.waitForFinished();
        }
    }

    QProcess tray;
};

TEST_F(RealTrayTest, MinimisesIntoTheRealTrayAndComesBackByItsIcon)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gTrayIconAdded; }));
    form->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    // The icon's own window in the notification area.
    QWidget *icon = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QByteArray(w->metaObject()->className()) == "QSystemTrayIconSys")
            icon = w;
    }
    ASSERT_NE(icon, nullptr);
    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !form->isMinimized(); }));
}

} // namespace

// ---- the other windows go with the main window -------------------------------

namespace {

// Minimising the program, into the tray or as an ordinary minimise, takes the
// tip of the day and the message window along; restoring brings back those
// that were shown, the tip showing the tip it had.
TEST_F(TrayTest, MinimisingTakesEveryWindowAlongAndRestoringBringsThemBack)
{
    const struct
    {
        const char *settings;
        bool intoTray;
    } cases[] = {{"[config]\r\n", true}, {"[config]\r\nIsMinimizeToTray=0\r\n", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        StartWith(c.settings);
        form->N38->trigger();
        form->N101->trigger();
        QPointer<QWidget> tip = TodayTip.data(), message = MsgForm.data();
        ASSERT_TRUE(tip && message);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tip) && QTest::qWaitForWindowExposed(message));
        const QString shownTip = TodayTip->labTip->text(), counter = TodayTip->Label1->text();

        Minimise();
        EXPECT_EVENTUALLY(!tip->isVisible() && !message->isVisible());
        EXPECT_EQ(form->isVisible(), !c.intoTray);

        if (c.intoTray)
            Tray().Send(TrayEvent::LeftButtonUp);
        else
            form->showNormal();
        EXPECT_TRUE(form->isVisible());
        ASSERT_TRUE(tip && message) << "hidden, not closed";
        EXPECT_TRUE(tip->isVisible());
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(TodayTip->labTip->text(), shownTip);
        EXPECT_EQ(TodayTip->Label1->text(), counter);
        delete tip.data();
        delete message.data();
    }
}

// A window the user closed before minimising stays closed; with a modal
// window open, minimising leaves the other windows where they are.
TEST_F(TrayTest, OnlyTheWindowsThatShowedComeBack)
{
    StartWith();
    form->N38->trigger();
    form->N84->trigger();
    QPointer<QWidget> tip = TodayTip.data();
    QPointer<QWidget> advice = AdviseForm.data();
    ASSERT_TRUE(tip && advice);
    advice->close();
    ASSERT_FALSE(advice->isVisible());
    Minimise();
    EXPECT_EVENTUALLY(!tip->isVisible());
    Tray().Send(TrayEvent::LeftButtonUp);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(advice->isVisible());

    QDialog modal(form.get());
    modal.setModal(true);
    modal.show();
    form->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip->isVisible());
    modal.hide();
    form->showNormal();
    delete tip.data();
}

} // namespace

// ---- the tray control on a window of its own ------------------------------------

namespace {

class TrayControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedFlags = {gMinimizeToTray, gBalloonShown, gTrayIconAdded};
        gMinimizeToTray = true;
        gBalloonShown = false;
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { std::tie(gMinimizeToTray, gBalloonShown, gTrayIconAdded) = savedFlags; }

    void Activate(QWidget &target)
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&target, &activate);
        QCoreApplication::processEvents();
    }

    FakeTrayFactory trays;
    TrayIconFactoryScope trayScope{&trays};
    std::tuple<bool, bool, bool> savedFlags;
    QWidget window;
};

// A process that handed over to a running instance shows no icon, whatever
// the option says.
TEST_F(TrayControlTest, OnlyTheFirstInstanceShowsAnIconWhenItsWindowIsActivated)
{
    for (bool second : {true, false}) {
        SCOPED_TRACE(second ? "second instance" : "first instance");
        TTrayControl tray(&window, [second] { return second; });
        Activate(window);
        EXPECT_EQ(trays.last->added, !second);
        EXPECT_EQ(gTrayIconAdded, !second);
        tray.RemoveIcon();
    }
}

// The control serves whichever window it is given: minimising that window
// hides it into the tray, its menu brings it back and minimises it again,
// and its exit closes it.
TEST_F(TrayControlTest, TheWindowItIsGivenHidesIntoTheTrayAndComesBack)
{
    TTrayControl tray(&window, [] { return false; });
    Activate(window);
    ASSERT_TRUE(trays.last->added);
    window.showMinimized();
    EXPECT_EVENTUALLY(!window.isVisible());
    EXPECT_EQ(trays.last->balloons.size(), 1);
    EXPECT_TRUE(gBalloonShown);

    tray.RestoreItem->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    tray.MinimiseItem->trigger();
    EXPECT_EVENTUALLY(!window.isVisible());
    EXPECT_EQ(trays.last->balloons.size(), 1);
    trays.last->Send(TrayEvent::LeftButtonUp);
    EXPECT_TRUE(window.isVisible());

    tray.SetMinimizeToTray(false);
    EXPECT_FALSE(trays.last->added);
    EXPECT_FALSE(gMinimizeToTray);
    tray.ExitItem->trigger();
    EXPECT_FALSE(window.isVisible());
}

} // namespace

// The tray icon: minimising into the notification area, the balloon shown
// the first time, the icon's menu and the option that switches it all.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWindowStateChangeEvent>
#include <utility>

#include "app/Unit1.h"
#include "platform/EventHook.h"
#include "platform/TrayIcon.h"

bool gTrayIconAdded = false;

namespace {

const QString kTrayTip = QStringLiteral("綺彩匣\n雙擊滑鼠左鍵：顯示主視窗\n單擊滑鼠右鍵：顯示功能表");
const QString kBalloonTitle = QStringLiteral("注意到綺彩匣在這裡嗎？");
const QString kBalloonText = QStringLiteral(
    "每當您縮小綺彩匣主視窗之後您可以在這個圖示上\n「單擊滑鼠左鍵」顯示綺彩匣\n「單擊滑鼠右鍵」顯示功能選單");
constexpr int kBalloonTimeoutMs = 15000;

// The program's other windows that went away with the minimised main window,
// to come back with it.
QList<QPointer<QWidget>> gWindowsAway;

// Minimising the program takes every window of it along: the shown modeless
// windows (tip of the day, message, advice and browser windows, tool
// windows) hide until the main window comes back.
void TakeOtherWindowsAway(const QWidget *mainWindow)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == mainWindow || !window->isVisible() || window->isModal()
            || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        gWindowsAway.append(window);
        window->hide();
    }
}

void BringOtherWindowsBack()
{
    for (const QPointer<QWidget> &window : std::exchange(gWindowsAway, {})) {
        if (window)
            window->show();
    }
}

} // namespace

void TMainForm::CreateTray()
{
    TrayIcon1 = CreateTrayIcon(this);
    gTrayIconAdded = false;
    connect(TrayIcon1, &TrayIcon::Activated, this, &TMainForm::WMTrayIcon);

    PopupMenu7 = new QMenu(this);
    N76 = PopupMenu7->addAction(QStringLiteral("還原"));
    N77 = PopupMenu7->addAction(QStringLiteral("縮小"));
    N87 = PopupMenu7->addSeparator();
    N88 = PopupMenu7->addAction(QStringLiteral("離開"));
    connect(N76, &QAction::triggered, this, &TMainForm::N76Click);
    connect(N77, &QAction::triggered, this, &TMainForm::N77Click);
    connect(N88, &QAction::triggered, this, &TMainForm::N88Click);
    connect(N89, &QAction::triggered, this, &TMainForm::N89Click);
    // Minimising to the tray is offered only where there is a tray to
    // minimise to (many Wayland desktops have none); asked when the menu
    // opens, since a tray may come and go.
    connect(MenuOptions, &QMenu::aboutToShow, this, [this] { N89->setEnabled(TrayIcon1->IsAvailable()); });

    // After the window has become minimised, whoever minimised it; the other
    // windows go with it and come back when it is restored.
    new EventHook(this, QEvent::WindowStateChange, [this](QObject *, QEvent *event) {
        const bool wasMinimized = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized()) {
            // While a modal window is open the program stays as it is.
            if (!wasMinimized && MainWindowFree())
                TakeOtherWindowsAway(this);
            QMetaObject::invokeMethod(this, &TMainForm::ApplicationEvents1Minimize, Qt::QueuedConnection);
        } else if (wasMinimized) {
            BringOtherWindowsBack();
        }
        return false;
    });
    // Asking the desktop for its tray can run a nested event loop: not from
    // inside the activation itself.
    new EventHook(this, QEvent::WindowActivate, [this](QObject *, QEvent *) {
        QMetaObject::invokeMethod(this, &TMainForm::FormActivate, Qt::QueuedConnection);
        return false;
    });
}

void TMainForm::FormActivate()
{
    if (gMinimizeToTray && !gTrayIconAdded && !FSecondInstance)
        AddTrayIcon();
}

void TMainForm::AddTrayIcon()
{
    TrayIcon1->Add(ProgramIcon(), kTrayTip);
    // A desktop without a notification area takes no icon.
    gTrayIconAdded = TrayIcon1->IsAdded();
}

void TMainForm::RemoveTrayIcon()
{
    TrayIcon1->Remove();
    gTrayIconAdded = false;
}

bool TMainForm::MainWindowFree() const
{
    return isEnabled() && !QApplication::activeModalWidget();
}

void TMainForm::ApplicationEvents1Minimize()
{
    // Without an icon to come back through, the window stays an ordinary
    // minimised window.
    if (!isMinimized() || !gMinimizeToTray || !gTrayIconAdded || !MainWindowFree())
        return;
    hide();
    if (!gBalloonShown) {
        TrayIcon1->ShowBalloon(kBalloonTitle, kBalloonText, kBalloonTimeoutMs);
        gBalloonShown = true;
    }
}

void TMainForm::WMTrayIcon(TrayEvent event)
{
    if (!MainWindowFree())
        return;
    if (event == TrayEvent::LeftButtonUp)
        RestoreFromTray();
    else if (event == TrayEvent::RightButtonUp)
        PopupMenu7->popup(QCursor::pos());
}

void TMainForm::RestoreFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::N76Click()
{
    RestoreFromTray();
}

void TMainForm::N77Click()
{
    showMinimized();
}

void TMainForm::N88Click()
{
    close();
}

// Qt has already toggled the check mark when the item reports.
void TMainForm::N89Click()
{
    gMinimizeToTray = N89->isChecked();
    if (gMinimizeToTray)
        AddTrayIcon();
    else
        RemoveTrayIcon();
}

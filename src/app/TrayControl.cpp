#include "app/TrayControl.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWindowStateChangeEvent>
#include <utility>

#include "platform/EventHook.h"
#include "platform/TrayIcon.h"

bool gBalloonShown = false;
bool gMinimizeToTray = true;
bool gTrayIconAdded = false;

namespace {

const QString kTrayTip = QStringLiteral("綺彩匣\n雙擊滑鼠左鍵：顯示主視窗\n單擊滑鼠右鍵：顯示功能表");
const QString kBalloonTitle = QStringLiteral("注意到綺彩匣在這裡嗎？");
const QString kBalloonText = QStringLiteral(
    "每當您縮小綺彩匣主視窗之後您可以在這個圖示上\n「單擊滑鼠左鍵」顯示綺彩匣\n「單擊滑鼠右鍵」顯示功能選單");
constexpr int kBalloonTimeoutMs = 15000;

} // namespace

TTrayControl::TTrayControl(QWidget *window, std::function<bool()> isSecondInstance)
    : Menu(new QMenu(window))
    , RestoreItem(Menu->addAction(QStringLiteral("還原")))
    , MinimiseItem(Menu->addAction(QStringLiteral("縮小")))
    , Separator(Menu->addSeparator())
    , ExitItem(Menu->addAction(QStringLiteral("離開")))
    , FWindow(window)
    , FIsSecondInstance(std::move(isSecondInstance))
    , FIcon(CreateTrayIcon(this))
{
    gTrayIconAdded = false;
    connect(FIcon, &TrayIcon::Activated, this, &TTrayControl::IconEvent);
    connect(RestoreItem, &QAction::triggered, this, &TTrayControl::Restore);
    connect(MinimiseItem, &QAction::triggered, this, &TTrayControl::Minimise);
    connect(ExitItem, &QAction::triggered, this, &TTrayControl::Exit);

    // After the window has become minimised, whoever minimised it; the other
    // windows go with it and come back when it is restored.
    new EventHook(
        window, QEvent::WindowStateChange,
        [this](QObject *, QEvent *event) {
            const bool wasMinimized =
                static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
            if (FWindow->isMinimized()) {
                // While a modal window is open the program stays as it is.
                if (!wasMinimized && WindowFree())
                    TakeOtherWindowsAway();
                QMetaObject::invokeMethod(this, &TTrayControl::WindowMinimized, Qt::QueuedConnection);
            } else if (wasMinimized) {
                BringOtherWindowsBack();
            }
            return false;
        },
        this);
    // Asking the desktop for its tray can run a nested event loop: not from
    // inside the activation itself.
    new EventHook(
        window, QEvent::WindowActivate,
        [this](QObject *, QEvent *) {
            QMetaObject::invokeMethod(this, &TTrayControl::WindowActivated, Qt::QueuedConnection);
            return false;
        },
        this);
}

bool TTrayControl::IsAvailable() const
{
    return FIcon->IsAvailable();
}

void TTrayControl::AddIcon()
{
    FIcon->Add(ProgramIcon(), kTrayTip);
    // A desktop without a notification area takes no icon.
    gTrayIconAdded = FIcon->IsAdded();
}

void TTrayControl::RemoveIcon()
{
    FIcon->Remove();
    gTrayIconAdded = false;
}

void TTrayControl::SetMinimizeToTray(bool on)
{
    gMinimizeToTray = on;
    if (gMinimizeToTray)
        AddIcon();
    else
        RemoveIcon();
}

void TTrayControl::WindowActivated()
{
    if (gMinimizeToTray && !gTrayIconAdded && !FIsSecondInstance())
        AddIcon();
}

bool TTrayControl::WindowFree() const
{
    return FWindow->isEnabled() && !QApplication::activeModalWidget();
}

void TTrayControl::WindowMinimized()
{
    // Without an icon to come back through, the window stays an ordinary
    // minimised window.
    if (!FWindow->isMinimized() || !gMinimizeToTray || !gTrayIconAdded || !WindowFree())
        return;
    FWindow->hide();
    if (!gBalloonShown) {
        FIcon->ShowBalloon(kBalloonTitle, kBalloonText, kBalloonTimeoutMs);
        gBalloonShown = true;
    }
}

void TTrayControl::IconEvent(TrayEvent event)
{
    if (!WindowFree())
        return;
    if (event == TrayEvent::LeftButtonUp)
        Restore();
    else if (event == TrayEvent::RightButtonUp)
        Menu->popup(QCursor::pos());
}

void TTrayControl::Restore()
{
    FWindow->showNormal();
    FWindow->raise();
    FWindow->activateWindow();
}

void TTrayControl::Minimise()
{
    FWindow->showMinimized();
}

void TTrayControl::Exit()
{
    FWindow->close();
}

// Minimising the program takes every window of it along: the shown modeless
// windows (tip of the day, message, advice and browser windows, tool
// windows) hide until the main window comes back.
void TTrayControl::TakeOtherWindowsAway()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == FWindow || !window->isVisible() || window->isModal()
            || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        FWindowsAway.append(window);
        window->hide();
    }
}

void TTrayControl::BringOtherWindowsBack()
{
    for (const QPointer<QWidget> &window : std::exchange(FWindowsAway, {})) {
        if (window)
            window->show();
    }
}

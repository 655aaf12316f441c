#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TrayIcon;
enum class TrayEvent;

// Program-wide flags of the tray:
// the tray balloon has been shown once (setting "IsMinimized");
extern bool gBalloonShown;
// minimising hides the window into the tray (setting "IsMinimizeToTray");
extern bool gMinimizeToTray;
// the tray icon is in the notification area.
extern bool gTrayIconAdded;

// The program's icon in the notification area and what it does for one
// window: added and removed with the option, minimising the window into it
// (the program's other windows going along), the balloon shown the first
// time, and the icon's clicks and menu.
class TTrayControl : public QObject
{
    Q_OBJECT
public:
    // `isSecondInstance` says whether this process has handed over to a
    // running instance, which never shows an icon.
    TTrayControl(QWidget *window, std::function<bool()> isSecondInstance);

    // The icon's menu: restore, minimise, a separator, exit.
    QMenu *const Menu;
    QAction *const RestoreItem;
    QAction *const MinimiseItem;
    QAction *const Separator;
    QAction *const ExitItem;

    // Whether the desktop has a notification area at the moment.
    bool IsAvailable() const;
    void AddIcon();
    void RemoveIcon();
    // The option switched: the icon comes or goes at once.
    void SetMinimizeToTray(bool on);

    // The window became the active one: the icon is put in the tray when the
    // option is on and it is not there yet.
    void WindowActivated();
    // The window has become minimised: it hides into the tray, the balloon
    // the first time.
    void WindowMinimized();
    // What the user did to the icon.
    void IconEvent(TrayEvent event);
    void Restore();
    void Minimise();
    void Exit();

private:
    // No modal window is open and no tool window has disabled the window.
    bool WindowFree() const;
    void TakeOtherWindowsAway();
    void BringOtherWindowsBack();

    QWidget *const FWindow;
    const std::function<bool()> FIsSecondInstance;
    TrayIcon *const FIcon;
    // The program's other windows that went away with the minimised window,
    // to come back with it.
    QList<QPointer<QWidget>> FWindowsAway;
};

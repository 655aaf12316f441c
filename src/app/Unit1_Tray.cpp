// The tray icon's commands and the option that switches it, handed to the
// tray control.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"

void TMainForm::CreateTray()
{
    PopupMenu7 = FTray.Menu;
    N76 = FTray.RestoreItem;
    N77 = FTray.MinimiseItem;
    N87 = FTray.Separator;
    N88 = FTray.ExitItem;
    connect(N89, &QAction::triggered, this, &TMainForm::N89Click);
    // Minimising to the tray is offered only where there is a tray to
    // minimise to (many Wayland desktops have none); asked when the menu
    // opens, since a tray may come and go.
    connect(MenuOptions, &QMenu::aboutToShow, this, [this] { N89->setEnabled(FTray.IsAvailable()); });
}

void TMainForm::FormActivate()
{
    FTray.WindowActivated();
}

void TMainForm::AddTrayIcon()
{
    FTray.AddIcon();
}

void TMainForm::RemoveTrayIcon()
{
    FTray.RemoveIcon();
}

void TMainForm::ApplicationEvents1Minimize()
{
    FTray.WindowMinimized();
}

void TMainForm::WMTrayIcon(TrayEvent event)
{
    FTray.IconEvent(event);
}

void TMainForm::N76Click()
{
    FTray.Restore();
}

void TMainForm::N77Click()
{
    FTray.Minimise();
}

void TMainForm::N88Click()
{
    FTray.Exit();
}

// Qt has already toggled the check mark when the item reports.
void TMainForm::N89Click()
{
    FTray.SetMinimizeToTray(N89->isChecked());
}

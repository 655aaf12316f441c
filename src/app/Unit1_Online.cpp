// The online service's commands and the right-click filter, handed to the
// online service.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/Unit1.h"
#include "platform/EventHook.h"

// Each command is added as a menu action wired to its click handler; the online-colour command is
// created hidden.
void TMainForm::CreateOnlineService()
{
    N101 = MenuHelp->addAction(QStringLiteral("最新訊息"));
    connect(N101, &QAction::triggered, this, &TMainForm::N101Click);
    N43 = MenuTools->addAction(QStringLiteral("線上色群"));
    N43->setVisible(false);
    connect(N43, &QAction::triggered, this, &TMainForm::N43Click);

    // One hook on the application per event type: presses, double clicks and context-menu requests
    // in any window go to ApplicationEvents1Message, which hands them to the online service's
    // DiscardsEvent and returns its answer to the hook.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::ContextMenu}) {
        new EventHook(
            qApp, type, [this](QObject *target, QEvent *event) { return ApplicationEvents1Message(target, event); },
            FApplicationHooks);
    }
}

void TMainForm::TimerStartTimer()
{
    FOnline.StartTimerFired();
}

void TMainForm::StartUpdateCheck()
{
    FOnline.StartUpdateCheck();
}

void TMainForm::TimerShowMessageTimer()
{
    FOnline.ShowMessageTimerFired();
}

void TMainForm::N101Click()
{
    FOnline.ShowNews();
}

void TMainForm::N43Click()
{
    FOnline.ShowBrowser();
}

bool TMainForm::ApplicationEvents1Message(QObject *target, QEvent *event)
{
    return FOnline.DiscardsEvent(target, event);
}

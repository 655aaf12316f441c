/*
 * Keeps one running instance through a SingleInstance guard. Prepare starts its lock attempt
 * early. Check then reads the result of TryAcquire and publishes the guard in gInstanceMutex. It
 * then either queues the application's quit for a second start or lets raise requests restore this
 * window.
 */
#include "app/SingleInstanceRule.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/core/Product.h"
#include "platform/SingleInstance.h"

QPointer<SingleInstance> gInstanceMutex;

TSingleInstanceRule::TSingleInstanceRule(QWidget *window)
    : FWindow(window)
{
}

void TSingleInstanceRule::Prepare(const QString &name)
{
    // A repeated Prepare keeps the guard already started.
    if (FGuard)
        return;
    FGuard = new SingleInstance(name, this);
    FGuard->StartTryLock();
}

void TSingleInstanceRule::Check(const QString &name)
{
    // When Check runs without a prior Prepare, the guard is made here.
    if (!FGuard)
        FGuard = new SingleInstance(name, this);
    gInstanceMutex = FGuard;
    const SingleInstance::Result result = FGuard->TryAcquire();
    FSecondInstance = ::IsSecondInstance(result);
    // The running instance is there but does not answer (stopped, hung):
    // this start ends too, and says why rather than vanishing.
    if (result == SingleInstance::Result::NoAnswer)
        ShowMessageBox(QStringLiteral("綺彩匣已經在執行，但沒有回應，無法切換到它。\n"
                                      "請先結束正在執行的綺彩匣，或等它恢復回應後再開啟。"),
                       ProductName(), MB_ICONWARNING);
    if (FSecondInstance)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    else
        connect(FGuard.data(), &SingleInstance::raiseRequested, FWindow, [this] { RestoreAndRaise(FWindow); });
}

void TSingleInstanceRule::Release()
{
    if (FGuard)
        FGuard->Release();
}

// Pick mode: a tool window borrows the main window's colour editor to choose
// the colour of one of its panels. The main window grows a bar with OK and
// Cancel; OK writes the current colour into the panel and brings the tool
// window back.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include "app/Unit1.h"
#include "platform/EventHook.h"
#include "platform/Widgets.h"

void TMainForm::CreatePickMode()
{
    connect(SpeedButton15, &QToolButton::clicked, this, &TMainForm::SpeedButton15Click);
    connect(SpeedButton16, &QToolButton::clicked, this, &TMainForm::SpeedButton16Click);
    // The window sees every key typed in it before the focused control does.
    auto *keyPreview = new EventHook(qApp, QEvent::KeyPress, [this](QObject *watched, QEvent *event) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this)
            return false;
        const auto *press = static_cast<QKeyEvent *>(event);
        int key = press->key();
        FormKeyDown(key, press->modifiers());
        return key == 0;
    });
    // Gone before the window's tear-down.
    keyPreview->setParent(FApplicationHooks);
}

void TMainForm::SetClientBottom(int bottom)
{
    const int frame = height() - centralWidget()->height();
    centralWidget()->setFixedHeight(bottom);
    layout()->activate();
    resize(width(), frame + bottom);
}

void TMainForm::EnterPickMode(QWidget *form, TColorPanel *target)
{
    FPickForm = form;
    FPickTarget = target;
    FPickOwner = form;
    SetClientBottom(Bevel3->y() + Bevel3->height() + 7);
    show();
    N18->setEnabled(false);
    N21->setEnabled(false);
    N93->setEnabled(false);
}

void TMainForm::SpeedButton15Click()
{
    if (FPickTarget)
        FPickTarget->SetColor(FColor.GetColor());
    SpeedButton16Click();
}

void TMainForm::SpeedButton16Click()
{
    const bool askerOpen = FPickForm;
    if (askerOpen)
        FPickForm->show();
    SetClientBottom(Bevel3->y() - 7);
    FPickForm = nullptr;
    FPickTarget = nullptr;
    // The tool window takes the input again; a window that is gone could
    // never give it back.
    if (askerOpen)
        setEnabled(false);
}

void TMainForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (!FPickForm || !FPickTarget)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SpeedButton15Click();
    else if (key == Qt::Key_Escape)
        SpeedButton16Click();
    else
        return;
    key = 0;
}

void TMainForm::LeavePickMode(QWidget *caller)
{
    // Only the window that entered pick mode ends it; others closing meanwhile
    // leave it alone.
    if (FPickOwner && caller != FPickOwner)
        return;
    FPickOwner = nullptr;
    FPickForm = nullptr;
    FPickTarget = nullptr;
    setEnabled(true);
    SetClientBottom(Bevel3->y() - 7);
    show();
    N18->setEnabled(true);
    N21->setEnabled(true);
    N93->setEnabled(true);
}

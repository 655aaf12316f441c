// Screen picking from the main window: the pick commands hide the window,
// and a moment later the screen is frozen into the loupe window. A Wayland
// desktop shows no program the screen: there its own picker picks, through
// its colour-pick service.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/core/ColorConvert.h"
#include "platform/DesktopSession.h"
#include "platform/Dialogs.h"
#include "platform/EventHook.h"
#include "platform/ScreenColorPicker.h"
#include "platform/ScreenGrabber.h"

namespace {

// Long enough for the hidden main window to vanish from the screen.
constexpr int kCaptureDelayMs = 200;

} // namespace

void TMainForm::CreateScreenPick()
{
    MenuScreenPick = MenuFunctions->addMenu(QStringLiteral("螢幕取色"));
    N49 = MenuScreenPick->addAction(QStringLiteral("單點取色"));
    N50 = MenuScreenPick->addAction(QStringLiteral("多點取色"));
    connect(N49, &QAction::triggered, this, &TMainForm::N49Click);
    connect(N50, &QAction::triggered, this, &TMainForm::N50Click);

    SpeedButton2->setToolTip(QStringLiteral("擷取螢幕上的顏色\n左鍵：單點取色\n右鍵：多點取色"));
    new EventHook(SpeedButton2, QEvent::MouseButtonRelease, [this](QObject *, QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        SpeedButton2MouseUp(mouse->button(), mouse->modifiers(), at.x(), at.y());
        return false;
    });

    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
}

void TMainForm::N49Click()
{
    StartPick(false);
}

void TMainForm::N50Click()
{
    StartPick(true);
}

void TMainForm::StartPick(bool multi)
{
    if (!Form2)
        return;
    Form2->SetMultiPick(multi);
    hide();
    QCoreApplication::processEvents();
    if (CurrentDesktopSession().wayland) {
        // The colours the desktop picks are listed in the loupe's panel.
        if (multi)
            Form2->StartDesktopPicks();
        else
            PickFromDesktop();
        return;
    }
    Timer1->start(kCaptureDelayMs);
}

// One pick by the desktop's picker; its colour is taken as a single-point
// pick of the loupe takes it.
void TMainForm::PickFromDesktop()
{
    ScreenColorPickers().Pick(this, [this](const PickedColor &result) {
        if (result.outcome == PickedColor::Picked)
            FColor.SetColor(FromQColor(result.color));
        show();
        raise();
        activateWindow();
        if (result.outcome == PickedColor::Failed || result.outcome == PickedColor::Unavailable)
            ShowMessageBox(result.message, QString(), MB_ICONERROR);
    });
}

void TMainForm::SpeedButton2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (x < 0 || x > SpeedButton2->width() || y < 0 || y > SpeedButton2->height())
        return;
    if (button == Qt::RightButton || (button == Qt::LeftButton && (shift & Qt::ControlModifier)))
        N50Click();
    else if (button == Qt::LeftButton)
        N49Click();
}

void TMainForm::Timer1Timer()
{
    Timer1->stop();
    QCoreApplication::processEvents();
    QScreen *desktop = screen();
    QCoreApplication::processEvents();
    const ScreenShot shot = GrabScreen(desktop);
    if (!shot.IsValid() || !Form2) {
        // Nothing to pick from: the window comes back and says why.
        show();
        if (!shot.IsValid())
            ShowMessageBox(shot.error, QString(), MB_ICONERROR);
        return;
    }
    Form2->SetScreenPicture(shot.image, desktop->geometry().topLeft());
    Form2->showFullScreen();
}

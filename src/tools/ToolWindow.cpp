#include "tools/ToolWindow.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include "platform/DesktopSession.h"
#include "platform/Dialogs.h"
#include "platform/EventHook.h"
#include "platform/ImageList.h"
#include "platform/core/SettingsWrites.h"
#include "platform/WindowBorder.h"
#include "platform/WindowPlacement.h"
#include "tools/ToolHost.h"

namespace {

TFormBorderStyle StyleOf(TToolBorder border)
{
    switch (border) {
    case TToolBorder::ToolWindow: return TFormBorderStyle::bsToolWindow;
    case TToolBorder::Dialog: return TFormBorderStyle::bsDialog;
    case TToolBorder::Window: return TFormBorderStyle::bsSizeable;
    }
    return TFormBorderStyle::bsDialog;
}

} // namespace

void PrepareToolWindow(QWidget *window, TToolBorder border, bool onTop)
{
    Qt::WindowFlags flags = BorderFlags(StyleOf(border));
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    window->setParent(nullptr, flags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A Wayland compositor places the windows, and puts a window that
    // belongs to another near it; the tool window is the main window's.
    // Told before the window is mapped, unless it already belongs to one.
    if (CurrentDesktopSession().wayland) {
        new EventHook(window, QEvent::Show, [window](QObject *, QEvent *) {
            TToolHost *host = ToolHost();
            QWindow *main = host ? host->MainWindowHandle() : nullptr;
            QWindow *own = window->windowHandle();
            if (main && own && own != main && !own->transientParent())
                own->setTransientParent(main);
            return false;
        });
    }
}

void LoadToolWindowPosition(QWidget *window, const QString &formName)
{
    IniText settings;
    if (TToolHost *host = ToolHost())
        settings = host->Settings().Current();
    LoadWindowPosition(window, formName, settings);
}

bool SaveToolWindowPosition(const QWidget *window, const QString &formName)
{
    TToolHost *host = ToolHost();
    if (!host)
        return false;
    // Where the desktop places the windows no place is kept: the file is
    // left alone, not even read.
    if (!ProgramPlacesWindows())
        return true;
    TSettingsWrites settings(host->Settings());
    SaveWindowPosition(window, formName, settings);
    if (!settings.Failed() && settings.Commit())
        return true;
    host->ShowMessageBox(settings.Error(), QString(), MB_ICONERROR);
    return false;
}

void CentreOnMainWindow(QWidget *window)
{
    TToolHost *host = ToolHost();
    if (!host)
        return;
    const QRect main = host->MainWindowFrame();
    // Frame centred on frame: the window's own frame is the one it is
    // expected to get when it has none yet.
    const QMargins margins = ExpectedFrameMargins(window);
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QSize size = window->size().grownBy(margins);
    const QPoint frameCorner(main.left() + (main.width() - size.width()) / 2,
                             main.top() + (main.height() - size.height()) / 2);
    MoveWindowTo(window, frameCorner + QPoint(margins.left(), margins.top()));
}

void OnMouseRelease(QWidget *widget, std::function<void(Qt::MouseButton button)> released)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    new EventHook(widget, QEvent::MouseButtonRelease, [released = std::move(released)](QObject *, QEvent *event) {
        released(static_cast<QMouseEvent *>(event)->button());
        return false;
    });
}

QToolButton *ToolWindowButton(QWidget *parent, int glyph, const QString &caption, const QString &hint,
                              const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setIcon(ImageList1().Icon(glyph));
    button->setText(caption);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    return button;
}

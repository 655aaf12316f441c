#pragma once
#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QString>
#include <QWidget>
#include <Qt>
#include <functional>
#include <utility>

#include "platform/WaitingWindows.h"

class QRect;
class QToolButton;

// What every tool window shares. A tool window is a top-level window with no
// parent widget (a child of the main window would be disabled with it, and
// some tools disable the main window while they are open), deleted when it
// is closed, and reached through one guarded global pointer, which its
// deletion clears. It is made on TToolWindow (below), which gives it its
// border, its place and its show and close steps:
//
//     class TGraduallyForm : public TResultListsForm  // a TToolWindow<QWidget>
//     QPointer<TGraduallyForm> GraduallyForm;
//     ...
//     ShowToolWindow(GraduallyForm);          // in the main window's command

// The border a tool window has: the small frame of a tool window (where the
// window manager offers one), or a dialog's; both fixed in size, with a
// close button only. Or that of an ordinary window: sizeable, with its own
// taskbar button and the usual buttons.
enum class TToolBorder
{
    ToolWindow,
    Dialog,
    Window,
};

// Makes `window` a tool window: no parent, deleted when closed, with its
// border; `onTop` keeps it above other windows. On a Wayland desktop it
// belongs to the main window (its transient parent), which the compositor
// places it by.
void PrepareToolWindow(QWidget *window, TToolBorder border = TToolBorder::ToolWindow, bool onTop = false);

// The window's position in the host's settings file, keys "<formName>X" and
// "<formName>Y" of section "note": centred on the screen when absent, pulled
// back onto the screen when it would stand beyond its right or bottom edge.
// Neither read nor written on a Wayland desktop.
void LoadToolWindowPosition(QWidget *window, const QString &formName);
// False (reported) when the settings file could not be written.
bool SaveToolWindowPosition(const QWidget *window, const QString &formName);

// When a form's FormShow runs: at every show, also when the window comes
// back from being minimised, or only when the program shows it.
enum class TFormShow
{
    EveryShow,
    ProgramShows,
};

// A form's show and close steps (Base: QWidget or QDialog): FormShow after
// a show; on a close FormCloseQuery first, the close refused when that says
// no, then FormClose. The constructor's further arguments go to Base.
template <typename Base>
class TFormEvents : public Base
{
protected:
    template <typename... Args>
    explicit TFormEvents(TFormShow formShow, Args &&...args)
        : Base(std::forward<Args>(args)...)
        , FFormShow(formShow)
    {
    }

    virtual void FormShow() {}
    // Whether the window may close; asked before anything else happens.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    void showEvent(QShowEvent *event) override
    {
        Base::showEvent(event);
        if (FFormShow == TFormShow::EveryShow || !event->spontaneous())
            FormShow();
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (!FormCloseQuery()) {
            event->ignore();
            return;
        }
        FormClose();
        Base::closeEvent(event);
    }

private:
    const TFormShow FFormShow;
};

// How a tool window is made (see TToolWindow).
struct TToolWindowStyle
{
    // The window's form name, also its object name.
    QString formName;
    TToolBorder border = TToolBorder::ToolWindow;
    bool onTop = false;
    // It stands where it was closed last: its position is kept under the
    // form name.
    bool keepsPosition = false;
    TFormShow formShow = TFormShow::EveryShow;
};

// The base of a tool window (Base: QWidget or QDialog): a form with the show
// and close steps of TFormEvents, made a tool window of its style. One that
// keeps its position is put where it stood last once, just before it is
// first shown, when its size is final; its FormClose writes the position.
template <typename Base>
class TToolWindow : public TFormEvents<Base>
{
public:
    void setVisible(bool visible) override
    {
        if (visible)
            TakePosition();
        TFormEvents<Base>::setVisible(visible);
    }

protected:
    explicit TToolWindow(TToolWindowStyle style)
        : TFormEvents<Base>(style.formShow)
        , FStyle(std::move(style))
    {
        PrepareToolWindow(this, FStyle.border, FStyle.onTop);
        this->setObjectName(FStyle.formName);
    }

    // A window that overrides it and keeps its position calls SavePosition
    // where its position is to be written.
    void FormClose() override { SavePosition(); }

    // Writes the window's position, when it keeps one (the stored one taken
    // first if it was never shown); false when the settings file could not
    // be written (reported).
    bool SavePosition()
    {
        TakePosition();
        return !FStyle.keepsPosition || SaveToolWindowPosition(this, FStyle.formName);
    }

private:
    void TakePosition()
    {
        if (FStyle.keepsPosition && !FPositionLoaded) {
            FPositionLoaded = true;
            LoadToolWindowPosition(this, FStyle.formName);
        }
    }

    const TToolWindowStyle FStyle;
    bool FPositionLoaded = false;
};

// Centres the window on the main window's frame.
void CentreOnMainWindow(QWidget *window);

// Calls `released` whenever a mouse button is released on the widget, with
// the button (the mouse-up event of a shape: shapes let the mouse through
// until they get one).
void OnMouseRelease(QWidget *widget, std::function<void(Qt::MouseButton button)> released);

// A flat button of a tool window: the image list's glyph with the caption,
// if any, beside it, and its hint.
QToolButton *ToolWindowButton(QWidget *parent, int glyph, const QString &caption, const QString &hint,
                              const QRect &geometry);

// The three ways a command opens a tool window.

// Shows the window that is open, or a new one, and brings it to the front.
template <typename Form, typename... Args>
Form *ShowToolWindow(QPointer<Form> &window, Args &&...args)
{
    if (!window)
        window = new Form(std::forward<Args>(args)...);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Opens a new window each time (one that is open stays open).
template <typename Form, typename... Args>
Form *OpenNewToolWindow(QPointer<Form> &window, Args &&...args)
{
    window = new Form(std::forward<Args>(args)...);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Shows a new window modally and returns its result; the window is gone
// when this returns.
template <typename Form, typename... Args>
int ExecToolWindow(QPointer<Form> &window, Args &&...args)
{
    window = new Form(std::forward<Args>(args)...);
    RaiseAboveProgram(window);
    return window->exec();
}

#pragma once
#include <QRect>
#include <QString>
#include <functional>

#include "controls/MainFormServices.h"
#include "core/ColorDocument.h"
#include "platform/core/SettingsService.h"

class QWidget;
class QWindow;
class TColorList;
class TColorPanel;
class TFileDialog;

// All a tool window may ask of the main window: the services the colour
// controls use, and what the tool windows need besides. The main window
// implements it; tests implement it with a stand-in, so every tool window is
// tested without the real main window.
class TToolHost : public TMainFormServices
{
public:
    // The settings file, read and written through the main window's
    // settings.
    virtual TSettingsService &Settings() = 0;

    // Asks for a new swatch list and loads it; false when the user cancels.
    virtual bool CreateNewSwatch() = 0;
    // Adds a window's results to the current swatch list: with no list
    // selected it first asks for a new one (false, nothing added, when the
    // user cancels); then `append` adds the entries at the end, with the
    // list's automatic saving and block-view repaint held off, and the list
    // is saved once. False also when that save fails (reported). The list's
    // selection is cleared first unless `keepSelection`.
    bool AddToCurrentSwatch(const std::function<void(TColorList &list)> &append, bool keepSelection = false);

    // Pick mode: `form` lends the main window's colour editor; OK writes the
    // current colour into `target` and shows `form` again. Only the window
    // that entered pick mode leaves it.
    virtual void EnterPickMode(QWidget *form, TColorPanel *target) = 0;
    virtual void LeavePickMode(QWidget *caller) = 0;

    // The current colour's panel and the gradient strip's two ends.
    virtual TColor CurrentPanelColor() = 0;
    virtual TColor GradientBeginColor() = 0;
    virtual TColor GradientEndColor() = 0;

    // The main window: enabled or not (the gradient and contrast tools keep
    // it disabled while they are open), brought to the front, and where it
    // stands (its frame, for windows that open centred on it).
    virtual void SetMainWindowEnabled(bool enabled) = 0;
    virtual void RaiseMainWindow() = 0;
    virtual QRect MainWindowFrame() = 0;
    // The main window's own window on the desktop, nullptr when it has none.
    virtual QWindow *MainWindowHandle() = 0;

    // Which custom colour-code template (1..3) the colour information window
    // shows; the main window keeps it in its settings.
    virtual int CustomCodeIndex() const = 0;
    virtual void SetCustomCodeIndex(int index) = 0;

    // The shared open and save dialogs.
    virtual TFileDialog &OpenDialog() = 0;
    virtual TFileDialog &SaveDialog() = 0;

    // The colour document the main window shows: the current colour, its
    // history and marks, the followers and the code templates.
    virtual TColorDocument &ColorDocument() = 0;
};

// The registered host, nullptr before there is one.
TToolHost *ToolHost();
void SetToolHost(TToolHost *host);

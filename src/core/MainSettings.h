#pragma once
#include <QString>
#include <array>
#include <functional>

#include "core/ColorTypes.h"
#include "platform/core/IniFile.h"
#include "platform/core/SettingsService.h"

class TSettingsWrites;

// What the main window keeps in the settings file, with the values a first
// start takes.
struct TMainSettingsValues
{
    int listStyle = 1;               // the main swatch list's display style
    bool checkWebSafe = true;        // the web-safe indicator
    bool showToolTip = true;
    QString swatchPath;              // the swatch folder, ending in '/'
    QString swatchName;              // the current swatch list
    TColor lastColor = 0xFFFFFF;
    bool todayTip = true;            // the tip of the day at start
    bool hBarIndependent = true;
    int lastPalette = 0;             // the colour page shown
    int webPalette = 1;              // 1 or 2; 0 at close: none chosen, not written
    int ringStyle = 0;
    bool ringIndependent = true;
    bool balloonShown = false;       // the tray balloon was shown once
    bool minimizeToTray = true;
    bool canRunAgain = false;        // a second instance may start
    std::array<QString, 3> customCode;
    int customCodeIndex = 1;         // the colour information window's template
    int historyCount = 20;
    TColor gradientBegin = 0, gradientEnd = 0xFFFFFF;
    QString lastUpdateDate, lastServiceMsgId;
    bool alwaysOnTop = false;
};

// The main window's settings file: where it lives, read once at start and
// written once at close, and what the windows read and write in between
// (TSettingsService). The main window applies the values to its widgets at
// start and gathers them back at close; those without a widget (the tip of
// the day, the colour information window's template) live here meanwhile.
class TMainSettings final : public TSettingsService
{
public:
    // The program folder (with a trailing '/', set by Load()) and the
    // settings folder's name in it.
    QString FAppPath;
    QString FConfigDir;
    TMainSettingsValues FValues;

    // The settings folder, created when missing (a failure is not told here:
    // reads then give the defaults and the save at close refuses).
    QString GetConfigPath();
    QString FileName() override;

    // Reads the file once, into FValues and Text(). A remembered swatch
    // folder counts only when it exists inside the program's colors/ folder;
    // otherwise it is that folder. False, with the reason in Error(), when
    // the file exists but cannot be read: every value is then its default.
    bool Load();
    // The settings as read by Load() (window places are read from them).
    const IniText &Text() const { return FText; }

    // False when the file is missing or read-only: nothing may be written
    // then. The installation ships the file, so its absence means the
    // folder is not the program's own.
    bool CanSave();
    // Writes FValues (not the templates nor the online check's keys, which
    // their owners write) in one write of the file. `writePlace` adds the
    // main window's place after the ring's keys; `closeTools` runs before
    // the web palette's key: the tool windows that close then write their
    // keys into the same write. False, with Error(), when a value could not
    // be stored (the rest is written) or the file could not be written.
    bool Save(const std::function<void(TSettingsWrites &)> &writePlace, const std::function<void()> &closeTools);
    // The single-instance option, written at once so that it holds even
    // when the program does not close normally. False, with Error().
    bool SaveCanRunAgain(bool canRunAgain);

    const QString &Error() const { return FError; }

private:
    IniText FText;
    QString FError;
};

/*
 * Reads and writes the main window's settings file, config.ini in the settings folder below the
 * program folder. Each key constant names its section and key with a default matching
 * TMainSettingsValues. SavedKeys walks the saved keys in one fixed order and is driven by Load
 * with a reading step and by Save with a writing step, so both cover the same keys. Load must run
 * first, since it sets FAppPath that every path starts from; Save buffers all writes, the window
 * place and tool windows' keys included, and commits them once.
 */
#include "core/MainSettings.h"

#include <QDir>
#include <QFileInfo>

#include "core/ColorDocument.h"
#include "core/SwatchFolder.h"
#include "platform/core/AppFolder.h"
#include "platform/core/LineFile.h"
#include "platform/core/SettingsWrites.h"

namespace {

constexpr IntKey kColorListStyle{"config", "ColorListStyle", 1, 0, 8};
constexpr BoolKey kCheckWebSafe{"config", "CheckWebSafe", true};
constexpr BoolKey kShowToolTip{"config", "ShowToolTip", true};
constexpr TextKey kLastColorsPath{"note", "LastColorsPath", ""}; // absent: the program's colors/
constexpr TextKey kLastColorsName{"note", "LastColorsName", ""};
constexpr IntKey kLastColor{"note", "LastColor", 0xFFFFFF, 0, clMaxColor};
constexpr BoolKey kTodayTip{"config", "TodayTip", true};
constexpr BoolKey kHBarIndependent{"config", "HBarIndependent", true};
constexpr IntKey kLastPalette{"note", "LastPalette", 0, 0, 3};
// Kept out of SavedKeys: Load reads it, and Save writes it separately, after the tool windows
// close.
constexpr IntKey kLastWebPalette{"note", "LastWebPalette", 1, 1, 2};
constexpr IntKey kRingStyle{"config", "RingStyle", 0, 0, 5};
constexpr BoolKey kRingIndependent{"config", "RingIndependent", true};
constexpr BoolKey kIsMinimized{"note", "IsMinimized", false};
constexpr BoolKey kIsMinimizeToTray{"config", "IsMinimizeToTray", true};
constexpr BoolKey kCanRunAgain{"config", "CanRunAgain", false};
constexpr IntKey kCustomCodeIndex{"note", "CustomCodeIndex", 1, 1, 3};
constexpr IntKey kHistoryCount{"config", "HistoryCount", 20, 1, 32767};
constexpr IntKey kGraduallyColorBegin{"config", "GraduallyColorBegin", 0, 0, clMaxColor};
constexpr IntKey kGraduallyColorEnd{"config", "GraduallyColorEnd", 0xFFFFFF, 0, clMaxColor};
// Read at start but never written by Save; the online check writes these keys itself.
constexpr TextKey kLastUpdateDate{"note", "LastUpdateDate", ""};
constexpr TextKey kLastServiceMsgId{"note", "LastServiceMsgId", ""};
constexpr BoolKey kAlwaysOnTop{"config", "AlwaysOnTop", false};

// The keys the save writes, with their values, in the order they are
// written; `place` comes between the ring's keys and the history's.
// `step(key, value)` reads or writes one.
template <typename Values, typename Step, typename Place>
void SavedKeys(Values &v, Step &&step, Place &&place)
{
    step(kColorListStyle, v.listStyle);
    step(kCheckWebSafe, v.checkWebSafe);
    step(kShowToolTip, v.showToolTip);
    step(kLastColorsPath, v.swatchPath);
    step(kLastColorsName, v.swatchName);
    step(kLastColor, v.lastColor);
    step(kTodayTip, v.todayTip);
    step(kHBarIndependent, v.hBarIndependent);
    step(kLastPalette, v.lastPalette);
    step(kAlwaysOnTop, v.alwaysOnTop);
    step(kRingStyle, v.ringStyle);
    step(kRingIndependent, v.ringIndependent);
    place();
    step(kHistoryCount, v.historyCount);
    // The tray balloon flag is stored under the key IsMinimized.
    step(kIsMinimized, v.balloonShown);
    step(kIsMinimizeToTray, v.minimizeToTray);
    step(kCanRunAgain, v.canRunAgain);
    step(kCustomCodeIndex, v.customCodeIndex);
    step(kGraduallyColorBegin, v.gradientBegin);
    step(kGraduallyColorEnd, v.gradientEnd);
}

} // namespace

QString TMainSettings::GetConfigPath()
{
    // Relies on FAppPath from Load and on both parts ending in '/', since FileName appends the
    // file name directly.
    const QString path = FAppPath + FConfigDir;
    // mkdir makes only the last level and its failure is ignored; the file then simply reads as
    // missing.
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
    return path;
}

QString TMainSettings::FileName()
{
    return GetConfigPath() + QStringLiteral("config.ini");
}

bool TMainSettings::Load()
{
    FAppPath = AppFolder();
    SettingsFile ini(FileName());
    const bool readable = ini.Load();
    FError = ini.Error();
    TMainSettingsValues &v = FValues;
    // The same walk Save makes, with a reading step and a no-op place: window places are read
    // later from Text().
    SavedKeys(v, [&ini](const auto &key, auto &value) { value = ini.Read(key); }, [] {});
    // An absent folder reads as empty, which the rule turns into colors/.
    v.swatchPath = TSwatchFolder::FolderFromSetting(FAppPath, v.swatchPath);
    v.webPalette = ini.Read(kLastWebPalette);
    for (int i = 0; i < 3; ++i)
        v.customCode[i] = ini.Read(kCustomCodeKeys[i]);
    v.lastUpdateDate = ini.Read(kLastUpdateDate);
    v.lastServiceMsgId = ini.Read(kLastServiceMsgId);
    // Keeps the whole parsed text for later reads, such as the window places.
    FText = ini.Text();
    return readable;
}

bool TMainSettings::CanSave()
{
    const QString file = FileName();
    // A missing file is not created here; it and a non-writable location both block saving.
    return QFileInfo::exists(file) && IsWritableLocation(file);
}

bool TMainSettings::Save(const std::function<void(TSettingsWrites &)> &writePlace,
                         const std::function<void()> &closeTools)
{
    const TMainSettingsValues &v = FValues;
    // Every key of the save, the tool windows' own included, goes to the
    // file in one write at the end: a large file is rewritten once, and a
    // full disk costs nothing and is told once.
    TSettingsWrites ini(*this);
    // Order matters: writePlace runs inside the walk, then closeTools adds the tool windows' keys,
    // then the web palette key, all into the same buffer before the single Commit.
    SavedKeys(v, [&ini](const auto &key, const auto &value) { ini.Write(key, value); }, [&] { writePlace(ini); });
    closeTools();
    // With zero, whatever the file already holds for this key stays.
    if (v.webPalette != 0)
        ini.Write(kLastWebPalette, v.webPalette);
    const bool saved = ini.Commit();
    // Replaces any error left by an earlier Load or save.
    FError = ini.Error();
    return saved;
}

bool TMainSettings::SaveCanRunAgain(bool canRunAgain)
{
    // Its own SettingsFile, separate from the one Load read and from Save's buffered writes.
    SettingsFile ini(FileName());
    ini.Write(kCanRunAgain, canRunAgain);
    FError = ini.Error();
    return !ini.Failed();
}

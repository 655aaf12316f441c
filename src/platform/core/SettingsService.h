#pragma once
#include <QString>

#include "platform/core/IniFile.h"
#include "platform/core/SettingsKeys.h"

// The settings file as the windows share it, offered by its owner (the main
// window; in tests a stand-in). Every read opens the file, reads it whole and
// closes it, so a window reads what another wrote a moment before; writes go
// to it a group at a time through TSettingsWrites.
class TSettingsService
{
public:
    virtual ~TSettingsService() = default;

    // The settings file ("config.ini" in the settings folder).
    virtual QString FileName() = 0;

    // The settings as they stand in the file now; a missing or unreadable
    // file has none, so every key reads as its default.
    IniText Current();
    int Read(const IntKey &key);

    // Why `value` cannot be stored under `key` (a line break, a character
    // code page 950 lacks); empty when it can.
    static QString Refusal(const TextKey &key, const QString &value);
};

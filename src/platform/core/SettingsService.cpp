/*
 * Opens the file anew on each call, so each read sees it as it stands now; Refusal only tries the
 * value on an empty IniText.
 */
#include "platform/core/SettingsService.h"

IniText TSettingsService::Current()
{
    IniText text;
    IniFile(FileName()).ReadAll(text);
    return text;
}

int TSettingsService::Read(const IntKey &key)
{
    SettingsFile settings(FileName());
    settings.Load();
    return settings.Read(key);
}

QString TSettingsService::Refusal(const TextKey &key, const QString &value)
{
    IniText probe;
    QString error;
    probe.SetValue(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value, &error);
    return error;
}

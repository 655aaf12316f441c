/*
 * Each write goes through a SettingsFile whose IniFile an IniBatch also holds; Commit writes that
 * batch.
 */
#include "platform/core/SettingsWrites.h"

#include "platform/core/SettingsService.h"

// file_ is declared before batch_, so it is built first and batch_ receives an IniFile that
// already exists.
TSettingsWrites::TSettingsWrites(TSettingsService &settings) : file_(settings.FileName()), batch_(file_.File()) {}

void TSettingsWrites::Write(const BoolKey &key, bool value)
{
    file_.Write(key, value);
}

void TSettingsWrites::Write(const IntKey &key, int value)
{
    file_.Write(key, value);
}

void TSettingsWrites::Write(const TextKey &key, const QString &value)
{
    file_.Write(key, value);
}

bool TSettingsWrites::Commit()
{
    commitFailed_ = !batch_.Commit();
    if (commitFailed_)
        commitError_ = batch_.Error();
    return !commitFailed_ && !file_.Failed();
}

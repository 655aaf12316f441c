/*
 * Gives each typed key its reads and writes. Reads take the section, name and default from the key
 * and look only in text_, which Load() fills, so Load() must come first. Each write goes to file_
 * through Track, which keeps the first failure together with the key's name.
 */
#include "platform/core/SettingsKeys.h"

namespace {

template <typename Key>
QString Section(const Key &key)
{
    return QString::fromLatin1(key.section);
}

template <typename Key>
QString Name(const Key &key)
{
    return QString::fromLatin1(key.name);
}

} // namespace

bool SettingsFile::Load()
{
    if (file_.ReadAll(text_))
        return true;
    error_ = file_.LastError();
    return false;
}

bool SettingsFile::Read(const BoolKey &key) const
{
    return text_.ReadBool(Section(key), Name(key), key.fallback);
}

int SettingsFile::Read(const IntKey &key) const
{
    const int value = text_.ReadInteger(Section(key), Name(key), key.fallback);
    // A stored number outside low..high inclusive reads as the default: with range 0..5 and
    // default 0, a stored 7 reads as 0.
    return value >= key.low && value <= key.high ? value : key.fallback;
}

QString SettingsFile::Read(const TextKey &key) const
{
    return Read(key, QString::fromUtf8(key.fallback));
}

QString SettingsFile::Read(const TextKey &key, const QString &fallback) const
{
    return text_.ReadString(Section(key), Name(key), fallback);
}

void SettingsFile::Write(const BoolKey &key, bool value)
{
    Track(key.name, [&] { return file_.WriteBool(Section(key), Name(key), value); });
}

void SettingsFile::Write(const IntKey &key, int value)
{
    Track(key.name, [&] { return file_.WriteInteger(Section(key), Name(key), value); });
}

void SettingsFile::Write(const TextKey &key, const QString &value)
{
    Track(key.name, [&] { return file_.WriteString(Section(key), Name(key), value); });
}

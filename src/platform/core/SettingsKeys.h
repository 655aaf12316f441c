#pragma once
#include <QString>

#include "platform/core/IniFile.h"

// Keys of the settings file, each declared once with its section, name,
// default and (for numbers) range, as constants of the window that owns
// them:
//
//     constexpr IntKey kRingStyle{"config", "RingStyle", 0, 0, 5};
//
// and read and written through SettingsFile.

struct BoolKey
{
    const char *section, *name;
    bool fallback;
};

// A number outside low..high reads as the default.
struct IntKey
{
    const char *section, *name;
    int fallback, low, high;
};

struct TextKey
{
    const char *section, *name;
    const char *fallback;
};

// The settings file read and written through keys. The reads come from one
// reading of the whole file (Load()); each write goes to the file, or to the
// IniBatch held for it, so that a save of many keys is one write. A value
// the file cannot hold does not stop the others: the first failure is kept
// for one report.
class SettingsFile
{
public:
    explicit SettingsFile(const QString &file) : file_(file) {}

    // False, with the reason in Error(), when the file exists but cannot be
    // read; every key then reads as its default.
    bool Load();
    const IniText &Text() const { return text_; }

    bool Read(const BoolKey &key) const;
    int Read(const IntKey &key) const;
    QString Read(const TextKey &key) const;
    // A text key whose default is worked out at run time.
    QString Read(const TextKey &key, const QString &fallback) const;

    void Write(const BoolKey &key, bool value);
    void Write(const IntKey &key, int value);
    void Write(const TextKey &key, const QString &value);
    // Runs a write of one's own through the same bookkeeping: `write`
    // returns false (with File().LastError() set) when it failed.
    template <typename WriteStep>
    void Track(WriteStep write)
    {
        if (!write() && !failed_) {
            failed_ = true;
            error_ = file_.LastError();
        }
    }

    // The same, for a key's write: the key is named in the report.
    template <typename WriteStep>
    void Track(const char *key, WriteStep write)
    {
        if (!write() && !failed_) {
            failed_ = true;
            error_ = QStringLiteral("「%1」%2").arg(QLatin1String(key), file_.LastError());
        }
    }

    IniFile &File() { return file_; }
    bool Failed() const { return failed_; }
    const QString &Error() const { return error_; }

private:
    IniFile file_;
    IniText text_;
    bool failed_ = false;
    QString error_;
};

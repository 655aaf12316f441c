#pragma once
#include <QString>

#include "platform/core/IniFile.h"
#include "platform/core/SettingsKeys.h"

class TSettingsService;

// A group of writes to the settings file that reaches the file in one write
// at Commit(), together with every other write to it meanwhile (a tool window
// that closes in the middle of a save writes its keys into the save). A
// group begun while another is open joins that one, which writes it all.
// A value the file cannot hold is left out and does not stop the others;
// the first failure is kept for one report. Without Commit() nothing is
// written.
class TSettingsWrites
{
public:
    explicit TSettingsWrites(TSettingsService &settings);
    TSettingsWrites(const TSettingsWrites &) = delete;
    TSettingsWrites &operator=(const TSettingsWrites &) = delete;

    void Write(const BoolKey &key, bool value);
    void Write(const IntKey &key, int value);
    void Write(const TextKey &key, const QString &value);
    // A write of one's own through the file of the group: `write(file)`
    // returns false (with the file's LastError()) when it failed.
    template <typename WriteStep>
    void Track(WriteStep write)
    {
        file_.Track([&] { return write(file_.File()); });
    }

    // Whether a write failed so far.
    bool Failed() const { return file_.Failed(); }
    // Writes the group; false when the file could not be written or a write
    // of the group failed.
    bool Commit();
    // Why the commit failed, else the first failed write (with its key).
    const QString &Error() const { return commitFailed_ ? commitError_ : file_.Error(); }

private:
    SettingsFile file_;
    IniBatch batch_;
    bool commitFailed_ = false;
    QString commitError_;
};

#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Settings text held in memory: "[section]" lines and "key=value" lines in
// code page 950. Section and key names compare without regard to ASCII case
// and surrounding blanks; a value is everything after the first '=' as it
// stands. Changes keep every other line's bytes, even bytes that are not
// valid text; ToBytes() ends every line with CR LF.
class IniText
{
public:
    explicit IniText(QByteArrayView bytes = {});

    // The value of the first such key in the first such section.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    bool HasSection(QStringView section) const;

    // Typed reads as IniFile gives them, with the default for an absent or
    // unreadable value.
    QString ReadString(QStringView section, QStringView key, const QString &defaultValue) const;
    int ReadInteger(QStringView section, QStringView key, int defaultValue) const;
    bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;

    // Replaces the value in place, or adds the key at the end of its
    // section, or adds the section at the end. Refuses (false, with a
    // message) names that would not read back as the same names, values with
    // CR or LF, and characters code page 950 lacks.
    bool SetValue(QStringView section, QStringView key, QStringView value, QString *error = nullptr);
    // Whether anything was removed.
    bool RemoveKey(QStringView section, QStringView key);
    bool RemoveSection(QStringView section);

    QByteArray ToBytes() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QByteArray bytes;
        Kind kind = Kind::Other;
        QString name;            // section or key name, trimmed
        qsizetype equals = -1;   // byte index of the '=' of a key line
    };
    // Lines [header, end) of a section: its header and the lines up to the
    // next section header.
    struct SectionRange
    {
        qsizetype header;
        qsizetype end;
    };

    static Line ParseLine(QByteArray bytes);
    std::optional<SectionRange> FindSection(QStringView section) const;
    qsizetype FindKey(SectionRange range, QStringView key) const;

    QList<Line> lines_;
};

// The settings file, standing in for the Windows settings file API: every
// call opens, reads or writes, and closes the file, so nothing is cached and
// another IniFile on the same path sees a write at once. Writes replace the
// file atomically under a process-wide lock; a write that changes nothing
// leaves the file alone, and a link is followed only inside the program's
// folder. A failed call returns false (reads: the default) and leaves its
// message in LastError(). An IniFile object belongs to one thread; other
// threads make their own.
//
// Where many keys are read in a row, ReadAll() reads and parses the file
// once and the keys are read from the text it gives.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &FileName() const { return path_; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; the
    // default for anything else or beyond 32 bits.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    // Writes "1" or "0".
    bool WriteBool(const QString &section, const QString &key, bool value);

    // The whole file as settings text (a missing file is empty); false when
    // the file exists but cannot be read.
    bool ReadAll(IniText &text) const;

    bool ValueExists(const QString &section, const QString &key) const;
    bool SectionExists(const QString &section) const;
    bool DeleteKey(const QString &section, const QString &key);
    bool EraseSection(const QString &section);

    QString LastError() const { return lastError_; }

    // Reads settings text that did not come from a file (e.g. a server reply).
    static QString ReadStringFromText(QByteArrayView text, const QString &section, const QString &key,
                                      const QString &defaultValue);
    // The integer forms ReadInteger accepts; false for anything else.
    static bool ParseInteger(QStringView text, int &value);

private:
    friend class IniBatch;
    // The file's bytes; a missing file is empty. The caller holds the lock.
    bool ReadBytes(QByteArray &bytes) const;
    IniText Load() const;
    template <typename Change>
    bool Modify(Change change);

    QString path_;
    mutable QString lastError_;
};

// Holds every write to one settings file, from any IniFile on that path,
// in memory until Commit(), which writes them in one replacement of the
// file: a save of many keys, by several windows in a row, costs one write
// and can fail only once. Reads through IniFile see the held values. A
// batch that is not committed writes nothing. One batch at a time; a batch
// opened while another is held joins it.
class IniBatch
{
public:
    explicit IniBatch(const QString &path);
    // The same for `file`'s path; a failed commit leaves its reason in
    // `file`'s LastError() too.
    explicit IniBatch(IniFile &file);
    ~IniBatch();
    IniBatch(const IniBatch &) = delete;
    IniBatch &operator=(const IniBatch &) = delete;

    // Writes what was held (nothing when nothing changed); false, with the
    // reason in Error(), when the file could not be read or written.
    bool Commit();
    const QString &Error() const { return error_; }

private:
    bool owner_ = false;
    IniFile *reportTo_ = nullptr;
    QString error_;
};

/*
 * Parses settings text into lines that keep their raw bytes, each tagged as a section header, a
 * key line or other, and answers reads and writes by finding the first section and key whose names
 * match. IniFile reads the whole file on each call and parses it into an IniText. For a write it
 * applies the change and replaces the file only when the resulting bytes differ. One process-wide
 * mutex guards each file read and write made here, and also the single held batch. While an
 * IniBatch owns that batch, reads and changes for its file go to the held IniText instead of the
 * disk, until Commit writes it once or the destructor drops it.
 */
#include "platform/core/IniFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <limits>
#include <memory>

#include "platform/core/AppFolder.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

// Only space and tab count as blanks, so other whitespace such as a form feed stays part of a name
// or value.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the same text, so the result is valid only while the text it was cut from
// lives.
QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

// Names compare like the Windows settings API does: ASCII letters without
// regard to case, everything else exactly.
bool SameName(QStringView a, QStringView b)
{
    // Sizes in UTF-16 units must match, since folding maps each unit to exactly one unit. For
    // example "Color" and "COLOR" match, but "É" and "é" do not, because only A to Z are folded.
    if (a.size() != b.size())
        return false;
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    }
    return true;
}

bool IsBlankLine(const QByteArray &line) { return std::all_of(line.cbegin(), line.cend(), IsBlankByte); }

// Letters count from 10 in either case, and a digit is refused unless it is below `base`. For
// example 'F' in base 16 gives 15, while 'a' in base 10 gives 10 and so -1.
int DigitValue(char16_t c, int base)
{
    const int digit = c >= u'0' && c <= u'9' ? c - u'0'
                    : c >= u'a' && c <= u'z' ? c - u'a' + 10
                    : c >= u'A' && c <= u'Z' ? c - u'A' + 10
                                             : -1;
    return digit < base ? digit : -1;
}

bool HasLineBreak(QStringView text) { return text.contains(u'\r') || text.contains(u'\n'); }

// Stores the message only where the caller gave a place for it, and returns false so that callers
// can return its result directly.
bool Refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// On failure, prefixes the encoder's reason with `what`, so the message names which part of the
// line could not be encoded.
bool EncodePart(QStringView text, const QString &what, QByteArray &bytes, QString *error)
{
    QString reason;
    if (Cp950Encode(text, bytes, &reason))
        return true;
    return Refuse(error, QStringLiteral("%1無法儲存：%2").arg(what, reason));
}

// Reads and writes of all IniFile objects, so that a worker thread's write
// never interleaves with another read-modify-write of the same file.
QMutex &SettingsFileMutex()
{
    // A function-local static is built on first use, and its construction is guaranteed
    // thread-safe by the language, so the mutex exists before any IniFile locks it.
    static QMutex mutex;
    return mutex;
}

// The writes an IniBatch holds (guarded by SettingsFileMutex).
struct HeldWrites
{
    QString path;
    // The file's bytes when the batch began; Commit compares against them so that an unchanged
    // text writes nothing.
    QByteArray before;
    IniText text;
    // When false, every change made through the batch and its Commit fail with readError.
    bool readable = true;
    QString readError;
};
// At most one held batch exists. It is created by the owning IniBatch and deleted by that batch's
// Commit or destructor, always under SettingsFileMutex.
HeldWrites *heldWrites = nullptr;

QString SamePath(const QString &path)
{
    // Makes relative and absolute spellings of one file compare equal; links are not resolved.
    return QFileInfo(path).absoluteFilePath();
}

HeldWrites *HeldFor(const QString &path)
{
    // Callers hold SettingsFileMutex, because another thread's batch may create or delete
    // heldWrites.
    return heldWrites && heldWrites->path == SamePath(path) ? heldWrites : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

IniText::IniText(QByteArrayView bytes)
{
    // Line ends are dropped here; ToBytes puts CR LF back after each line.
    const QList<QByteArray> lines = SplitLineBytes(bytes);
    lines_.reserve(lines.size());
    for (const QByteArray &line : lines)
        lines_.append(ParseLine(line));
}

IniText::Line IniText::ParseLine(QByteArray bytes)
{
    Line line;
    line.bytes = std::move(bytes);
    const QByteArray &raw = line.bytes;
    qsizetype first = 0;
    while (first < raw.size() && IsBlankByte(raw[first]))
        ++first;
    // '[' and '=' are below the trail-byte range, so a byte search finds
    // them; ']' may be a trail byte and is looked for in the decoded text.
    if (first < raw.size() && raw[first] == '[') {
        // Decodes everything after the '['; the ']' is found in this decoded text.
        const QString text = Cp950Decode(QByteArrayView(raw).sliced(first + 1));
        const qsizetype close = text.indexOf(u']');
        // A '[' with no ']' is not a header and is tried as a key line below, so "[abc=1" becomes
        // key "[abc". SetValue refuses keys that start with '[', so it never writes such a line.
        if (close >= 0) {
            line.kind = Kind::Section;
            // Anything after the ']' is ignored, so "[ Main ] x" gives the name "Main".
            line.name = TrimBlanks(QStringView(text).left(close)).toString();
            return line;
        }
    }
    // The first '=' splits the line, so a value may itself contain '=': "a=b=c" is key "a" with
    // value "b=c".
    const qsizetype equals = raw.indexOf('=');
    if (equals >= 0) {
        const QString key = Cp950Decode(QByteArrayView(raw).first(equals));
        const QStringView name = TrimBlanks(key);
        // A line such as "=5", whose name is empty, stays Other and is never found as a key.
        if (!name.isEmpty()) {
            line.kind = Kind::Key;
            line.name = name.toString();
            // Kept as a byte index so that Value and SetValue can cut the raw bytes without
            // decoding the line again.
            line.equals = equals;
        }
    }
    return line;
}

std::optional<IniText::SectionRange> IniText::FindSection(QStringView section) const
{
    // A blank section name matches nothing, not even a "[]" header.
    const QStringView name = TrimBlanks(section);
    if (name.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // Only the first header with the name is used; Value, SetValue and RemoveKey never see a
        // later section of the same name.
        if (lines_[i].kind != Kind::Section || !SameName(lines_[i].name, name))
            continue;
        // The range runs to the next header of any name, or to the end of the text.
        qsizetype end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

qsizetype IniText::FindKey(SectionRange range, QStringView key) const
{
    // A blank key matches nothing, since key lines always have non-empty names and SameName needs
    // equal sizes.
    const QStringView name = TrimBlanks(key);
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, name))
            return i;
    }
    return -1;
}

std::optional<QString> IniText::Value(QStringView section, QStringView key) const
{
    const std::optional<SectionRange> range = FindSection(section);
    if (!range)
        return std::nullopt;
    const qsizetype index = FindKey(*range, key);
    if (index < 0)
        return std::nullopt;
    const Line &line = lines_[index];
    // The value is decoded as it stands after '=', blanks included, so "Width = 10" gives " 10".
    // ParseInteger skips leading blanks, so that still reads as 10, but a trailing blank makes the
    // number unreadable.
    return Cp950Decode(QByteArrayView(line.bytes).sliced(line.equals + 1));
}

bool IniText::HasSection(QStringView section) const { return FindSection(section).has_value(); }

QString IniText::ReadString(QStringView section, QStringView key, const QString &defaultValue) const
{
    return Value(section, key).value_or(defaultValue);
}

int IniText::ReadInteger(QStringView section, QStringView key, int defaultValue) const
{
    const std::optional<QString> text = Value(section, key);
    int value = 0;
    // A value that ParseInteger refuses gives the default, just as an absent key does.
    return text && IniFile::ParseInteger(*text, value) ? value : defaultValue;
}

bool IniText::ReadBool(QStringView section, QStringView key, bool defaultValue) const
{
    // Any nonzero integer reads as true. A non-integer such as "yes" gives the default, passed
    // through as 1 or 0.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniText::SetValue(QStringView section, QStringView key, QStringView value, QString *error)
{
    const QStringView sectionName = TrimBlanks(section);
    const QStringView keyName = TrimBlanks(key);
    // These checks mirror ParseLine: a ']' would end the header early, and a line break would
    // split the written line.
    if (sectionName.isEmpty() || sectionName.contains(u']') || HasLineBreak(sectionName))
        return Refuse(error, QStringLiteral("區段名稱「%1」不能使用。").arg(section));
    // An '=' would move the split point, and a leading '[' could read back as a section header.
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') || HasLineBreak(keyName))
        return Refuse(error, QStringLiteral("設定名稱「%1」不能使用。").arg(key));
    if (HasLineBreak(value))
        return Refuse(error, QStringLiteral("設定值不能含有換行字元。"));

    // All three parts are encoded before any line changes, so a refused part leaves the text
    // untouched.
    QByteArray sectionBytes, keyBytes, valueBytes;
    if (!EncodePart(sectionName, QStringLiteral("區段名稱"), sectionBytes, error)
        || !EncodePart(keyName, QStringLiteral("設定名稱"), keyBytes, error)
        || !EncodePart(value, QStringLiteral("設定值"), valueBytes, error))
        return false;
    const QByteArray keyLine = keyBytes + '=' + valueBytes;

    const std::optional<SectionRange> range = FindSection(sectionName);
    if (!range) {
        // A new section goes at the very end of the text, with no blank line before it.
        lines_.append(ParseLine('[' + sectionBytes + ']'));
        lines_.append(ParseLine(keyLine));
        return true;
    }
    const qsizetype index = FindKey(*range, keyName);
    if (index >= 0) {
        // Keep the key as it is spelled in the file.
        Line &line = lines_[index];
        // The bytes up to and including '=' are kept, spacing too, so "Width = 10" set to "20"
        // becomes "Width =20".
        line.bytes = line.bytes.left(line.equals + 1) + valueBytes;
        return true;
    }
    // After the section's last line that is not blank, so that blank lines
    // separating it from the next section stay where they are.
    qsizetype insertAt = range->end;
    // Example: header at 3, a key at 4, blank lines at 5 and 6, next header at 7. insertAt steps
    // from 7 to 5, so the new key lands at 5 with both blanks after it. It never steps past the
    // line just after the header.
    while (insertAt - 1 > range->header && IsBlankLine(lines_[insertAt - 1].bytes))
        --insertAt;
    lines_.insert(insertAt, ParseLine(keyLine));
    return true;
}

bool IniText::RemoveKey(QStringView section, QStringView key)
{
    std::optional<SectionRange> range = FindSection(section);
    if (!range)
        return false;
    bool removed = false;
    // Searches again after each removal, so every duplicate of the key in the first matching
    // section goes. `end` shrinks with each removal so that the range keeps covering the same
    // lines.
    for (qsizetype index = FindKey(*range, key); index >= 0; index = FindKey(*range, key)) {
        lines_.removeAt(index);
        --range->end;
        removed = true;
    }
    return removed;
}

bool IniText::RemoveSection(QStringView section)
{
    bool removed = false;
    // Looks the section up again after each removal, so every section with the name goes, together
    // with all its lines up to the next header.
    for (std::optional<SectionRange> range = FindSection(section); range; range = FindSection(section)) {
        lines_.remove(range->header, range->end - range->header);
        removed = true;
    }
    return removed;
}

QByteArray IniText::ToBytes() const
{
    QList<QByteArray> lines;
    lines.reserve(lines_.size());
    for (const Line &line : lines_)
        lines.append(line.bytes);
    // JoinLineBytes puts CR LF after every line, including the last.
    return JoinLineBytes(lines);
}

// ---------------------------------------------------------------------------

IniFile::IniFile(const QString &path) : path_(path) {}

bool IniFile::ReadBytes(QByteArray &bytes) const
{
    // Cleared first so that a missing file yields empty bytes and counts as success; the first
    // write then creates the file.
    bytes.clear();
    if (!QFileInfo::exists(path_))
        return true;
    // lastError_ is mutable so that this const read can record its failure.
    return ReadFileBytes(path_, bytes, &lastError_);
}

IniText IniFile::Load() const
{
    IniText text;
    // The result is ignored: on failure the text is empty, so reads give their defaults while the
    // reason stays in LastError().
    ReadAll(text);
    return text;
}

bool IniFile::ReadAll(IniText &text) const
{
    lastError_.clear();
    QByteArray bytes;
    {
        // The lock is held only while the bytes are read; parsing happens after it is released.
        QMutexLocker lock(&SettingsFileMutex());
        if (HeldWrites *held = HeldFor(path_)) {
            // Returns a copy of the held text, so later changes in the batch do not show through
            // it.
            text = held->text;
            lastError_ = held->readError;
            return held->readable;
        }
        if (!ReadBytes(bytes)) {
            text = IniText();
            return false;
        }
    }
    text = IniText(bytes);
    return true;
}

template <typename Change>
bool IniFile::Modify(Change change)
{
    // Cleared first so that LastError() reflects only this call.
    lastError_.clear();
    // The lock covers the read, the change and the write, so no other change made through this
    // code can land between them.
    QMutexLocker lock(&SettingsFileMutex());
    if (HeldWrites *held = HeldFor(path_)) {
        if (!held->readable) {
            lastError_ = held->readError;
            return false;
        }
        // Inside a batch, the change goes to memory only and succeeds without touching the disk.
        return change(held->text);
    }
    QByteArray before;
    if (!ReadBytes(before))
        return false;
    IniText text(before);
    // A refused change writes nothing and keeps the message that the change put in lastError_.
    if (!change(text))
        return false;
    const QByteArray after = text.ToBytes();
    // Because ToBytes ends every line with CR LF, a file with other line ends, or with no break
    // after its last line, differs and is rewritten even when no value changed.
    return after == before || WriteFileAtomically(path_, after, &lastError_, AppFolder());
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return Load().ReadString(section, key, defaultValue);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return Load().ReadInteger(section, key, defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return Load().ReadBool(section, key, defaultValue);
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // SetValue reports its refusal straight into lastError_ through the captured object.
    return Modify([&](IniText &text) { return text.SetValue(section, key, value, &lastError_); });
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    // QString::number writes decimal with a '-' for negatives, a form that ParseInteger reads
    // back.
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return Load().Value(section, key).has_value();
}

bool IniFile::SectionExists(const QString &section) const { return Load().HasSection(section); }

bool IniFile::DeleteKey(const QString &section, const QString &key)
{
    return Modify([&](IniText &text) {
        // Deleting an absent key still counts as success; the text is then unchanged, so nothing
        // is written.
        text.RemoveKey(section, key);
        return true;
    });
}

bool IniFile::EraseSection(const QString &section)
{
    return Modify([&](IniText &text) {
        text.RemoveSection(section);
        return true;
    });
}

QString IniFile::ReadStringFromText(QByteArrayView text, const QString &section, const QString &key,
                                    const QString &defaultValue)
{
    // Parses `text` directly, with no file and no lock involved.
    return IniText(text).Value(section, key).value_or(defaultValue);
}

bool IniFile::ParseInteger(QStringView text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    // The sign comes before any "$" or "0x", so "-$10" gives -16.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses input with no digits after the sign or prefix, such as "", "-", "$" or "0x".
    if (i == text.size())
        return false;

    // Hexadecimal may use all 32 bits (a "$FFFFFFFF" is -1); decimal must fit
    // a signed 32-bit number.
    const quint64 limit = base == 16 ? 0xFFFFFFFFu
                        : negative   ? quint64(std::numeric_limits<int>::max()) + 1
                                     : quint64(std::numeric_limits<int>::max());
    // limit is below 2 to the 33rd, so multiplying by the base never overflows 64 bits before the
    // check stops the loop.
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i].unicode(), base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    // Negation in unsigned 32 bits wraps: "-2147483648" gives 0x80000000, the smallest int, and
    // "-$1" gives 0xFFFFFFFF, that is -1.
    const quint32 bits = negative ? 0u - quint32(magnitude) : quint32(magnitude);
    value = qint32(bits);
    return true;
}

// ---------------------------------------------------------------------------

IniBatch::IniBatch(const QString &path)
{
    // Locked so that two batches started at once cannot both become the owner.
    QMutexLocker lock(&SettingsFileMutex());
    // When a batch is already held, this one owns nothing, and its Commit returns true without
    // writing.
    if (heldWrites)
        return;
    owner_ = true;
    heldWrites = new HeldWrites;
    heldWrites->path = SamePath(path);
    IniFile file(path);
    // A read failure is recorded, not reported here; the batch still starts, and its changes and
    // Commit then fail with this reason. The lock that ReadBytes needs is held.
    heldWrites->readable = file.ReadBytes(heldWrites->before);
    heldWrites->readError = file.LastError();
    heldWrites->text = IniText(heldWrites->before);
}

IniBatch::IniBatch(IniFile &file) : IniBatch(file.FileName())
{
    // Construction is done by the delegating constructor; this one only records where a failed
    // commit reports.
    reportTo_ = &file;
}

IniBatch::~IniBatch()
{
    // A batch that joined another, or that has already committed, leaves the held writes alone.
    if (!owner_)
        return;
    QMutexLocker lock(&SettingsFileMutex());
    // Dropping the held writes discards every change made since the batch began.
    delete heldWrites;
    heldWrites = nullptr;
}

bool IniBatch::Commit()
{
    if (!owner_)
        return true;
    QMutexLocker lock(&SettingsFileMutex());
    // Taking the held writes out under the lock sends later reads and writes back to the file; the
    // unique_ptr frees them on return.
    std::unique_ptr<HeldWrites> held(heldWrites);
    heldWrites = nullptr;
    owner_ = false;
    bool written = held->readable;
    if (!written)
        error_ = held->readError;
    const QByteArray after = held->text.ToBytes();
    // As in Modify, an unchanged text is not written.
    if (written && after != held->before)
        written = WriteFileAtomically(held->path, after, &error_, AppFolder());
    // Uses IniBatch's friend access to IniFile's lastError_.
    if (!written && reportTo_)
        reportTo_->lastError_ = error_;
    return written;
}

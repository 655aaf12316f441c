// The settings parser on arbitrary bytes: reading never fails, and writing a
// key changes that key alone; every other line keeps its bytes.
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// 也 (0xA45D) ends in the byte of ']', 彩 (0xB16D) in a lower-case letter.
const char16_t *const kSections[] = {u"config", u"CONFIG", u"note", u"a", u"也", u"彩"};
const char16_t *const kKeys[] = {u"k", u"K", u"color", u"名"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> before = SplitLineBytes(input);
    const uint8_t pick = size ? data[0] : 0;
    const QString section = QString::fromUtf16(kSections[pick % std::size(kSections)]);
    // The one byte picks both names: section by pick % 6, key by pick / 6 % 4; pick 25 gives
    // "CONFIG" and "k".
    const QString key = QString::fromUtf16(kKeys[pick / std::size(kSections) % std::size(kKeys)]);
    const QString other = QStringLiteral("other");

    IniText text(input);
    // Before any write, the parsed text gives back the input as its lines joined again.
    Check(text.ToBytes() == JoinLineBytes(before));
    const bool hadSection = text.HasSection(section);
    const bool hadKey = text.Value(section, key).has_value();
    Check(!hadKey || hadSection);
    const std::optional<QString> otherValue = text.Value(section, other);
    // The unusual fallback "\x01" tells a missing key apart from an empty value, so the file
    // reader and IniText must agree on both.
    Check(IniFile::ReadStringFromText(input, section, other, QStringLiteral("\x01")) == otherValue.value_or(QStringLiteral("\x01")));

    // Spaces at both ends, comma, quotes, "=" and a CP950 character must all survive writing and
    // reading back.
    const QString value = QStringLiteral(" v,\"綺\"= ");
    Check(text.SetValue(section, key, value));
    const QByteArray written = text.ToBytes();
    const QList<QByteArray> after = SplitLineBytes(written);
    const IniText reread(written);
    Check(reread.Value(section, key) == value);
    Check(reread.Value(section, other) == otherValue);

    // An existing key is rewritten in place, so at most one line changes.
    if (hadKey) {
        Check(after.size() == before.size());
        qsizetype changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            changed += after[i] != before[i];
        Check(changed <= 1);
    } else if (hadSection) {
        Check(after.size() == before.size() + 1);
        qsizetype i = 0;
        while (i < before.size() && after[i] == before[i])
            ++i;
        // A new key in an existing section adds one line; the lines after it match the old ones.
        Check(after.mid(i + 1) == before.mid(i));
    } else {
        // With no section, a header and a key line are appended after the unchanged text.
        Check(after.size() == before.size() + 2);
        Check(after.first(before.size()) == before);
    }

    IniText removed(written);
    Check(removed.RemoveKey(section, key));
    Check(!removed.Value(section, key).has_value());
    Check(removed.RemoveSection(section));
    Check(!removed.HasSection(section));
    return 0;
}

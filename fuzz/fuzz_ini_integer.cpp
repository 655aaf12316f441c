// Integers in settings text: ParseInteger agrees with a plain reading of the
// forms it takes (decimal with a sign, hexadecimal after "$" or "0x", 32
// bits), what it accepts reads back the same in every form it accepts,
// ReadInteger and ReadBool on a settings file of arbitrary bytes give exactly
// what the parser gives, and a number written into that text reads back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iterator>
#include <optional>

#include "FuzzCheck.h"
#include "platform/core/Cp950.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"

using namespace fuzz_check;

namespace {

// The same forms read another way: strip the prefixes, check the digits,
// let Qt convert what is left once its length is known to be safe.
std::optional<int> PlainReading(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    text = text.sliced(i);
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        const bool digit = (c >= u'0' && c <= u'9')
                           || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit)
            return std::nullopt;
    }
    while (text.size() > 1 && text.front() == u'0')
        text = text.sliced(1);
    if (text.size() > (base == 16 ? 8 : 10))
        return std::nullopt;
    const qulonglong magnitude = text.toString().toULongLong(nullptr, base);
    const qulonglong limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit)
        return std::nullopt;
    return int(quint32(negative ? 0 - magnitude : magnitude));
}

void CheckParse(QStringView text)
{
    int value = 12345;
    const bool accepted = IniFile::ParseInteger(text, value);
    const std::optional<int> expected = PlainReading(text);
    Check(accepted == expected.has_value());
    if (!accepted) {
        Check(value == 12345);
        return;
    }
    Check(value == *expected);
    const QString hex = QString::number(quint32(value), 16);
    for (const QString &form : {QString::number(value), QStringLiteral("$") + hex,
                                QStringLiteral("0X") + hex.toUpper(), QString::fromLatin1(value < 0 ? " \t" : " \t+") + QString::number(value)}) {
        int again = 0;
        Check(IniFile::ParseInteger(form, again) && again == value);
    }
}

struct Name
{
    const char16_t *section, *key;
};
// Keys the program reads as numbers and flags, and short ones to find.
const Name kNames[] = {{u"n", u"v"}, {u"config", u"HistoryCount"}, {u"note", u"LastColor"}, {u"config", u"TodayTip"}};

QString SettingsPath()
{
    // In memory where the system has such a folder: every read opens the file.
    static QTemporaryDir folder(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/qicaixia-fuzz-XXXXXX"));
    Check(folder.isValid());
    return folder.filePath(QStringLiteral("config.ini"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input = Bytes(data, size);
    // Every line and every value in it, as the settings file would give them.
    for (const QByteArray &line : SplitLineBytes(input)) {
        const QString text = Cp950Decode(line);
        CheckParse(text);
        if (const qsizetype equals = text.indexOf(u'='); equals >= 0)
            CheckParse(QStringView(text).sliced(equals + 1));
    }

    const Name &name = kNames[(size ? data[0] : 0) % std::size(kNames)];
    const QString section = QString::fromUtf16(name.section), key = QString::fromUtf16(name.key);
    const std::optional<QString> stored = IniText(input).Value(section, key);
    int parsed = 0;
    const bool isNumber = stored && IniFile::ParseInteger(*stored, parsed);

    const QString path = SettingsPath();
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input.data(), input.size()) == input.size());
    }
    IniFile ini(path);
    for (int fallback : {-7, 0, 1}) {
        const int read = ini.ReadInteger(section, key, fallback);
        Check(read == (isNumber ? parsed : fallback));
        Check(ini.ReadBool(section, key, fallback != 0) == (isNumber ? parsed != 0 : fallback != 0));
    }

    // What WriteInteger and WriteBool put in the text reads back as written.
    const int written = isNumber ? ~parsed : int(size * 2654435761u);
    for (const QString &value : {QString::number(written), QString::number(written & 1)}) {
        IniText text(input);
        Check(text.SetValue(section, key, value));
        int again = 0;
        Check(IniFile::ParseInteger(IniText(text.ToBytes()).Value(section, key).value_or(QString()), again));
        Check(QString::number(again) == value);
    }
    return 0;
}

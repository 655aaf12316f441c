#include "platform/core/Cp950.h"

#include <QList>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <iconv.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + byte 0x80..0xFF

bool IsLeadByte(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool IsHighTrailByte(uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
bool IsEscape(char16_t u) { return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF; }

// Both directions of the code page as lookup tables, filled once from iconv.
// Only codes whose character encodes back to the same code are kept, so
// encoding is the exact inverse of decoding.
class Cp950Tables
{
public:
    static const Cp950Tables &Instance()
    {
        static const Cp950Tables tables;
        return tables;
    }

    // Character of a single byte 0x80..0xFF, 0 when none.
    char16_t Single(uint8_t b) const { return single_[b]; }
    // Character of a lead and trail byte, 0 when none.
    char16_t Double(uint8_t lead, uint8_t trail) const { return double_[lead << 8 | trail]; }
    // Code of a character: below 0x100 one byte, else two; 0 when none.
    uint16_t Code(char16_t u) const { return code_[u]; }

private:
    Cp950Tables()
    {
        single_.fill(0);
        double_.fill(0);
        code_.fill(0);
        iconv_t toUnicode = iconv_open("UTF-32LE", "CP950");
        iconv_t fromUnicode = iconv_open("CP950", "UTF-32LE");
        if (toUnicode == iconv_t(-1) || fromUnicode == iconv_t(-1)) {
            qWarning("iconv has no CP950: Chinese text cannot be read or written");
        } else {
            for (int b = 0x80; b <= 0xFF; ++b)
                Add(toUnicode, fromUnicode, uint16_t(b));
            for (int lead = 0x81; lead <= 0xFE; ++lead) {
                for (int trail = 0x40; trail <= 0xFE; ++trail)
                    Add(toUnicode, fromUnicode, uint16_t(lead << 8 | trail));
            }
        }
        if (toUnicode != iconv_t(-1))
            iconv_close(toUnicode);
        if (fromUnicode != iconv_t(-1))
            iconv_close(fromUnicode);
    }

    void Add(iconv_t toUnicode, iconv_t fromUnicode, uint16_t code)
    {
        char bytes[2];
        size_t length = 0;
        if (code >= 0x100)
            bytes[length++] = char(code >> 8);
        bytes[length++] = char(code & 0xFF);

        uint8_t utf32[8];
        if (Convert(toUnicode, bytes, length, reinterpret_cast<char *>(utf32), sizeof utf32) != 4)
            return;
        const uint32_t u = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | uint32_t(utf32[3]) << 24;
        // ASCII and the escape range must keep their own meaning.
        if (u < 0x80 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF))
            return;

        char back[4];
        if (Convert(fromUnicode, reinterpret_cast<char *>(utf32), 4, back, sizeof back) != length
            || back[0] != bytes[0] || (length == 2 && back[1] != bytes[1]))
            return;

        if (code < 0x100)
            single_[code] = char16_t(u);
        else
            double_[code] = char16_t(u);
        code_[u] = code;
    }

    // Converts one whole input; the number of output bytes, or size_t(-1).
    static size_t Convert(iconv_t cd, char *in, size_t inLength, char *out, size_t outLength)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t left = outLength;
        if (iconv(cd, &in, &inLength, &out, &left) == size_t(-1) || inLength != 0)
            return size_t(-1);
        return outLength - left;
    }

    std::array<char16_t, 0x100> single_;
    std::array<char16_t, 0x10000> double_;
    std::array<uint16_t, 0x10000> code_;
};

QString DescribeUnencodable(QStringView text, qsizetype index, char32_t codePoint)
{
    const qsizetype position = text.left(index).toUcs4().size() + 1;
    const QString hex = QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("第 %1 個字元「%2」(U+%3) 無法以 Big5 (CP950) 儲存。")
        .arg(QString::number(position), QString::fromUcs4(&codePoint, 1), hex);
}

} // namespace

QString Cp950Decode(QByteArrayView bytes)
{
    // The tables are built on the first byte that needs them, so ASCII-only
    // text (most settings files) never pays for it.
    const Cp950Tables *tables = nullptr;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text(size, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size;) {
        const uint8_t b = data[i];
        if (b < 0x80) {
            out[n++] = b;
            ++i;
            continue;
        }
        if (!tables)
            tables = &Cp950Tables::Instance();
        if (i + 1 < size) {
            if (const char16_t u = tables->Double(b, data[i + 1])) {
                out[n++] = u;
                i += 2;
                continue;
            }
        }
        if (const char16_t u = tables->Single(b)) {
            out[n++] = u;
            ++i;
            continue;
        }
        out[n++] = char16_t(kEscapeBase + b);
        ++i;
        // An unknown double-byte code is escaped as a whole, so that its
        // trail byte does not start a character of its own.
        if (IsLeadByte(b) && i < size && IsHighTrailByte(data[i])) {
            out[n++] = char16_t(kEscapeBase + data[i]);
            ++i;
        }
    }
    text.truncate(n);
    return text;
}

bool Cp950Encode(QStringView text, QByteArray &out, QString *error, qsizetype *errorIndex)
{
    const Cp950Tables *tables = nullptr;
    out.clear();
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (IsEscape(u)) {
            out.append(char(u - kEscapeBase));
            continue;
        }
        if (!tables)
            tables = &Cp950Tables::Instance();
        if (const uint16_t code = tables->Code(u)) {
            if (code >= 0x100)
                out.append(char(code >> 8));
            out.append(char(code & 0xFF));
            continue;
        }
        char32_t codePoint = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(u, text[i + 1].unicode());
        if (error)
            *error = DescribeUnencodable(text, i, codePoint);
        if (errorIndex)
            *errorIndex = i;
        out.clear();
        return false;
    }
    return true;
}

bool Cp950CanEncode(QStringView text)
{
    QByteArray ignored;
    return Cp950Encode(text, ignored);
}

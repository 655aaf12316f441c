/*
 * Turns the byte strings of metafile text records into Unicode one character at a time, so that
 * spacing arrays that count bytes can be matched to what is drawn. Decode picks a code page from
 * the font's character set and splits the bytes into one- or two-byte units by that code page's
 * lead bytes. DecodeOne then converts each unit: a byte below 0x80 as the character of the same
 * value, 950 through Cp950Decode, and any other code page through an iconv converter. Each decoder
 * opens a converter once per code page and closes it when the decoder is destroyed. Fonts of the
 * symbol set skip the code pages: their bytes are kept as codes, or mapped through a table for the
 * Symbol face, and ShowableText applies the same table to text that is already UTF-16.
 */
#include "platform/metafile/MetafileText.h"

#include <iconv.h>

#include "platform/core/Cp950.h"
#include "platform/metafile/GdiObjects.h"

namespace gdi {

namespace {

constexpr int kBig5 = 950;
constexpr char16_t kReplacement = 0xFFFD;

// The code page a font's character set names. Text that leaves it to the
// system is read in the program's own code page, 950, as on the systems its
// users make their files on.
int CodePageOf(int charset)
{
    switch (charset) {
    case ANSI_CHARSET:
        return 1252;
    case DEFAULT_CHARSET:
        return kBig5;
    case 77:  // MAC_CHARSET
        return 10000;
    case 128:  // SHIFTJIS_CHARSET
        return 932;
    case 129:  // HANGUL_CHARSET
        return 949;
    case 130:  // JOHAB_CHARSET
        return 1361;
    case 134:  // GB2312_CHARSET
        return 936;
    case 136:  // CHINESEBIG5_CHARSET
        return kBig5;
    case 161:  // GREEK_CHARSET
        return 1253;
    case 162:  // TURKISH_CHARSET
        return 1254;
    case 163:  // VIETNAMESE_CHARSET
        return 1258;
    case 177:  // HEBREW_CHARSET
        return 1255;
    case 178:  // ARABIC_CHARSET
        return 1256;
    case 186:  // BALTIC_CHARSET
        return 1257;
    case 204:  // RUSSIAN_CHARSET
        return 1251;
    case 222:  // THAI_CHARSET
        return 874;
    case 238:  // EASTEUROPE_CHARSET
        return 1250;
    case 255:  // OEM_CHARSET
        return 437;
    default:
        // Any character set not named above falls back to 1252; Decode handles SYMBOL_CHARSET
        // before it asks here.
        return 1252;
    }
}

// The iconv name for each code page CodePageOf can give except 950, which DecodeOne decodes
// without iconv; an unknown code page, and 1252 itself, come out as CP1252.
const char *IconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 1361:
        return "JOHAB";
    case 874:
        return "CP874";
    case 437:
        return "CP437";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    default:
        return "CP1252";
    }
}

// Whether `byte` begins a two-byte character in the code page.
bool IsLeadByte(int codePage, quint8 byte)
{
    // Only the double-byte code pages have lead bytes; in the others every byte is one character.
    // Decode still makes a lone lead byte at the end of the text a unit of its own.
    switch (codePage) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case kBig5:
        return byte >= 0x81 && byte <= 0xFE;
    case 1361:
        return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) || (byte >= 0xE0 && byte <= 0xF9);
    default:
        return false;
    }
}

// The Symbol font's codes 0x20..0xFF as the characters they show (0: none).
char16_t SymbolCharacter(quint8 code)
{
    // Indexed by the code minus 0x20, so its 224 entries cover 0x20..0xFF. An entry of 0 has no
    // character: Decode shows U+FFFD for it, while ShowableText leaves the character as it was.
    static const char16_t kTable[224] = {
        // 0x20
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
        0x2212, 0x002E, 0x002F,
        // 0x30
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C,
        0x003D, 0x003E, 0x003F,
        // 0x40
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
        0x039C, 0x039D, 0x039F,
        // 0x50
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234,
        0x005D, 0x22A5, 0x005F,
        // 0x60
        0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
        0x03BC, 0x03BD, 0x03BF,
        // 0x70
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C,
        0x007D, 0x223C, 0x0000,
        // 0x80..0x9F: nothing
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // 0xA0
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
        0x2191, 0x2192, 0x2193,
        // 0xB0
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026,
        0x23D0, 0x23AF, 0x21B5,
        // 0xC0
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
        0x2286, 0x2208, 0x2209,
        // 0xD0
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0,
        0x21D1, 0x21D2, 0x21D3,
        // 0xE0
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7,
        0x23A8, 0x23A9, 0x23AA,
        // 0xF0
        0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB,
        0x23AC, 0x23AD, 0x0000,
    };
    // Codes below 0x20 have no entry and give 0.
    return code >= 0x20 ? kTable[code - 0x20] : 0;
}

bool IsSymbolFace(const QString &face)
{
    return face.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The map also holds (void *)-1 for a code page iconv could not open, so that the failure is not
// retried; that value must not be passed to iconv_close.
TTextDecoder::~TTextDecoder()
{
    for (const auto &[codePage, converter] : converters_)
        if (converter != reinterpret_cast<void *>(-1))
            iconv_close(iconv_t(converter));
}

// Opens the converter for a code page the first time it is asked for and caches it, failure
// included: iconv_open's (iconv_t)-1 is stored as it is, and callers compare against it.
void *TTextDecoder::Converter(int codePage)
{
    auto found = converters_.find(codePage);
    if (found == converters_.end())
        found = converters_.emplace(codePage, reinterpret_cast<void *>(iconv_open("UTF-16LE", IconvName(codePage)))).first;
    return found->second;
}

QString TTextDecoder::DecodeOne(QByteArrayView unit, int codePage)
{
    // A single byte below 0x80 is taken as the character of the same value, without a converter.
    if (unit.size() == 1 && quint8(unit[0]) < 0x80)
        return QString(QChar(char16_t(unit[0])));
    // Each unit becomes one TTextUnit, so a lone surrogate in the decoder's result is replaced
    // with U+FFFD.
    if (codePage == kBig5) {
        QString text = Cp950Decode(unit);
        for (QChar &c : text)
            if (c.isLowSurrogate() || c.isHighSurrogate())
                c = QChar(kReplacement);
        return text;
    }
    void *converter = Converter(codePage);
    if (converter == reinterpret_cast<void *>(-1))
        return QString(QChar(kReplacement));
    // Resets the converter's shift state, because one converter is shared by every call for its
    // code page.
    iconv(iconv_t(converter), nullptr, nullptr, nullptr, nullptr);
    // The unit has one or two bytes; inLeft limits iconv to the bytes that are really there, so
    // the zero filler is never read.
    char in[2] = {unit[0], unit.size() > 1 ? unit[1] : '\0'};
    char16_t out[4];
    char *inAt = in, *outAt = reinterpret_cast<char *>(out);
    size_t inLeft = size_t(unit.size()), outLeft = sizeof out;
    // A conversion error, or bytes left unconverted such as an incomplete character, gives the
    // replacement character; so does a conversion that writes nothing.
    if (iconv(iconv_t(converter), &inAt, &inLeft, &outAt, &outLeft) == size_t(-1) || inLeft != 0)
        return QString(QChar(kReplacement));
    const qsizetype written = qsizetype((sizeof out - outLeft) / 2);
    return written > 0 ? QString(reinterpret_cast<const QChar *>(out), written) : QString(QChar(kReplacement));
}

std::vector<TTextUnit> TTextDecoder::Decode(QByteArrayView bytes, int charset, const QString &face)
{
    std::vector<TTextUnit> units;
    // One unit per byte is the most there can be.
    units.reserve(size_t(bytes.size()));
    if (charset == SYMBOL_CHARSET) {
        // A symbol font's bytes are its own; the Symbol font's are known.
        const bool symbol = IsSymbolFace(face);
        for (char byte : bytes) {
            const quint8 code = quint8(byte);
            // A symbol font other than Symbol keeps each byte as the code point of the same value.
            // Code 0, and for Symbol any code without an entry in the table, becomes U+FFFD.
            const char16_t shown = symbol ? SymbolCharacter(code) : char16_t(code);
            units.push_back({QString(QChar(shown ? shown : kReplacement)), 1});
        }
        return units;
    }
    const int codePage = CodePageOf(charset);
    for (qsizetype at = 0; at < bytes.size();) {
        // Example: in 950 the bytes A4 40 41 give a two-byte unit A4 40 and then a one-byte unit
        // 41; a lead byte as the very last byte is a unit of one byte.
        const int length = IsLeadByte(codePage, quint8(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
        units.push_back({DecodeOne(bytes.sliced(at, length), codePage), length});
        at += length;
    }
    return units;
}

// Drops the per-unit byte counts, for text that needs no spacing, such as face names.
QString TTextDecoder::DecodeString(QByteArrayView bytes, int charset, const QString &face)
{
    QString text;
    for (const TTextUnit &unit : Decode(bytes, charset, face))
        text += unit.text;
    return text;
}

// Only the Symbol face is mapped. A character in U+F020..U+F0FF is first moved down by 0xF000, so
// U+F041 is looked up as 0x41; any other character up to U+00FF is looked up as it is. A code
// whose table entry is 0 leaves the character unchanged.
QString ShowableText(const QString &text, const QString &face)
{
    if (!IsSymbolFace(face))
        return text;
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        const char16_t code = u >= 0xF020 && u <= 0xF0FF ? char16_t(u - 0xF000) : u;
        if (code >= 0x20 && code <= 0xFF)
            if (const char16_t mapped = SymbolCharacter(quint8(code)))
                c = QChar(mapped);
    }
    return shown;
}

} // namespace gdi

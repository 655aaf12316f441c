#include "core/Eximportclass.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/Functions.h"
#include "core/SideBySide.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"
#include "platform/core/Product.h"

namespace {

// ACO counts its colours in 16 bits.
constexpr int kMaxAcoColours = 0xFFFF;

// An ACT file of this size is a full table of colours and a count record.
constexpr int kActColours = 256;
constexpr qsizetype kActWithCountBytes = 3 * kActColours + 4;

bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString NativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString WriteFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("無法寫入檔案「%1」：%2").arg(NativePath(path), reason);
}

// ACO colour spaces, as Adobe's colour swatch format defines them. A record
// is the space word and four 16-bit words w, x, y, z:
// - RGB: w, x, y = red, green, blue, 0..65535.
// - HSB: w = hue, 0..65535 for 0..360 degrees; x, y = saturation and
//   brightness, 0..65535 for 0..100%.
// - CMYK: w, x, y, z = cyan, magenta, yellow, black, where 0 is 100% ink and
//   65535 is no ink (pure cyan is 0, 65535, 65535, 65535).
// - Grayscale: w = 0..10000, the share of black in hundredths of a percent
//   (as the grayscale picker's K), so 0 is white and 10000 black.
// Lab and the spot-colour spaces need colour data this program lacks, so
// their records are skipped.
enum AcoSpace { AcoRgb = 0, AcoHsb = 1, AcoCmyk = 2, AcoGrayscale = 8 };

// ---- writers ---------------------------------------------------------------

struct Rgb
{
    int r, g, b;
};

Rgb RgbOf(TColor color)
{
    Rgb c;
    TColorModel::SplitColor(color, c.r, c.g, c.b);
    return c;
}

// A channel as the 16-bit value the palette formats store: 0..255 becomes
// 0..65535, both bytes equal to the channel.
int Word16(int channel)
{
    return channel * 257;
}

// The lines of a list as the writers read them: each a colour, a separator
// or a label. From text (as callers hand them in) or as a list stores them,
// where a colour line is read from its bytes and nothing else is made into
// text but the labels the HTML sheet shows.
class TextLines
{
public:
    explicit TextLines(const QStringList &lines) : lines_(lines) {}
    qsizetype Count() const { return lines_.size(); }
    bool Color(qsizetype i, TColor &color) const { return SwatchLineColor(lines_[i], color); }
    bool Separator(qsizetype i) const { return IsSeparatorLine(lines_[i]); }
    QString Text(qsizetype i) const { return lines_[i]; }

private:
    const QStringList &lines_;
};

class StoredLines
{
public:
    explicit StoredLines(const TSwatchLines &lines) : lines_(lines) {}
    qsizetype Count() const { return lines_.Count(); }
    bool Color(qsizetype i, TColor &color) const { return lines_.Color(i, color); }
    bool Separator(qsizetype i) const { return lines_.Bytes(i) == QByteArrayView("-"); }
    QString Text(qsizetype i) const { return lines_.Text(i); }

private:
    const TSwatchLines &lines_;
};

// Calls `each` with every colour line of a list, in order; separators and
// labels are no colours.
template <typename Lines, typename Each>
void ForEachColour(const Lines &lines, Each each)
{
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        TColor color;
        if (lines.Color(i, color))
            each(color);
    }
}

// The colour lines of a list, in order.
template <typename Lines>
std::vector<TColor> ColoursOf(const Lines &lines)
{
    std::vector<TColor> colours;
    ForEachColour(lines, [&colours](TColor color) { colours.push_back(color); });
    return colours;
}

// The target file, written as it is made: a piece of about a megabyte at a
// time goes to the disk, so an export of any length needs no more memory
// than that beyond its list, and the file replaces the old one only once
// it is whole (AtomicFileWriter).
class ExportFile
{
public:
    explicit ExportFile(const QString &path) : file_(path), buffer_(kPiece + kRoom) {}

    bool Open(QString *error) { return file_.Open() || Fail(error, file_.Error()); }

    void Put(QByteArrayView bytes)
    {
        if (bytes.size() > kRoom) {
            Flush();
            Write(bytes);
            return;
        }
        Reserve(bytes.size());
        std::memcpy(buffer_.data() + used_, bytes.data(), size_t(bytes.size()));
        used_ += bytes.size();
    }
    template <size_t N>
    void Put(const char (&text)[N])
    {
        Put(QByteArrayView(text, N - 1));
    }
    void Put(char c)
    {
        Reserve(1);
        buffer_[size_t(used_++)] = c;
    }
    void PutInt(int value)
    {
        Reserve(12);
        char *at = buffer_.data() + used_;
        used_ = std::to_chars(at, at + 12, value).ptr - buffer_.data();
    }
    // Six upper-case hexadecimal digits, red, green, blue, as HexOfRGB.
    void PutHex(const Rgb &c)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        Reserve(6);
        char *at = buffer_.data() + used_;
        for (const int v : {c.r, c.g, c.b}) {
            *at++ = kDigits[v >> 4];
            *at++ = kDigits[v & 15];
        }
        used_ += 6;
    }

    bool Commit(QString *error)
    {
        Flush();
        return (!failed_ && file_.Commit()) || Fail(error, file_.Error());
    }

private:
    // What one Put may add without a flush before it.
    static constexpr qsizetype kPiece = 1 << 20;
    static constexpr qsizetype kRoom = 4096;

    void Reserve(qsizetype bytes)
    {
        if (used_ + bytes > qsizetype(buffer_.size()))
            Flush();
    }
    void Flush()
    {
        if (used_ > 0)
            Write(QByteArrayView(buffer_.data(), used_));
        used_ = 0;
    }
    void Write(QByteArrayView bytes)
    {
        // The first failure ends the writing; Commit reports it.
        if (!failed_ && !file_.Write(bytes))
            failed_ = true;
    }

    AtomicFileWriter file_;
    std::vector<char> buffer_;
    qsizetype used_ = 0;
    bool failed_ = false;
};

// Code page 950 text with CR LF after every line; false, with the writer's
// message, for a line the code page cannot hold (a file name, for one).
bool EncodeLines(const QString &path, const QStringList &lines, QByteArray &bytes, QString *error)
{
    for (const QString &line : lines) {
        QByteArray encoded;
        QString reason;
        if (!Cp950Encode(line, encoded, &reason))
            return Fail(error, WriteFailure(path, reason));
        bytes += encoded;
        bytes += "\r\n";
    }
    return true;
}

QByteArray Cp950Constant(const QString &text)
{
    QByteArray bytes;
    Cp950Encode(text, bytes);
    return bytes;
}

// c / 255 in extended precision, in the general form with at most 15
// significant digits. Always with ".": PostScript knows no other separator.
QByteArray ChannelFraction(int channel)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<Extended>(channel) / 255,
                                      std::chars_format::general, 15);
    return QByteArray(text, result.ptr - text);
}

// Every channel's fraction, made once.
const std::array<QByteArray, 256> &ChannelFractions()
{
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> fractions;
        for (int c = 0; c < 256; ++c)
            fractions[size_t(c)] = ChannelFraction(c);
        return fractions;
    }();
    return table;
}

// The creation date in the system's short form, in text code page 950
// holds. Its only digits are ASCII ones, so digits of other scripts (as
// Arabic-Indic ones) become those, and the invisible direction marks around
// them go; a date that still has a character the code page lacks is written
// in ISO form, so that the export never fails for its date.
QString CreationDate(const QDate &day)
{
    QString date;
    for (const char32_t c : QLocale().toString(day, QLocale::ShortFormat).toUcs4()) {
        if (QChar::isDigit(c))
            date += QChar(u'0' + QChar::digitValue(c));
        else if (QChar::category(c) != QChar::Other_Format)
            date += QString::fromUcs4(&c, 1);
    }
    return Cp950CanEncode(date) ? date : day.toString(Qt::ISODate);
}

// Text placed in the page: markup characters become entities, so a name or
// label cannot add markup; characters code page 950 lacks become character
// references, so the page can still show them.
QString HtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        switch (ch.unicode()) {
        case u'&': out += u"&amp;"; continue;
        case u'<': out += u"&lt;"; continue;
        case u'>': out += u"&gt;"; continue;
        case u'"': out += u"&quot;"; continue;
        default: break;
        }
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = QStringView(text).sliced(i, pair ? 2 : 1);
        if (Cp950CanEncode(character)) {
            out += character;
        } else {
            char32_t codePoint = pair ? QChar::surrogateToUcs4(ch, text[i + 1]) : ch.unicode();
            if (QChar::isSurrogate(codePoint))
                codePoint = QChar::ReplacementCharacter;
            out += QStringLiteral("&#%1;").arg(uint(codePoint));
        }
        i += character.size() - 1;
    }
    return out;
}

template <typename Lines>
bool WriteActOf(const Lines &lines, const QString &path, QString *error)
{
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    ForEachColour(lines, [&out](TColor color) {
        const Rgb c = RgbOf(color);
        out.Put(char(c.r));
        out.Put(char(c.g));
        out.Put(char(c.b));
    });
    return out.Commit(error);
}

template <typename Lines>
bool WriteAcoOf(const Lines &lines, const QString &path, QString *error)
{
    const std::vector<TColor> colours = ColoursOf(lines);
    if (colours.size() > size_t(kMaxAcoColours)) {
        return Fail(error, WriteFailure(path, QStringLiteral("ACO 檔案最多只能存放 %1 個顏色，這個色票有 %2 個。")
                                                  .arg(kMaxAcoColours)
                                                  .arg(colours.size())));
    }
    // Version 1: version, count, then per colour the space (0, RGB), the
    // three channels and an unused word, all big-endian.
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    const auto word = [&out](int value) {
        out.Put(char(value >> 8));
        out.Put(char(value & 0xFF));
    };
    word(1);
    word(int(colours.size()));
    for (const TColor color : colours) {
        const Rgb c = RgbOf(color);
        word(AcoRgb);
        word(Word16(c.r));
        word(Word16(c.g));
        word(Word16(c.b));
        word(0);
    }
    return out.Commit(error);
}

template <typename Lines>
bool WriteAcfOf(const Lines &lines, const QString &path, QString *error)
{
    const std::vector<TColor> colours = ColoursOf(lines);
    QByteArray header;
    if (!EncodeLines(path,
                     {
                         QStringLiteral("ACF 1.0"),
                         QFileInfo(path).fileName(),
                         QStringLiteral("LibraryVersion: 1.0"),
                         QStringLiteral("Copyright: "),
                         QStringLiteral("AboutMessage: "),
                         QStringLiteral("Names: Partial"),
                         QStringLiteral("Rows: 12"),
                         QStringLiteral("Columns: 12"),
                         QStringLiteral("Entries: %1").arg(colours.size()),
                         QStringLiteral("Prefix: "),
                         QStringLiteral("Suffix: "),
                         QStringLiteral("Type: Process"),
                         QStringLiteral("Models: RGB"),
                         QStringLiteral("PreferredModel: RGB"),
                         QStringLiteral("Data:"),
                     },
                     header, error))
        return false;
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    out.Put(header);
    for (const TColor color : colours) {
        const Rgb c = RgbOf(color);
        out.PutInt(Word16(c.r));
        out.Put(' ');
        out.PutInt(Word16(c.g));
        out.Put(' ');
        out.PutInt(Word16(c.b));
        out.Put("\r\n#");
        out.PutHex(c);
        out.Put("\r\n");
    }
    return out.Commit(error);
}

template <typename Lines>
bool WriteAiOf(const Lines &lines, const QString &path, QString *error, const QDate &today)
{
    QByteArray header;
    if (!EncodeLines(path,
                     {
                         QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0"),
                         QStringLiteral("%%Creator: ") + ProductName(),
                         QStringLiteral("%%For: ") + ProductName(),
                         QStringLiteral("%%Title: ") + QFileInfo(path).fileName(),
                         QStringLiteral("%%CreationDate: ") + CreationDate(today),
                         QStringLiteral("%%BoundingBox: 224 631 268 661"),
                         QStringLiteral("%%HiResBoundingBox: 224.065 631 268 660.5208"),
                         QStringLiteral("%%DocumentProcessColors: Black"),
                         QStringLiteral("%%DocumentFonts: Verdana"),
                         QStringLiteral("%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0"),
                         QStringLiteral("%%+ procset Adobe_typography_AI5 1.0 0"),
                         QStringLiteral("%%+ procset Adobe_screens_AI5 1.0 0"),
                         QStringLiteral("%%+ procset Adobe_blend_AI5 1.0 0"),
                         QStringLiteral("%%+ procset Adobe_Illustrator_AI6_vars Adobe_Illustrator_AI6"),
                         QStringLiteral("%%+ procset Adobe_Illustrator_AI5 1.0 0"),
                         QStringLiteral("%AI5_FileFormat 2.0"),
                         QStringLiteral("%AI3_ColorUsage: Color"),
                         QStringLiteral("%%AI6_ColorSeparationSet: 1 1 (AI6 Default Color Separation Set)"),
                         QStringLiteral("%%+ Options: 1 16 0 1 0 1 1 1 0 1 1 1 1 18 0 0 0 0 0 0 0 0 -1 -1"),
                         QStringLiteral("%%+ PPD: 1 21 0 0 60 45 2 2 1 0 0 1 0 0 0 0 0 0 0 0 0 0 ()"),
                         QStringLiteral("%AI3_TemplateBox: 306 396 306 396"),
                         QStringLiteral("%AI3_TileBox: 31 31 583 761"),
                         QStringLiteral("%AI3_DocumentPreview: None"),
                         QStringLiteral("%AI5_ArtSize: 612 792"),
                         QStringLiteral("%AI5_RulerUnits: 2"),
                         QStringLiteral("%AI5_ArtFlags: 1 0 0 1 0 0 0 1 0"),
                         QStringLiteral("%AI5_TargetResolution: 800"),
                         QStringLiteral("%AI5_NumLayers: 1"),
                         QStringLiteral("%AI5_OpenToView: -78 780 1 826 581 58 0 1 2 40"),
                         QStringLiteral("%AI5_OpenViewLayers: 1"),
                         QStringLiteral("%%EndComments"),
                         QStringLiteral("%%BeginProlog"),
                         QStringLiteral("%%EndProlog"),
                         QStringLiteral("%%BeginSetup"),
                         QStringLiteral("%AI5_BeginPalette"),
                         QStringLiteral("0 0 Pb"),
                     },
                     header, error))
        return false;
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    out.Put(header);
    const std::array<QByteArray, 256> &fraction = ChannelFractions();
    ForEachColour(lines, [&out, &fraction](TColor color) {
        const Rgb c = RgbOf(color);
        out.Put(fraction[size_t(c.r)]);
        out.Put(' ');
        out.Put(fraction[size_t(c.g)]);
        out.Put(' ');
        out.Put(fraction[size_t(c.b)]);
        out.Put(" Xa\r\nPc\r\n");
    });
    out.Put("PB\r\n%AI5_EndPalette\r\n%%EndSetup\r\n%%Trailer\r\n%%EOF\r\n");
    return out.Commit(error);
}

template <typename Lines>
bool WriteUslOf(const Lines &lines, const QString &path, QString *error)
{
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<swatches name=\"Sample Swatches\" version=\"1.0\">\r\n");
    ForEachColour(lines, [&out](TColor color) {
        const Rgb c = RgbOf(color);
        out.Put("    <color name=\"#");
        out.PutHex(c);
        out.Put("\" rvalue=\"");
        out.PutInt(c.r);
        out.Put("\" gvalue=\"");
        out.PutInt(c.g);
        out.Put("\" bvalue=\"");
        out.PutInt(c.b);
        out.Put("\"/>\r\n");
    });
    out.Put("</swatches>\r\n");
    return out.Commit(error);
}

template <typename Lines>
bool WriteCssOf(const Lines &lines, const QString &path, QString *error)
{
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    ForEachColour(lines, [&out](TColor color) {
        const Rgb c = RgbOf(color);
        // A rule's last line ends in a line feed of its own before its CR LF.
        out.Put("._");
        out.PutHex(c);
        out.Put(" {\r\n    Color: #");
        out.PutHex(c);
        out.Put(";\r\n}\n\r\n");
    });
    return out.Commit(error);
}

template <typename Lines>
bool WriteHtmlOf(const Lines &lines, const QString &name, const QString &path, QString *error)
{
    static const QByteArray head = Cp950Constant(QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">"
        "<meta name=\"generator\" content=\"綺彩匣Tintaro\"><title>綺彩匣HTML顏色表</title>"
        "<style type=\"text/css\"><!-- .blockframe { border: 1px solid #666666; } "
        "div.info { float: left; width: 280px; margin: 0 20px 20px 0; } "
        "div.outer { float: left; border: 1px solid #CCC; padding: 1px; } "
        "div.shadow { padding: 1px; } "
        "div.color { width: 50px; height: 50px; padding: 0; margin: 0; } "
        "div.caption { text-align: left; float: left; color: #555; font-size: 12px; "
        "line-height: 16px; margin: 0 0 0 10px; font-family: Verdana, Arial, Helvetica, sans-serif; } "
        "div.lineblock { text-align: left; clear: both;} "
        "h3 { margin: 0 0 4px 0; padding: 0 0 2px 0; width: 160px; font-size: 13px; "
        "font-weight: bold; border-bottom: 1px solid #E6E6E6; } --></style></head><body><h2>\r\n"));
    static const QByteArray foot = Cp950Constant(
        QStringLiteral("</td></tr></table><center><p>Created by <a href=\"") + HomePageUrl()
        + QStringLiteral("\" target=\"_blank\" title=\"前往「綺彩匣多功能配色工具」官方網站\">"
                         "Tintaro</a></center></body></html>\r\n"));
    // The name and the labels are made safe for the page and hold only
    // characters the code page has, so their encoding cannot fail.
    const auto encoded = [](const QString &text) { return Cp950Constant(HtmlText(text)); };
    ExportFile out(path);
    if (!out.Open(error))
        return false;
    out.Put(head);
    out.Put(encoded(name));
    out.Put("\r\n</h2><table width=\"100%\"  border=\"0\" cellpadding=\"10\" cellspacing=\"0\" "
            "class=\"blockframe\" align=\"center\"><tr> <td align=\"center\">\r\n");
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        TColor color;
        if (lines.Color(i, color)) {
            const Rgb c = RgbOf(color);
            int h, s, br;
            TColorModel::RgbToHsb(c.r, c.g, c.b, h, s, br);
            // The swatch's colour stands on a line of its own.
            out.Put("<div class=\"info\"><div class=\"outer\"><div class=\"shadow\" "
                    "style=\"border:1px solid #999999;background-color:#CCCCCC;\">"
                    "<div class=\"color\" style=\"background-color:\r\n#");
            out.PutHex(c);
            out.Put("\r\n\"></div></div></div><div class=\"caption\">\r\n<h3>#");
            out.PutHex(c);
            out.Put("</h3>HTML: #");
            out.PutHex(c);
            out.Put("<br>RGB: ");
            out.PutInt(c.r);
            out.Put(',');
            out.PutInt(c.g);
            out.Put(',');
            out.PutInt(c.b);
            out.Put("<br>HSB: ");
            out.PutInt(h);
            out.Put(',');
            out.PutInt(s);
            out.Put(',');
            out.PutInt(br);
            out.Put("\r\n</div></div>\r\n");
        } else if (lines.Separator(i)) {
            out.Put("<div class=\"lineblock\"><hr size=\"1\"></div>\r\n");
        } else {
            out.Put("<div class=\"lineblock\">");
            out.Put(encoded(lines.Text(i)));
            out.Put("</div>\r\n");
        }
    }
    out.Put(foot);
    return out.Commit(error);
}

// ---- readers ---------------------------------------------------------------

// The readers' reason for a file in which they find no colour.
QString NoColourReason()
{
    return QStringLiteral("檔案中找不到任何顏色。");
}

template <typename Lines, typename Read>
bool ImportFile(const QString &path, Lines &lines, QString *error, Read read, bool *noColour = nullptr)
{
    if (noColour)
        *noColour = false;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    QString reason;
    if (read(bytes, lines, &reason))
        return true;
    if (noColour)
        *noColour = reason == NoColourReason();
    return Fail(error, QStringLiteral("無法匯入檔案「%1」：%2").arg(NativePath(path), reason));
}

// What a reader finds, kept apart until the whole file has been read. A
// file without a single colour line is no palette of its format (an XML
// file that is no USL palette, an empty file), and importing it would add
// nothing the user asked for: it is refused, and the list stays as it was.
// Found lines go as text to callers that hand in text, and as the bytes a
// list stores to callers that hand in such a list, never made into text.
class TextFound
{
public:
    void Colour(int r, int g, int b)
    {
        lines_.append(ColorLine(TColorModel::MakeColor(r, g, b)));
        ++colours_;
    }
    void Line(QByteArrayView bytes)
    {
        lines_.append(Cp950Decode(bytes));
        TColor color;
        colours_ += SwatchLineColor(lines_.constLast(), color);
    }
    bool TakeInto(QStringList &lines, QString *error)
    {
        if (colours_ == 0)
            return Fail(error, NoColourReason());
        lines.append(lines_);
        return true;
    }

private:
    QStringList lines_;
    qsizetype colours_ = 0;
};

class StoredFound
{
public:
    void Colour(int r, int g, int b) { colours_.push_back(TColorModel::MakeColor(r, g, b)); }
    bool TakeInto(TSwatchLines &lines, QString *error)
    {
        if (colours_.empty())
            return Fail(error, NoColourReason());
        if (!lines.CanInsert(error, qsizetype(colours_.size())))
            return false;
        lines.AppendColors(colours_.data(), qsizetype(colours_.size()));
        return true;
    }
    // What another part of the same file found, after this part's colours.
    void Add(const StoredFound &next) { colours_.insert(colours_.end(), next.colours_.begin(), next.colours_.end()); }

private:
    std::vector<TColor> colours_;
};

// The found lines of each kind of caller.
template <typename Lines>
struct FoundFor;
template <>
struct FoundFor<QStringList>
{
    using Type = TextFound;
};
template <>
struct FoundFor<TSwatchLines>
{
    using Type = StoredFound;
};

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// StripControls on a line's bytes: no byte of a double-byte character is
// below 33.
QByteArrayView StripControlBytes(QByteArrayView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) < 33)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) < 33)
        --end;
    return line.sliced(begin, end - begin);
}

// Strips every character below 33 (blanks, tabs, control characters) at
// both ends.
QString StripControls(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin].unicode() < 33)
        ++begin;
    while (end > begin && line[end - 1].unicode() < 33)
        --end;
    return line.sliced(begin, end - begin);
}

int BigEndianWord(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint8>(bytes[at]) << 8 | static_cast<quint8>(bytes[at + 1]);
}

// A fraction 0..1 as a channel 0..255, halves rounded up.
int ChannelOf(double fraction)
{
    return static_cast<int>(std::floor(fraction * 255 + 0.5));
}


// The record words a space's colour is made of; 0 for spaces not read.
int AcoWordsUsed(int space)
{
    switch (space) {
    case AcoRgb:
    case AcoHsb: return 3;
    case AcoCmyk: return 4;
    case AcoGrayscale: return 1;
    default: return 0;
    }
}

void AcoHsbToRgb(int hue, int saturation, int brightness, int &r, int &g, int &b)
{
    const double s = saturation / 65535.0;
    const double v = brightness / 65535.0;
    const double sector = hue / 65535.0 * 6;  // 6 is 360 degrees: red again
    const int whole = static_cast<int>(sector);
    const double f = sector - whole;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double rf, gf, bf;
    switch (whole % 6) {
    case 0: rf = v; gf = t; bf = p; break;
    case 1: rf = q; gf = v; bf = p; break;
    case 2: rf = p; gf = v; bf = t; break;
    case 3: rf = p; gf = q; bf = v; break;
    case 4: rf = t; gf = p; bf = v; break;
    default: rf = v; gf = p; bf = q; break;
    }
    r = ChannelOf(rf);
    g = ChannelOf(gf);
    b = ChannelOf(bf);
}

// The colour of one record; false for a value outside its space's range or
// a space that is not read.
bool AcoRecordColour(int space, const int w[4], int &r, int &g, int &b)
{
    switch (space) {
    case AcoRgb:
        // The high byte, as written: both bytes of each word hold the channel.
        r = w[0] >> 8;
        g = w[1] >> 8;
        b = w[2] >> 8;
        return true;
    case AcoHsb:
        AcoHsbToRgb(w[0], w[1], w[2], r, g, b);
        return true;
    case AcoCmyk: {
        // The colour model's CMYK formula, (1 - ink) * (1 - black), on the
        // full 16-bit values.
        const double paper = w[3] / 65535.0;
        r = ChannelOf(w[0] / 65535.0 * paper);
        g = ChannelOf(w[1] / 65535.0 * paper);
        b = ChannelOf(w[2] / 65535.0 * paper);
        return true;
    }
    case AcoGrayscale:
        if (w[0] > 10000)
            return false;
        r = g = b = ChannelOf((10000 - w[0]) / 10000.0);
        return true;
    default:
        return false;
    }
}


// ---- the readers, for text and for stored lines ----------------------------

template <typename Lines>
bool ReadColor(QByteArrayView bytes, Lines &lines, QString *error)
{
    typename FoundFor<Lines>::Type found;
    ForEachLine(bytes, [&](qsizetype start, qsizetype length) { found.Line(bytes.sliced(start, length)); });
    return found.TakeInto(lines, error);
}

// A swatch file's lines, kept as they are: the file's bytes become the
// found lines' block at once.
template <>
bool ReadColor<TSwatchLines>(QByteArrayView bytes, TSwatchLines &lines, QString *error)
{
    TSwatchLines found;
    if (!found.Assign(bytes.toByteArray(), error))
        return false;
    for (qsizetype i = 0; i < found.Count(); ++i) {
        TColor color;
        if (found.Color(i, color))
            return lines.Append(found, error);
    }
    return Fail(error, NoColourReason());
}

template <typename Lines>
bool ReadAct(QByteArrayView bytes, Lines &lines, QString *error)
{
    // Consecutive R, G, B triplets from the first byte; an incomplete last
    // triplet is no colour.
    qsizetype colours = bytes.size() / 3;
    // Photoshop's files hold 256 colours and then a record of four bytes: the
    // number of colours in use (big-endian) and the transparent colour's
    // index, which a swatch list has no use for. A count of 0 or beyond 256
    // tells nothing, so then all 256 are read.
    if (bytes.size() == kActWithCountBytes) {
        const int count = BigEndianWord(bytes, 3 * kActColours);
        colours = count >= 1 && count <= kActColours ? count : kActColours;
    }
    typename FoundFor<Lines>::Type found;
    for (qsizetype i = 0; i < colours; ++i)
        found.Colour(quint8(bytes[3 * i]), quint8(bytes[3 * i + 1]), quint8(bytes[3 * i + 2]));
    return found.TakeInto(lines, error);
}

// The line that starts the data of an ACF file: "Data:" in any case, with
// blanks and control characters around it.
bool IsAcfDataLine(QByteArrayView line)
{
    if (!IsAscii(line))
        return AsciiUpperCase(StripControls(Cp950Decode(line))) == u"DATA:";
    const QByteArrayView text = StripControlBytes(line);
    static constexpr char kData[] = "DATA:";
    if (text.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (AsciiUpper(text[i]) != kData[i])
            return false;
    }
    return true;
}

// ParseRgb16 on a line's bytes.
bool AcfValues(QByteArrayView line, int &r, int &g, int &b)
{
    if (!IsAscii(line))
        return TSwatchExchange::ParseRgb16(Cp950Decode(line), r, g, b);
    const QByteArrayView text = StripControlBytes(line);
    int v[3];
    qsizetype start = 0;
    for (int k = 0; k < 3; ++k) {
        // A blank in the last field makes a fourth, refused with it.
        const qsizetype end = k < 2 ? text.indexOf(' ', start) : text.size();
        if (end < 0 || !DecimalDigitsValue(text.sliced(start, end - start), 0xFFFF, v[k]))
            return false;
        start = end + 1;
    }
    r = v[0] / 257;
    g = v[1] / 257;
    b = v[2] / 257;
    return true;
}

template <typename Lines>
bool ReadAcf(QByteArrayView bytes, Lines &lines, QString *error)
{
    typename FoundFor<Lines>::Type found;
    bool inData = false;
    bool valuesLine = true;
    ForEachLine(bytes, [&](qsizetype start, qsizetype length) {
        const QByteArrayView line = bytes.sliced(start, length);
        if (!inData) {
            inData = IsAcfDataLine(line);
            return;
        }
        // Values and names alternate; a refused values line still has its
        // name line after it.
        int r, g, b;
        if (valuesLine && AcfValues(line, r, g, b))
            found.Colour(r, g, b);
        valuesLine = !valuesLine;
    });
    if (!inData)
        return Fail(error, QStringLiteral("找不到「Data:」這一行，不是 ACF 檔案。"));
    return found.TakeInto(lines, error);
}

template <typename Lines>
bool ReadAco(QByteArrayView bytes, Lines &lines, QString *error)
{
    // Only the first section, version 1, is read; Photoshop's version 2
    // section after it repeats the colours with names.
    if (bytes.size() < 4 || BigEndianWord(bytes, 0) != 1)
        return Fail(error, QStringLiteral("不是第 1 版的 ACO 檔案。"));
    const int count = BigEndianWord(bytes, 2);
    typename FoundFor<Lines>::Type found;
    for (int k = 0; k < count; ++k) {
        // Ten bytes per record; the last one may end right after the words
        // its space uses, so only those have to be there.
        const qsizetype at = 4 + qsizetype(10) * k;
        if (at + 2 > bytes.size())
            break;
        const int space = BigEndianWord(bytes, at);
        const int used = AcoWordsUsed(space);
        if (at + 2 + 2 * used > bytes.size())
            break;
        int w[4] = {};
        for (int i = 0; i < used; ++i)
            w[i] = BigEndianWord(bytes, at + 2 + 2 * i);
        int r, g, b;
        if (AcoRecordColour(space, w, r, g, b))
            found.Colour(r, g, b);
    }
    return found.TakeInto(lines, error);
}

// The three channels of a USL line's <color .../> element, each 0..255.
bool UslColour(const QString &line, int channel[3])
{
    QString t = AsciiUpperCase(line);
    const qsizetype open = t.indexOf(u"<COLOR ");
    const qsizetype close = t.indexOf(u"/>");
    if (open < 0 || close < open)
        return false;
    t.remove(u'"');
    for (int i = 0; i < 3; ++i) {
        static const char16_t *const keys[3] = {u"RVALUE=", u"GVALUE=", u"BVALUE="};
        const qsizetype key = t.indexOf(QStringView(keys[i]));
        channel[i] = key < 0 ? -1 : TSwatchExchange::ValueAfterKey(t, key);
        if (channel[i] < 0 || channel[i] > 255)
            return false;
    }
    return true;
}

// Where `pattern` (upper case) first stands in an ASCII line, in any case;
// npos when nowhere.
size_t FindAnyCase(std::string_view line, std::string_view pattern)
{
    for (size_t at = line.find(pattern[0]); at != std::string_view::npos; at = line.find(pattern[0], at + 1)) {
        if (line.size() - at < pattern.size())
            break;
        size_t i = 1;
        while (i < pattern.size() && AsciiUpper(line[at + i]) == pattern[i])
            ++i;
        if (i == pattern.size())
            return at;
    }
    return std::string_view::npos;
}

// The same on a line's bytes: a line of ASCII is looked at as it is, any
// other as its text.
bool UslColour(QByteArrayView bytes, int channel[3])
{
    // One pass tells whether the line is ASCII and makes it upper case
    // without its double quotes.
    QVarLengthArray<char, 256> upper(bytes.size());
    qsizetype kept = 0;
    unsigned char high = 0;
    for (const char c : bytes) {
        high |= static_cast<unsigned char>(c);
        upper[kept] = AsciiUpper(c);
        kept += c != '"';
    }
    if (high >= 0x80)
        return UslColour(Cp950Decode(bytes), channel);
    const std::string_view line(bytes.data(), size_t(bytes.size()));
    const size_t open = FindAnyCase(line, "<COLOR ");
    const size_t close = line.find("/>");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    const std::string_view t(upper.data(), size_t(kept));
    for (int i = 0; i < 3; ++i) {
        static constexpr const char *keys[3] = {"RVALUE=", "GVALUE=", "BVALUE="};
        const size_t key = t.find(keys[i]);
        if (key == std::string_view::npos)
            return false;
        const size_t begin = std::min(key + 7, t.size());
        size_t end = begin;
        while (end < t.size() && t[end] >= '0' && t[end] <= '9')
            ++end;
        if (!DecimalDigitsValue(QByteArrayView(t.data() + begin, qsizetype(end - begin)), 255, channel[i]))
            return false;
    }
    return true;
}

template <typename Found>
void ReadUslLines(QByteArrayView bytes, Found &found)
{
    // One <color .../> element per line; only its three value attributes
    // count, each 0..255.
    ForEachLine(bytes, [&](qsizetype start, qsizetype length) {
        int channel[3];
        if (UslColour(bytes.sliced(start, length), channel))
            found.Colour(channel[0], channel[1], channel[2]);
    });
}

template <typename Lines>
bool ReadUsl(QByteArrayView bytes, Lines &lines, QString *error)
{
    TextFound found;
    ReadUslLines(bytes, found);
    return found.TakeInto(lines, error);
}

// The bytes cut into `parts` runs of whole lines: each ends after a line
// end (a CR LF kept together), the last at the end.
std::vector<QByteArrayView> LineRuns(QByteArrayView bytes, qsizetype parts)
{
    std::vector<QByteArrayView> runs;
    qsizetype start = 0;
    for (qsizetype k = 1; k < parts && start < bytes.size(); ++k) {
        qsizetype end = std::max(start, bytes.size() * k / parts);
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end == bytes.size())
            break;
        end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        runs.push_back(bytes.sliced(start, end - start));
        start = end;
    }
    runs.push_back(bytes.sliced(start));
    return runs;
}

// A long file is read by the processors side by side, a run of lines each:
// the lines of a USL file do not depend on each other.
template <>
bool ReadUsl<TSwatchLines>(QByteArrayView bytes, TSwatchLines &lines, QString *error)
{
    const std::vector<QByteArrayView> runs = LineRuns(bytes, qsizetype(PartsFor(bytes.size(), 4 << 20)));
    std::vector<StoredFound> found(runs.size());
    SideBySide(runs.size(), [&](size_t k) { ReadUslLines(runs[k], found[k]); });
    for (size_t k = 1; k < found.size(); ++k)
        found[0].Add(found[k]);
    return found[0].TakeInto(lines, error);
}

} // namespace

// ---- the formats -------------------------------------------------------------

QString TExchangeFormat::ExplainText() const
{
    return Explain.section(u':', 1);
}

namespace {

// The writers as the table calls them: each takes from the list what its
// format needs.
bool WriteColor(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportColor(source.ColorFile, path, error);
}

// Calls `write` with the source's lines as they are stored when it has
// them, else as text.
template <typename Write>
bool WithLines(const TExportSource &source, Write write)
{
    if (source.Stored)
        return write(StoredLines(*source.Stored));
    return write(TextLines(source.Lines));
}

bool WriteAct(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteActOf(lines, path, error); });
}

bool WriteAcf(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteAcfOf(lines, path, error); });
}

bool WriteAco(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteAcoOf(lines, path, error); });
}

bool WriteAi(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteAiOf(lines, path, error, QDate::currentDate()); });
}

bool WriteUsl(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteUslOf(lines, path, error); });
}

bool WriteCss(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteCssOf(lines, path, error); });
}

bool WriteHtml(const TExportSource &source, const QString &path, QString *error)
{
    return WithLines(source, [&](const auto &lines) { return WriteHtmlOf(lines, source.Name, path, error); });
}

TExchangeFormat MakeFormat(const QString &name, const QString &software, TExchangeFormat::Writer write,
                           TExchangeFormat::Reader read = nullptr, TExchangeFormat::StoredReader readStored = nullptr)
{
    const QString extension = name.toLower();
    return {name,
            extension,
            QStringLiteral("%1 files (*.%2)|*.%2").arg(name, extension),
            name + QStringLiteral(":支援此格式的軟體：") + software,
            write,
            read,
            readStored};
}

} // namespace

const QList<TExchangeFormat> &TSwatchExchange::Formats()
{
    static const QList<TExchangeFormat> formats{
        MakeFormat(QStringLiteral("COLOR"), QStringLiteral("綺彩匣。"), &WriteColor, &ImportColorBytes,
                   &ReadColor<TSwatchLines>),
        MakeFormat(QStringLiteral("ACT"), QStringLiteral("Fireworks、Photoshop...等軟體。"), &WriteAct,
                   &ImportActBytes, &ReadAct<TSwatchLines>),
        MakeFormat(QStringLiteral("ACF"), QStringLiteral("FreeHand、CorelDRAW、Corel Photo-Paint、FrameMaker...等軟體。"),
                   &WriteAcf, &ImportAcfBytes, &ReadAcf<TSwatchLines>),
        MakeFormat(QStringLiteral("ACO"), QStringLiteral("Photoshop、CorelDRAW、Corel Photo-Paint...等軟體。"),
                   &WriteAco, &ImportAcoBytes, &ReadAco<TSwatchLines>),
        // An EPS palette holds drawing commands, not data to read back.
        MakeFormat(QStringLiteral("AI"), QStringLiteral("Illustrator。"), &WriteAi),
        MakeFormat(QStringLiteral("USL"), QStringLiteral("PhotoImpact。"), &WriteUsl, &ImportUslBytes,
                   &ReadUsl<TSwatchLines>),
        MakeFormat(QStringLiteral("CSS"), QStringLiteral("各類型網頁編輯器及瀏覽器。"), &WriteCss),
        MakeFormat(QStringLiteral("HTML"), QStringLiteral("各類型網頁編輯器及瀏覽器。"), &WriteHtml),
    };
    return formats;
}

const TExchangeFormat *TSwatchExchange::FindFormat(const QString &name)
{
    for (const TExchangeFormat &format : Formats()) {
        if (format.Name == name)
            return &format;
    }
    return nullptr;
}

QList<const TExchangeFormat *> TSwatchExchange::ExportFormats()
{
    QList<const TExchangeFormat *> formats;
    for (const TExchangeFormat &format : Formats()) {
        if (format.CanExport())
            formats.append(&format);
    }
    return formats;
}

QList<const TExchangeFormat *> TSwatchExchange::ImportFormats()
{
    QList<const TExchangeFormat *> formats;
    for (const TExchangeFormat &format : Formats()) {
        if (format.CanImport())
            formats.append(&format);
    }
    return formats;
}

// ---- export ----------------------------------------------------------------

bool TSwatchExchange::Export(const QString &format, const TExportSource &source, const QString &path,
                             QString *error)
{
    const TExchangeFormat *found = FindFormat(format);
    if (!found || !found->CanExport())
        return Fail(error, QStringLiteral("不支援的匯出格式「%1」。").arg(format));
    return found->Write(source, path, error);
}

bool TSwatchExchange::ExportColor(const QString &colorFile, const QString &path, QString *error)
{
    QByteArray bytes;
    return ReadFileBytes(colorFile, bytes, error) && WriteFileAtomically(path, bytes, error);
}

bool TSwatchExchange::ExportAct(const QStringList &lines, const QString &path, QString *error)
{
    return WriteActOf(TextLines(lines), path, error);
}

bool TSwatchExchange::ExportAco(const QStringList &lines, const QString &path, QString *error)
{
    return WriteAcoOf(TextLines(lines), path, error);
}

bool TSwatchExchange::ExportAcf(const QStringList &lines, const QString &path, QString *error)
{
    return WriteAcfOf(TextLines(lines), path, error);
}

bool TSwatchExchange::ExportAi(const QStringList &lines, const QString &path, QString *error,
                               const QDate &today)
{
    return WriteAiOf(TextLines(lines), path, error, today);
}

bool TSwatchExchange::ExportUsl(const QStringList &lines, const QString &path, QString *error)
{
    return WriteUslOf(TextLines(lines), path, error);
}

bool TSwatchExchange::ExportCss(const QStringList &lines, const QString &path, QString *error)
{
    return WriteCssOf(TextLines(lines), path, error);
}

bool TSwatchExchange::ExportHtml(const QStringList &lines, const QString &name, const QString &path,
                                 QString *error)
{
    return WriteHtmlOf(TextLines(lines), name, path, error);
}

// ---- import ----------------------------------------------------------------

namespace {

const TExchangeFormat *ImportFormat(const QString &format, QString *error)
{
    const TExchangeFormat *found = TSwatchExchange::FindFormat(format);
    if (!found)
        Fail(error, QStringLiteral("不支援的匯入格式「%1」。").arg(format));
    else if (!found->CanImport())
        Fail(error, QStringLiteral("%1 格式只能匯出，無法匯入。").arg(format));
    return found && found->CanImport() ? found : nullptr;
}

} // namespace

bool TSwatchExchange::Import(const QString &format, const QString &path, QStringList &lines, QString *error,
                             bool *noColour)
{
    if (noColour)
        *noColour = false;
    const TExchangeFormat *found = ImportFormat(format, error);
    return found && ImportFile(path, lines, error, found->Read, noColour);
}

bool TSwatchExchange::Import(const QString &format, const QString &path, TSwatchLines &lines, QString *error,
                             bool *noColour)
{
    if (noColour)
        *noColour = false;
    const TExchangeFormat *found = ImportFormat(format, error);
    return found && ImportFile(path, lines, error, found->ReadStored, noColour);
}

bool TSwatchExchange::ImportColor(const QString &path, QStringList &lines, QString *error)
{
    return ImportFile(path, lines, error, &ImportColorBytes);
}

bool TSwatchExchange::ImportAct(const QString &path, QStringList &lines, QString *error)
{
    return ImportFile(path, lines, error, &ImportActBytes);
}

bool TSwatchExchange::ImportAcf(const QString &path, QStringList &lines, QString *error)
{
    return ImportFile(path, lines, error, &ImportAcfBytes);
}

bool TSwatchExchange::ImportAco(const QString &path, QStringList &lines, QString *error)
{
    return ImportFile(path, lines, error, &ImportAcoBytes);
}

bool TSwatchExchange::ImportUsl(const QString &path, QStringList &lines, QString *error)
{
    return ImportFile(path, lines, error, &ImportUslBytes);
}

bool TSwatchExchange::ImportColorBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    return ReadColor(bytes, lines, error);
}

bool TSwatchExchange::ImportActBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    return ReadAct(bytes, lines, error);
}

bool TSwatchExchange::ImportAcfBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    return ReadAcf(bytes, lines, error);
}

bool TSwatchExchange::ImportAcoBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    return ReadAco(bytes, lines, error);
}

bool TSwatchExchange::ImportUslBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    return ReadUsl(bytes, lines, error);
}

bool TSwatchExchange::ParseRgb16(const QString &line, int &r, int &g, int &b)
{
    const QStringList fields = SplitText(StripControls(line), QStringLiteral(" "));
    if (fields.size() != 3)
        return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        if (!DecimalDigitsValue(fields[i], 0xFFFF, v[i]))
            return false;
    }
    r = v[0] / 257;
    g = v[1] / 257;
    b = v[2] / 257;
    return true;
}

int TSwatchExchange::ValueAfterKey(const QString &text, qsizetype keyPos)
{
    constexpr qsizetype kKeyLength = 7;
    if (keyPos < 0)
        return -1;
    const qsizetype begin = qMin(keyPos + kKeyLength, text.size());
    qsizetype end = begin;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    int value;
    if (!DecimalDigitsValue(QStringView(text).sliced(begin, end - begin), INT_MAX, value))
        return -1;
    return value;
}

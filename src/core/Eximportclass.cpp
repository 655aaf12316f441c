#include "core/Eximportclass.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "core/Functions.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/Cp950.h"
#include "platform/LineFile.h"
#include "platform/Product.h"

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

// ---- writers ---------------------------------------------------------------

struct Rgb
{
    int r, g, b;
};

// The colour lines of a list, in order; separators and labels are no colours.
QList<Rgb> ColoursOf(const QStringList &lines)
{
    QList<Rgb> colours;
    for (const QString &line : lines) {
        TColor color;
        if (!SwatchLineColor(line, color))
            continue;
        Rgb rgb;
        TColorModel::SplitColor(color, rgb.r, rgb.g, rgb.b);
        colours.append(rgb);
    }
    return colours;
}

QString HexOf(const Rgb &c)
{
    return TColorModel::HexOfRGB(c.r, c.g, c.b);
}

// A channel as the 16-bit value the palette formats store: 0..255 becomes
// 0..65535, both bytes equal to the channel.
int Word16(int channel)
{
    return channel * 257;
}

void AppendWord(QByteArray &bytes, int word)
{
    bytes.append(char(word >> 8));
    bytes.append(char(word & 0xFF));
}

// Code page 950 text with CR LF after every line. A line may end in a line
// feed of its own: the CSS rules do.
bool WriteTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QList<QByteArray> encoded;
    encoded.reserve(lines.size());
    for (const QString &line : lines) {
        QByteArray bytes;
        QString reason;
        if (!Cp950Encode(line, bytes, &reason))
            return Fail(error, WriteFailure(path, reason));
        encoded.append(bytes);
    }
    return WriteFileAtomically(path, JoinLineBytes(encoded), error);
}

// c / 255 in extended precision, in the general form with at most 15
// significant digits. Always with ".": PostScript knows no other separator.
QString ChannelFraction(int channel)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<Extended>(channel) / 255,
                                      std::chars_format::general, 15);
    return QString::fromLatin1(text, result.ptr - text);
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

// ---- readers ---------------------------------------------------------------

// The readers' reason for a file in which they find no colour.
QString NoColourReason()
{
    return QStringLiteral("檔案中找不到任何顏色。");
}

bool ImportFile(const QString &path, QStringList &lines, QString *error, TExchangeFormat::Reader read,
                bool *noColour = nullptr)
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

// Appends what a reader found. A file without a single colour line is no
// palette of its format (an XML file that is no USL palette, an empty file),
// and importing it would add nothing the user asked for: it is refused, and
// the list stays as it was.
bool TakeFound(QStringList &lines, const QStringList &found, QString *error)
{
    TColor color;
    if (std::none_of(found.begin(), found.end(), [&color](const QString &line) { return SwatchLineColor(line, color); }))
        return Fail(error, NoColourReason());
    lines.append(found);
    return true;
}

QStringList DecodeLines(QByteArrayView bytes)
{
    QStringList lines;
    const QList<QByteArray> byteLines = SplitLineBytes(bytes);
    lines.reserve(byteLines.size());
    for (const QByteArray &line : byteLines)
        lines.append(Cp950Decode(line));
    return lines;
}

void AppendColour(QStringList &lines, int r, int g, int b)
{
    lines.append(ColorLine(TColorModel::MakeColor(r, g, b)));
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

bool WriteAct(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportAct(source.Lines, path, error);
}

bool WriteAcf(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportAcf(source.Lines, path, error);
}

bool WriteAco(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportAco(source.Lines, path, error);
}

bool WriteAi(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportAi(source.Lines, path, error);
}

bool WriteUsl(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportUsl(source.Lines, path, error);
}

bool WriteCss(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportCss(source.Lines, path, error);
}

bool WriteHtml(const TExportSource &source, const QString &path, QString *error)
{
    return TSwatchExchange::ExportHtml(source.Lines, source.Name, path, error);
}

TExchangeFormat MakeFormat(const QString &name, const QString &software, TExchangeFormat::Writer write,
                           TExchangeFormat::Reader read)
{
    const QString extension = name.toLower();
    return {name,
            extension,
            QStringLiteral("%1 files (*.%2)|*.%2").arg(name, extension),
            name + QStringLiteral(":支援此格式的軟體：") + software,
            write,
            read};
}

} // namespace

const QList<TExchangeFormat> &TSwatchExchange::Formats()
{
    static const QList<TExchangeFormat> formats{
        MakeFormat(QStringLiteral("COLOR"), QStringLiteral("綺彩匣。"), &WriteColor, &ImportColorBytes),
        MakeFormat(QStringLiteral("ACT"), QStringLiteral("Fireworks、Photoshop...等軟體。"), &WriteAct,
                   &ImportActBytes),
        MakeFormat(QStringLiteral("ACF"), QStringLiteral("FreeHand、CorelDRAW、Corel Photo-Paint、FrameMaker...等軟體。"),
                   &WriteAcf, &ImportAcfBytes),
        MakeFormat(QStringLiteral("ACO"), QStringLiteral("Photoshop、CorelDRAW、Corel Photo-Paint...等軟體。"),
                   &WriteAco, &ImportAcoBytes),
        // An EPS palette holds drawing commands, not data to read back.
        MakeFormat(QStringLiteral("AI"), QStringLiteral("Illustrator。"), &WriteAi, nullptr),
        MakeFormat(QStringLiteral("USL"), QStringLiteral("PhotoImpact。"), &WriteUsl, &ImportUslBytes),
        MakeFormat(QStringLiteral("CSS"), QStringLiteral("各類型網頁編輯器及瀏覽器。"), &WriteCss, nullptr),
        MakeFormat(QStringLiteral("HTML"), QStringLiteral("各類型網頁編輯器及瀏覽器。"), &WriteHtml, nullptr),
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
    QByteArray bytes;
    for (const Rgb &c : ColoursOf(lines)) {
        bytes.append(char(c.r));
        bytes.append(char(c.g));
        bytes.append(char(c.b));
    }
    return WriteFileAtomically(path, bytes, error);
}

bool TSwatchExchange::ExportAco(const QStringList &lines, const QString &path, QString *error)
{
    const QList<Rgb> colours = ColoursOf(lines);
    if (colours.size() > kMaxAcoColours) {
        return Fail(error, WriteFailure(path, QStringLiteral("ACO 檔案最多只能存放 %1 個顏色，這個色票有 %2 個。")
                                                  .arg(kMaxAcoColours)
                                                  .arg(colours.size())));
    }
    // Version 1: version, count, then per colour the space (0, RGB), the
    // three channels and an unused word, all big-endian.
    QByteArray bytes;
    bytes.reserve(4 + 10 * colours.size());
    AppendWord(bytes, 1);
    AppendWord(bytes, int(colours.size()));
    for (const Rgb &c : colours) {
        AppendWord(bytes, AcoRgb);
        AppendWord(bytes, Word16(c.r));
        AppendWord(bytes, Word16(c.g));
        AppendWord(bytes, Word16(c.b));
        AppendWord(bytes, 0);
    }
    return WriteFileAtomically(path, bytes, error);
}

bool TSwatchExchange::ExportAcf(const QStringList &lines, const QString &path, QString *error)
{
    const QList<Rgb> colours = ColoursOf(lines);
    QStringList text{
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
    };
    for (const Rgb &c : colours) {
        text.append(QStringLiteral("%1 %2 %3").arg(Word16(c.r)).arg(Word16(c.g)).arg(Word16(c.b)));
        text.append(u'#' + HexOf(c));
    }
    return WriteTextLines(path, text, error);
}

bool TSwatchExchange::ExportAi(const QStringList &lines, const QString &path, QString *error,
                               const QDate &today)
{
    QStringList text{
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
    };
    for (const Rgb &c : ColoursOf(lines)) {
        text.append(ChannelFraction(c.r) + u' ' + ChannelFraction(c.g) + u' ' + ChannelFraction(c.b)
                    + QStringLiteral(" Xa"));
        text.append(QStringLiteral("Pc"));
    }
    text << QStringLiteral("PB") << QStringLiteral("%AI5_EndPalette") << QStringLiteral("%%EndSetup")
         << QStringLiteral("%%Trailer") << QStringLiteral("%%EOF");
    return WriteTextLines(path, text, error);
}

bool TSwatchExchange::ExportUsl(const QStringList &lines, const QString &path, QString *error)
{
    QStringList text{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<swatches name=\"Sample Swatches\" version=\"1.0\">"),
    };
    for (const Rgb &c : ColoursOf(lines)) {
        text.append(QStringLiteral("    <color name=\"#%1\" rvalue=\"%2\" gvalue=\"%3\" bvalue=\"%4\"/>")
                        .arg(HexOf(c))
                        .arg(c.r)
                        .arg(c.g)
                        .arg(c.b));
    }
    text.append(QStringLiteral("</swatches>"));
    return WriteTextLines(path, text, error);
}

bool TSwatchExchange::ExportCss(const QStringList &lines, const QString &path, QString *error)
{
    QStringList text;
    for (const Rgb &c : ColoursOf(lines)) {
        const QString hex = HexOf(c);
        text << QStringLiteral("._%1 {").arg(hex) << QStringLiteral("    Color: #%1;").arg(hex)
             << QStringLiteral("}\n");
    }
    return WriteTextLines(path, text, error);
}

bool TSwatchExchange::ExportHtml(const QStringList &lines, const QString &name, const QString &path,
                                 QString *error)
{
    QStringList text{
        QStringLiteral(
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
            "font-weight: bold; border-bottom: 1px solid #E6E6E6; } --></style></head><body><h2>"),
        HtmlText(name),
        QStringLiteral("</h2><table width=\"100%\"  border=\"0\" cellpadding=\"10\" cellspacing=\"0\" "
                       "class=\"blockframe\" align=\"center\"><tr> <td align=\"center\">"),
    };
    for (const QString &line : lines) {
        TColor color;
        if (SwatchLineColor(line, color)) {
            int r, g, b, h, s, br;
            TColorModel::SplitColor(color, r, g, b);
            TColorModel::RgbToHsb(r, g, b, h, s, br);
            const QString hex = TColorModel::HexOfRGB(r, g, b);
            text << QStringLiteral("<div class=\"info\"><div class=\"outer\"><div class=\"shadow\" "
                                   "style=\"border:1px solid #999999;background-color:#CCCCCC;\">"
                                   "<div class=\"color\" style=\"background-color:")
                 << u'#' + hex << QStringLiteral("\"></div></div></div><div class=\"caption\">")
                 << QStringLiteral("<h3>#%1</h3>HTML: #%1<br>RGB: %2,%3,%4<br>HSB: %5,%6,%7")
                        .arg(hex)
                        .arg(r)
                        .arg(g)
                        .arg(b)
                        .arg(h)
                        .arg(s)
                        .arg(br)
                 << QStringLiteral("</div></div>");
        } else if (IsSeparatorLine(line)) {
            text.append(QStringLiteral("<div class=\"lineblock\"><hr size=\"1\"></div>"));
        } else {
            text.append(QStringLiteral("<div class=\"lineblock\">") + HtmlText(line) + QStringLiteral("</div>"));
        }
    }
    text.append(QStringLiteral("</td></tr></table><center><p>Created by <a href=\"")
                + HomePageUrl()
                + QStringLiteral("\" target=\"_blank\" title=\"前往「綺彩匣多功能配色工具」官方網站\">"
                                 "Tintaro</a></center></body></html>"));
    return WriteTextLines(path, text, error);
}

// ---- import ----------------------------------------------------------------

bool TSwatchExchange::Import(const QString &format, const QString &path, QStringList &lines, QString *error,
                             bool *noColour)
{
    if (noColour)
        *noColour = false;
    const TExchangeFormat *found = FindFormat(format);
    if (!found)
        return Fail(error, QStringLiteral("不支援的匯入格式「%1」。").arg(format));
    if (!found->CanImport())
        return Fail(error, QStringLiteral("%1 格式只能匯出，無法匯入。").arg(format));
    return ImportFile(path, lines, error, found->Read, noColour);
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
    return TakeFound(lines, DecodeLines(bytes), error);
}

bool TSwatchExchange::ImportActBytes(QByteArrayView bytes, QStringList &lines, QString *error)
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
    QStringList found;
    for (qsizetype i = 0; i < colours; ++i)
        AppendColour(found, quint8(bytes[3 * i]), quint8(bytes[3 * i + 1]), quint8(bytes[3 * i + 2]));
    return TakeFound(lines, found, error);
}

bool TSwatchExchange::ImportAcfBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    QStringList found;
    bool inData = false;
    bool valuesLine = true;
    for (const QString &line : DecodeLines(bytes)) {
        if (!inData) {
            inData = AsciiUpperCase(StripControls(line)) == u"DATA:";
            continue;
        }
        // Values and names alternate; a refused values line still has its
        // name line after it.
        int r, g, b;
        if (valuesLine && ParseRgb16(line, r, g, b))
            AppendColour(found, r, g, b);
        valuesLine = !valuesLine;
    }
    if (!inData)
        return Fail(error, QStringLiteral("找不到「Data:」這一行，不是 ACF 檔案。"));
    return TakeFound(lines, found, error);
}

bool TSwatchExchange::ImportAcoBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    // Only the first section, version 1, is read; Photoshop's version 2
    // section after it repeats the colours with names.
    if (bytes.size() < 4 || BigEndianWord(bytes, 0) != 1)
        return Fail(error, QStringLiteral("不是第 1 版的 ACO 檔案。"));
    const int count = BigEndianWord(bytes, 2);
    QStringList found;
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
            AppendColour(found, r, g, b);
    }
    return TakeFound(lines, found, error);
}

bool TSwatchExchange::ImportUslBytes(QByteArrayView bytes, QStringList &lines, QString *error)
{
    // One <color .../> element per line; only its three value attributes
    // count, each 0..255.
    QStringList found;
    for (const QString &line : DecodeLines(bytes)) {
        QString t = AsciiUpperCase(line);
        const qsizetype open = t.indexOf(u"<COLOR ");
        const qsizetype close = t.indexOf(u"/>");
        if (open < 0 || close < open)
            continue;
        t.remove(u'"');
        int channel[3];
        bool valid = true;
        for (int i = 0; i < 3 && valid; ++i) {
            static const char16_t *const keys[3] = {u"RVALUE=", u"GVALUE=", u"BVALUE="};
            const qsizetype key = t.indexOf(QStringView(keys[i]));
            channel[i] = key < 0 ? -1 : ValueAfterKey(t, key);
            valid = channel[i] >= 0 && channel[i] <= 255;
        }
        if (valid)
            AppendColour(found, channel[0], channel[1], channel[2]);
    }
    return TakeFound(lines, found, error);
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

// The steps of the windows that work on a whole swatch list, timed as the
// user meets them (through the windows, with the main window holding the
// list) at 1,000, 100,000 and 1,000,000 lines, each against a floor timed
// in the same round:
// - every export of the wizard: floor = the same bytes formatted by a plain
//   loop and written with fsync and rename (the bytes are compared too);
// - imports appended to a list of 1,000 lines: floor = reading the file,
//   appending the same lines to the list's bytes and writing the list with
//   fsync and rename (the save the import ends with);
// - the contrast checker: open, swap, a suggestion clicked;
// - a batch action: floor = writing the list once with fsync and rename;
// - adding one colour: floor = the same.
// Each step starts from a zero-delay timer, so "frozen" is the longest the
// GUI thread left a 10 ms timer waiting while the step ran; "step" is from
// the click to the result. Five rounds; min and median. Needs an X server.
//
//   bench_swatchsteps [--lines N[,N...]] [--rounds R] [--only WORD]
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "core/Unit_maincolor.h"
#include "helpers/GuiTiming.h"
#include "helpers/ProcessMemory.h"
#include "platform/core/Cp950.h"
#include "platform/Dialogs.h"
#include "platform/core/Product.h"
#include "tools/frmBatchChange.h"
#include "tools/frmContrast.h"
#include "tools/frmExImPort.h"

namespace {

// Rounds per step, from --rounds; the parent forwards its arguments, so each child reads the same
// value.
int gRounds = 5;
// A filter on step names; when empty, every step runs.
QString gOnly;

// Every question answered yes, every message noted.
class YesToAll : public MessageBoxService
{
public:
    // Each question gets IDYES with no dialog shown, so no step waits on a person. The text and a
    // running count are kept because several steps treat a rise in `count` as a sign that the step
    // has ended.
    int Show(const QString &text, const QString &, int) override
    {
        last = text;
        ++count;
        return IDYES;
    }
    QString last;
    int count = 0;
};
// Set in Child before the main form exists. The steps read `count` just before a timed click and
// compare it afterwards.
YesToAll *gMessages = nullptr;

// ---- files -------------------------------------------------------------------

bool WriteSynced(const QString &path, const char *data, size_t size)
{
    // The bytes go to a sibling file ending ".floor-tmp", which is then fsynced and renamed over
    // `path`. This is the "fsync and rename" cost the floors are measured against.
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".floor-tmp"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // write may take only part of the buffer, so the loop moves forward by `n`. A zero or negative
    // result stops it with false.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    // Short-circuit order: the rename happens only after the data has been fsynced and the
    // descriptor closed, so `path` never names a partly written file.
    const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0
                    && ::rename(temporary.constData(), QFile::encodeName(path).constData()) == 0;
    // Fsyncing the folder makes the rename itself reach the disk. Its result does not change the
    // return value, which depends only on `ok`.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ok;
}

bool WriteSynced(const QString &path, const std::string &bytes) { return WriteSynced(path, bytes.data(), bytes.size()); }

std::string ReadAll(const QString &path)
{
    std::string bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    // The buffer is sized from the file's length up front, and the loop fills it with repeated
    // reads. If the file turns out shorter, the final resize trims it to what was read. A file
    // that cannot be opened gives an empty string.
    bytes.resize(size_t(QFileInfo(path).size()));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    ::close(fd);
    return bytes;
}

// Used only to compare outputs. A file that cannot be opened reads as empty bytes.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- the list ----------------------------------------------------------------

// One line of the benchmark's list: a colour, a separator or a label.
struct Line
{
    // `kind` decides which of the other fields are used: r, g and b for Colour, `text` for Label,
    // and neither for Separator.
    enum Kind { Colour, Separator, Label } kind;
    int r = 0, g = 0, b = 0;
    // The label exactly as it is written to the .color file, already encoded with Cp950Encode.
    std::string text;  // a label's bytes
};

// Random colours, with a separator every 250 lines and a label every 1,000.
std::vector<Line> MakeList(qint64 count, quint32 seed)
{
    std::vector<Line> lines;
    lines.reserve(size_t(count));
    QRandomGenerator random(seed);
    for (qint64 i = 0; i < count; ++i) {
        Line line;
        line.kind = Line::Colour;
        // The label test comes first because i = 999 also matches i % 250 == 249. So each block of
        // 1,000 lines has separators at 249, 499 and 749, a label at 999, and 996 colours.
        if (i % 1000 == 999) {
            line.kind = Line::Label;
            QByteArray bytes;
            // The group number is i / 1000 + 1. For example, i = 999 gives group 1 and i = 1999
            // gives group 2.
            Cp950Encode(QStringLiteral(" 第%1組").arg(i / 1000 + 1), bytes);
            line.text = bytes.toStdString();
        } else if (i % 250 == 249) {
            line.kind = Line::Separator;
        } else {
            // A random value in 0..0xFFFFFF is split with the low byte as red, the middle byte as
            // green and the high byte as blue.
            const quint32 c = random.bounded(0x1000000);
            line.r = int(c & 0xFF);
            line.g = int(c >> 8 & 0xFF);
            line.b = int(c >> 16);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void PutInt(std::string &out, int value)
{
    char text[16];
    // to_chars writes at most 11 characters for an int, so 16 bytes is enough. Only the characters
    // up to the returned ptr are appended.
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Writes RRGGBB in upper case. For example, r = 51, g = 102, b = 153 gives "336699".
void PutHex(std::string &out, const Line &c)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int v : {c.r, c.g, c.b}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
}

// Blue goes in the high byte and red in the low byte. For example, r = 0x33, g = 0x66, b = 0x99
// gives 0x996633 = 10053171, which is the decimal written for that colour in a .color file.
int ColourValue(const Line &c) { return c.b << 16 | c.g << 8 | c.r; }

// Writes one CRLF-terminated line per list line: a colour as the decimal ColourValue, a separator
// as "-", and a label as its raw bytes.
std::string ColorFileBytes(const std::vector<Line> &lines)
{
    std::string out;
    for (const Line &line : lines) {
        if (line.kind == Line::Colour)
            PutInt(out, ColourValue(line));
        else if (line.kind == Line::Separator)
            out += '-';
        else
            out += line.text;
        out += "\r\n";
    }
    return out;
}

// ---- the floors: each format by a plain loop -------------------------------

size_t ColourCount(const std::vector<Line> &lines)
{
    // Separators and labels are left out; the ACO and ACF headers need only the colour count.
    return size_t(std::count_if(lines.begin(), lines.end(), [](const Line &l) { return l.kind == Line::Colour; }));
}

// Three raw bytes per colour in r, g, b order, with no header. Separators and labels are dropped.
std::string FloorAct(const std::vector<Line> &lines, const QString &)
{
    std::string out;
    out.reserve(3 * lines.size());
    for (const Line &c : lines)
        if (c.kind == Line::Colour) {
            out += char(c.r);
            out += char(c.g);
            out += char(c.b);
        }
    return out;
}

// The header is the bytes 0, 1 followed by the colour count as two big-endian bytes. The count is
// cut to 16 bits, which is why the ACO steps are skipped above 65,535 lines. Each colour takes 10
// bytes: two zeros, each channel written twice as a 16-bit value (r * 257), then two zeros.
std::string FloorAco(const std::vector<Line> &lines, const QString &)
{
    const size_t n = ColourCount(lines);
    std::string out{0, 1, char(n >> 8), char(n & 0xFF)};
    for (const Line &c : lines)
        if (c.kind == Line::Colour)
            out += std::string{0, 0, char(c.r), char(c.r), char(c.g), char(c.g), char(c.b), char(c.b), 0, 0};
    return out;
}

// The header names the file by the target's file name, so the floor must be handed the same path
// the export writes to. Channels are scaled by 257 onto 0..65535, so 255 becomes 65535. Each
// colour line is followed by a "#RRGGBB" line.
std::string FloorAcf(const std::vector<Line> &lines, const QString &path)
{
    std::string out = "ACF 1.0\r\n" + QFileInfo(path).fileName().toStdString()
                      + "\r\nLibraryVersion: 1.0\r\nCopyright: \r\nAboutMessage: \r\nNames: Partial\r\n"
                        "Rows: 12\r\nColumns: 12\r\nEntries: ";
    PutInt(out, int(ColourCount(lines)));
    out += "\r\nPrefix: \r\nSuffix: \r\nType: Process\r\nModels: RGB\r\nPreferredModel: RGB\r\nData:\r\n";
    for (const Line &c : lines)
        if (c.kind == Line::Colour) {
            PutInt(out, c.r * 257);
            out += ' ';
            PutInt(out, c.g * 257);
            out += ' ';
            PutInt(out, c.b * 257);
            out += "\r\n#";
            PutHex(out, c);
            out += "\r\n";
        }
    return out;
}

// The 256 possible fractions are formatted once, in general form with 15 significant digits,
// instead of once per colour. For example, 51 / 255 gives "0.2" and 128 / 255 gives
// "0.501960784313725".
std::string FloorAi(const std::vector<Line> &lines, const QString &path)
{
    std::string fraction[256];
    for (int c = 0; c < 256; ++c) {
        char text[32];
        fraction[c].assign(text, std::to_chars(text, text + sizeof text, static_cast<long double>(c) / 255,
                                               std::chars_format::general, 15)
                                     .ptr);
    }
    QByteArray product;
    // The header carries the product name in Cp950, the target's file name and today's date in the
    // default locale's short format. The date means the floor's bytes depend on the day they are
    // made.
    Cp950Encode(ProductName(), product);
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: " + product.toStdString() + "\r\n%%For: "
                      + product.toStdString() + "\r\n%%Title: " + QFileInfo(path).fileName().toStdString()
                      + "\r\n%%CreationDate: "
                      + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() + "\r\n";
    out += "%%BoundingBox: 224 631 268 661\r\n%%HiResBoundingBox: 224.065 631 268 660.5208\r\n"
           "%%DocumentProcessColors: Black\r\n%%DocumentFonts: Verdana\r\n"
           "%%DocumentNeededResources: procset Adobe_level2_AI5 1.0 0\r\n%%+ procset Adobe_typography_AI5 1.0 0\r\n"
           "%%+ procset Adobe_screens_AI5 1.0 0\r\n%%+ procset Adobe_blend_AI5 1.0 0\r\n"
           "%%+ procset Adobe_Illustrator_AI6_vars Adobe_Illustrator_AI6\r\n%%+ procset Adobe_Illustrator_AI5 1.0 0\r\n"
           "%AI5_FileFormat 2.0\r\n%AI3_ColorUsage: Color\r\n"
           "%%AI6_ColorSeparationSet: 1 1 (AI6 Default Color Separation Set)\r\n"
           "%%+ Options: 1 16 0 1 0 1 1 1 0 1 1 1 1 18 0 0 0 0 0 0 0 0 -1 -1\r\n"
           "%%+ PPD: 1 21 0 0 60 45 2 2 1 0 0 1 0 0 0 0 0 0 0 0 0 0 ()\r\n%AI3_TemplateBox: 306 396 306 396\r\n"
           "%AI3_TileBox: 31 31 583 761\r\n%AI3_DocumentPreview: None\r\n%AI5_ArtSize: 612 792\r\n"
           "%AI5_RulerUnits: 2\r\n%AI5_ArtFlags: 1 0 0 1 0 0 0 1 0\r\n%AI5_TargetResolution: 800\r\n"
           "%AI5_NumLayers: 1\r\n%AI5_OpenToView: -78 780 1 826 581 58 0 1 2 40\r\n%AI5_OpenViewLayers: 1\r\n"
           "%%EndComments\r\n%%BeginProlog\r\n%%EndProlog\r\n%%BeginSetup\r\n%AI5_BeginPalette\r\n0 0 Pb\r\n";
    for (const Line &c : lines)
        if (c.kind == Line::Colour) {
            out += fraction[c.r];
            out += ' ';
            out += fraction[c.g];
            out += ' ';
            out += fraction[c.b];
            out += " Xa\r\nPc\r\n";
        }
    out += "PB\r\n%AI5_EndPalette\r\n%%EndSetup\r\n%%Trailer\r\n%%EOF\r\n";
    return out;
}

// One XML element per colour, named "#RRGGBB", with its three channels in decimal.
std::string FloorUsl(const std::vector<Line> &lines, const QString &)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<swatches name=\"Sample Swatches\" version=\"1.0\">\r\n";
    for (const Line &c : lines)
        if (c.kind == Line::Colour) {
            out += "    <color name=\"#";
            PutHex(out, c);
            out += "\" rvalue=\"";
            PutInt(out, c.r);
            out += "\" gvalue=\"";
            PutInt(out, c.g);
            out += "\" bvalue=\"";
            PutInt(out, c.b);
            out += "\"/>\r\n";
        }
    out += "</swatches>\r\n";
    return out;
}

// One class "._RRGGBB" per colour. Each block ends with "}\n\r\n", written exactly that way.
std::string FloorCss(const std::vector<Line> &lines, const QString &)
{
    std::string out;
    for (const Line &c : lines)
        if (c.kind == Line::Colour) {
            out += "._";
            PutHex(out, c);
            out += " {\r\n    Color: #";
            PutHex(out, c);
            out += ";\r\n}\n\r\n";
        }
    return out;
}

// The head and the foot are encoded to Cp950 once. The head's title line reads "big", the list the
// export steps select. Each colour also gets HSB figures from TColorModel::RgbToHsb. Separators
// become a rule and labels are written as their raw bytes.
std::string FloorHtml(const std::vector<Line> &lines, const QString &)
{
    QByteArray head;
    Cp950Encode(QStringLiteral(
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
                    "font-weight: bold; border-bottom: 1px solid #E6E6E6; } --></style></head><body><h2>\r\n"
                    "big\r\n"
                    "</h2><table width=\"100%\"  border=\"0\" cellpadding=\"10\" cellspacing=\"0\" "
                    "class=\"blockframe\" align=\"center\"><tr> <td align=\"center\">\r\n"),
                head);
    QByteArray foot;
    Cp950Encode(QStringLiteral("</td></tr></table><center><p>Created by <a href=\"") + HomePageUrl()
                    + QStringLiteral("\" target=\"_blank\" title=\"前往「綺彩匣多功能配色工具」官方網站\">"
                                     "Tintaro</a></center></body></html>\r\n"),
                foot);
    std::string out = head.toStdString();
    for (const Line &c : lines) {
        if (c.kind == Line::Colour) {
            int h, s, br;
            TColorModel::RgbToHsb(c.r, c.g, c.b, h, s, br);
            out += "<div class=\"info\"><div class=\"outer\"><div class=\"shadow\" "
                   "style=\"border:1px solid #999999;background-color:#CCCCCC;\">"
                   "<div class=\"color\" style=\"background-color:\r\n#";
            PutHex(out, c);
            out += "\r\n\"></div></div></div><div class=\"caption\">\r\n<h3>#";
            PutHex(out, c);
            out += "</h3>HTML: #";
            PutHex(out, c);
            out += "<br>RGB: ";
            PutInt(out, c.r);
            out += ',';
            PutInt(out, c.g);
            out += ',';
            PutInt(out, c.b);
            out += "<br>HSB: ";
            PutInt(out, h);
            out += ',';
            PutInt(out, s);
            out += ',';
            PutInt(out, br);
            out += "\r\n</div></div>\r\n";
        } else if (c.kind == Line::Separator) {
            out += "<div class=\"lineblock\"><hr size=\"1\"></div>\r\n";
        } else {
            out += "<div class=\"lineblock\">" + c.text + "</div>\r\n";
        }
    }
    out += foot.toStdString();
    return out;
}

// ---- figures -------------------------------------------------------------------

struct Figures
{
    // Each vector gets one entry per round. `floorMs` stays empty for steps without a floor.
    std::vector<double> floorMs, stepMs, frozenMs, extraMb;
};

// Returns 0 for an empty vector, so Print can report steps that have no floor.
double Min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The "x" column is the median step divided by the median floor. The floor is clamped to 0.001 ms
// so a tiny floor cannot divide by zero. With no floor at all, the column shows 0.
void Print(const char *step, qint64 lines, const Figures &f, const char *note = "")
{
    std::printf("%-26s %9lld | floor %8.1f %8.1f | step %8.1f %8.1f | x%5.2f | frozen %8.1f | +MB %6.0f %s\n", step,
                lines, Min(f.floorMs), Median(f.floorMs), Min(f.stepMs), Median(f.stepMs),
                f.floorMs.empty() ? 0.0 : Median(f.stepMs) / std::max(0.001, Median(f.floorMs)), Median(f.frozenMs),
                Median(f.extraMb), note);
}

// The name matches if it contains the filter, ignoring case. For example, --only aco selects both
// "export ACO" and "import+append ACO".
bool Wanted(const char *step) { return gOnly.isEmpty() || QString::fromLatin1(step).contains(gOnly, Qt::CaseInsensitive); }

// Resets the process's peak resident size, so that the next reading is the
// step's own peak.
void ResetPeak()
{
    // Writing "5" to clear_refs is the Linux way to reset VmHWM, the peak resident size, to the
    // current resident size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double PeakNowMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Runs `start` from a zero-delay timer and the event loop until `done`
// says the step is over. Adds the step's time, the GUI thread's longest
// stall and the memory it took above what was in use before.
void TimeStep(Figures &f, TimerWatch &watch, const std::function<void()> &start, const std::function<bool()> &done)
{
    // Pending events are handled first so work left over from setup is counted neither in the
    // baseline memory nor in the step.
    QCoreApplication::processEvents();
    const double before = CurrentMegabytes();
    ResetPeak();
    QElapsedTimer clock;
    bool started = false;
    watch.Start();
    // Starting the step from a zero-delay timer runs it inside the event loop, as a click would
    // be. The clock also starts there, so time spent waiting for the timer is not counted.
    QTimer::singleShot(0, [&] {
        clock.start();
        started = true;
        start();
    });
    // `done` is only asked once the step has started. Each pass waits at most 5 ms for events, so
    // the end is noticed within a few milliseconds.
    while (!started || !done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    // The last tick after the step.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 25)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    watch.Stop();
    f.stepMs.push_back(ms);
    // The 10 ms interval of the watched timer is added to the longest delay recorded by the watch.
    f.frozenMs.push_back(watch.worstMs + 10);
    // Clamped at zero because the peak can end up below the size measured before the step.
    f.extraMb.push_back(std::max(0.0, PeakNowMegabytes() - before));
}

// The floor runs straight through on this thread with no event loop, so it is measured as plain
// work.
double TimeFloor(const std::function<void()> &floor)
{
    QElapsedTimer clock;
    clock.start();
    floor();
    return clock.nsecsElapsed() / 1e6;
}

// ---- the child: one list size --------------------------------------------------

struct Session
{
    // Both temporary folders, and the lists and outputs inside them, are deleted when the Session
    // is destroyed.
    QTemporaryDir home, runtime;
    QString colors;
    TMainForm *form = nullptr;
    TimerWatch *watch = nullptr;

    // Maps a list name to its file; for example, "big" becomes <colors>/big.color.
    QString ListFile(const QString &name) const { return colors + u'/' + name + QStringLiteral(".color"); }

    // Picks the list by its name in the combo box and then calls the change handler directly,
    // since setting the index alone is not relied on to load the list.
    void Select(const QString &name)
    {
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(name));
        form->ComboBox1Change();
    }
};

// For every format, each round first times the floor, then drives the export wizard and times only
// its final click. The wizard's file is then compared with the floor's file.
void ExportSteps(Session &s, const std::vector<Line> &lines, qint64 count)
{
    struct Format
    {
        const char *name;
        std::string (*floor)(const std::vector<Line> &, const QString &);
    };
    const Format formats[] = {{"COLOR", nullptr}, {"ACT", FloorAct}, {"ACF", FloorAcf}, {"ACO", FloorAco},
                              {"AI", FloorAi},    {"USL", FloorUsl}, {"CSS", FloorCss}, {"HTML", FloorHtml}};
    const QString out = s.home.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    for (const Format &format : formats) {
        const std::string step = std::string("export ") + format.name;
        if (!Wanted(step.c_str()))
            continue;
        // ACO counts its colours in 16 bits.
        if (QByteArray(format.name) == "ACO" && count > 65535)
            continue;
        const QString ext = QString::fromLatin1(format.name).toLower();
        const QString target = out + QStringLiteral("/list.") + ext;
        const QString floorTarget = out + QStringLiteral("/floor.") + ext;
        Figures f;
        bool same = true;
        for (int round = 0; round < gRounds; ++round) {
            // The floor writes to floor.<ext> but formats with the target's path, because ACF and
            // AI put the file's name inside the bytes.
            f.floorMs.push_back(TimeFloor([&] {
                if (format.floor)
                    WriteSynced(floorTarget, format.floor(lines, target));
                else
                    WriteSynced(floorTarget, ReadAll(s.ListFile(QStringLiteral("big"))));
            }));
            // Removing the target ensures the byte comparison sees this round's export and not the
            // previous round's.
            QFile::remove(target);
            // QPointer becomes null if the wizard is deleted, so the `done` check and the delete
            // below stay valid even if the wizard goes away by itself.
            QPointer<TExImPortForm> wizard = new TExImPortForm(TExImPortForm::ModeExport);
            ExImPortForm = wizard;
            wizard->show();
            // Selects the format's entry by its exact name; the code indexes the first match
            // directly.
            wizard->ListBox1->setCurrentRow(
                wizard->ListBox1->row(wizard->ListBox1->findItems(QString::fromLatin1(format.name), Qt::MatchExactly)[0]));
            // Button2Click is called once before the path is filled in, and again, timed, after
            // it. That is the order the wizard is driven in here.
            wizard->Button2Click();
            wizard->EditPath->setText(target);
            const int messages = gMessages->count;
            TimeStep(
                f, *s.watch, [&] { wizard->Button2Click(); },
                [&] { return wizard.isNull() || !wizard->isVisible() || gMessages->count != messages; });
            if (gMessages->count != messages)
                std::printf("  message: %s\n", gMessages->last.toStdString().c_str());
            delete wizard.data();
            // `same` stays true only if every round's export matched its floor byte for byte.
            same = same && FileBytes(target) == FileBytes(floorTarget);
        }
        Print(step.c_str(), count, f, same ? "same bytes" : "BYTES DIFFER from the floor");
    }
}

void ImportSteps(Session &s, const std::vector<Line> &lines, qint64 count)
{
    struct Format
    {
        const char *name;
        std::string (*make)(const std::vector<Line> &, const QString &);
    };
    const Format formats[] = {{"COLOR", nullptr}, {"ACT", FloorAct}, {"ACF", FloorAcf}, {"ACO", FloorAco}, {"USL", FloorUsl}};
    const QString in = s.home.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    // The 1,000-line list is read once. It is written back before every round because each import
    // appends to it and saves it.
    const std::string small = ReadAll(s.ListFile(QStringLiteral("small")));
    const QString smallCopy = in + QStringLiteral("/small.copy");
    WriteSynced(smallCopy, small);
    for (const Format &format : formats) {
        const std::string step = std::string("import+append ") + format.name;
        if (!Wanted(step.c_str()))
            continue;
        if (QByteArray(format.name) == "ACO" && count > 65535)
            continue;
        const QString source = in + QStringLiteral("/source.") + QString::fromLatin1(format.name).toLower();
        // The source file is made by the matching floor formatter, and for COLOR by
        // ColorFileBytes, so the wizard reads the same bytes the floor reads.
        WriteSynced(source, format.make ? format.make(lines, source) : ColorFileBytes(lines));
        // What the import appends: every line for COLOR, the colours else.
        std::vector<Line> appended;
        // COLOR brings in every line, including separators and labels. The other formats carry
        // only colours.
        for (const Line &line : lines)
            if (!format.make || line.kind == Line::Colour)
                appended.push_back(line);
        const QString floorList = in + QStringLiteral("/floor.color");
        Figures f;
        bool same = true;
        for (int round = 0; round < gRounds; ++round) {
            f.floorMs.push_back(TimeFloor([&] {
                const std::string file = ReadAll(source);
                // The floor's result is the small list with the appended lines turned back into
                // .color lines. The reserve uses the source file's size as an estimate.
                std::string list = small;
                list.reserve(list.size() + file.size());
                list += ColorFileBytes(appended);
                WriteSynced(floorList, list);
            }));
            // The current list: 1,000 lines, as on the disk.
            WriteSynced(s.ListFile(QStringLiteral("small")), small);
            s.Select(QStringLiteral("small"));
            QPointer<TExImPortForm> wizard = new TExImPortForm(TExImPortForm::ModeImport);
            ExImPortForm = wizard;
            wizard->show();
            wizard->ListBox1->setCurrentRow(
                wizard->ListBox1->row(wizard->ListBox1->findItems(QString::fromLatin1(format.name), Qt::MatchExactly)[0]));
            wizard->Button2Click();
            wizard->EditPath->setText(source);
            wizard->Button2Click();
            // RadioButton2 is the option the step name calls "append".
            wizard->RadioButton2->setChecked(true);
            const int messages = gMessages->count;
            TimeStep(
                f, *s.watch, [&] { wizard->Button2Click(); },
                [&] { return wizard.isNull() || !wizard->isVisible() || gMessages->count != messages; });
            if (gMessages->count != messages)
                std::printf("  message: %s\n", gMessages->last.toStdString().c_str());
            delete wizard.data();
            // After the import, the list on disk must match the floor's list byte for byte.
            same = same && FileBytes(s.ListFile(QStringLiteral("small"))) == FileBytes(floorList);
        }
        Print(step.c_str(), count, f, same ? "same bytes" : "BYTES DIFFER from the floor");
    }
}

void ContrastSteps(Session &s, qint64 count)
{
    // Returns early when the filter matches none of the three contrast steps.
    if (!Wanted("contrast open") && !Wanted("contrast swap") && !Wanted("contrast suggestion"))
        return;
    s.Select(QStringLiteral("big"));
    Figures open, swap, click;
    for (int round = 0; round < gRounds; ++round) {
        // The checker is opened even when opening is not timed, because the swap and suggestion
        // steps need it. The timed open ends when the window exists and is visible.
        if (Wanted("contrast open"))
            TimeStep(open, *s.watch, [&] { s.form->N21Click(); },
                     [&] { return !ContrastForm.isNull() && ContrastForm->isVisible(); });
        else
            s.form->N21Click();
        TContrastForm *contrast = ContrastForm;
        if (Wanted("contrast swap")) {
            bool swapped = false;
            TimeStep(swap, *s.watch, [&] {
                contrast->SpeedButton1Click();
                swapped = true;
            }, [&] { return swapped; });
        }
        if (Wanted("contrast suggestion")) {
            // A suggestion from the middle of the list.
            TColorList *list = contrast->ColorList1->Count() > 0 ? contrast->ColorList1 : contrast->ColorList2;
            list->SetItemIndex(list->Count() / 2);
            bool clicked = false;
            TimeStep(click, *s.watch, [&] {
                if (list == contrast->ColorList1)
                    contrast->ColorList1ListBoxClick();
                else
                    contrast->ColorList2ListBoxClick();
                clicked = true;
            }, [&] { return clicked; });
        }
        // The window is closed and its events handled before ContrastForm is deleted, so the next
        // round opens a new one.
        contrast->close();
        QCoreApplication::processEvents();
        delete ContrastForm.data();
    }
    if (Wanted("contrast open"))
        Print("contrast open", count, open);
    if (Wanted("contrast swap"))
        Print("contrast swap", count, swap);
    if (Wanted("contrast suggestion"))
        Print("contrast suggestion click", count, click);
}

void BatchStep(Session &s, qint64 count)
{
    if (!Wanted("batch action"))
        return;
    // The floor copies the big list once, the same single write with fsync and rename the batch
    // action ends with.
    s.Select(QStringLiteral("big"));
    const QString floorFile = s.home.filePath(QStringLiteral("floor-batch.color"));
    Figures f;
    for (int round = 0; round < gRounds; ++round) {
        f.floorMs.push_back(TimeFloor([&] { WriteSynced(floorFile, ReadAll(s.ListFile(QStringLiteral("big")))); }));
        QPointer<TBatchChangeForm> batch = new TBatchChangeForm;
        batch->show();
        // Brighter: a trip through hue, saturation and brightness.
        batch->ComboBox1->setCurrentIndex(2);
        batch->ComboBox1Change();
        const int messages = gMessages->count;
        TimeStep(f, *s.watch, [&] { batch->BtnOKClick(); },
                 [&] { return gMessages->count >= messages + 2; });
        delete batch.data();
    }
    Print("batch action + save", count, f);
}

void AddColourStep(Session &s, qint64 count)
{
    if (!Wanted("add colour"))
        return;
    s.Select(QStringLiteral("big"));
    const QString floorFile = s.home.filePath(QStringLiteral("floor-add.color"));
    Figures f;
    for (int round = 0; round < gRounds; ++round) {
        f.floorMs.push_back(TimeFloor([&] { WriteSynced(floorFile, ReadAll(s.ListFile(QStringLiteral("big")))); }));
        bool added = false;
        TimeStep(f, *s.watch, [&] {
            // The step counts as over as soon as AddColor returns, so whatever the add triggers
            // inside that call is included in the time.
            s.form->ColorList1->AddColor(0x336699);
            added = true;
        }, [&] { return added; });
    }
    Print("add colour (and save)", count, f);
}

// Runs in its own process for one list size. It prepares a home folder with the big list, a
// 1,000-line small list and a config, starts the main form on it, then runs every step in a fixed
// order.
int Child(int argc, char **argv, qint64 count)
{
    Session s;
    QDir(s.home.path()).mkpath(QStringLiteral("configs"));
    QDir(s.home.path()).mkpath(QStringLiteral("colors"));
    s.colors = s.home.filePath(QStringLiteral("colors"));
    // Fixed seeds make the lists the same on every run: seed 7 for the big list and seed 11 for
    // the small one.
    const std::vector<Line> lines = MakeList(count, 7);
    WriteSynced(s.ListFile(QStringLiteral("big")), ColorFileBytes(lines));
    WriteSynced(s.ListFile(QStringLiteral("small")), ColorFileBytes(MakeList(1000, 11)));
    // The config turns off the tip of the day and names "big" as the last list, so the main form
    // opens holding the big list. The check below confirms this.
    WriteSynced(s.home.filePath(QStringLiteral("configs/config.ini")),
                std::string("[config]\r\nTodayTip=0\r\n[note]\r\nLastColorsName=big\r\n"));
    // The environment is set before the application and the main form are created.
    qputenv("QICAIXIA_HOME", s.home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", s.runtime.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    YesToAll messages;
    gMessages = &messages;
    // For as long as this scope lives, every message box goes to YesToAll.
    MessageBoxServiceScope scope(&messages);
    TimerWatch watch;
    s.watch = &watch;
    TMainForm form;
    MainForm = &form;
    s.form = &form;
    form.show();
    QCoreApplication::processEvents();
    // The count includes separators and labels, so it must equal `count` lines.
    if (form.ColorList1->Count() != count) {
        std::printf("the list was not loaded (%d lines)\n", form.ColorList1->Count());
        return 1;
    }
    ExportSteps(s, lines, count);
    ImportSteps(s, lines, count);
    ContrastSteps(s, count);
    BatchStep(s, count);
    AddColourStep(s, count);
    form.close();
    MainForm = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QList<qint64> sizes{1000, 100000, 1000000};
    qint64 child = -1;
    // `i + 1 < argc` means an option is read only when a value follows it. A lone last argument is
    // ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option = argv[i];
        if (option == "--lines") {
            sizes.clear();
            for (const QByteArray &n : QByteArray(argv[++i]).split(','))
                sizes << n.toLongLong();
        } else if (option == "--rounds") {
            gRounds = QByteArray(argv[++i]).toInt();
        } else if (option == "--only") {
            gOnly = QString::fromLocal8Bit(argv[++i]);
        } else if (option == "--child") {
            child = QByteArray(argv[++i]).toLongLong();
        }
    }
    // Child mode: run a single list size in this process and return its result.
    if (child >= 0)
        return Child(argc, argv, child);
    std::printf("%-26s %9s | floor min/median ms | step min/median ms | median/floor | frozen ms | +MB\n", "step",
                "lines");
    // Each size runs in a fresh child process, so peaks and timings at one size do not carry over
    // into the next. The children's output appears directly in this process's output.
    QCoreApplication app(argc, argv);
    QStringList forwarded;
    for (int i = 1; i < argc; ++i)
        forwarded << QString::fromLocal8Bit(argv[i]);
    for (const qint64 n : sizes) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child gets every original argument plus "--child N". It parses the same options, so
        // --rounds and --only reach it.
        process.start(QCoreApplication::applicationFilePath(),
                      forwarded + QStringList{QStringLiteral("--child"), QString::number(n)});
        // The parent waits with no time limit and does not check the child's exit code. It returns
        // 0 either way.
        process.waitForFinished(-1);
    }
    return 0;
}

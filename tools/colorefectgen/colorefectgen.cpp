// colorefectgen: builds the impression-word data, resources/cdbfile/coleft
// (the colour records) and resources/cdbfile/coladj (the words).
//
// The words and twelve of the records were given; the other records follow
// the way published colour-image scales tie words to colours. Each word
// stands on three axes, warm-cool, soft-hard and clear-greyish (WordScale.inc,
// one line a word with the reason). The palette colours stand on the same
// axes by a formula of their hue h, saturation s and brightness b (as the
// program computes them, s and b 0..100), each rounded to the nearest integer
// and the last two held to -100..100:
//
//   warm  = s * cos(h - 15 degrees)
//       red and orange warmest, cyan and azure coolest; the warm band of the
//       colour information window is centred on 15 degrees too
//   hard  = 100 - b - L + s,  L = b * (1 - s * (1 - y(h)) / 100)
//       dark and strong colours hard, pale ones soft; L is the colour's
//       lightness with y(h) the Rec. 601 luma (0..1) of the pure hue, so blue
//       is harder than yellow at equal s and b
//   clear = 100 - b * (100 - s) * (100 - b) / 1000
//       a hue mixed with white and black at once turns greyish; tints,
//       shades and pure hues stay clear
//
// A word takes its given records first, then the palette colours nearest to
// it until it has its count: nearest by 4 dw^2 + dh^2 + dc^2 (warm-cool, the
// first axis of such scales, counts double), ties to the earlier palette
// colour. Every palette colour serves some word: a colour no word took
// replaces, in the word nearest to it that has one, the farthest of that
// word's colours that other words also use.
//
// The palette: the ten distinct given colours; twelve hues, 0 to 330 degrees
// in steps of 30, each in eleven tones (saturation, brightness) vivid
// (100,100), bright (60,100), deep (100,60), light (35,100), soft (40,80),
// dull (45,60), dark (80,35), pale (15,100), light greyish (15,75), greyish
// (25,45), dark greyish (40,20); and ten greys, brightness 100, 90, 80, 70,
// 60, 50, 40, 30, 15 and 0: 152 colours.
//
//   colorefectgen                print each word's colours
//   colorefectgen --write DIR    write DIR/coleft and DIR/coladj
//   colorefectgen --check DIR    regenerate in memory; exit 1 if a file differs
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/Unit_maincolor.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

struct WordPlace
{
    const char *word;
    int warm, hard, clear;
    int count;
    const char *reason;
};

const WordPlace kWords[] = {
#include "WordScale.inc"
};
constexpr int kWordCount = int(std::size(kWords));
constexpr int kRecordCount = 1711;
constexpr int kPaletteSize = 152;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

// The records given with the words: the first ones of their words, in order.
struct GivenRecords
{
    int word;
    std::vector<Rgb> colours;
};
const GivenRecords kGiven[] = {
    {0, {{0xD9, 0xEB, 0xB1}, {0xC6, 0xAE, 0x94}, {0x8E, 0xAD, 0x9B}, {0x7A, 0xA6, 0xBF}}},
    {1, {{0xDB, 0x24, 0x42}, {0xFC, 0xDB, 0x00}, {0x00, 0x93, 0x8D}, {0x52, 0x1A, 0x73}}},
    {153, {{0xDB, 0x24, 0x42}, {0xE1, 0x55, 0x17}, {0xFC, 0xDB, 0x00}, {0x4C, 0xB0, 0x34}}},
};

struct Tone
{
    int saturation, brightness;
};
const Tone kTones[] = {{100, 100}, {60, 100}, {100, 60}, {35, 100}, {40, 80}, {45, 60},
                       {80, 35},   {15, 100}, {15, 75},  {25, 45},  {40, 20}};
const int kGreys[] = {100, 90, 80, 70, 60, 50, 40, 30, 15, 0};

struct Place
{
    int warm, hard, clear;
};

int Clamp100(double v)
{
    return int(std::lround(std::clamp(v, -100.0, 100.0)));
}

// The luma of the pure hue (Rec. 601 weights), 0..1.
double HueLuma(int h)
{
    int r, g, b;
    TColorModel::HsbToRgb(h, 100, 100, r, g, b);
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
}

Place PlaceOf(const Rgb &c)
{
    int h, s, b;
    TColorModel::RgbToHsb(c.r, c.g, c.b, h, s, b);
    const double angle = (h - 15) * std::numbers::pi / 180.0;
    const double lightness = b * (1.0 - s * (1.0 - HueLuma(h)) / 100.0);
    return {int(std::lround(s * std::cos(angle))), Clamp100(100.0 - b - lightness + s),
            Clamp100(100.0 - double(b) * (100 - s) * (100 - b) / 1000.0)};
}

int Distance(const Place &a, const Place &b)
{
    const int dw = a.warm - b.warm, dh = a.hard - b.hard, dc = a.clear - b.clear;
    return 4 * dw * dw + dh * dh + dc * dc;
}

Place PlaceOf(const WordPlace &w)
{
    return {w.warm, w.hard, w.clear};
}

std::vector<Rgb> Palette()
{
    std::vector<Rgb> palette;
    const auto add = [&palette](Rgb c) {
        if (std::find(palette.begin(), palette.end(), c) == palette.end())
            palette.push_back(c);
    };
    for (const GivenRecords &given : kGiven)
        for (const Rgb &c : given.colours)
            add(c);
    for (int hue = 0; hue < 360; hue += 30) {
        for (const Tone &tone : kTones) {
            Rgb c;
            TColorModel::HsbToRgb(hue, tone.saturation, tone.brightness, c.r, c.g, c.b);
            add(c);
        }
    }
    for (int brightness : kGreys) {
        Rgb c;
        TColorModel::HsbToRgb(0, 0, brightness, c.r, c.g, c.b);
        add(c);
    }
    return palette;
}

struct Data
{
    std::vector<Rgb> palette;
    std::vector<Place> places;
    // Per word: palette indices, the given ones first.
    std::vector<std::vector<int>> chosen;
    std::vector<int> givenCount;
};

int PaletteIndex(const std::vector<Rgb> &palette, const Rgb &c)
{
    return int(std::find(palette.begin(), palette.end(), c) - palette.begin());
}

// The word's chosen colours after the given ones, nearest first.
void SortChoice(Data &data, int word)
{
    const Place at = PlaceOf(kWords[word]);
    auto &chosen = data.chosen[word];
    std::stable_sort(chosen.begin() + data.givenCount[word], chosen.end(), [&](int a, int b) {
        const int da = Distance(data.places[a], at), db = Distance(data.places[b], at);
        return da != db ? da < db : a < b;
    });
}

bool Build(Data &data)
{
    data.palette = Palette();
    if (int(data.palette.size()) != kPaletteSize) {
        std::fprintf(stderr, "colorefectgen: %d palette colours, not %d\n", int(data.palette.size()), kPaletteSize);
        return false;
    }
    for (const Rgb &c : data.palette)
        data.places.push_back(PlaceOf(c));
    data.chosen.assign(kWordCount, {});
    data.givenCount.assign(kWordCount, 0);
    for (const GivenRecords &given : kGiven) {
        for (const Rgb &c : given.colours)
            data.chosen[given.word].push_back(PaletteIndex(data.palette, c));
        data.givenCount[given.word] = int(given.colours.size());
    }

    for (int w = 0; w < kWordCount; ++w) {
        const Place at = PlaceOf(kWords[w]);
        std::vector<int> order(data.palette.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return Distance(data.places[a], at) < Distance(data.places[b], at);
        });
        auto &chosen = data.chosen[w];
        for (int i : order) {
            if (int(chosen.size()) >= kWords[w].count)
                break;
            if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
                chosen.push_back(i);
        }
    }

    // Colours no word took go to the nearest word that can spare a colour.
    std::vector<int> uses(data.palette.size(), 0);
    for (const auto &chosen : data.chosen)
        for (int i : chosen)
            ++uses[i];
    for (int u = 0; u < int(data.palette.size()); ++u) {
        if (uses[u] > 0)
            continue;
        std::vector<int> words(kWordCount);
        for (int w = 0; w < kWordCount; ++w)
            words[w] = w;
        std::stable_sort(words.begin(), words.end(), [&](int a, int b) {
            return Distance(data.places[u], PlaceOf(kWords[a])) < Distance(data.places[u], PlaceOf(kWords[b]));
        });
        bool placed = false;
        for (int w : words) {
            auto &chosen = data.chosen[w];
            const Place at = PlaceOf(kWords[w]);
            int farthest = -1;
            for (int k = data.givenCount[w]; k < int(chosen.size()); ++k) {
                if (uses[chosen[k]] < 2)
                    continue;
                if (farthest < 0
                    || Distance(data.places[chosen[k]], at) >= Distance(data.places[chosen[farthest]], at))
                    farthest = k;
            }
            if (farthest < 0)
                continue;
            --uses[chosen[farthest]];
            chosen[farthest] = u;
            ++uses[u];
            SortChoice(data, w);
            placed = true;
            break;
        }
        if (!placed) {
            std::fprintf(stderr, "colorefectgen: no word can take palette colour %d\n", u);
            return false;
        }
    }

    int records = 0;
    for (int w = 0; w < kWordCount; ++w) {
        const int n = int(data.chosen[w].size());
        if (n < 8 || n > 16 || n != kWords[w].count) {
            std::fprintf(stderr, "colorefectgen: word %d has %d colours\n", w, n);
            return false;
        }
        records += n;
    }
    if (records != kRecordCount) {
        std::fprintf(stderr, "colorefectgen: %d records, not %d\n", records, kRecordCount);
        return false;
    }
    return true;
}

QByteArray RecordBytes(const Data &data)
{
    QByteArray bytes;
    for (int w = 0; w < kWordCount; ++w) {
        for (int i : data.chosen[w]) {
            const Rgb &c = data.palette[i];
            bytes.append(char(c.r)).append(char(c.g)).append(char(c.b)).append(char(w));
        }
    }
    return bytes;
}

bool WordBytes(QByteArray &bytes)
{
    QStringList words;
    for (const WordPlace &w : kWords)
        words << QString::fromUtf8(w.word);
    QString error;
    if (!Cp950Encode(words.join(QStringLiteral("\r\n")), bytes, &error)) {
        std::fprintf(stderr, "colorefectgen: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

void Print(const Data &data)
{
    for (int w = 0; w < kWordCount; ++w) {
        const WordPlace &word = kWords[w];
        std::printf("%3d %s (%d, %d, %d) %s\n", w, word.word, word.warm, word.hard, word.clear, word.reason);
        for (int i : data.chosen[w]) {
            const Rgb &c = data.palette[i];
            int h, s, b;
            TColorModel::RgbToHsb(c.r, c.g, c.b, h, s, b);
            const Place &p = data.places[i];
            std::printf("      %02X%02X%02X  hsb %3d %3d %3d  at (%4d, %4d, %4d)  d %d\n", c.r, c.g, c.b, h, s, b,
                        p.warm, p.hard, p.clear, int(std::lround(std::sqrt(Distance(p, PlaceOf(word))))));
        }
    }
}

QString FileIn(const char *dir, const char *name)
{
    return QString::fromLocal8Bit(dir) + QStringLiteral("/") + QLatin1String(name);
}

int Usage()
{
    std::fprintf(stderr, "usage: colorefectgen [--write DIR | --check DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    Data data;
    QByteArray words;
    if (!Build(data) || !WordBytes(words))
        return 1;
    if (argc == 1) {
        Print(data);
        return 0;
    }
    if (argc != 3)
        return Usage();
    const std::string option = argv[1];
    const std::array<std::pair<QString, QByteArray>, 2> files = {{
        {FileIn(argv[2], "coleft"), RecordBytes(data)},
        {FileIn(argv[2], "coladj"), words},
    }};
    if (option == "--write") {
        for (const auto &[path, bytes] : files) {
            QString error;
            if (!WriteFileAtomically(path, bytes, &error)) {
                std::fprintf(stderr, "colorefectgen: %s\n", qPrintable(error));
                return 1;
            }
            std::printf("Wrote %s (%d bytes)\n", qPrintable(path), int(bytes.size()));
        }
        return 0;
    }
    if (option == "--check") {
        int status = 0;
        for (const auto &[path, bytes] : files) {
            QByteArray committed;
            QString error;
            if (!ReadFileBytes(path, committed, &error)) {
                std::fprintf(stderr, "colorefectgen: %s\n", qPrintable(error));
                status = 1;
            } else if (committed != bytes) {
                std::fprintf(stderr, "colorefectgen: %s differs from the generator\n", qPrintable(path));
                status = 1;
            } else {
                std::printf("%s matches the generator\n", qPrintable(path));
            }
        }
        return status;
    }
    return Usage();
}

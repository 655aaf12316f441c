// blindgen: builds the colour-blind table (src/core/BlindTable.inc).
//
// Twelve rows of the dichromat columns were measured and are kept as they
// are; the other rows come from a published dichromat simulation. Several
// models (and reasonable variants of each) are compared against the measured
// rows and the closest one fills the table. Columns 0 and 4..8 follow fixed
// per-channel rules. A few worked examples off the grid must come out of the
// program's lookup as they are known; where a model entry stands in the way,
// it is moved as little as it takes.
//
//   blindgen                 print the model comparison and the examples
//   blindgen --write FILE    print them and write the table
//   blindgen --check FILE    regenerate in memory; exit 1 if FILE differs
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 Mul(const Mat3 &m, const Vec3 &v)
{
    Vec3 r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Mat3 Mul(const Mat3 &a, const Mat3 &b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

Mat3 Inverse(const Mat3 &m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r{};
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

Vec3 Cross(const Vec3 &a, const Vec3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// ---------------------------------------------------------------------------
// Colorimetry

// sRGB primaries, D65 white (IEC 61966-2-1).
const Mat3 kRgbToXyz = {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};

// CIE 1931 2-degree colour matching functions at the anchor wavelengths.
const Vec3 kXyz475 = {0.1421, 0.1126, 1.0419};
const Vec3 kXyz485 = {0.0580, 0.1693, 0.6162};
const Vec3 kXyz575 = {0.8425, 0.9154, 0.0018};
const Vec3 kXyz660 = {0.1649, 0.0610, 0.0000};
const Vec3 kXyzEqualEnergy = {1.0, 1.0, 1.0};

struct Transfer
{
    const char *name;
    const char *description;
    double (*decode)(double);
    double (*encode)(double);
};

double SrgbDecode(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double SrgbEncode(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }
double Gamma22Decode(double c) { return std::pow(c, 2.2); }
double Gamma22Encode(double l) { return std::pow(l, 1 / 2.2); }

const Transfer kSrgb = {"sRGB", "sRGB transfer curve", SrgbDecode, SrgbEncode};
const Transfer kGamma22 = {"g2.2", "gamma 2.2", Gamma22Decode, Gamma22Encode};

// Cone spaces, as a matrix from linear sRGB. Per-cone scale factors do not
// change any of the projections below, so one normalisation of each suffices.
struct ConeSpace
{
    const char *name;
    const char *description;
    Mat3 fromRgb;
};

ConeSpace FromXyz(const char *name, const char *description, const Mat3 &xyzToLms)
{
    return {name, description, Mul(xyzToLms, kRgbToXyz)};
}

std::vector<ConeSpace> ConeSpaces()
{
    return {
        // Smith & Pokorny 1975 fundamentals.
        FromXyz("SmithPokorny", "Smith-Pokorny cones",
                {{{0.15514, 0.54312, -0.03286}, {-0.15514, 0.45684, 0.03286}, {0.0, 0.0, 0.00801}}}),
        // Hunt-Pointer-Estevez, D65-normalised.
        FromXyz("HPE", "Hunt-Pointer-Estevez cones",
                {{{0.4002, 0.7076, -0.0808}, {-0.2263, 1.1653, 0.0457}, {0.0, 0.0, 0.9182}}}),
        // Stockman & Sharpe 2000 2-degree fundamentals.
        FromXyz("StockmanSharpe", "Stockman-Sharpe cones",
                {{{0.210576, 0.855098, -0.0396983}, {-0.417076, 1.177260, 0.0786283}, {0.0, 0.0, 0.516835}}}),
        // The monitor matrix printed by Vienot, Brettel & Mollon 1999.
        {"Vienot99", "the cones of Vienot 1999",
         {{{17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}}}},
    };
}

Vec3 LmsOfXyz(const ConeSpace &space, const Vec3 &xyz) { return Mul(space.fromRgb, Mul(Inverse(kRgbToXyz), xyz)); }

enum Deficiency { Protan = 0, Deutan = 1, Tritan = 2 };

// Replaces the missing cone's response so that the stimulus lies in the
// plane with normal n (through the origin).
Vec3 ProjectOnPlane(const Vec3 &q, const Vec3 &n, int missing)
{
    Vec3 r = q;
    const int j = (missing + 1) % 3, k = (missing + 2) % 3;
    r[missing] = -(n[j] * q[j] + n[k] * q[k]) / n[missing];
    return r;
}

// Brettel, Vienot & Mollon 1997: two half-planes through the neutral axis,
// one through each anchor; the side of the neutral plane picks the half.
struct BrettelPlanes
{
    Vec3 neutral, shortNormal, longNormal;
};

BrettelPlanes MakeBrettel(const ConeSpace &space, const Vec3 &neutral, Deficiency d)
{
    const Vec3 shortAnchor = LmsOfXyz(space, d == Tritan ? kXyz485 : kXyz475);
    const Vec3 longAnchor = LmsOfXyz(space, d == Tritan ? kXyz660 : kXyz575);
    return {neutral, Cross(neutral, shortAnchor), Cross(neutral, longAnchor)};
}

Vec3 ApplyBrettel(const BrettelPlanes &p, const Vec3 &q, Deficiency d)
{
    const Vec3 &e = p.neutral;
    bool longSide;
    switch (d) {
    case Protan: longSide = q[2] * e[1] < e[2] * q[1]; break; // S/M below neutral: yellow side
    case Deutan: longSide = q[2] * e[0] < e[2] * q[0]; break; // S/L below neutral
    default: longSide = q[1] * e[0] < e[1] * q[0]; break;     // M/L below neutral: red side
    }
    return ProjectOnPlane(q, longSide ? p.longNormal : p.shortNormal, d);
}

// ---------------------------------------------------------------------------
// Models

struct Rgb8
{
    int r, g, b;
};

struct Model
{
    std::string name;
    std::string description;
    Transfer transfer;
    // Linear sRGB in, linear sRGB out, per deficiency.
    std::function<Vec3(Deficiency, const Vec3 &)> simulate;

    Rgb8 Apply(Deficiency d, Rgb8 c) const
    {
        const Vec3 lin = {transfer.decode(c.r / 255.0), transfer.decode(c.g / 255.0), transfer.decode(c.b / 255.0)};
        const Vec3 out = simulate(d, lin);
        auto back = [&](double v) {
            return int(std::lround(transfer.encode(std::clamp(v, 0.0, 1.0)) * 255.0));
        };
        return {back(out[0]), back(out[1]), back(out[2])};
    }
};

Model Brettel1997(const ConeSpace &space, const Transfer &t, bool equalEnergyWhite)
{
    const Vec3 neutral = equalEnergyWhite ? LmsOfXyz(space, kXyzEqualEnergy) : Mul(space.fromRgb, Vec3{1, 1, 1});
    const std::array<BrettelPlanes, 3> planes = {MakeBrettel(space, neutral, Protan),
                                                 MakeBrettel(space, neutral, Deutan),
                                                 MakeBrettel(space, neutral, Tritan)};
    const Mat3 toRgb = Inverse(space.fromRgb);
    const Mat3 fromRgb = space.fromRgb;
    std::string name =
        std::string("Brettel97 ") + space.name + " " + t.name + (equalEnergyWhite ? " whiteE" : " whiteD65");
    std::string description = std::string("Brettel, Vienot & Mollon 1997: half-planes through the ") +
                              (equalEnergyWhite ? "equal-energy white" : "sRGB white") +
                              " and 475/575 nm (485/660 nm for tritans), " + space.description + ", " + t.description;
    return {name, description, t, [=](Deficiency d, const Vec3 &rgb) {
                return Mul(toRgb, ApplyBrettel(planes[d], Mul(fromRgb, rgb), d));
            }};
}

// Vienot, Brettel & Mollon 1999: one plane for protans and deutans, through
// the monitor's blue and yellow (or through the 475 and 575 nm anchors);
// tritans keep Brettel's two half-planes around the monitor white.
Model Vienot1999(const ConeSpace &space, const Transfer &t, bool anchorPlane, bool compress)
{
    const Vec3 a = anchorPlane ? LmsOfXyz(space, kXyz475) : Mul(space.fromRgb, Vec3{0, 0, 1});
    const Vec3 b = anchorPlane ? LmsOfXyz(space, kXyz575) : Mul(space.fromRgb, Vec3{1, 1, 0});
    const Vec3 normal = Cross(a, b);
    const BrettelPlanes tritan = MakeBrettel(space, Mul(space.fromRgb, Vec3{1, 1, 1}), Tritan);
    const Mat3 toRgb = Inverse(space.fromRgb);
    const Mat3 fromRgb = space.fromRgb;
    std::string name = std::string("Vienot99 ") + space.name + " " + t.name +
                       (anchorPlane ? " plane475/575" : " planeB/Y") + (compress ? " compressed" : "");
    std::string description = std::string("Vienot, Brettel & Mollon 1999: one plane through ") +
                              (anchorPlane ? "475 and 575 nm" : "sRGB blue and yellow") +
                              (compress ? " after the 0.992052 range reduction" : "") +
                              ", tritans by Brettel 1997, " + space.description + ", " + t.description;
    return {name, description, t, [=](Deficiency d, const Vec3 &rgb) {
                Vec3 in = rgb;
                if (compress)
                    for (double &v : in)
                        v = 0.992052 * v + 0.003974;
                const Vec3 q = Mul(fromRgb, in);
                return Mul(toRgb, d == Tritan ? ApplyBrettel(tritan, q, d) : ProjectOnPlane(q, normal, d));
            }};
}

// Machado, Oliveira & Fernandes 2009, severity 1.0.
Model Machado2009(const Transfer &t)
{
    const std::array<Mat3, 3> m = {{
        {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
        {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
        {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
    }};
    return {std::string("Machado09 ") + t.name,
            std::string("Machado, Oliveira & Fernandes 2009, severity 1.0, ") + t.description, t,
            [=](Deficiency d, const Vec3 &rgb) { return Mul(m[d], rgb); }};
}

std::vector<Model> Candidates()
{
    std::vector<Model> models;
    for (const Transfer &t : {kSrgb, kGamma22}) {
        for (const ConeSpace &s : ConeSpaces())
            for (bool e : {false, true})
                models.push_back(Brettel1997(s, t, e));
        for (const ConeSpace &s : ConeSpaces())
            for (bool anchors : {false, true})
                for (bool compress : {false, true})
                    models.push_back(Vienot1999(s, t, anchors, compress));
        models.push_back(Machado2009(t));
    }
    return models;
}

// ---------------------------------------------------------------------------
// The measured rows: colour, then protan, deutan, tritan as 0xRRGGBB.

struct MeasuredRow
{
    int row;
    std::array<std::uint32_t, 3> seen;
};

const MeasuredRow kMeasured[] = {
    {0, {0x000000, 0x000000, 0x000000}},   {215, {0xFFFAFA, 0xFFE8EF, 0xF4F0FF}},
    {180, {0x968726, 0xA98200, 0xFE1C00}}, {30, {0xF6DC00, 0xFFCD72, 0x73EDFF}},
    {5, {0x719CFF, 0x008BDF, 0x007F85}},   {210, {0xFFE871, 0xFFD592, 0xFFE4F2}},
    {35, {0xE6E4EE, 0xE6DCFF, 0x6EEFFF}},  {185, {0x96B1FF, 0x5E98F1, 0xF06A71}},
    {129, {0x9B9899, 0xA6949A, 0x9A97A3}}, {94, {0x8593C7, 0x8093CD, 0x5A9FAB}},
    {144, {0x786C1E, 0x886900, 0xCC1600}}, {108, {0x5A5117, 0x674F00, 0x991100}},
};

Rgb8 RowColour(int row) { return {row / 36 * 51, row / 6 % 6 * 51, row % 6 * 51}; }
Rgb8 Unpack(std::uint32_t e) { return {int(e >> 16), int(e >> 8 & 255), int(e & 255)}; }
std::uint32_t Pack(Rgb8 c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b); }

struct ColumnError
{
    double mean = 0;
    int max = 0;
};

struct Score
{
    std::array<ColumnError, 3> column;
    double mean = 0;
    int max = 0;
};

Score Measure(const Model &m)
{
    Score s;
    int total = 0;
    for (int d = 0; d < 3; ++d) {
        int sum = 0;
        for (const MeasuredRow &row : kMeasured) {
            const Rgb8 got = m.Apply(Deficiency(d), RowColour(row.row));
            const Rgb8 want = Unpack(row.seen[d]);
            for (int err : {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)}) {
                sum += err;
                s.column[d].max = std::max(s.column[d].max, err);
            }
        }
        s.column[d].mean = sum / (3.0 * std::size(kMeasured));
        s.max = std::max(s.max, s.column[d].max);
        total += sum;
    }
    s.mean = total / (9.0 * std::size(kMeasured));
    return s;
}

struct Ranked
{
    Model model;
    Score score;
};

std::vector<Ranked> Rank()
{
    std::vector<Ranked> ranked;
    for (Model &m : Candidates()) {
        const Score s = Measure(m);
        ranked.push_back({std::move(m), s});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return a.score.mean != b.score.mean ? a.score.mean < b.score.mean : a.score.max < b.score.max;
    });
    return ranked;
}

void PrintComparison(const std::vector<Ranked> &ranked)
{
    std::printf("Absolute channel error (0..255) against the %zu measured rows, mean / max\n\n",
                std::size(kMeasured));
    std::printf("%-52s %13s %13s %13s %13s\n", "model", "protanopia", "deuteranopia", "tritanopia", "overall");
    for (const Ranked &r : ranked) {
        std::printf("%-52s", r.model.name.c_str());
        for (const ColumnError &c : r.score.column)
            std::printf(" %8.2f /%3d", c.mean, c.max);
        std::printf(" %8.2f /%3d\n", r.score.mean, r.score.max);
    }
    const char *names[] = {"protanopia", "deuteranopia", "tritanopia"};
    std::printf("\nBest per column:\n");
    for (int d = 0; d < 3; ++d) {
        const auto best = std::min_element(ranked.begin(), ranked.end(), [&](const Ranked &a, const Ranked &b) {
            return a.score.column[d].mean < b.score.column[d].mean;
        });
        std::printf("  %-13s %-52s %8.2f /%3d\n", names[d], best->model.name.c_str(), best->score.column[d].mean,
                    best->score.column[d].max);
    }
    double perColumn = 0;
    for (int d = 0; d < 3; ++d)
        perColumn += std::min_element(ranked.begin(), ranked.end(), [&](const Ranked &a, const Ranked &b) {
                         return a.score.column[d].mean < b.score.column[d].mean;
                     })->score.column[d].mean;
    std::printf("  mixing the best per column would give %.2f overall\n", perColumn / 3);
    std::printf("\nChosen: %s (overall %.2f / %d)\n", ranked.front().model.name.c_str(), ranked.front().score.mean,
                ranked.front().score.max);
}

// ---------------------------------------------------------------------------
// The table

// Wraps text into "// " comment lines of at most 78 columns.
std::string Comment(const std::string &text)
{
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > 75) {
            out += "// " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += "// " + line + "\n";
    return out;
}

// ---------------------------------------------------------------------------
// Worked examples

// Columns 0..8 of every row.
using Table = std::array<std::array<Rgb8, 9>, 216>;

int &Channel(Rgb8 &c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; }
int Channel(const Rgb8 &c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; }

bool IsMeasured(int row)
{
    return std::any_of(std::begin(kMeasured), std::end(kMeasured), [row](const MeasuredRow &m) { return m.row == row; });
}

// Colours whose appearance is known off the table's rows. The table must give
// them through the program's lookup, which mixes two rows; where a dichromat
// entry of a row that was not measured stands in the way, it is moved.
struct Example
{
    Rgb8 colour;
    int kind;
    Rgb8 seen;
};

const Example kExamples[] = {
    {{200, 0, 0}, 1, {118, 108, 30}},     // between measured rows 144 and 108
    {{120, 200, 30}, 3, {141, 187, 184}}, // between rows 97 and 126
    {{255, 255, 255}, 1, {255, 250, 250}},
    {{255, 0, 0}, 4, {202, 67, 19}},
    {{255, 0, 0}, 8, {119, 68, 68}},
};

// The lookup's arithmetic as SimulateColorBlind does it (src/core/Unit_blind.cpp):
// float values, long double products and quotients, halves rounded up.
int RoundHalfUp(float x) { return int(float(std::floor(static_cast<long double>(x) + 0.5L))); }
int NearLevel(int v) { return RoundHalfUp(float(v * (1.0L / 51))) * 51; }
int FarLevel(int near, int v) { return near < v ? near + 51 : near > v ? near - 51 : near; }
int RowOfLevels(const Rgb8 &l) { return l.r / 51 * 36 + l.g / 51 * 6 + l.b / 51; }

int Lerp(int a, int b, int level, int v)
{
    const float x = static_cast<long double>(a) - static_cast<long double>((a - b) * std::abs(level - v)) / 51;
    return RoundHalfUp(x);
}

struct Lookup
{
    Rgb8 nearLevels, farLevels;
    int nearRow, farRow;
};

Lookup LookupOf(const Rgb8 &c)
{
    Lookup l{};
    for (int i = 0; i < 3; ++i) {
        Channel(l.nearLevels, i) = NearLevel(Channel(c, i));
        Channel(l.farLevels, i) = FarLevel(Channel(l.nearLevels, i), Channel(c, i));
    }
    l.nearRow = RowOfLevels(l.nearLevels);
    l.farRow = RowOfLevels(l.farLevels);
    return l;
}

Rgb8 Seen(const Table &t, const Rgb8 &c, int kind)
{
    const Lookup l = LookupOf(c);
    Rgb8 out{};
    for (int i = 0; i < 3; ++i)
        Channel(out, i) = Lerp(Channel(t[l.nearRow][kind], i), Channel(t[l.farRow][kind], i),
                               Channel(l.nearLevels, i), Channel(c, i));
    return out;
}

std::string Text(const Rgb8 &c)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "(%d,%d,%d)", c.r, c.g, c.b);
    return buf;
}

std::string Hex(const Rgb8 &c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(Pack(c)));
    return buf;
}

// Moves the dichromat entries (kinds 1..3) of unmeasured rows that an
// example reads, each channel by as few steps as it takes, so that the
// lookup gives the example's colour. Among equally small moves the one whose
// unrounded result lies nearest the example wins. Returns an empty text, or
// why an example cannot be met.
std::string MoveEntriesForExamples(Table &t)
{
    for (const Example &e : kExamples) {
        if (e.kind < 1 || e.kind > 3)
            continue;
        const Lookup l = LookupOf(e.colour);
        Rgb8 &nearEntry = t[l.nearRow][e.kind];
        Rgb8 &farEntry = t[l.farRow][e.kind];
        const bool canMoveNear = !IsMeasured(l.nearRow);
        const bool canMoveFar = !IsMeasured(l.farRow) && l.farRow != l.nearRow;
        for (int i = 0; i < 3; ++i) {
            const int a = Channel(nearEntry, i), b = Channel(farEntry, i);
            const int level = Channel(l.nearLevels, i), v = Channel(e.colour, i), want = Channel(e.seen, i);
            if (Lerp(a, b, level, v) == want)
                continue;
            bool found = false;
            int bestA = a, bestB = b;
            double bestDistance = 0;
            for (int steps = 1; steps <= 510 && !found; ++steps)
                for (int da = -steps; da <= steps; ++da)
                    for (int db : {-(steps - std::abs(da)), steps - std::abs(da)}) {
                        const int na = a + da, nb = b + db;
                        if ((da && !canMoveNear) || (db && !canMoveFar) || na < 0 || na > 255 || nb < 0 ||
                            nb > 255 || Lerp(na, nb, level, v) != want)
                            continue;
                        const double distance = std::abs(na - (na - nb) * std::abs(level - v) / 51.0 - want);
                        if (!found || distance < bestDistance) {
                            found = true;
                            bestA = na;
                            bestB = nb;
                            bestDistance = distance;
                        }
                    }
            if (!found)
                return Text(e.colour) + " kind " + std::to_string(e.kind) + ": no entries of unmeasured rows give " +
                       Text(e.seen);
            Channel(nearEntry, i) = bestA;
            Channel(farEntry, i) = bestB;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------
// The table

// Column 0 the colour, 1..3 the model with the measured rows over it, moved
// where the examples need it, and 4..8 by their rules.
struct Built
{
    Table table;
    std::vector<std::string> moves; // "row 97 (102,204,51) kind 3: 83BDD8 -> 82BFD6"
    std::string failure;            // an example the table does not give
};

Built BuildTable(const Model &model)
{
    Built built{};
    Table &t = built.table;
    for (int row = 0; row < 216; ++row) {
        const Rgb8 c = RowColour(row);
        t[row][0] = c;
        for (int d = 0; d < 3; ++d)
            t[row][1 + d] = model.Apply(Deficiency(d), c);
        for (const MeasuredRow &m : kMeasured)
            if (m.row == row)
                for (int d = 0; d < 3; ++d)
                    t[row][1 + d] = Unpack(m.seen[d]);
    }
    const Table before = t;
    built.failure = MoveEntriesForExamples(t);
    for (int row = 0; row < 216; ++row) {
        const Rgb8 c = t[row][0];
        for (int d = 0; d < 3; ++d) {
            const Rgb8 s = t[row][1 + d];
            if (Pack(s) != Pack(before[row][1 + d])) {
                char buf[80];
                std::snprintf(buf, sizeof buf, "row %d %s kind %d: %s -> %s", row, Text(c).c_str(), 1 + d,
                              Hex(before[row][1 + d]).c_str(), Hex(s).c_str());
                built.moves.push_back(buf);
            }
            t[row][4 + d] = {(c.r + s.r) / 2, (c.g + s.g) / 2, (c.b + s.b) / 2};
        }
        const int grey = (c.r + c.g + c.b) / 3;
        t[row][7] = {grey, grey, grey};
        t[row][8] = {(c.r + 4 * grey) / 5, (c.g + 4 * grey) / 5, (c.b + 4 * grey) / 5};
    }
    for (const Example &e : kExamples) {
        const Rgb8 got = Seen(t, e.colour, e.kind);
        if (built.failure.empty() && Pack(got) != Pack(e.seen))
            built.failure = Text(e.colour) + " kind " + std::to_string(e.kind) + " gives " + Text(got) +
                            ", not " + Text(e.seen);
    }
    return built;
}

void PrintExamples(const Built &built)
{
    std::printf("\nWorked examples (colour, kind: seen):\n");
    for (const Example &e : kExamples)
        std::printf("  %-15s %d: %s\n", Text(e.colour).c_str(), e.kind, Text(Seen(built.table, e.colour, e.kind)).c_str());
    std::printf("Entries moved from the model to give them:%s\n", built.moves.empty() ? " none" : "");
    for (const std::string &move : built.moves)
        std::printf("  %s\n", move.c_str());
}

std::string TableText(const Ranked &chosen, const Built &built)
{
    std::ostringstream out;
    std::string moved;
    for (const std::string &move : built.moves)
        moved += (moved.empty() ? "" : "; ") + move;
    out << Comment("Generated by tools/blindgen; do not edit. Regenerate with `blindgen --write "
                   "src/core/BlindTable.inc`.")
        << Comment("Dichromat columns 1..3 come from " + chosen.model.description +
                   " (\"" + chosen.model.name +
                   "\"), the closest of the compared models to the twelve measured rows, "
                   "which override it.")
        << (moved.empty() ? std::string()
                           : Comment("Moved from the model, as little as it takes to give blindgen's worked "
                                     "examples: " + moved + "."))
        << Comment("Rows: web-safe colours, (R/51)*36 + (G/51)*6 + B/51. Entries 0xRRGGBB. Columns: 0 the "
                   "colour, 1 protanopia, 2 deuteranopia, 3 tritanopia, 4..6 each channel halfway to 1..3, "
                   "7 grey (R+G+B)/3, 8 each channel (c+4*grey)/5; halves and fifths round down.");
    char buf[160];
    for (int row = 0; row < 216; ++row) {
        const Rgb8 c = built.table[row][0];
        out << "{";
        for (int k = 0; k < 9; ++k) {
            std::snprintf(buf, sizeof buf, "%s0x%06X", k ? ", " : "", unsigned(Pack(built.table[row][k])));
            out << buf;
        }
        std::snprintf(buf, sizeof buf, "}, // %3d (%d,%d,%d)\n", row, c.r, c.g, c.b);
        out << buf;
    }
    return out.str();
}

int Usage()
{
    std::fprintf(stderr, "usage: blindgen [--write FILE | --check FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<Ranked> ranked = Rank();
    const Built built = BuildTable(ranked.front().model);
    if (!built.failure.empty()) {
        std::fprintf(stderr, "blindgen: the table misses a worked example: %s\n", built.failure.c_str());
        return 1;
    }
    if (argc == 1) {
        PrintComparison(ranked);
        PrintExamples(built);
        return 0;
    }
    if (argc != 3)
        return Usage();
    const std::string option = argv[1], path = argv[2];
    const std::string text = TableText(ranked.front(), built);
    if (option == "--write") {
        PrintComparison(ranked);
        PrintExamples(built);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) {
            std::fprintf(stderr, "blindgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("Wrote %s\n", path.c_str());
        return 0;
    }
    if (option == "--check") {
        std::ifstream f(path, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "blindgen: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string committed{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (committed == text) {
            std::printf("%s matches the generator\n", path.c_str());
            return 0;
        }
        std::istringstream a(committed), b(text);
        std::string la, lb;
        for (int line = 1;; ++line) {
            const bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
            if (!ha && !hb)
                break;
            if (!ha || !hb || la != lb) {
                std::fprintf(stderr, "blindgen: %s differs from the generator at line %d\n", path.c_str(), line);
                std::fprintf(stderr, "  file:      %s\n  generated: %s\n", ha ? la.c_str() : "(end)",
                             hb ? lb.c_str() : "(end)");
                break;
            }
        }
        return 1;
    }
    return Usage();
}

// blindgen: builds the colour-blind table (src/core/BlindTable.inc).
//
// Twelve rows of the dichromat columns were measured and are kept as they
// are; the other rows come from a published dichromat simulation. Several
// models (and reasonable variants of each) are compared against the measured
// rows and the closest one fills the table. Columns 0 and 4..8 follow fixed
// per-channel rules.
//
//   blindgen                 print the model comparison
//   blindgen --write FILE    print the comparison and write the table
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

std::string TableText(const Ranked &chosen)
{
    std::ostringstream out;
    out << Comment("Generated by tools/blindgen; do not edit. Regenerate with `blindgen --write "
                   "src/core/BlindTable.inc`.")
        << Comment("Dichromat columns 1..3 come from " + chosen.model.description +
                   " (\"" + chosen.model.name +
                   "\"), the closest of the compared models to the twelve measured rows, "
                   "which override it.")
        << Comment("Rows: web-safe colours, (R/51)*36 + (G/51)*6 + B/51. Entries 0xRRGGBB. Columns: 0 the "
                   "colour, 1 protanopia, 2 deuteranopia, 3 tritanopia, 4..6 each channel halfway to 1..3, "
                   "7 grey (R+G+B)/3, 8 each channel (c+4*grey)/5; halves and fifths round down.");
    char buf[160];
    for (int row = 0; row < 216; ++row) {
        const Rgb8 c = RowColour(row);
        std::array<Rgb8, 9> col{};
        col[0] = c;
        for (int d = 0; d < 3; ++d)
            col[1 + d] = chosen.model.Apply(Deficiency(d), c);
        for (const MeasuredRow &m : kMeasured)
            if (m.row == row)
                for (int d = 0; d < 3; ++d)
                    col[1 + d] = Unpack(m.seen[d]);
        for (int d = 0; d < 3; ++d) {
            const Rgb8 s = col[1 + d];
            col[4 + d] = {(c.r + s.r) / 2, (c.g + s.g) / 2, (c.b + s.b) / 2};
        }
        const int grey = (c.r + c.g + c.b) / 3;
        col[7] = {grey, grey, grey};
        col[8] = {(c.r + 4 * grey) / 5, (c.g + 4 * grey) / 5, (c.b + 4 * grey) / 5};
        out << "{";
        for (int k = 0; k < 9; ++k) {
            std::snprintf(buf, sizeof buf, "%s0x%06X", k ? ", " : "", unsigned(Pack(col[k])));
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
    if (argc == 1) {
        PrintComparison(ranked);
        return 0;
    }
    if (argc != 3)
        return Usage();
    const std::string option = argv[1], path = argv[2];
    const std::string text = TableText(ranked.front());
    if (option == "--write") {
        PrintComparison(ranked);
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

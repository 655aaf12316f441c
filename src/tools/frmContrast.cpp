#include "tools/frmContrast.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Functions.h"
#include "core/SwatchLine.h"
#include "core/SwatchLines.h"
#include "core/Unit_blind.h"
#include "core/Unit_maincolor.h"
#include "platform/EscapeKey.h"
#include "platform/Glyphs.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

QPointer<TContrastForm> ContrastForm;

namespace {

// The standard a pair must reach, and the mark of a strong contrast; both
// compared with the percentage as it is computed, in float.
constexpr float kStandard = 61.8f;
constexpr float kStrong = 70.0f;
// What brightness or colour difference alone would be enough.
constexpr int kBrightnessEnough = 125;
constexpr int kColourEnough = 500;

struct TVerdict
{
    const char *words;
    TColor color;
};

TVerdict VerdictOf(float percent, int brightnessDiff, int colourDiff)
{
    if (percent >= kStrong)
        return {"強烈", 0xFF0000};
    if (percent >= kStandard)
        return {"達到標準", 0x009900};
    // Brightness is looked at first: when both reach their limit, only it
    // is named.
    if (brightnessDiff >= kBrightnessEnough)
        return {"過低，但亮度對比達到標準", 0xFF00FF};
    if (colourDiff >= kColourEnough)
        return {"過低，但顏色對比達到標準", 0x660099};
    return {"過低", 0x0000FF};
}

// A percentage with one decimal, without trailing zeros (61.8, 70, 100).
// Rounded in double: a float holds 61.8 as 61.7999992370605.
QString PercentText(float percent)
{
    const double rounded = std::floor(double(percent) * 10 + 0.5) / 10;
    return QString::number(rounded, 'g', 15);
}

const char *const kKindCaptions[8] = {"紅色盲：", "綠色盲：", "藍色盲：",   "紅色弱：",
                                      "綠色弱：", "藍色弱：", "典型色盲：", "非典型色盲："};

// A field in the background colour with "前景文字" on it in the foreground
// colour.
QLabel *TextOnShape(TShape *shape)
{
    auto *label = new QLabel(QStringLiteral("前景文字"), shape->parentWidget());
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(shape->geometry());
    label->raise();
    return label;
}

TColorList *SuggestionList(QWidget *parent, const QRect &geometry)
{
    auto *list = new TColorList(parent, TSwatchSaving::OnlyWhenTold);
    list->SetDisplayStyle(0);
    list->setGeometry(geometry);
    return list;
}

} // namespace

TColor ContrastVerdictColor(float percent, int brightnessDiff, int colourDiff)
{
    return VerdictOf(percent, brightnessDiff, colourDiff).color;
}

TContrastForm::TContrastForm()
    : TToolWindow({.formName = QStringLiteral("ContrastForm"), .border = TToolBorder::Dialog, .onTop = true})
{
    setWindowTitle(QStringLiteral("對比度工具"));
    setFixedSize(408, 304);
    CreatePair();
    CreatePreviews();
    CreateSuggestions();
    CentreOnMainWindow(this);
}

void TContrastForm::CreatePair()
{
    Label1 = Caption(this, QStringLiteral("前景色"), QRect(10, 8, 56, 16));
    Panel1 = ColourPanel(this, QRect(10, 26, 56, 26));
    Label2 = Caption(this, QStringLiteral("背景色"), QRect(10, 58, 56, 16));
    Panel2 = ColourPanel(this, QRect(10, 76, 56, 26));
    SpeedButton1 = ToolSpeedButton(this, QString(), QStringLiteral("前景色與背景色對調"), kSwapForegroundGlyph,
                                   QRect(70, 51, 24, 24));
    // The text colour is the current colour, the field the gradient's start.
    if (TToolHost *host = ToolHost()) {
        Panel1->SetColor(host->CurrentPanelColor());
        Panel2->SetColor(host->GradientBeginColor());
    }
    for (TColorPanel *panel : {Panel1, Panel2})
        connect(panel, &TColorPanel::Clicked, this, [this, panel] { PanelClick(panel); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TContrastForm::SpeedButton1Click);

    GroupBox1 = new QGroupBox(QStringLiteral("結果"), this);
    GroupBox1->setGeometry(100, 4, 300, 100);
    ShapeBack = new TShape(GroupBox1);
    ShapeBack->setGeometry(10, 20, 280, 44);
    LabelFront = TextOnShape(ShapeBack);
    StaticText1 = Caption(GroupBox1, QString(), QRect(10, 70, 280, 22));
}

void TContrastForm::CreatePreviews()
{
    TShape **shapes[8] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5, &Shape6, &Shape7, &Shape8};
    QLabel **fronts[8] = {&LabFront1, &LabFront2, &LabFront3, &LabFront4,
                          &LabFront5, &LabFront6, &LabFront7, &LabFront8};
    QLabel **captions[8] = {&LabBlind1, &LabBlind2, &LabBlind3, &LabBlind4,
                            &LabBlind5, &LabBlind6, &LabBlind7, &LabBlind8};
    // Kinds 1, 2, 3 and 7 on the left, each beside its weak form (4, 5, 6)
    // or, for 7, beside 8.
    const int column[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    const int row[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    for (int k = 0; k < 8; ++k) {
        const int left = 10 + column[k] * 136, top = 110 + row[k] * 40;
        QLabel *caption = Caption(this, QString(), QRect(left, top, 130, 16));
        auto *shape = new TShape(this);
        shape->setGeometry(left, top + 16, 130, 22);
        *shapes[k] = shape;
        *fronts[k] = TextOnShape(shape);
        *captions[k] = caption;
        FRows[size_t(k)] = {shape, *fronts[k], caption};
    }
}

void TContrastForm::CreateSuggestions()
{
    GroupBox2 = new QGroupBox(QStringLiteral("目前色票匹配"), this);
    GroupBox2->setGeometry(284, 108, 116, 190);
    Label3 = Caption(GroupBox2, QStringLiteral("前景色匹配"), QRect(8, 18, 100, 16));
    ColorList1 = SuggestionList(GroupBox2, QRect(8, 34, 100, 66));
    Label4 = Caption(GroupBox2, QStringLiteral("與背景色匹配"), QRect(8, 104, 100, 16));
    ColorList2 = SuggestionList(GroupBox2, QRect(8, 120, 100, 62));
    connect(ColorList1->ListBox, &QAbstractItemView::clicked, this, &TContrastForm::ColorList1ListBoxClick);
    connect(ColorList2->ListBox, &QAbstractItemView::clicked, this, &TContrastForm::ColorList2ListBoxClick);

    SpeedButton2 = ToolSpeedButton(this, QStringLiteral("存入色票"), QStringLiteral("將前景色與背景色存入色票"),
                                   kSaveGlyph, QRect(10, 272, 130, 26));
    SpeedButton4 = ToolSpeedButton(this, QStringLiteral("關閉"), QString(), kCloseGlyph, QRect(146, 272, 80, 26));
    connect(SpeedButton2, &QToolButton::clicked, this, &TContrastForm::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TContrastForm::SpeedButton4Click);
    CancelOnEscape(this, SpeedButton4);
}

void TContrastForm::FormShow()
{
    ShowVerdict();
    FillSuggestions();
}

void TContrastForm::ShowVerdict()
{
    const TColor front = Panel1->Color(), back = Panel2->Color();
    int brightness, colour;
    const float percent = ContrastScore(front, back, brightness, colour);
    const TVerdict verdict = VerdictOf(percent, brightness, colour);
    SetFontColor(StaticText1, verdict.color);
    StaticText1->setText(QStringLiteral("對比度：") + PercentText(percent) + QStringLiteral(" %   ")
                         + QString::fromUtf8(verdict.words));
    SetFontColor(LabelFront, front);
    ShapeBack->SetBrush(back);
    ShapeBack->SetPen(TColorModel::InvertColor(back));

    for (int k = 1; k <= 8; ++k) {
        const TPreviewRow &row = FRows[size_t(k - 1)];
        TColor seenFront, seenBack;
        SimulateColorBlind(seenFront, front, TBlindKind(k));
        SimulateColorBlind(seenBack, back, TBlindKind(k));
        SetFontColor(row.front, seenFront);
        row.shape->SetBrush(seenBack);
        const float seen = ContrastScore(seenFront, seenBack, brightness, colour);
        row.caption->setText(QString::fromUtf8(kKindCaptions[k - 1]) + PercentText(seen)
                             + QStringLiteral(" %"));
        SetFontColor(row.caption, ContrastVerdictColor(seen, brightness, colour));
    }
}

namespace {

// Which sums of brightness and colour difference (0..1020) reach the
// standard: the score depends on that sum alone, so a list of a million
// colours is judged with integer sums and this table.
const std::array<bool, 1021> &SumsReachingStandard()
{
    static const std::array<bool, 1021> table = [] {
        std::array<bool, 1021> reaches{};
        for (int sum = 0; sum <= 1020; ++sum)
            reaches[size_t(sum)] = ContrastPercent(sum) >= kStandard;
        return reaches;
    }();
    return table;
}

} // namespace

// A colour split once for every judgement it is part of.
TContrastForm::TJudged::TJudged(TColor color)
{
    int red, green, blue;
    TColorModel::SplitColor(color, red, green, blue);
    r = quint8(red);
    g = quint8(green);
    b = quint8(blue);
    brightness = quint8((299 * red + 587 * green + 114 * blue) / 1000);
}

namespace {

// The brightness and colour differences' sum, as ContrastScore adds them.
int DifferenceSum(const TContrastForm::TJudged &one, const TContrastForm::TJudged &other)
{
    return std::abs(other.brightness - one.brightness) + std::abs(one.r - other.r) + std::abs(one.g - other.g)
           + std::abs(one.b - other.b);
}

} // namespace

void TContrastForm::ReadSwatchColours(const TColorList &swatches)
{
    if (FColoursOf == &swatches && FColoursRevision == swatches.LinesRevision())
        return;
    // Read from the lines' bytes: no line of a long list becomes text.
    const TSwatchLines &lines = swatches.StoredLines();
    std::vector<bool> colourLine(size_t(lines.Count()));
    std::vector<TColor> colours;
    colours.reserve(size_t(lines.Count()));
    bool written = true;
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        // Separators, labels and digit lines that are no colour are skipped.
        TColor c;
        if (!lines.Color(i, c))
            continue;
        colourLine[size_t(i)] = true;
        colours.push_back(c);
        // As a colour's line is written: no leading zero.
        const QByteArrayView bytes = lines.Bytes(i);
        written = written && (bytes.size() == 1 || bytes[0] != '0');
    }
    FSwatchColours.clear();
    FSwatchColours.reserve(colours.size());
    for (const TColor c : colours)
        FSwatchColours.emplace_back(c);
    // The suggestions show each colour as its line is written; the list's
    // own lines serve when they are written so, and cost no bytes of their
    // own then.
    if (written) {
        FSwatchColourLines = lines.Select([&](qsizetype i) { return bool(colourLine[size_t(i)]); });
    } else {
        FSwatchColourLines.Clear();
        FSwatchColourLines.AppendColors(colours.data(), qsizetype(colours.size()));
    }
    FColoursOf = &swatches;
    FColoursRevision = swatches.LinesRevision();
}

void TContrastForm::FillSuggestions()
{
    TSwatchLines againstFront, againstBack;
    TToolHost *host = ToolHost();
    TColorList *swatches = host && host->HasSwatchSelected() ? host->MainSwatchList() : nullptr;
    if (swatches) {
        ReadSwatchColours(*swatches);
        const TJudged front(Panel1->Color()), back(Panel2->Color());
        const std::array<bool, 1021> &reaches = SumsReachingStandard();
        const auto reachesAgainst = [&](const TJudged &side) {
            return [&, side](qsizetype k) { return reaches[size_t(DifferenceSum(side, FSwatchColours[size_t(k)]))]; };
        };
        // A colour may land in both lists; a repeated one is listed again.
        againstFront = FSwatchColourLines.Select(reachesAgainst(front));
        againstBack = FSwatchColourLines.Select(reachesAgainst(back));
    }
    ColorList1->SetStoredLines(std::move(againstFront));
    ColorList2->SetStoredLines(std::move(againstBack));
}

void TContrastForm::PanelClick(TColorPanel *sender)
{
    TToolHost *host = ToolHost();
    if (!host)
        return;
    host->EnterPickMode(this, sender);
    hide();
    host->SetMainWindowEnabled(true);
}

void TContrastForm::SpeedButton1Click()
{
    const TColor front = Panel1->Color();
    Panel1->SetColor(Panel2->Color());
    Panel2->SetColor(front);
    FormShow();
}

// A colour that stands out against the foreground makes a background for it,
// and the other way round.
void TContrastForm::ColorList1ListBoxClick()
{
    TakeSuggestion(ColorList1, Panel2);
}

void TContrastForm::ColorList2ListBoxClick()
{
    TakeSuggestion(ColorList2, Panel1);
}

void TContrastForm::TakeSuggestion(const TColorList *list, TColorPanel *target)
{
    TColor color;
    if (!SelectedColor(list, color))
        return;
    target->SetColor(color);
    FormShow();
}

void TContrastForm::SpeedButton2Click()
{
    TToolHost *host = ToolHost();
    if (!host)
        return;
    const TColor front = Panel1->Color(), back = Panel2->Color();
    // Stays open when no list was chosen or the list could not be written.
    if (host->AddToCurrentSwatch([front, back](TColorList &list) {
            list.AddColor(front);
            list.AddColor(back);
        }))
        close();
}

void TContrastForm::SpeedButton4Click()
{
    close();
}

void TContrastForm::FormClose()
{
    // The main window takes input again, with its tool items.
    if (TToolHost *host = ToolHost())
        host->LeavePickMode(this);
}

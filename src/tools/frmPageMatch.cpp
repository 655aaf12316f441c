/*
 * Builds and runs the page colour matching window: a mock page of TShape blocks and QLabel texts,
 * a list of the page's colours, and a bottom panel for automatic suggestions. A suggestion takes
 * the host's current colour and runs it through PageHueRule (ComboBox1), which writes the hues
 * into the shared gScheme. PageToneRule (ComboBox2) then writes the saturations and brightnesses.
 * SchemeColor turns each entry into a colour, which is painted onto the shapes; PickTextColor then
 * recolours the texts, and RefreshPageColorList lists the result. Drops on shapes or labels
 * recolour single elements instead. FFollowing calls PageMatchFollower on each new current colour,
 * and it suggests only while CheckBox1 is ticked.
 */
#include "tools/frmPageMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <array>

#include "controls/ColorDragSource.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Functions.h"
#include "core/Hsb_function.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"

// QPointer turns null by itself when the form it points to is destroyed.
QPointer<TPageMatchForm> PageMatchForm;

namespace {

// LabPrompt shows this prompt while CheckBox1 is ticked, and kPromptDrag otherwise.
const QString kPromptAutomatic = QStringLiteral("更換目前顏色可自動建議配色");
const QString kPromptDrag = QStringLiteral("拖曳目前顏色到預覽版面上可更換顏色");

constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr TColor kCream = 0xF0FBFF, kSilver = 0xC0C0C0, kGrey = 0x808080;

// Hue schemes (ComboBox1) and tones (ComboBox2) by index.
enum HueScheme { kComplementary, kAnalogous, kSameHue, kContrasting };
// Matches the six ComboBox2 items and the six rows of kToneTable.
constexpr int kTones = 6;

// One entry of a suggested scheme: hue 0..359, saturation and brightness
// 0..100.
struct TSchemeEntry
{
    int h = 0, s = 0, b = 0;
};
// e0 header and footer, e1 menu column, e2 page background, e3 content
// area, e4 the footer of "對比色".
using TPageScheme = std::array<TSchemeEntry, 5>;

// The last suggestion's scheme, for the whole run: an entry a rule does not
// write keeps its value.
TPageScheme gScheme;

// Each entry's hue as an offset from the colour's hue; -1 leaves it alone.
constexpr int kHueOffsets[4][5] = {
    {0, 180, 0, 180, -1},  // "互補色"
    {0, 30, 330, 0, -1},   // "類似色"
    {0, 0, 0, 0, -1},      // "同色相"
    {0, 120, 0, 120, 240}, // "對比色"
};

// A hueScheme out of range, such as -1 from a combo with no current item, leaves the scheme as it
// was. Example with a colour of hue 200: "互補色" gives 200, 20, 200, 20, with e4 unchanged, since
// (200+180)%360 = 20. "對比色" gives 200, 320, 200, 320, 80.
void PageHueRule(TColor c, TPageScheme &scheme, int hueScheme)
{
    if (hueScheme < 0 || hueScheme > kContrasting)
        return;
    int r, g, b, h, s, br;
    // Only the hue h is used here; saturation and brightness are left to PageToneRule.
    TColorModel::SplitColor(c, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    for (int i = 0; i < 5; ++i) {
        if (kHueOffsets[hueScheme][i] >= 0)
            scheme[i].h = (h + kHueOffsets[hueScheme][i]) % 360;
    }
}

// A saturation or brightness of the tone table: the colour's own value
// moved by `delta` and held to 0..100, or the fixed value `delta`.
struct TToneValue
{
    enum Source { Saturation, Brightness, Fixed } source;
    int delta;

    // Example: S(-90) on a saturation of 50 gives 0, and V(25) gives 25 whatever the colour.
    int Of(int s0, int b0) const
    {
        if (source == Fixed)
            return delta;
        return ClampPercent(source == Saturation ? s0 : b0, delta);
    }
};

// Shorthands that keep each table row on one line.
constexpr TToneValue S(int delta = 0) { return {TToneValue::Saturation, delta}; }
constexpr TToneValue B(int delta = 0) { return {TToneValue::Brightness, delta}; }
constexpr TToneValue V(int value) { return {TToneValue::Fixed, value}; }

// Saturation and brightness of e0..e4 by tone.
constexpr TToneValue kToneTable[kTones][5][2] = {
    // "基本"
    {{S(), B()}, {S(), B()}, {S(-90), B(80)}, {S(-95), V(100)}, {S(), B()}},
    // "鮮明的"
    {{S(30), V(100)}, {S(30), V(100)}, {S(-90), B(90)}, {S(-95), V(100)}, {S(30), V(100)}},
    // "穩重的"
    {{V(25), B()}, {V(35), B()}, {S(-70), B(70)}, {S(-80), V(90)}, {V(35), B()}},
    // "明亮的"
    {{V(30), B(50)}, {V(30), B(50)}, {S(-90), B(90)}, {S(-95), V(100)}, {V(30), B(50)}},
    // "暗的"
    {{S(), V(35)}, {S(), V(35)}, {V(20), V(80)}, {V(20), V(80)}, {V(35), B()}},
    // "粉彩的"
    {{V(20), V(90)}, {V(20), V(100)}, {V(10), V(100)}, {V(10), V(100)}, {V(20), V(90)}},
};

// Writes only s and b, never h. A tone out of range returns early, so every entry keeps the
// saturation and brightness of the last suggestion.
void PageToneRule(TColor c, TPageScheme &e, int tone, int hueScheme)
{
    if (tone < 0 || tone >= kTones)
        return;
    int r, g, b, h, s0, b0;
    TColorModel::SplitColor(c, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s0, b0);

    if (IsNeutralColor(c)) {
        // Greys on the colour's own brightness, whatever the tone. The
        // background is held to 0..100: reflecting a middle brightness by 70
        // would fall below black. The footer of "對比色" repeats the header.
        const int brightness[5] = {b0, ReflectPercent(b0, 30), ClampPercent(ReflectPercent(b0, 70), 0),
                                   ClampPercent((b0 + 90) % 100, 20), b0};
        for (int i = 0; i < 5; ++i) {
            // Only the header and the "對比色" footer keep the colour's saturation; the other greys
            // get saturation 0.
            e[i].s = i == 0 || i == 4 ? s0 : 0;
            e[i].b = brightness[i];
        }
        return;
    }

    // The table is applied first, because the same-hue case below reads e[0].s from it.
    for (int i = 0; i < 5; ++i) {
        e[i].s = kToneTable[tone][i][0].Of(s0, b0);
        e[i].b = kToneTable[tone][i][1].Of(s0, b0);
    }
    // One hue throughout: the menu column stands apart by its tone.
    if (hueScheme != kSameHue)
        return;
    // Only the menu column (e[1]) changes here. Tone 5, "粉彩的", keeps its table values.
    switch (tone) {
    case 0: e[1].b = ReflectPercent(b0, 20); break;
    case 1:
        // Example for tone 1: e[1].s is taken from the header's saturation after the table's +30,
        // not from s0.
        e[1].s = ReflectPercent(e[0].s, 20);
        e[1].b = ClampPercent(b0, 10);
        break;
    case 2: e[1].b = ClampPercent(b0, -10); break;
    case 3: e[1].b = ClampPercent(b0, 60); break;
    case 4: e[1].b = ClampPercent(b0, -10); break;
    default: break;
    }
}

// Turns one hue, saturation and brightness entry into a colour that can be painted.
TColor SchemeColor(const TSchemeEntry &entry)
{
    int r, g, b;
    TColorModel::HsbToRgb(entry.h, entry.s, entry.b, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

// Keeps the first occurrence of each colour, in order, so the order of the joined lists decides
// the order shown.
QList<TColor> Distinct(const QList<TColor> &colors)
{
    QList<TColor> distinct;
    for (TColor c : colors) {
        if (!distinct.contains(c))
            distinct.append(c);
    }
    return distinct;
}

} // namespace

// FFollowing ties the window to the host's colour document, so that PageMatchFollower runs
// whenever the current colour changes.
TPageMatchForm::TPageMatchForm()
    : TToolWindow({.formName = QStringLiteral("PageMatchForm"), .onTop = true, .keepsPosition = true})
    , FFollowing(ToolHost()->ColorDocument(), TFollowerKind::PageMatch, [this] { PageMatchFollower(); })
{
    setWindowTitle(QStringLiteral("  版面配色工具"));
    // Has to come before CreateBottomPanel, which places Panel1 from height() and width().
    setFixedSize(316, 262);
    CreatePage();
    CreateListArea();
    CreateBottomPanel();
}

void TPageMatchForm::CreatePage()
{
    const struct
    {
        // A reference to the member pointer itself, so the loop's assignment fills Shape1..Shape6.
        TShape *&shape;
        const char *name;
        QRect geometry;
        TColor fill;
    } shapes[] = {
        // The blocks of the page abut: each pixel belongs to one of them,
        // to the one drawn there.
        {Shape1, "Shape1", {-4, -4, 237, 213}, 0xD3D3D3}, {Shape2, "Shape2", {16, 16, 200, 28}, 0x8D7B5E},
        {Shape3, "Shape3", {16, 164, 200, 24}, 0x8D7B5E}, {Shape4, "Shape4", {16, 44, 49, 120}, 0x7F7F7F},
        {Shape5, "Shape5", {65, 44, 151, 120}, kWhite},   {Shape6, "Shape6", {233, 0, 83, 200}, kCream},
    };
    // Every shape is filled, given no pen, and made a drop target. The drop handler captures its
    // own shape, so one handler serves all six.
    for (const auto &spec : shapes) {
        spec.shape = new TShape(this);
        spec.shape->setObjectName(QString::fromLatin1(spec.name));
        spec.shape->setGeometry(spec.geometry);
        spec.shape->SetBrush(spec.fill);
        spec.shape->SetPen(kBlack, 0, Qt::NoPen);
        SetColorDropTarget(
            spec.shape, [this](const QMimeData *source) { return AcceptDragOver(source); },
            [this, shape = spec.shape](const QMimeData *source) { Shape2DragDrop(shape, source); });
    }
    // Only the background and the cream area get a border; this pen overrides the NoPen set in the
    // loop.
    Shape1->SetPen(kGrey);
    Shape6->SetPen(kSilver);
    // Shape6 is left out, so it cannot be dragged from.
    for (TShape *shape : {Shape1, Shape2, Shape3, Shape4, Shape5})
        SetAutomaticColorDrag(shape, TColorDragKind::Shape);
    // A drop target only: the shape has to see the mouse to see the drop.
    Shape6->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    const struct
    {
        QLabel *&label;
        const char *name, *caption;
        QPoint at;
        TColor color;
    } labels[] = {
        {Label1, "Label1", "標題文字", {28, 24}, kBlack}, {Label2, "Label2", "選項 1", {24, 60}, kBlack},
        {Label3, "Label3", "選項 2", {24, 76}, kBlack},   {Label4, "Label4", "選項 3", {24, 92}, kBlack},
        {Label5, "Label5", "內容文字", {80, 60}, kBlack}, {Label6, "Label6", "強調文字", {80, 80}, kBlue},
        {Label7, "Label7", "下方文字", {87, 170}, kBlack},
    };
    for (const auto &spec : labels) {
        // The caption is a UTF-8 literal, so it is read with fromUtf8; object names are plain
        // ASCII.
        QLabel *label = spec.label = new QLabel(QString::fromUtf8(spec.caption), this);
        label->setObjectName(QString::fromLatin1(spec.name));
        QFont font = label->font();
        font.setPointSize(9);
        font.setBold(label == Label1);
        label->setFont(font);
        // The label is sized to its caption before being moved, so that the move sets only its
        // position.
        label->adjustSize();
        label->move(spec.at);
        SetFontColor(label, spec.color);
        SetAutomaticColorDrag(label, TColorDragKind::Label);
        // All seven labels share Label6DragDrop, which tells them apart by object name.
        SetColorDropTarget(
            label, [this](const QMimeData *source) { return AcceptDragOver(source); },
            [this, label](const QMimeData *source) { Label6DragDrop(label, source); });
    }
}

void TPageMatchForm::CreateListArea()
{
    SpeedButton2 = ToolWindowButton(this, kSaveGlyph, QString(), QStringLiteral("將版面顏色存入目前色票"),
                                    QRect(242, 6, 32, 26));
    SpeedButton1 = ToolWindowButton(this, kCloseGlyph, QString(), QStringLiteral("關閉"), QRect(278, 6, 32, 26));
    connect(SpeedButton2, &QToolButton::clicked, this, &TPageMatchForm::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPageMatchForm::SpeedButton1Click);

    Label8 = new QLabel(QStringLiteral("版面顏色"), this);
    Label8->setGeometry(242, 40, 68, 16);
    ColorList1 = new TColorList(this, TSwatchSaving::OnlyWhenTold);
    ColorList1->setObjectName(QStringLiteral("ColorList1"));
    ColorList1->setGeometry(242, 58, 68, 136);
    ColorList1->SetDisplayStyle(0);
    ColorList1->FHighlightSelection = false;
    // Shows the page; nothing in it is picked or edited.
    ColorList1->ListBox->setEnabled(false);
}

void TPageMatchForm::CreateBottomPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // With the fixed height of 262 the panel starts at y = 200, just under the page and the
    // 200-pixel-high cream area.
    Panel1->setGeometry(0, height() - 62, width(), 62);

    Image1 = new QLabel(Panel1);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(8, 8, 16, 16);
    LabPrompt = new QLabel(kPromptDrag, Panel1);
    LabPrompt->setGeometry(28, 8, 280, 16);

    CheckBox1 = new QCheckBox(QStringLiteral("自動配色"), Panel1);
    CheckBox1->setGeometry(8, 33, 80, 22);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->addItems({QStringLiteral("互補色"), QStringLiteral("類似色"), QStringLiteral("同色相"),
                         QStringLiteral("對比色")});
    ComboBox1->setGeometry(88, 33, 72, 22);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->addItems({QStringLiteral("基本"), QStringLiteral("鮮明的"), QStringLiteral("穩重的"),
                         QStringLiteral("明亮的"), QStringLiteral("暗的"), QStringLiteral("粉彩的")});
    ComboBox2->setGeometry(164, 33, 72, 22);
    // Both combos stay disabled until CheckBox1 is ticked. Qt emits activated only when the user
    // chooses an item, not when the index is set from code.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->setEnabled(false);
        connect(box, &QComboBox::activated, this, &TPageMatchForm::ComboBoxChange);
    }
    SpeedButton17 = ToolWindowButton(Panel1, kRandomGlyph, QStringLiteral("隨機"), QStringLiteral("隨機取得顏色"),
                                     QRect(242, 33, 66, 22));
    // Shown only while automatic suggestion is on; see CheckBox1Click.
    SpeedButton17->hide();
    connect(CheckBox1, &QCheckBox::toggled, this, &TPageMatchForm::CheckBox1Click);
    connect(SpeedButton17, &QToolButton::clicked, this, &TPageMatchForm::SpeedButton17Click);
}

void TPageMatchForm::PageMatchFollower()
{
    if (CheckBox1->isChecked())
        Suggest();
}

// ---- suggestion -------------------------------------------------------------------

void TPageMatchForm::Suggest()
{
    // The suggestion always starts from the host document's current colour, never from anything
    // already on the page.
    const TColor c = ToolHost()->ColorDocument().Model().GetColor();
    const int hueScheme = ComboBox1->currentIndex();
    PageHueRule(c, gScheme, hueScheme);
    PageToneRule(c, gScheme, ComboBox2->currentIndex(), hueScheme);
    TColor col[5];
    for (int i = 0; i < 5; ++i)
        col[i] = SchemeColor(gScheme[i]);

    // Entry to block: e0 goes to the header, e1 to the menu column, e3 to the content area and e2
    // to the background. The footer repeats e0 except under "對比色". Shape6 is never painted.
    Shape2->SetBrush(col[0]);
    Shape3->SetBrush(hueScheme == kContrasting ? col[4] : col[0]);
    Shape4->SetBrush(col[1]);
    Shape5->SetBrush(col[3]);
    Shape1->SetBrush(col[2]);

    // Each text is judged against the block it sits on; the emphasis text Label6 lies in the
    // content area.
    const std::pair<TShape *, QLabel *> texts[] = {{Shape2, Label1}, {Shape4, Label2}, {Shape4, Label3},
                                                   {Shape4, Label4}, {Shape5, Label5}, {Shape3, Label7},
                                                   {Shape5, Label6}};
    for (const auto &[shape, label] : texts)
        PickTextColor(shape, label);
    RefreshPageColorList();
}

void TPageMatchForm::PickTextColor(TShape *shape, QLabel *label)
{
    const bool emphasis = label == Label6;
    const TColor dark = emphasis ? kBlue : kBlack;
    const TColor light = emphasis ? kYellow : kWhite;
    int brightness, colour;
    // The brightness and colour outputs are discarded; only the two scores are compared. A higher
    // score against black means the dark text colour.
    const float onBlack = ContrastScore(shape->BrushColor(), kBlack, brightness, colour);
    const float onWhite = ContrastScore(shape->BrushColor(), kWhite, brightness, colour);
    SetFontColor(label, onBlack > onWhite ? dark : light);
}

QList<TColor> TPageMatchForm::FillColors() const
{
    QList<TColor> colors;
    // Shape6 is not part of the page, so its colour is never listed or saved.
    for (const TShape *shape : {Shape1, Shape2, Shape3, Shape4, Shape5})
        colors.append(shape->BrushColor());
    return colors;
}

QList<TColor> TPageMatchForm::TextColors() const
{
    QList<TColor> colors;
    for (const QLabel *label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        colors.append(FontColor(label));
    return colors;
}

void TPageMatchForm::RefreshPageColorList()
{
    QStringList lines;
    // Fills come before texts, with duplicates dropped, so a text coloured like a block adds no
    // line.
    for (TColor c : Distinct(FillColors() + TextColors()))
        lines.append(ColorLine(c));
    ColorList1->SetLines(lines);
}

// ---- drag and drop ----------------------------------------------------------------

bool TPageMatchForm::AcceptDragOver(const QMimeData *source)
{
    // Drags that do not come from the host's colour sources are refused. Each accepted drag-over
    // rebuilds the list.
    if (!ToolHost()->IsColorDragSource(source))
        return false;
    RefreshPageColorList();
    return true;
}

void TPageMatchForm::Shape2DragDrop(TShape *sender, const QMimeData *source)
{
    const TColor c = ToolHost()->GetDragSourceColor(source);
    // A drop that carries no colour changes nothing.
    if (c == clNone)
        return;
    sender->SetBrush(c);
    RefreshPageColorList();
}

void TPageMatchForm::Label6DragDrop(QLabel *sender, const QMimeData *source)
{
    const TColor c = ToolHost()->GetDragSourceColor(source);
    if (c == clNone)
        return;
    // The menu items are coloured together.
    const QString name = sender->objectName();
    // Matched by the object names set in CreatePage; renaming these labels would stop them being
    // coloured together.
    if (name == QLatin1String("Label2") || name == QLatin1String("Label3") || name == QLatin1String("Label4")) {
        for (QLabel *item : {Label2, Label3, Label4})
            SetFontColor(item, c);
    } else {
        SetFontColor(sender, c);
    }
    RefreshPageColorList();
}

// ---- commands ------------------------------------------------------------------------

void TPageMatchForm::CheckBox1Click()
{
    // Unticking keeps whatever is on the page and only restores the drag prompt and disables the
    // choices.
    const bool automatic = CheckBox1->isChecked();
    ComboBox1->setEnabled(automatic);
    ComboBox2->setEnabled(automatic);
    SpeedButton17->setVisible(automatic);
    LabPrompt->setText(automatic ? kPromptAutomatic : kPromptDrag);
    if (automatic)
        Suggest();
}

void TPageMatchForm::ComboBoxChange()
{
    // Either combo's choice applies at once, using both current indexes.
    Suggest();
}

void TPageMatchForm::SpeedButton2Click()
{
    // Texts first here, unlike the list beside the page.
    const QList<TColor> colors = Distinct(TextColors() + FillColors());
    // Texts come before fills here, so the swatch list receives the colours in a different order
    // from ColorList1.
    ToolHost()->AddToCurrentSwatch([&colors](TColorList &list) {
        for (TColor c : colors)
            list.AddColor(c);
    });
}

void TPageMatchForm::SpeedButton1Click()
{
    // Closing this way goes through the same close handling as the window's own close button.
    close();
}

void TPageMatchForm::SpeedButton17Click()
{
    // The new current colour comes back through the broadcast.
    ToolHost()->ColorDocument().SetRandomColor();
}

/*
 * Derives related colours from a base colour, the host's current panel colour. FormShow converts
 * the base to HSB and fills three lists: blocks of neighbouring hues, blocks of contrasting hues,
 * and shades of the same colour toward black and white. A TFollowing created in the constructor
 * calls FormShow on each colour change and is dropped in FormClose. The step buttons and the
 * deviation box rebuild the lists. A double-click or the menu item makes a listed colour current,
 * and the save button writes the base and the non-empty lists under headings to the swatch.
 */
#include "tools/frmRelated.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Functions.h"
#include "core/Hsb_function.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

// The single related-colours window; as a QPointer it reads null once the widget is destroyed.
QPointer<TRelatedForm> RelatedForm;

namespace {

// The coarse step, which is also Step's fallback.
constexpr int kCoarseStep = 30;
// Saturation offsets, and brightness offsets but in the first contrasting
// block, run up to this.
constexpr int kOffsetLimit = 30;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

// One block of colours of hue `hue`: saturation offsets 0, step, ... in the
// outer loop, brightness offsets 0, step, ... up to `brightnessLimit` in the
// inner one, each turned by `sign` and reflected into 0..100. The base colour
// itself is left out, and so is a colour whose brightness left 0..100 (its
// channels come out negative, and so does its value).
void AddHueBlock(QList<TColor> &list, TColor base, int hue, int s0, int br0, int step, int brightnessLimit,
                 int sign)
{
    // At step 30 both offsets take 0 and 30, giving four colours per block. The first contrasting
    // block's brightness limit of 60 gives it six. At step 10 a block has sixteen colours before
    // the base is removed.
    for (int i = 0; i <= kOffsetLimit; i += step) {
        for (int j = 0; j <= brightnessLimit; j += step) {
            int r, g, b;
            TColorModel::HsbToRgb(hue, ReflectPercent(s0, sign * i), ReflectPercent(br0, sign * j), r, g, b);
            const TColor c = TColorModel::MakeColor(r, g, b);
            if (c != base && c >= 0)
                list << c;
        }
    }
}

} // namespace

TRelatedForm::TRelatedForm()
    : TResultListsForm({.formName = QStringLiteral("RelatedForm"), .onTop = true, .keepsPosition = true})
{
    setWindowTitle(QStringLiteral("相關色工具"));
    setFixedSize(313, 330);
    CreateChoices();
    CreateLists();
    // Without a host there is no follower, so colour changes never rebuild the lists.
    if (TToolHost *host = ToolHost())
        RelatedFollower = std::make_unique<TFollowing>(host->ColorDocument(), TFollowerKind::Related, [this] { FormShow(); });
}

// Defined here, where TFollowing is a complete type, because unique_ptr's destructor needs it and
// the header only forward-declares it.
TRelatedForm::~TRelatedForm() = default;

void TRelatedForm::CreateChoices()
{
    Label1 = new QLabel(QStringLiteral("基準色"), this);
    Label1->move(8, 6);
    Panel1 = new TColorPanel(this);
    Panel1->setGeometry(8, 24, 50, 48);

    GroupBox1 = new QGroupBox(QStringLiteral("密度"), this);
    GroupBox1->setGeometry(66, 4, 112, 72);
    // Each entry binds a reference to a member pointer, so the loop stores each new button
    // straight into its member.
    const struct
    {
        QRadioButton *&button;
        const char16_t *caption;
        int tag;
    } steps[] = {
        {RadioButton1, u"粗糙", kCoarseStep},
        {RadioButton2, u"普通", 15},
        {RadioButton3, u"細緻", 10},
    };
    int top = 18;
    for (const auto &step : steps) {
        step.button = new QRadioButton(QString::fromUtf16(step.caption), GroupBox1);
        // The tag holds the step size that Step reads back.
        step.button->setProperty("Tag", step.tag);
        // Each one row high: at the height of its text it would reach into
        // the row below.
        step.button->setGeometry(10, top, step.button->sizeHint().width(), 17);
        top += 17;
    }
    // Checked before the connections below are made, so construction triggers no rebuild.
    RadioButton1->setChecked(true);
    for (QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RadioButtonClick();
        });

    GroupBox2 = new QGroupBox(QStringLiteral("偏離度"), this);
    GroupBox2->setGeometry(184, 4, 123, 72);
    ComboBox1 = new QComboBox(GroupBox2);
    // The deviation d; each unit shifts the neighbouring and contrasting hues by 10 degrees.
    ComboBox1->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(10, 28, 100, 22);
    // activated fires only on a user's choice, not on setCurrentIndex.
    connect(ComboBox1, &QComboBox::activated, this, &TRelatedForm::ComboBox1Change);
}

void TRelatedForm::CreateLists()
{
    const struct
    {
        QLabel *&heading;
        TColorList *&list;
        const char16_t *caption;
        int left;
    } lists[] = {
        {Label2, ColorList1, u"類似色相", 8},
        {Label3, ColorList2, u"對比色相", 110},
        {Label4, ColorList3, u"相同色相", 212},
    };
    for (const auto &column : lists) {
        column.heading = new QLabel(QString::fromUtf16(column.caption), this);
        column.heading->move(column.left, 82);
        // The three columns start 102 pixels apart.
        column.list = ResultList(this, QString(), QRect(column.left, 100, 93, 164));
        TColorList *list = column.list;
        connect(list->ListBox, &QAbstractItemView::doubleClicked, this,
                [this, list] { ColorList1ListBoxDblClick(list); });
    }

    auto *note = new QFrame(this);
    note->setFrameShape(QFrame::StyledPanel);
    note->setGeometry(8, 268, 299, 26);
    Image1 = new QLabel(note);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(6, 5, 16, 16);
    Label5 = new QLabel(QStringLiteral("改變目前顏色可即時取得相關顏色資訊"), note);
    Label5->move(28, 5);

    SpeedButton2 = ToolSpeedButton(this, QStringLiteral("確定存入色票"), QStringLiteral("將結果存入目前色票"),
                                   kSaveGlyph, QRect(8, 298, 130, 26));
    SpeedButton1 = ToolSpeedButton(this, QStringLiteral("關閉"), QString(), kCloseGlyph, QRect(233, 298, 74, 26));
    connect(SpeedButton2, &QToolButton::clicked, this, &TRelatedForm::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TRelatedForm::SpeedButton1Click);

    // A menu item shared by the three lists. N6Click acts on FPopupList.
    N6 = AddLineItem(QStringLiteral("選取項目做為基準色"));
    AddSharedItems();
    connect(N6, &QAction::triggered, this, &TRelatedForm::N6Click);
    for (TColorList *list : {ColorList1, ColorList2, ColorList3})
        UseMenuOn(list);
}

void TRelatedForm::FormClose()
{
    RelatedFollower.reset();
    SavePosition();
}

// ---- the lists ----------------------------------------------------------------

int TRelatedForm::Step() const
{
    for (const QRadioButton *button : {RadioButton1, RadioButton2, RadioButton3}) {
        if (button->isChecked()) {
            // The tag is narrowed to qint16 before the zero check.
            const int step = static_cast<qint16>(button->property("Tag").toInt());
            // A step of 0 would never leave its loops.
            return step > 0 ? step : kCoarseStep;
        }
    }
    // If no button is checked, the coarse step is used.
    return kCoarseStep;
}

void TRelatedForm::FormShow()
{
    // Without a host, Panel1 keeps its previous colour as the base.
    if (TToolHost *host = ToolHost())
        Panel1->SetColor(host->CurrentPanelColor());
    const TColor c0 = Panel1->Color();
    int r0, g0, b0, h0, s0, br0;
    TColorModel::SplitColor(c0, r0, g0, b0);
    TColorModel::RgbToHsb(r0, g0, b0, h0, s0, br0);
    const int step = Step();
    const int d = ComboBox1->currentText().toInt();

    QList<TColor> analogous, contrasting, sameHue;
    // Black, white and greys have no hue to lean on.
    if (c0 != kBlack && c0 != kWhite && s0 != 0) {
        // For h0 = 350 and d = 0 the neighbouring hues are (380 % 360) = 20 and (680 % 360) = 320,
        // and the contrasting ones are 110 and 230. With d at most 3 and a non-negative h0, every
        // sum is positive, so % never yields a negative hue.
        AddHueBlock(analogous, c0, (d * 10 + h0 + 30) % 360, s0, br0, step, kOffsetLimit, 1);
        AddHueBlock(analogous, c0, (330 - d * 10 + h0) % 360, s0, br0, step, kOffsetLimit, -1);
        AddHueBlock(contrasting, c0, (d * 10 + h0 + 120) % 360, s0, br0, step, 2 * kOffsetLimit, 1);
        AddHueBlock(contrasting, c0, (240 - d * 10 + h0) % 360, s0, br0, step, kOffsetLimit, -1);
    }
    // Steps 30, 15 and 10 give 3, 6 and 9 shades toward each end. Greys still get shades even
    // though the hue blocks were skipped.
    const int shades = 90 / step;
    AddShades(sameHue, c0, kBlack, shades);
    AddShades(sameHue, c0, kWhite, shades);
    ShowColors(ColorList1, analogous);
    ShowColors(ColorList2, contrasting);
    ShowColors(ColorList3, sameHue);
}

void TRelatedForm::AddShades(QList<TColor> &list, TColor base, TColor target, int n)
{
    for (int i = 1; i <= n; ++i)
        list << ColorLineStep(base, target, i, n + 2);
}

void TRelatedForm::RadioButtonClick()
{
    FormShow();
}

void TRelatedForm::ComboBox1Change()
{
    FormShow();
}

// ---- using a colour ------------------------------------------------------------------

void TRelatedForm::UseAsBase(const TColorList *list)
{
    TColor color;
    TToolHost *host = ToolHost();
    // Nothing happens without a host or without a selected colour in the list.
    if (!host || !SelectedColor(list, color))
        return;
    host->ColorDocument().Model().SetColor(color);
    // Rebuilds around the new colour straight away.
    FormShow();
}

void TRelatedForm::ColorList1ListBoxDblClick(TColorList *sender)
{
    UseAsBase(sender);
}

// ---- saving and closing -------------------------------------------------------------

void TRelatedForm::SpeedButton2Click()
{
    // The layout is a heading with the base colour, then a heading and the colours for each list
    // that has any.
    SaveAndClose([this](TColorList &swatches) {
        const auto heading = [&swatches](const QString &text) {
            swatches.AddSeparator();
            swatches.AddText(text);
            swatches.AddSeparator();
        };
        heading(Label1->text());
        swatches.AddColor(Panel1->Color());
        const std::pair<TColorList *, QLabel *> results[] = {
            {ColorList1, Label2}, {ColorList2, Label3}, {ColorList3, Label4}};
        for (const auto &[result, title] : results) {
            // An empty list gets no heading. For example, a grey base leaves both hue lists empty.
            if (result->Count() == 0)
                continue;
            heading(title->text());
            AppendListToMainSwatch(result, swatches);
        }
    });
}

void TRelatedForm::SpeedButton1Click()
{
    close();
}

// ---- the lists' menu ------------------------------------------------------------------

void TRelatedForm::N6Click()
{
    // FPopupList is null when the menu was not opened over a list; then nothing happens.
    if (FPopupList)
        UseAsBase(FPopupList);
}

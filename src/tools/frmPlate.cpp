/*
 * A colour-mixing tool window. The constructor builds the block, log, options and buttons, then
 * reacts to colours dropped on the block. A drop on an empty, hatched block sets its colour. Each
 * later drop mixes the dropped colour into the block's colour, either by the ratio of two weights
 * or by the slider's degree. The result goes to the head of a nine-line log, and the RGB/HSB
 * captions and the tip are refreshed. Clicking the block makes its colour current, and clicking a
 * log line loads that line's colour back into the block.
 */
#include "tools/frmPlate.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "controls/ColorDragSource.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "controls/ColorTrackBar_Frame.h"
#include "core/Functions.h"
#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/EventHook.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"
#include "tools/ToolParts.h"
#include "tools/ToolWindow.h"

// The single plate window; as a QPointer it reads null once the widget is destroyed.
QPointer<TPlateForm> PlateForm;

namespace {

// AddToLog drops the oldest line once the log holds this many.
constexpr int kLogLines = 9;
// The degree slider's bar, which is also its largest position.
constexpr int kLevelRange = 80;
// kEmptyHatch is the hatch that marks the block empty; kGreen and kRed tint the degree slider's
// low and high ends and their labels.
constexpr TColor kEmptyHatch = 0x000000, kGreen = 0x008000, kRed = 0x0000FF;

// Indexed by ShowTip's number minus one: tip 1 for the empty block, 2 after the first drop, 3
// after each mix.
const QString kTips[] = {
    QStringLiteral("拖曳目前顏色到方塊中以設定初始色"),
    QStringLiteral("改變顏色後拖曳目前顏色（來源色）到方塊中加入混色"),
    QStringLiteral("可再次改變顏色後拖曳目前顏色（來源色）到方塊中再次混色"),
};

// Weight 1 to 10.
QComboBox *WeightBox(QWidget *parent, const QRect &geometry)
{
    // The items are the plain texts "1" to "10", because Mix reads the weight back with toInt.
    // Both weights are therefore at least 1 and their sum is never zero.
    auto *box = new QComboBox(parent);
    for (int weight = 1; weight <= 10; ++weight)
        box->addItem(QString::number(weight));
    box->setGeometry(geometry);
    return box;
}

} // namespace

TPlateForm::TPlateForm()
    : TToolWindow({.formName = QStringLiteral("PlateForm"), .onTop = true, .keepsPosition = true})
{
    setWindowTitle(QStringLiteral("  調色盤工具"));
    setFixedSize(349, 197);
    // The three builders run first because ShowTip needs LabTips, which CreateOptions creates.
    CreateBlock();
    CreateOptions();
    CreateButtons();
    ShowTip(1);
}

void TPlateForm::CreateBlock()
{
    Shape1 = new TShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 8, 80, 80);
    Shape1->setToolTip(QStringLiteral("調色方塊"));
    Shape1->setCursor(Qt::PointingHandCursor);
    // The block starts empty, since PlateEmpty reads this hatch.
    Shape1->SetHatch(kEmptyHatch);
    // Before the drag's own hook, which runs first and keeps the release
    // that ends a drag from being taken for a click.
    new EventHook(Shape1, QEvent::MouseButtonRelease, [this](QObject *, QEvent *event) {
        // The release point in Shape1's own coordinates, which Shape1MouseUp compares against the
        // block's size.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        Shape1MouseUp(mouse->button(), at.x(), at.y());
        return false;
    });
    // The block can also be dragged out as a colour source.
    SetAutomaticColorDrag(Shape1, TColorDragKind::Shape);
    // Drops are accepted only when Shape1DragOver approves them, and are handled by
    // Shape1DragDrop.
    SetColorDropTarget(
        Shape1, [this](const QMimeData *source) { return Shape1DragOver(source); },
        [this](const QMimeData *source) { Shape1DragDrop(source); });

    LabelRGB = Caption(this, QStringLiteral("RGB : 0 , 0 , 0"), QRect(8, 96, 130, 16));
    LabelHSB = Caption(this, QStringLiteral("HSB : 0 , 0 , 0"), QRect(8, 114, 130, 16));

    Label4 = Caption(this, QStringLiteral("調色紀錄"), QRect(140, 6, 70, 16));
    ColorList1 = new TColorList(this, TSwatchSaving::OnlyWhenTold);
    ColorList1->setObjectName(QStringLiteral("ColorList1"));
    // Tall enough for the whole log, nine lines and the frame.
    ColorList1->setGeometry(140, 24, 70, 137);
    ColorList1->SetDisplayStyle(0);
    // A single click on a log line loads that colour into the block.
    connect(ColorList1->ListBox, &QAbstractItemView::clicked, this, &TPlateForm::ColorList1ListBoxClick);
}

void TPlateForm::CreateOptions()
{
    Label1 = Caption(this, QStringLiteral("混色選項"), QRect(216, 6, 128, 16));
    RadioButton1 = new QRadioButton(QStringLiteral("依比例"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(216, 24, 64, 20);
    // Ratio mode is the default, which matches Panel1 being shown and Panel2 hidden.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("依程度"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(282, 24, 64, 20);
    // Both buttons share one handler, which tells them apart by object name; this is why the
    // object names are set.
    for (QRadioButton *button : {RadioButton1, RadioButton2})
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButton1Click(button); });

    // Both panels occupy this rectangle, and RadioButton1Click keeps exactly one of them visible.
    const QRect panel(214, 46, 132, 46);
    Panel1 = new QFrame(this);
    Panel1->setGeometry(panel);
    Label5 = Caption(Panel1, QStringLiteral("來源"), QRect(4, 2, 50, 16));
    ComboBox1 = WeightBox(Panel1, QRect(4, 20, 52, 22));
    Label7 = Caption(Panel1, QStringLiteral("："), QRect(60, 23, 12, 16));
    Label6 = Caption(Panel1, QStringLiteral("目標"), QRect(74, 2, 50, 16));
    ComboBox2 = WeightBox(Panel1, QRect(74, 20, 52, 22));

    Panel2 = new QFrame(this);
    Panel2->setGeometry(panel);
    Panel2->hide();
    Label8 = Caption(Panel2, QStringLiteral("來源色程度"), QRect(4, 2, 120, 16));
    Label2 = Caption(Panel2, QStringLiteral("低"), QRect(4, 22, 14, 16));
    SetFontColor(Label2, kGreen);
    MaxlLevel = new TColorTrackBar(Panel2);
    MaxlLevel->setObjectName(QStringLiteral("MaxlLevel"));
    // Mix divides the slider position by the same constant, so the end of the bar means the full
    // way to the dropped colour.
    MaxlLevel->SetBarWidth(kLevelRange);
    // The slider sets no current colour, so it is handed no colour
    // document: its drags are no history.
    MaxlLevel->move(20, 22);
    {
        QPainter painter(&MaxlLevel->BarPicture());
        QLinearGradient lowToHigh(0, 0, kLevelRange, 0);
        lowToHigh.setColorAt(0, ToQColor(kGreen));
        lowToHigh.setColorAt(1, ToQColor(kRed));
        painter.fillRect(MaxlLevel->BarPicture().rect(), lowToHigh);
    }
    // The midpoint, 40 of 80. For example, a block channel of 200 and a dropped channel of 100
    // give 150.
    MaxlLevel->SetPosition(40);
    Label3 = Caption(Panel2, QStringLiteral("高"), QRect(108, 22, 14, 16));
    SetFontColor(Label3, kRed);

    Image1 = new QLabel(this);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(216, 95, 16, 16);
    LabTips = Caption(this, QString(), QRect(234, 94, 112, 68));
    LabTips->setWordWrap(true);
    LabTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPlateForm::CreateButtons()
{
    SpeedButton2 = ToolWindowButton(this, kMixAgainGlyph, QStringLiteral("重新調配"), QStringLiteral("重新調配顏色"),
                                    QRect(8, 164, 96, 26));
    SpeedButton3 = ToolWindowButton(this, kAddColorGlyph, QStringLiteral("加入色票"),
                                    QStringLiteral("將目前調色方塊中的顏色加入到色票"), QRect(108, 164, 96, 26));
    SpeedButton1 = ToolWindowButton(this, kSaveGlyph, QString(), QStringLiteral("儲存調色紀錄到色票中，並關閉調色工具"),
                                    QRect(276, 164, 32, 26));
    SpeedButton4 = ToolWindowButton(this, kCloseGlyph, QString(), QStringLiteral("關閉"), QRect(312, 164, 32, 26));
    connect(SpeedButton2, &QToolButton::clicked, this, &TPlateForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPlateForm::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPlateForm::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPlateForm::SpeedButton4Click);
}

bool TPlateForm::PlateEmpty() const
{
    // Emptiness is read from the block itself, so re-hatching it in SpeedButton2Click is the whole
    // reset.
    return Shape1->Hatched();
}

// ---- mixing ----------------------------------------------------------------------------

bool TPlateForm::Shape1DragOver(const QMimeData *source)
{
    return ToolHost()->IsColorDragSource(source);
}

void TPlateForm::Shape1DragDrop(const QMimeData *source)
{
    // clNone means no colour could be read from the drag, so the drop does nothing.
    const TColor dropped = ToolHost()->GetDragSourceColor(source);
    if (dropped == clNone)
        return;
    // The first colour is taken as it is, with no mixing, and is logged as the log's first line.
    if (PlateEmpty()) {
        Shape1->SetBrush(dropped);
        ShowTip(2);
        AddToLog();
        ShowMixValues();
        return;
    }
    const TColor plate = Shape1->BrushColor();
    // Dropping the block's own colour again changes nothing, so the log gets no repeat line.
    if (dropped == plate)
        return;
    Shape1->SetBrush(Mix(plate, dropped));
    AddToLog();
    ShowTip(3);
    ShowMixValues();
}

TColor TPlateForm::Mix(TColor plate, TColor dropped) const
{
    int p[3], d[3], mixed[3];
    TColorModel::SplitColor(plate, p[0], p[1], p[2]);
    TColorModel::SplitColor(dropped, d[0], d[1], d[2]);
    // In ratio mode each channel is (dropped×source + block×target)/(source + target), rounded.
    // For example, a dropped 100 and a block 200 with weights 1 and 3 give (100 + 600)/4 = 175.
    if (RadioButton1->isChecked()) {
        const int source = ComboBox1->currentText().toInt();
        const int target = ComboBox2->currentText().toInt();
        for (int i = 0; i < 3; ++i) {
            // The sum is formed in Extended before the division, and the result is narrowed to
            // float only afterwards.
            const float weighted = static_cast<float>(static_cast<Extended>(d[i] * source + p[i] * target)
                                                      / (source + target));
            mixed[i] = static_cast<int>(RoundTo(weighted, 0));
        }
    } else {
        // From the block's colour toward the dropped one, all the way at the
        // top of the slider; the result stays between the two.
        const int level = MaxlLevel->GetPosition();
        for (int i = 0; i < 3; ++i) {
            // Each channel moves from the block's value toward the dropped one by level/80. For
            // example, 200 toward 100 at level 20 gives 200 − 25 = 175.
            const float moved = static_cast<float>(p[i] + static_cast<Extended>(d[i] - p[i]) * level / kLevelRange);
            // trunc cuts toward zero, and the clamp keeps the channel within 0..255.
            mixed[i] = std::clamp(static_cast<int>(std::trunc(moved)), 0, 255);
        }
    }
    return TColorModel::MakeColor(mixed[0], mixed[1], mixed[2]);
}

void TPlateForm::AddToLog()
{
    QStringList lines = ColorList1->Lines();
    // Dropping the last (oldest) line before the prepend keeps the log at nine lines at most.
    if (lines.size() >= kLogLines)
        lines.removeLast();
    lines.prepend(ColorLine(Shape1->BrushColor()));
    ColorList1->SetLines(lines);
    ColorList1->ClearSelection();
}

void TPlateForm::ShowMixValues()
{
    int r, g, b, h, s, br;
    TColorModel::SplitColor(Shape1->BrushColor(), r, g, b);
    // Hue, saturation and brightness are shown in the scales RgbToHsb returns.
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    LabelRGB->setText(QStringLiteral("RGB : %1 , %2 , %3").arg(r).arg(g).arg(b));
    LabelHSB->setText(QStringLiteral("HSB : %1 , %2 , %3").arg(h).arg(s).arg(br));
}

void TPlateForm::ShowTip(int number)
{
    if (number >= 1 && number <= 3)
        LabTips->setText(kTips[number - 1]);
}

// ---- the block, the log and the options ---------------------------------------------------

void TPlateForm::Shape1MouseUp(Qt::MouseButton button, int x, int y)
{
    // Only a left-button release on a filled block does anything.
    if (button != Qt::LeftButton || PlateEmpty())
        return;
    // The release must land inside the block, inset by a 1-pixel edge; a release dragged off the
    // block sets nothing.
    if (x >= 1 && x <= Shape1->width() - 1 && y >= 1 && y <= Shape1->height() - 1)
        ToolHost()->ColorDocument().Model().SetColor(Shape1->BrushColor());
}

void TPlateForm::ColorList1ListBoxClick()
{
    // The index is negative when no line is selected. A line that SwatchLineColor cannot read is
    // also skipped.
    const int line = ColorList1->GetItemIndex();
    TColor color;
    if (line < 0 || !SwatchLineColor(ColorList1->Line(line), color))
        return;
    // Loading a colour from the log neither adds a log line nor changes the tip.
    Shape1->SetBrush(color);
    ShowMixValues();
}

void TPlateForm::RadioButton1Click(QRadioButton *sender)
{
    // Any sender not named RadioButton1 counts as the degree button and shows Panel2.
    const bool ratio = sender->objectName() == QLatin1String("RadioButton1");
    Panel1->setVisible(ratio);
    Panel2->setVisible(!ratio);
}

// ---- commands ------------------------------------------------------------------------------

void TPlateForm::SpeedButton2Click()
{
    // Only the block is emptied; the log and the RGB/HSB captions keep their contents.
    Shape1->SetHatch(kEmptyHatch);
    ShowTip(1);
}

void TPlateForm::SpeedButton3Click()
{
    // An empty block has no colour to add.
    if (PlateEmpty())
        return;
    const TColor color = Shape1->BrushColor();
    ToolHost()->AddToCurrentSwatch([color](TColorList &list) { list.AddColor(color); });
}

void TPlateForm::SpeedButton1Click()
{
    // The log is lost with the window: it closes only once the log is saved.
    if (ToolHost()->AddToCurrentSwatch([this](TColorList &swatches) { AppendListToMainSwatch(ColorList1, swatches); }))
        close();
}

void TPlateForm::SpeedButton4Click()
{
    // Closes without touching the swatches.
    close();
}

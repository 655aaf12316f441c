// The colour pages of the main window: fields, sliders and up-downs of the
// RGB, HSB and CMYK models, the change handler that refreshes every view of
// the current colour, the one-click conversions and history navigation.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <cstring>
#include <QToolButton>

#include "app/Unit1.h"
#include "controls/ColorComboBox_Frame.h"
#include "controls/ColorTrackBar_Frame.h"
#include "core/SwatchLine.h"
#include "platform/core/ColorConvert.h"
#include "platform/TypedInput.h"
#include "platform/Widgets.h"

// Set only while a scaled slider writes its component, so that ShowHsbPage leaves the sliders
// alone. Otherwise truncation would move the slider the user is dragging. For example, the H bar
// at 100 gives hue trunc(100 / 255 × 360) = 141, and BarPosition(141) is trunc(99.875) = 99.
bool gHsbBarApplying = false;
// The CMYK counterpart of gHsbBarApplying: ShowCmykPage skips moving the bars while it is set.
bool gCmykBarApplying = false;

namespace {

constexpr int kRowHeight = 44;

// The top of the n-th component row of a colour page.
constexpr int RowTop(int row)
{
    // Rows start 24 pixels down and sit 44 apart. Row 3, the CMYK page's K row, starts at 156.
    return 24 + row * kRowHeight;
}
// Reciprocals in long double. Scaling multiplies by them rather than dividing, both in BarPosition
// and in ApplyScaledBar.
constexpr Extended k360th = 1.0L / 360;
constexpr Extended k255th = 1.0L / 255;
constexpr Extended kHundredth = 0.01L;

// Slider position of a value 0..range: trunc(value x (1/range) x 255).
int BarPosition(int value, Extended perUnit)
{
    // For example, hue 180 gives 180 × (1/360) × 255 = 127.5, which truncates to 127.
    return static_cast<int>(static_cast<Extended>(value) * perUnit * 255);
}

// The column parameter t = x / 255, rounded to single precision.
float Column(int x)
{
    // x = 255 comes out as exactly 1.0f once rounded to float, so the last column reaches the full
    // range.
    return static_cast<float>(static_cast<Extended>(x) * k255th);
}

int Scaled(float t, int range)
{
    // For example, with range 100 and x = 128, t ≈ 0.50196, which gives level 50.
    return static_cast<int>(static_cast<Extended>(range) * t);
}

// Paints a slider's bar: 256 one-pixel columns, 16 high, in the colours the
// slider would give; only the first bar-width columns show.
template <typename ColourAt>
void PaintBar(TColorTrackBar *bar, ColourAt colourAt)
{
    QImage &picture = bar->BarPicture();
    // The comparison and the row copies below read 256 pixels of 4 bytes per row. So the picture
    // is replaced whenever it is too small or not RGB32.
    if (picture.width() < 256 || picture.height() < 16 || picture.format() != QImage::Format_RGB32)
        picture = QImage(256, 16, QImage::Format_RGB32);
    QRgb row[256];
    for (int x = 0; x < 256; ++x)
        row[x] = ToQRgb(colourAt(x));
    // A bar whose colours did not change is neither rewritten nor repainted.
    const auto *shown = reinterpret_cast<const QRgb *>(picture.constBits());
    // Comparing only the first row is enough, because the other rows are always copies of it.
    if (std::memcmp(shown, row, sizeof row) == 0)
        return;
    // One detach, then the first row is filled and copied to the others.
    uchar *bits = picture.bits();
    // The stride can exceed 256 × 4 bytes when the picture is wider than 256, so each row is
    // addressed through it.
    const qsizetype stride = picture.bytesPerLine();
    std::memcpy(bits, row, sizeof row);
    for (int y = 1; y < 16; ++y)
        std::memcpy(bits + y * stride, bits, 256 * sizeof(QRgb));
    // Only the colour strip is repainted; the slider itself is not touched.
    bar->ColorBar->update();
}

// Paints the bar of a component with levels 0..range: column x shows level
// trunc(range x t). Neighbouring columns often share a level, whose colour
// is then worked out once.
template <typename ColourOf>
void PaintLevelBar(TColorTrackBar *bar, int range, ColourOf colourOf)
{
    // -1 is never a level, so the first column always computes its colour.
    int level = -1;
    TColor colour = 0;
    PaintBar(bar, [&](int x) {
        // With range 100, columns 0 to 2 give levels 0 (t × 100 = 0, 0.39, 0.78) and column 3
        // gives level 1, so one colour serves three columns. With range 360 almost every column
        // has its own level.
        const int v = Scaled(Column(x), range);
        if (v != level) {
            level = v;
            colour = colourOf(v);
        }
        return colour;
    });
}

TColor HsbColour(int h, int s, int br)
{
    int r, g, b;
    // HSB is converted through RGB to a colour.
    TColorModel::HsbToRgb(h, s, br, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

TColor CmykColour(int c, int m, int y, int k)
{
    int r, g, b;
    // Likewise, CMYK is converted through RGB.
    TColorModel::CmykToRgb(c, m, y, k, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

} // namespace

// ---- construction -------------------------------------------------------------

QWidget *TMainForm::CreatePage(const QString &caption)
{
    auto *page = new QWidget;
    PageControl1->addTab(page, caption);
    return page;
}

void TMainForm::CreateComponentRow(const ComponentRowSpec &spec)
{
    spec.edit = new TLabeledEdit(QString::fromUtf8(spec.caption), spec.page);
    spec.edit->Place(spec.editLeft, spec.top, spec.editWidth);
    // Every field of every page gets the same digit-only key filter.
    new TypedInputFilter(spec.edit, [this](QChar &key) { EditRedKeyPress(key); });
    spec.bar = new TColorTrackBar(spec.page);
    spec.bar->SetColorDocument(&FDocument);
    // A width of 0 keeps the slider's own bar width. All rows built here pass 0.
    if (spec.barWidth > 0)
        spec.bar->SetBarWidth(spec.barWidth);
    spec.bar->move(spec.barLeft, spec.top);
    spec.upDown = new TUpDown(spec.page);
    // Up-downs share a fixed column at x = 318, one pixel above the row's top, to line up with the
    // field.
    spec.upDown->setGeometry(318, spec.top - 1, 16, 23);
    // The up-down's maximum is the component's maximum: 255 for RGB, 360 for hue, 100 for the
    // rest.
    spec.upDown->SetRange(0, spec.maximum);
    // A row feeds the colour three ways. Field text goes through ApplyField, the slider's position
    // text through its SelPosition handler, and up-down clicks through its Click handler.
    connect(spec.edit, &QLineEdit::textChanged, this, spec.editChange);
    connect(spec.bar->SelPosition, &QLineEdit::textChanged, this, spec.barChange);
    connect(spec.upDown, &TUpDown::Click, this, spec.upDownClick);
}

void TMainForm::CreateColourPages()
{
    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setGeometry(0, 68, 346, 225);
    TabSheet1 = CreatePage(QStringLiteral("RGB 調色"));
    TabSheet2 = CreatePage(QStringLiteral("HSB 調色"));
    TabSheet4 = CreatePage(QStringLiteral("CMYK調色"));
    TabSheet3 = CreatePage(QStringLiteral("色環配色"));

    // Field at the left, slider beside it, up-down at the right.
    const ComponentRowSpec rows[] = {
        {TabSheet1, RowTop(0), 8, 44, 54, 0, "紅 (R)", 255, EditRed, ColorBarRed, UpDownRed, &TMainForm::EditRedChange,
         &TMainForm::ColorBarRedSelPositionChange, &TMainForm::UpDownRedClick},
        {TabSheet1, RowTop(1), 8, 44, 54, 0, "綠 (G)", 255, EditGreen, ColorBarGreen, UpDownGreen, &TMainForm::EditGreenChange,
         &TMainForm::ColorBarGreenSelPositionChange, &TMainForm::UpDownGreenClick},
        {TabSheet1, RowTop(2), 8, 44, 54, 0, "藍 (B)", 255, EditBlue, ColorBarBlue, UpDownBlue, &TMainForm::EditBlueChange,
         &TMainForm::ColorBarBlueSelPositionChange, &TMainForm::UpDownBlueClick},
        {TabSheet2, RowTop(0), 8, 44, 54, 0, "色相 (H)", 360, EditH, ColorBarH, UpDownH, &TMainForm::EditHChange,
         &TMainForm::ColorBarHSelPositionChange, &TMainForm::UpDownHClick},
        {TabSheet2, RowTop(1), 8, 44, 54, 0, "濃度 (S)", 100, EditS, ColorBarS, UpDownS, &TMainForm::EditSChange,
         &TMainForm::ColorBarSSelPositionChange, &TMainForm::UpDownSClick},
        {TabSheet2, RowTop(2), 8, 44, 54, 0, "亮度 (B)", 100, EditB, ColorBarB, UpDownB, &TMainForm::EditBChange,
         &TMainForm::ColorBarBSelPositionChange, &TMainForm::UpDownBClick},
        {TabSheet4, RowTop(0), 8, 44, 54, 0, "青色 (C)", 100, EditC, ColorBarC, UpDownC, &TMainForm::EditCChange,
         &TMainForm::ColorBarCSelPositionChange, &TMainForm::UpDownCClick},
        {TabSheet4, RowTop(1), 8, 44, 54, 0, "洋紅 (M)", 100, EditM, ColorBarM, UpDownM, &TMainForm::EditMChange,
         &TMainForm::ColorBarMSelPositionChange, &TMainForm::UpDownMClick},
        {TabSheet4, RowTop(2), 8, 44, 54, 0, "黃色 (Y)", 100, EditY, ColorBarY, UpDownY, &TMainForm::EditYChange,
         &TMainForm::ColorBarYSelPositionChange, &TMainForm::UpDownYClick},
        {TabSheet4, RowTop(3), 8, 44, 54, 0, "黑色 (K)", 100, EditK, ColorBarK, UpDownK, &TMainForm::EditKChange,
         &TMainForm::ColorBarKSelPositionChange, &TMainForm::UpDownKClick},
    };
    for (const ComponentRowSpec &row : rows)
        CreateComponentRow(row);
    // Only the RGB and HSB fields start with "0"; the CMYK fields start empty.
    for (TLabeledEdit *e : {EditRed, EditGreen, EditBlue, EditH, EditS, EditB})
        e->setText(QStringLiteral("0"));

    CheckBox1 = new QCheckBox(QStringLiteral("色相調色桿不受濃度及亮度影響"), TabSheet2);
    CheckBox1->move(8, RowTop(3) - 14);
    connect(CheckBox1, &QCheckBox::clicked, this, &TMainForm::CheckBox1Click);

    QToolButton **addButtons[] = {&btnAddColor1, &btnAddColor2, &btnAddColor3, &btnAddColor4};
    QWidget *pages[] = {TabSheet1, TabSheet2, TabSheet4, TabSheet3};
    // The button i goes on pages[i]. Note that TabSheet4 (CMYK) is the third tab and TabSheet3
    // (ring) the fourth.
    for (int i = 0; i < 4; ++i) {
        *addButtons[i] = new QToolButton(pages[i]);
        (*addButtons[i])->setToolTip(QStringLiteral("加入目前調色到色票中"));
        (*addButtons[i])->setAutoRaise(true);
        // In the corner below the up-downs: the CMYK page's fourth row
        // reaches down to 178.
        (*addButtons[i])->setGeometry(310, 179, 24, 20);
    }
}

void TMainForm::EditRedKeyPress(QChar &key)
{
    // Any key other than a digit is turned into a null character.
    if (key < u'0' || key > u'9')
        key = QChar();
}

// ---- the change handler --------------------------------------------------------

void TMainForm::ColorChanged()
{
    // The flag is false between the two processEvents calls, so field and slider handlers fired by
    // the refresh below return early. ApplyField always does; ApplyScaledBar does unless the bar's
    // FChanged is set. This stops them from writing back into FColor.
    QCoreApplication::processEvents();
    FColorChangeDone = false;
    const TColor c = FColor.GetColor();
    Panel8->SetColor(c);
    ShowText(EditHTML, QStringLiteral("#") + FColor.GetHex());
    LabelRGB->setText(QStringLiteral("RGB : %1 , %2 , %3").arg(FColor.GetR()).arg(FColor.GetG()).arg(FColor.GetB()));
    LabelHSB->setText(QStringLiteral("HSB : %1 , %2 , %3").arg(FColor.GetH()).arg(FColor.GetS()).arg(FColor.GetBr()));
    // Only the visible page is refreshed. PageControl1Change calls this again when the tab
    // changes. Indices follow the order in which the tabs were created.
    switch (PageControl1->currentIndex()) {
    case 0: ShowRgbPage(); break;
    case 1: ShowHsbPage(); break;
    case 2: ShowCmykPage(); break;
    case 3: ShowRingPage(); break;
    default: break;
    }
    ShowWebSafeIndicator();
    // Ordinary changes go into the history with true, true. During history navigation both flags
    // are set, and the colour is added with false, true. With only FSuppressHistory set, nothing
    // is added.
    if (!FSuppressHistory)
        FHistory.Add(c, true, true);
    else if (FHistoryNavigating)
        FHistory.Add(c, false, true);
    QCoreApplication::processEvents();
    FColorChangeDone = true;
}

void TMainForm::ShowRgbPage()
{
    // RGB values are slider positions as they are (0..255), so no scaling is needed.
    const int values[] = {FColor.GetR(), FColor.GetG(), FColor.GetB()};
    TLabeledEdit *edits[] = {EditRed, EditGreen, EditBlue};
    TColorTrackBar *bars[] = {ColorBarRed, ColorBarGreen, ColorBarBlue};
    TUpDown *upDowns[] = {UpDownRed, UpDownGreen, UpDownBlue};
    for (int i = 0; i < 3; ++i)
        ShowText(edits[i], QString::number(values[i]));
    for (int i = 0; i < 3; ++i) {
        bars[i]->SetPosition(values[i]);
        upDowns[i]->SetPosition(values[i]);
    }
    PaintRgbBars();
}

void TMainForm::ShowHsbPage()
{
    const int h = FColor.GetH(), s = FColor.GetS(), br = FColor.GetBr();
    ShowText(EditH, QString::number(h));
    ShowText(EditS, QString::number(s));
    ShowText(EditB, QString::number(br));
    // The up-downs below always get the exact value; only the sliders are skipped while a slider
    // is applying.
    if (!gHsbBarApplying) {
        ColorBarH->SetPosition(BarPosition(h, k360th));
        ColorBarS->SetPosition(BarPosition(s, kHundredth));
        ColorBarB->SetPosition(BarPosition(br, kHundredth));
    }
    UpDownH->SetPosition(h);
    UpDownS->SetPosition(s);
    UpDownB->SetPosition(br);
    PaintHsbBars();
}

void TMainForm::ShowCmykPage()
{
    const int values[] = {FColor.GetC(), FColor.GetM(), FColor.GetY(), FColor.GetK()};
    TLabeledEdit *edits[] = {EditC, EditM, EditY, EditK};
    TColorTrackBar *bars[] = {ColorBarC, ColorBarM, ColorBarY, ColorBarK};
    TUpDown *upDowns[] = {UpDownC, UpDownM, UpDownY, UpDownK};
    for (int i = 0; i < 4; ++i)
        ShowText(edits[i], QString::number(values[i]));
    if (!gCmykBarApplying)
        for (int i = 0; i < 4; ++i)
            bars[i]->SetPosition(BarPosition(values[i], kHundredth));
    for (int i = 0; i < 4; ++i)
        upDowns[i]->SetPosition(values[i]);
    PaintCmykBars();
}

void TMainForm::ShowWebSafeIndicator()
{
    // Unchecked, the indicator is left as it was.
    if (!N46->isChecked())
        return;
    // Panel8 was set to the current colour at the start of ColorChanged.
    const TColor shown = Panel8->Color();
    const TColor safe = TColorModel::WebSafeColor(shown);
    // Panel2 shows the nearest web-safe colour only when the current one is not web-safe already.
    if (safe != shown) {
        Panel2->SetColor(safe);
        Panel2->show();
    } else {
        Panel2->hide();
    }
}

void TMainForm::PaintRgbBars()
{
    const int r = FColor.GetR(), g = FColor.GetG(), b = FColor.GetB();
    // In each RGB bar, column x is that component's value and the other two stay at the current
    // colour.
    PaintBar(ColorBarRed, [=](int x) { return TColorModel::MakeColor(x, g, b); });
    PaintBar(ColorBarGreen, [=](int x) { return TColorModel::MakeColor(r, x, b); });
    PaintBar(ColorBarBlue, [=](int x) { return TColorModel::MakeColor(r, g, x); });
}

void TMainForm::PaintHsbBars()
{
    // A hue of 360 is the same colour as 0, and the S and B bars are painted with 0.
    const int h = FColor.GetH() == 360 ? 0 : FColor.GetH(), s = FColor.GetS(), br = FColor.GetBr();
    const bool independent = CheckBox1->isChecked();
    // When checked, the hue bar is painted at full saturation and brightness (100, 100), whatever
    // the current colour.
    const int hueS = independent ? 100 : s, hueB = independent ? 100 : br;
    PaintLevelBar(ColorBarH, 360, [=](int v) { return HsbColour(v, hueS, hueB); });
    PaintLevelBar(ColorBarS, 100, [=](int v) { return HsbColour(h, v, br); });
    PaintLevelBar(ColorBarB, 100, [=](int v) { return HsbColour(h, s, v); });
}

void TMainForm::PaintCmykBars()
{
    // The other three components come from the numbers in their fields.
    const int c = EditC->text().toInt(), m = EditM->text().toInt(), y = EditY->text().toInt(),
              k = EditK->text().toInt();
    // The fields were just written by ShowCmykPage, so they match FColor here. An empty field
    // reads as 0.
    PaintLevelBar(ColorBarC, 100, [=](int v) { return CmykColour(v, m, y, k); });
    PaintLevelBar(ColorBarM, 100, [=](int v) { return CmykColour(c, v, y, k); });
    PaintLevelBar(ColorBarY, 100, [=](int v) { return CmykColour(c, m, v, k); });
    PaintLevelBar(ColorBarK, 100, [=](int v) { return CmykColour(c, m, y, v); });
}

void TMainForm::CheckBox1Click()
{
    PaintHsbBars();
}

void TMainForm::PageControl1Change()
{
    ColorChanged();
}

// ---- fields -------------------------------------------------------------------------

void TMainForm::ApplyField(TLabeledEdit *edit, int maximum, void (TColorModel::*setter)(int))
{
    // Text written by ColorChanged is ignored; only the user's edits set the colour.
    if (!FColorChangeDone)
        return;
    const QString text = edit->text();
    // A non-numeric or empty field keeps v = 0 and is rewritten to "0".
    qint64 v = 0;
    if (IsNumeric(text)) {
        // A digit string beyond any maximum only needs to stay above it.
        for (QChar ch : text)
            v = std::min<qint64>(v * 10 + (ch.unicode() - u'0'), qint64(1) << 40);
    }
    v = std::min<qint64>(v, maximum);
    // Leading zeros, an empty field and values above the maximum are
    // rewritten; the rewrite comes back here with the clean text, which then
    // sets the component once.
    const QString clean = QString::number(v);
    // For example, "007" becomes "7", and "300" in the red field becomes "255". The setter then
    // runs only on the second, clean pass.
    if (clean != text) {
        edit->setText(clean);
        return;
    }
    (FColor.*setter)(static_cast<int>(v));
}

void TMainForm::EditRedChange() { ApplyField(EditRed, 255, &TColorModel::SetR); }
void TMainForm::EditGreenChange() { ApplyField(EditGreen, 255, &TColorModel::SetG); }
void TMainForm::EditBlueChange() { ApplyField(EditBlue, 255, &TColorModel::SetB); }
void TMainForm::EditHChange() { ApplyField(EditH, 360, &TColorModel::SetH); }
void TMainForm::EditSChange() { ApplyField(EditS, 100, &TColorModel::SetS); }
void TMainForm::EditBChange() { ApplyField(EditB, 100, &TColorModel::SetBr); }
void TMainForm::EditCChange() { ApplyField(EditC, 100, &TColorModel::SetC); }
void TMainForm::EditMChange() { ApplyField(EditM, 100, &TColorModel::SetM); }
void TMainForm::EditYChange() { ApplyField(EditY, 100, &TColorModel::SetY); }
void TMainForm::EditKChange() { ApplyField(EditK, 100, &TColorModel::SetK); }

// Up-downs are not tied to their fields: a click sets the component to the
// up-down's own position.
void TMainForm::UpDownRedClick() { FColor.SetR(UpDownRed->Position()); }
void TMainForm::UpDownGreenClick() { FColor.SetG(UpDownGreen->Position()); }
void TMainForm::UpDownBlueClick() { FColor.SetB(UpDownBlue->Position()); }
void TMainForm::UpDownHClick() { FColor.SetH(UpDownH->Position()); }
void TMainForm::UpDownSClick() { FColor.SetS(UpDownS->Position()); }
void TMainForm::UpDownBClick() { FColor.SetBr(UpDownB->Position()); }
void TMainForm::UpDownCClick() { FColor.SetC(UpDownC->Position()); }
void TMainForm::UpDownMClick() { FColor.SetM(UpDownM->Position()); }
void TMainForm::UpDownYClick() { FColor.SetY(UpDownY->Position()); }
void TMainForm::UpDownKClick() { FColor.SetK(UpDownK->Position()); }

// ---- sliders ------------------------------------------------------------------------

void TMainForm::ColorBarRedSelPositionChange() { FColor.SetR(ColorBarRed->GetPosition()); }
void TMainForm::ColorBarGreenSelPositionChange() { FColor.SetG(ColorBarGreen->GetPosition()); }
void TMainForm::ColorBarBlueSelPositionChange() { FColor.SetB(ColorBarBlue->GetPosition()); }

void TMainForm::ApplyScaledBar(TColorTrackBar *bar, bool &applyingMark, int range, void (TColorModel::*setter)(int))
{
    // The bar is applied when no refresh is under way, or when the bar itself has flagged
    // FChanged. The flag is cleared afterwards.
    if (!FColorChangeDone && !bar->FChanged)
        return;
    applyingMark = true;
    // For example, the S bar at 128 gives trunc(128 / 255 × 100) = trunc(50.196) = 50.
    const float scaled = static_cast<float>(static_cast<Extended>(bar->GetPosition()) * k255th * range);
    (FColor.*setter)(static_cast<int>(scaled));
    applyingMark = false;
    bar->FChanged = false;
}

void TMainForm::ColorBarHSelPositionChange() { ApplyScaledBar(ColorBarH, gHsbBarApplying, 360, &TColorModel::SetH); }
void TMainForm::ColorBarSSelPositionChange() { ApplyScaledBar(ColorBarS, gHsbBarApplying, 100, &TColorModel::SetS); }
void TMainForm::ColorBarBSelPositionChange() { ApplyScaledBar(ColorBarB, gHsbBarApplying, 100, &TColorModel::SetBr); }
void TMainForm::ColorBarCSelPositionChange() { ApplyScaledBar(ColorBarC, gCmykBarApplying, 100, &TColorModel::SetC); }
void TMainForm::ColorBarMSelPositionChange() { ApplyScaledBar(ColorBarM, gCmykBarApplying, 100, &TColorModel::SetM); }
void TMainForm::ColorBarYSelPositionChange() { ApplyScaledBar(ColorBarY, gCmykBarApplying, 100, &TColorModel::SetY); }
void TMainForm::ColorBarKSelPositionChange() { ApplyScaledBar(ColorBarK, gCmykBarApplying, 100, &TColorModel::SetK); }

// ---- conversions --------------------------------------------------------------------

void TMainForm::Panel2Click()
{
    FColor.SetColor(TColorModel::WebSafeColor(Panel8->Color()));
}

void TMainForm::N39Click()
{
    FColor.SetColor(TColorModel::InvertColor(Panel8->Color()));
}

void TMainForm::N16Click()
{
    // Field and slider handlers that fire during Complement return early, as they do inside
    // ColorChanged.
    FColorChangeDone = false;
    FColor.Complement();
    FColorChangeDone = true;
}

void TMainForm::N67Click()
{
    FColor.SetColor(TColorModel::GreyOf(Panel8->Color()));
}

void TMainForm::N23Click()
{
    FDocument.SetRandomColor();
}

// ---- history navigation -------------------------------------------------------------

void TMainForm::NavigateHistory(int index)
{
    TColor colour;
    // A history entry whose text is not a swatch line changes nothing, not even the history
    // position.
    if (!SwatchLineColor(ColorCmbHistory->cmbBox->itemText(index), colour))
        return;
    FDocument.SetHistoryPosition(index);
    // Both flags stay set across processEvents, so the change handling that SetColor starts
    // records the colour with the navigation arguments, not as a new entry.
    FSuppressHistory = true;
    FHistoryNavigating = true;
    FColor.SetColor(colour);
    QCoreApplication::processEvents();
    FSuppressHistory = false;
    FHistoryNavigating = false;
}

void TMainForm::ColorCmbHistorycmbBoxChange(int index)
{
    NavigateHistory(index);
}

void TMainForm::sbtnUndoClick()
{
    QComboBox *box = ColorCmbHistory->cmbBox;
    const int i = box->currentIndex();
    // Undo moves one entry down the list and redo one entry up, so index 0 is the newest entry. At
    // either end the click does nothing.
    if (i < box->count() - 1) {
        box->setCurrentIndex(i + 1);
        NavigateHistory(i + 1);
    }
}

void TMainForm::sbtnRedoClick()
{
    QComboBox *box = ColorCmbHistory->cmbBox;
    const int i = box->currentIndex();
    if (i > 0) {
        box->setCurrentIndex(i - 1);
        NavigateHistory(i - 1);
    }
}

void TMainForm::N102Click()
{
    sbtnUndoClick();
}

void TMainForm::N103Click()
{
    sbtnRedoClick();
}

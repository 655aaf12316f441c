// The hue-ring page: the ring with its scheme markers, saturation and
// brightness fields with sliders and up-downs, and the row of swatches that
// repeats the scheme's colours and saves them to the current swatch list.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "controls/ColorDragSource.h"
#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorRing_Frame.h"
#include "controls/ColorTrackBar_Frame.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "platform/TypedInput.h"
#include "platform/Widgets.h"

namespace {

// The ring frame's size on this page; its centre stays at (77, 77).
constexpr QSize kRingSize(154, 152);
// The sliders' bar is 100 pixels: the position is the value itself.
constexpr int kRingBarWidth = 100;
constexpr int kSwatchSize = 20;
constexpr int kSwatchPitch = 23;
constexpr int kSaveButtonGap = 3;

TColor HsbColour(int h, int s, int br)
{
    int r, g, b;
    TColorModel::HsbToRgb(h, s, br, r, g, b);
    return TColorModel::MakeColor(r, g, b);
}

// One column per position 0..100, 16 rows high.
template <typename ColourAt>
void PaintRingBar(TColorTrackBar *bar, ColourAt colourAt)
{
    QPainter painter(&bar->BarPicture());
    for (int x = 0; x <= kRingBarWidth; ++x) {
        painter.setPen(ToQColor(colourAt(x)));
        painter.drawLine(x, 0, x, 15);
    }
    painter.end();
    bar->ColorBar->update();
}

// The slider's position is the component's value; while it is applied the
// change handler leaves the thumb where the user put it.
void ApplyRingBar(TMainForm &form, TColorTrackBar *bar, void (TColorModel::*setter)(int))
{
    if (!form.FColorChangeDone && !bar->FChanged)
        return;
    gHsbBarApplying = true;
    (form.FColor.*setter)(bar->GetPosition());
    bar->FChanged = false;
    gHsbBarApplying = false;
}

} // namespace

// ---- construction -------------------------------------------------------------

void TMainForm::CreateRingPage()
{
    StaticText1 = new QLabel(TabSheet3);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(4, 4, 159, 159);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setAutoFillBackground(true);
    QPalette white = StaticText1->palette();
    white.setColor(QPalette::Window, Qt::white);
    StaticText1->setPalette(white);

    ColorRing = new TColorRing(StaticText1);
    ColorRing->SetColorDocument(&FDocument);
    ColorRing->setGeometry(QRect(QPoint(4, 6), kRingSize));
    ColorRing->UpDownH->SetRange(-1, 360);
    // The ring's hue field is one of the numeric fields: the same filter of
    // typed characters, the same edit pop-up.
    new TypedInputFilter(ColorRing->Edit1, [this](QChar &key) { EditRedKeyPress(key); });
    BindEditPopup(ColorRing->Edit1);
    connect(ColorRing->Edit1, &QLineEdit::textChanged, this, &TMainForm::ColorRingEdit1Change);
    connect(ColorRing->UpDownH, &TUpDown::Click, this, &TMainForm::ColorRingUpDownHClick);

    const ComponentRowSpec rows[] = {
        {TabSheet3, 74, 172, 36, 210, kRingBarWidth, "濃度 (S)", 100, EditS2, ColorBarS2, UpDownS2,
         &TMainForm::EditS2Change, &TMainForm::ColorBarS2SelPositionChange, &TMainForm::UpDownS2Click},
        {TabSheet3, 118, 172, 36, 210, kRingBarWidth, "亮度 (B)", 100, EditB2, ColorBarB2, UpDownB2,
         &TMainForm::EditB2Change, &TMainForm::ColorBarB2SelPositionChange, &TMainForm::UpDownB2Click},
    };
    for (const ComponentRowSpec &row : rows) {
        CreateComponentRow(row);
        row.edit->setText(QStringLiteral("0"));
        BindEditPopup(row.edit);
    }

    TShape **swatches[] = {&shpRingColor1, &shpRingColor2, &shpRingColor3, &shpRingColor4};
    for (int i = 0; i < 4; ++i) {
        TShape *swatch = *swatches[i] = new TShape(TabSheet3);
        swatch->setObjectName(QStringLiteral("shpRingColor%1").arg(i + 1));
        swatch->setGeometry(172 + i * kSwatchPitch, 146, kSwatchSize, kSwatchSize);
        swatch->hide();
        SetAutomaticColorDrag(swatch, TColorDragKind::Shape);
    }
    btnSaveRingColor = new QToolButton(TabSheet3);
    btnSaveRingColor->setToolTip(QStringLiteral("儲存色環配色到色票中"));
    btnSaveRingColor->setAutoRaise(true);
    btnSaveRingColor->setIcon(ImageList1().Icon(kSaveGlyph));
    btnSaveRingColor->setGeometry(172 + kSwatchPitch, 144, 24, 24);
    connect(btnSaveRingColor, &QToolButton::clicked, this, &TMainForm::btnSaveRingColorClick);

    connect(ComboBox2, &QComboBox::activated, this, &TMainForm::ComboBox2Change);
    connect(CheckBox2, &QCheckBox::clicked, this, &TMainForm::CheckBox2Click);
}

// ---- refresh by the change handler -----------------------------------------------

void TMainForm::ShowRingPage()
{
    const int h = FColor.GetH(), s = FColor.GetS(), br = FColor.GetBr();
    ColorRing->SetHSB(h, s, br);
    ColorRing->Edit1->setText(QString::number(h));
    EditS2->setText(QString::number(s));
    EditB2->setText(QString::number(br));
    UpdateRingSwatches(false);
    if (!gHsbBarApplying) {
        ColorBarS2->SetPosition(s);
        ColorBarB2->SetPosition(br);
    }
    ColorRing->UpDownH->SetPosition(h);
    UpDownS2->SetPosition(s);
    UpDownB2->SetPosition(br);
    PaintRingBars();
}

void TMainForm::PaintRingBars()
{
    const int h = FColor.GetH() == 360 ? 0 : FColor.GetH(), s = FColor.GetS(), br = FColor.GetBr();
    PaintRingBar(ColorBarS2, [=](int x) { return HsbColour(h, x, br); });
    PaintRingBar(ColorBarB2, [=](int x) { return HsbColour(h, s, x); });
}

void TMainForm::UpdateRingSwatches(bool moveButton)
{
    const std::pair<TShape *, TColorRing::TMarkerShape *> pairs[] = {
        {shpRingColor1, ColorRing->ShapeMain},
        {shpRingColor2, ColorRing->Shape1},
        {shpRingColor3, ColorRing->Shape2},
        {shpRingColor4, ColorRing->Shape3},
    };
    for (const auto &[swatch, marker] : pairs) {
        swatch->setVisible(marker->isVisibleTo(ColorRing));
        swatch->SetBrush(marker->BrushColor());
    }
    if (!moveButton)
        return;
    // The button follows the last visible swatch.
    for (const auto &[swatch, marker] : pairs) {
        if (marker->isVisibleTo(ColorRing))
            btnSaveRingColor->move(swatch->x() + swatch->width() + kSaveButtonGap, btnSaveRingColor->y());
    }
}

// ---- handlers ----------------------------------------------------------------------

void TMainForm::ComboBox2Change()
{
    ColorRing->SetStyle(static_cast<qint16>(ComboBox2->currentIndex()));
    UpdateRingSwatches(true);
}

void TMainForm::CheckBox2Click()
{
    ColorRing->FFollowSB = !CheckBox2->isChecked();
    ColorRing->PaintRing();
}

void TMainForm::ColorRingEdit1Change()
{
    if (!FColorChangeDone)
        return;
    QLineEdit *edit = ColorRing->Edit1;
    const QString text = edit->text();
    qint64 v = 0;
    if (IsNumeric(text)) {
        // Any digit string beyond the circle only needs to stay beyond it.
        for (QChar ch : text)
            v = std::min<qint64>(v * 10 + (ch.unicode() - u'0'), 360);
    }
    // Past the circle wraps to 0, it does not stop at 359.
    if (v > 359)
        v = 0;
    // The rewritten text comes back here, clean, and sets the hue once.
    const QString clean = QString::number(v);
    if (clean != text) {
        edit->setText(clean);
        return;
    }
    FColor.SetH(static_cast<int>(v));
}

void TMainForm::EditS2Change() { ApplyField(EditS2, 100, &TColorModel::SetS); }
void TMainForm::EditB2Change() { ApplyField(EditB2, 100, &TColorModel::SetBr); }
void TMainForm::ColorBarS2SelPositionChange() { ApplyRingBar(*this, ColorBarS2, &TColorModel::SetS); }
void TMainForm::ColorBarB2SelPositionChange() { ApplyRingBar(*this, ColorBarB2, &TColorModel::SetBr); }
void TMainForm::UpDownS2Click() { FColor.SetS(UpDownS2->Position()); }
void TMainForm::UpDownB2Click() { FColor.SetBr(UpDownB2->Position()); }

void TMainForm::ColorRingUpDownHClick()
{
    // The up-down reaches one step past either end, so stepping wraps round.
    const int p = ColorRing->UpDownH->Position();
    FColor.SetH(p < 0 ? 359 : p >= 360 ? 0 : p);
}

void TMainForm::btnSaveRingColorClick()
{
    TShape *swatches[] = {shpRingColor1, shpRingColor2, shpRingColor3, shpRingColor4};
    this->AddToCurrentSwatch([&swatches](TColorList &list) {
        for (TShape *swatch : swatches) {
            if (swatch->isVisibleTo(swatch->parentWidget()))
                list.AddColor(swatch->BrushColor());
        }
    });
}

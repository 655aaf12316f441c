/*
 * A designer for scroll-bar colour style sheets. Eight colour shapes hold the parts' colours.
 * kParts ties each shape member to a TScrollbarColors field, so Colors and SetColors move them all
 * in one loop. In manual mode, colours are dropped onto the shapes. In automatic mode,
 * DeriveScrollbarColors computes them from the current colour by one of six models, and FFollowing
 * reruns this on every colour change. Each change rebuilds the CSS in the hidden Memo1 and
 * repaints the preview. The buttons save the parts to the swatch, show the CSS in
 * FormScrollbarCSS, or close.
 */
#include "tools/frmScrollbars.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <cstdint>

#include "controls/ColorDragSource.h"
#include "controls/ColorList_Frame.h"
#include "core/Hsb_function.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/ImageList.h"
#include "platform/Shape.h"
#include "tools/ToolWindow.h"
#include "tools/frmScrollbarCSS.h"

// The single designer window; as a QPointer it reads null once the widget is destroyed.
QPointer<TScrollbarsForm> ScrollbarsForm;

namespace {

constexpr int kClientWidth = 303;
constexpr int kClientHeight = 364;
constexpr TColor kWhite = 0xFFFFFF;

const QString kManualHint = QStringLiteral("拖曳目前顏色到捲軸色彩進行配色");
const QString kAutoHint = QStringLiteral("改變目前顏色，根據選擇模式自動配色");

constexpr TColor FromRrggbb(std::uint32_t rrggbb)
{
    // Swaps the first and last bytes of a 0xRRGGBB value. For example, 0xD6D0DE becomes 0xDED0D6.
    return TColor(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | (rrggbb >> 16));
}

// The parts in the order they are saved, with the style property each
// stands for, the caption beside it and its colour in a new window.
const struct Part
{
    // Member pointers let this one table drive the shapes' creation, reading, writing and saving.
    // The table's order sets both the rows in the group and the order in the swatch.
    TShape *TScrollbarsForm::*shape;
    TColor TScrollbarColors::*colour;
    const char *name;
    const char *property;
    const char *caption;
    TColor initial;
} kParts[] = {
    {&TScrollbarsForm::shp_face_color, &TScrollbarColors::face, "shp_face_color", "scrollbar-face-color", "軸面顏色",
     FromRrggbb(0xD6D0DE)},
    {&TScrollbarsForm::shp_arrow_color, &TScrollbarColors::arrow, "shp_arrow_color", "scrollbar-arrow-color",
     "箭頭顏色", FromRrggbb(0x9A95A0)},
    {&TScrollbarsForm::shp_track_color, &TScrollbarColors::track, "shp_track_color", "scrollbar-track-color",
     "軸軌顏色", FromRrggbb(0xEBE3F4)},
    {&TScrollbarsForm::shp_highlight_color, &TScrollbarColors::highlight, "shp_highlight_color",
     "scrollbar-highlight-color", "左上內邊", FromRrggbb(0xFFFFFF)},
    {&TScrollbarsForm::shp_3dlight_color, &TScrollbarColors::light3d, "shp_3dlight_color", "scrollbar-3dlight-color",
     "左上外邊", FromRrggbb(0xA0A0A0)},
    {&TScrollbarsForm::shp_shadow_color, &TScrollbarColors::shadow, "shp_shadow_color", "scrollbar-shadow-color",
     "右下內邊", FromRrggbb(0xA0A0A0)},
    {&TScrollbarsForm::shp_darkshadow_color, &TScrollbarColors::darkshadow, "shp_darkshadow_color",
     "scrollbar-darkshadow-color", "右下外邊", FromRrggbb(0xFFFFFF)},
    {&TScrollbarsForm::shp_bgcolor, &TScrollbarColors::background, "shp_bgcolor", "background-color", "背景色",
     FromRrggbb(0xFFFFFF)},
};

// The style sheet's properties, in the order it lists them.
const std::pair<const char *, TColor TScrollbarColors::*> kCssLines[] = {
    {"scrollbar-face-color", &TScrollbarColors::face},
    {"scrollbar-highlight-color", &TScrollbarColors::highlight},
    {"scrollbar-3dlight-color", &TScrollbarColors::light3d},
    {"scrollbar-darkshadow-color", &TScrollbarColors::darkshadow},
    {"scrollbar-shadow-color", &TScrollbarColors::shadow},
    {"scrollbar-arrow-color", &TScrollbarColors::arrow},
    {"scrollbar-track-color", &TScrollbarColors::track},
    {"background-color", &TScrollbarColors::background},
};

// The preview's scroll bar: 16 wide at the right, 16-high buttons, a thumb
// 60 long just below the top button.
constexpr int kBarWidth = 16;
constexpr int kButtonHeight = 16;
constexpr int kThumbLength = 60;

void FillPixels(QPainter &p, int x, int y, int w, int h, TColor colour)
{
    p.fillRect(x, y, w, h, ToQColor(colour));
}

// A raised box: the face, an outer and an inner edge at the top and left,
// an inner and an outer edge at the bottom and right.
void PaintRaisedBox(QPainter &p, const QRect &box, const TScrollbarColors &c)
{
    const int x = box.x(), y = box.y(), w = box.width(), h = box.height();
    // Later fills overwrite earlier ones. The dark-shadow row and column go last, so they own the
    // bottom row and the right column, corner included.
    FillPixels(p, x, y, w, h, c.face);
    FillPixels(p, x, y, w - 1, 1, c.light3d);
    FillPixels(p, x, y, 1, h - 1, c.light3d);
    FillPixels(p, x + 1, y + 1, w - 3, 1, c.highlight);
    FillPixels(p, x + 1, y + 1, 1, h - 3, c.highlight);
    FillPixels(p, x + 1, y + h - 2, w - 2, 1, c.shadow);
    FillPixels(p, x + w - 2, y + 1, 1, h - 2, c.shadow);
    FillPixels(p, x, y + h - 1, w, 1, c.darkshadow);
    FillPixels(p, x + w - 1, y, 1, h, c.darkshadow);
}

// A triangle 7 wide and 4 high in the middle of a button.
void PaintArrow(QPainter &p, const QRect &button, bool up, TColor colour)
{
    // Each row is 2·half + 1 wide, giving widths 1, 3, 5 and 7. An up arrow widens downward, on
    // rows 6 to 9 of the button.
    const int centre = button.x() + kBarWidth / 2 - 1, top = button.y() + 6;
    for (int row = 0; row < 4; ++row) {
        const int half = up ? row : 3 - row;
        FillPixels(p, centre - half, top + row, 2 * half + 1, 1, colour);
    }
}

} // namespace

bool DeriveScrollbarColors(int model, TColor c, int h, int s, int b, TScrollbarColors &colors)
{
    // A model outside 0..5 returns false and leaves colors untouched.
    if (model < 0 || model > 5)
        return false;
    const auto shade = [h](int saturation, int brightness) {
        int r, g, bl;
        TColorModel::HsbToRgb(h, saturation, brightness, r, g, bl);
        return TColorModel::MakeColor(r, g, bl);
    };
    // F0 in two steps, each held to 0..100.
    const TColor f0 = shade(ClampPercent(ClampPercent(s, 10), -25), ClampPercent(ClampPercent(b, -20), 35));
    const TColor d15 = shade(s, ClampPercent(b, -15));
    const TColor d30 = shade(s, ClampPercent(b, -30));
    // Five brighter: the saturation drops by 5 and by what the brightness
    // would pass 100 by.
    const TColor f5 = b <= 80 ? shade(ClampPercent(s, -5), b + 20) : shade(ClampPercent(s, 75 - b), 100);
    const struct
    {
        TColor face, highlight, light3d, shadow, darkshadow;
    } models[] = {
        {f0, f0, c, f0, c},
        {c, kWhite, c, kWhite, c},
        {c, c, kWhite, c, kWhite},
        {c, kWhite, d15, d15, kWhite},
        {c, kWhite, c, d15, d30},
        {f5, c, c, c, kWhite},
    };
    const auto &m = models[model];
    // Every field is written: the three positions the models do not set are white.
    colors = {m.face, kWhite, kWhite, m.highlight, m.light3d, m.shadow, m.darkshadow, kWhite};
    return true;
}

bool DeriveScrollbarColors(int model, TColor c, TScrollbarColors &colors)
{
    int r, g, b, h, s, br;
    // Splits the colour into HSB so the overload above can work on its parts.
    TColorModel::SplitColor(c, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    return DeriveScrollbarColors(model, c, h, s, br, colors);
}

// ---- the preview ------------------------------------------------------------------

TScrollbarPreview::TScrollbarPreview(QWidget *parent)
    : QWidget(parent)
{
}

void TScrollbarPreview::SetColors(const TScrollbarColors &colors)
{
    // Stores the colours and schedules a repaint with them.
    FColors = colors;
    update();
}

void TScrollbarPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The bar fills the rightmost 16 pixels; the page's background fills the rest.
    const int w = width(), h = height(), left = w - kBarWidth;
    FillPixels(p, 0, 0, left, h, FColors.background);
    // The track runs between the two buttons.
    FillPixels(p, left, kButtonHeight, kBarWidth, h - 2 * kButtonHeight, FColors.track);
    const QRect up(left, 0, kBarWidth, kButtonHeight), down(left, h - kButtonHeight, kBarWidth, kButtonHeight);
    for (const QRect &button : {up, down})
        PaintRaisedBox(p, button, FColors);
    PaintArrow(p, up, true, FColors.arrow);
    PaintArrow(p, down, false, FColors.arrow);
    // The thumb is drawn last, over the track, directly below the up button.
    PaintRaisedBox(p, QRect(left, kButtonHeight, kBarWidth, kThumbLength), FColors);
}

// ---- the designer -----------------------------------------------------------------

TScrollbarsForm::TScrollbarsForm()
    : TToolWindow({.formName = QStringLiteral("ScrollbarsForm"), .onTop = true, .keepsPosition = true})
    , FFollowing(ToolHost()->ColorDocument(), TFollowerKind::Scrollbars, [this] {
        // Only automatic mode follows the current colour.
        if (RdoAuto->isChecked())
            FormShow();
    })
{
    setWindowTitle(QStringLiteral(" 網頁捲軸配色工具"));
    setFixedSize(kClientWidth, kClientHeight);

    GroupBox1 = new QGroupBox(QStringLiteral("捲軸色彩"), this);
    GroupBox1->setGeometry(8, 8, 150, 196);
    TToolHost *host = ToolHost();
    for (int i = 0; i < int(std::size(kParts)); ++i) {
        const Part &part = kParts[i];
        // The background stands below the group, beside the preview's page.
        const bool inGroup = part.shape != &TScrollbarsForm::shp_bgcolor;
        // The seven bar parts get rows 24 pixels apart inside the group; the background sits on
        // the form at 20, 214.
        QWidget *parent = inGroup ? static_cast<QWidget *>(GroupBox1) : this;
        const int left = inGroup ? 12 : 20, top = inGroup ? 24 + 24 * i : 214;
        auto *shape = new TShape(parent);
        shape->setObjectName(QString::fromLatin1(part.name));
        shape->setToolTip(QString::fromLatin1(part.property));
        shape->setGeometry(left, top, 20, 20);
        shape->SetBrush(part.initial);
        auto *caption = new QLabel(QString::fromUtf8(part.caption), parent);
        caption->setGeometry(left + 28, top + 2, 90, 18);
        // Any mouse button released on a shape makes its colour current.
        OnMouseRelease(shape, [this, shape](Qt::MouseButton) { shp_face_colorMouseUp(shape); });
        SetColorDropTarget(
            shape, [host](const QMimeData *data) { return host->IsColorDragSource(data); },
            [this, shape, host](const QMimeData *data) { shp_face_colorDragDrop(shape, host->GetDragSourceColor(data)); });
        // Stores the shape in the member named by the table entry.
        this->*part.shape = shape;
    }

    WebBrowser1 = new TScrollbarPreview(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setToolTip(QStringLiteral("捲軸顏色預覽"));
    WebBrowser1->setGeometry(172, 16, 121, 173);
    Memo1 = new QPlainTextEdit(this);
    // Holds the CSS text, which SpeedButton2Click copies into the CSS window; it is never shown
    // here.
    Memo1->hide();

    GroupBox3 = new QGroupBox(QStringLiteral("配色模式"), this);
    GroupBox3->setGeometry(8, 244, 287, 76);
    RdoManual = new QRadioButton(QStringLiteral("手動配色"), GroupBox3);
    RdoManual->setGeometry(12, 22, 84, 20);
    RdoManual->setChecked(true);
    RdoAuto = new QRadioButton(QStringLiteral("自動配色"), GroupBox3);
    RdoAuto->setGeometry(100, 22, 84, 20);
    CmbModel = new QComboBox(GroupBox3);
    CmbModel->setGeometry(188, 20, 88, 24);
    CmbModel->addItems({QStringLiteral("平面"), QStringLiteral("平面框"), QStringLiteral("無框平面"),
                        QStringLiteral("浮面"), QStringLiteral("立體"), QStringLiteral("淺凹陷")});
    CmbModel->setCurrentIndex(0);
    // The model box stays disabled until automatic mode is chosen.
    CmbModel->setEnabled(false);
    Image1 = new QLabel(GroupBox3);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(12, 50, 16, 16);
    Label9 = new QLabel(kManualHint, GroupBox3);
    Label9->setGeometry(32, 49, 250, 18);
    connect(RdoManual, &QRadioButton::clicked, this, &TScrollbarsForm::RdoManualClick);
    connect(RdoAuto, &QRadioButton::clicked, this, &TScrollbarsForm::RdoAutoClick);
    connect(CmbModel, &QComboBox::activated, this, &TScrollbarsForm::CmbModelChange);

    // Templates were planned beside the models; the box stays hidden.
    GroupBox2 = new QGroupBox(QStringLiteral("配色範本"), this);
    GroupBox2->setGeometry(8, 244, 287, 76);
    CmbStyle = new QComboBox(GroupBox2);
    GroupBox2->hide();

    const struct
    {
        QToolButton *TScrollbarsForm::*button;
        int glyph;
        const char *caption;
        const char *hint;
        void (TScrollbarsForm::*click)();
        int left;
    } buttons[] = {
        {&TScrollbarsForm::SpeedButton3, kSaveGlyph, "存入色票", "將配色結果目前所在存入色票",
         &TScrollbarsForm::SpeedButton3Click, 8},
        {&TScrollbarsForm::SpeedButton2, kCssGlyph, "產生CSS", "產生CSS原始碼", &TScrollbarsForm::SpeedButton2Click, 108},
        {&TScrollbarsForm::SpeedButton1, kCloseGlyph, "關閉", nullptr, &TScrollbarsForm::SpeedButton1Click, 208},
    };
    for (const auto &entry : buttons) {
        auto *button = new QToolButton(this);
        button->setIcon(ImageList1().Icon(entry.glyph));
        button->setText(QString::fromUtf8(entry.caption));
        // The close button has no hint, so it gets no tooltip.
        if (entry.hint)
            button->setToolTip(QString::fromUtf8(entry.hint));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setGeometry(entry.left, kClientHeight - 34, 88, 26);
        connect(button, &QToolButton::clicked, this, entry.click);
        this->*entry.button = button;
    }

}

TScrollbarColors TScrollbarsForm::Colors() const
{
    // Every field is then filled from its shape through kParts.
    TScrollbarColors colors{};
    for (const Part &part : kParts)
        colors.*part.colour = (this->*part.shape)->BrushColor();
    return colors;
}

void TScrollbarsForm::SetColors(const TScrollbarColors &colors)
{
    for (const Part &part : kParts)
        (this->*part.shape)->SetBrush(colors.*part.colour);
}

void TScrollbarsForm::FormShow()
{
    if (RdoAuto->isChecked())
        AutoScrollbarScheme(CmbModel->currentIndex());
    else
        ShowPreview();
}

void TScrollbarsForm::AutoScrollbarScheme(int model)
{
    // Starting from the current colours means a failed derivation leaves the shapes as they are. A
    // successful one overwrites all eight fields.
    TScrollbarColors colors = Colors();
    if (DeriveScrollbarColors(model, ToolHost()->ColorDocument().Model().GetColor(), colors))
        SetColors(colors);
    ShowPreview();
}

void TScrollbarsForm::BuildScrollbarCss()
{
    const TScrollbarColors colors = Colors();
    QStringList lines = {QStringLiteral("<style type=\"text/css\">"), QStringLiteral("<!--"), QStringLiteral("html {")};
    // Each property becomes one line, ending in a semicolon, in kCssLines' order rather than
    // kParts' order.
    for (const auto &[property, colour] : kCssLines)
        lines << QStringLiteral("%1:#%2;").arg(QLatin1String(property), TColorModel::HexOfColor(colors.*colour));
    lines << QStringLiteral("}") << QStringLiteral("-->") << QStringLiteral("</style>");
    // Replaces whatever Memo1 held, including the div line ShowPreview appends.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TScrollbarsForm::ShowPreview()
{
    BuildScrollbarCss();
    // The page the style sheet went into: taller than the view, so that it
    // scrolls.
    Memo1->appendPlainText(QStringLiteral("<div style=\"height=400px;\"></div>"));
    // The preview is painted from the shapes, not from the text.
    WebBrowser1->SetColors(Colors());
}

void TScrollbarsForm::shp_face_colorDragDrop(TShape *sender, TColor color)
{
    // clNone means the drag carried no colour, so nothing changes.
    if (color == clNone)
        return;
    // In automatic mode, the next change of the current colour overwrites this manual drop.
    sender->SetBrush(color);
    ShowPreview();
}

void TScrollbarsForm::shp_face_colorMouseUp(TShape *sender)
{
    ToolHost()->ColorDocument().Model().SetColor(sender->BrushColor());
}

void TScrollbarsForm::RdoManualClick()
{
    // The shapes keep their last derived colours; nothing is recomputed.
    CmbModel->setEnabled(false);
    Label9->setText(kManualHint);
}

void TScrollbarsForm::RdoAutoClick()
{
    CmbModel->setEnabled(true);
    Label9->setText(kAutoHint);
    // Applies the chosen model at once, without waiting for a colour change.
    AutoScrollbarScheme(CmbModel->currentIndex());
}

void TScrollbarsForm::CmbModelChange()
{
    AutoScrollbarScheme(CmbModel->currentIndex());
}

void TScrollbarsForm::SpeedButton1Click()
{
    close();
}

void TScrollbarsForm::SpeedButton2Click()
{
    // Rebuilt here so the copied text lacks the div line that ShowPreview appends.
    BuildScrollbarCss();
    TFormScrollbarCSS *css = FormScrollbarCSS;
    // Null when the CSS window was never created or is already gone.
    if (!css)
        return;
    css->setWindowTitle(QStringLiteral("網頁捲軸CSS原始碼"));
    css->labDec->setText(
        QStringLiteral("請複製原始碼並貼到網頁的<head>...</head>之間，Internet Explorer 5.5以上適用"));
    css->moSource->setPlainText(Memo1->toPlainText());
    css->ExecAbove(this);
}

void TScrollbarsForm::SpeedButton3Click()
{
    const TScrollbarColors colors = Colors();
    // The layout is a separator, then each part's caption, its colour and a separator, in kParts'
    // order.
    ToolHost()->AddToCurrentSwatch([&colors](TColorList &list) {
        list.AddSeparator();
        for (const Part &part : kParts) {
            list.AddText(QString::fromUtf8(part.caption));
            list.AddColor(colors.*part.colour);
            list.AddSeparator();
        }
    });
}

/*
 * Shows the current colour with four colours derived from it, plus an impression text and colour
 * system on one page and codes in many notations on the other. FormShow repaints the swatch and
 * the derived shapes, then only the visible page. It runs from FFollowing's callback, a page
 * change, the first activation and a custom-format choice. Clicking a derived shape makes it the
 * current colour, clicking a code copies it, and the custom label's menu picks which of three
 * templates the custom code uses. The last page shown is read from settings at construction,
 * applied on first activation, and written with the window position on close.
 */
#include "tools/frmColorInfo.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

#include "core/ColorCodes.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/Dialogs.h"
#include "platform/ImageList.h"
#include "platform/core/SettingsWrites.h"
#include "platform/Shape.h"
#include "tools/ToolWindow.h"

QPointer<TColorInfoForm> ColorInfoForm;

namespace {

const QString kFormName = QStringLiteral("ColorInfoForm");
// The page the window opens on; anything but the two pages reads as the first.
constexpr IntKey kLastPage{"note", "ColorInfoFormLastPage", 0, 0, 1};

// Fixed client size; the tab widget, the hint and the close button are placed from it.
constexpr int kClientWidth = 335;
constexpr int kClientHeight = 307;

const QString kInformationHint = QStringLiteral("改變目前顏色可取得色彩資訊");
const QString kCodesHint = QStringLiteral("改變目前顏色可取得色碼資訊，點擊可複製");

// A label 18 px high and 80 px wide unless told otherwise.
QLabel *Caption(const QString &text, QWidget *parent, int left, int top, int width = 80)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(left, top, width, 18);
    return label;
}

// A code button shows its code as it is: an ampersand would otherwise mark
// the button's shortcut key.
void ShowCode(QToolButton *button, const QString &code)
{
    // For example, a code "R&G" is shown as "R&&G".
    button->setText(QString(code).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QString CodeOf(const QToolButton *button)
{
    // Undoes ShowCode's doubling so the clipboard gets the code itself. "R&&G" gives back "R&G",
    // and a code holding "&&", shown as "&&&&", reads back as "&&".
    return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

QString ColorSystemText(int r, int g, int b, int h)
{
    // Any grey, with r, g and b equal, is achromatic whatever h says.
    if (r == g && g == b)
        return QStringLiteral("無色系");
    // The bands by their last hue; the warm band goes round through 0.
    static const struct
    {
        int last;
        const char *text;
    } bands[] = {
        {68, "暖色系"},      {105, "中性暖色系"}, {146, "中性色系"},   {175, "中性冷色系"}, {236, "冷色系"},
        {273, "中性冷色系"}, {295, "中性系"},     {322, "中性暖色系"}, {360, "暖色系"},
    };
    // The first band whose last hue reaches h wins. For example, h 200 passes 68, 105, 146 and 175
    // and stops at 236, the cold band; h 330 lands in the second warm band.
    for (const auto &band : bands)
        if (h <= band.last)
            return QString::fromUtf8(band.text);
    // Only a hue above 360 falls through, and it reads as warm.
    return QString::fromUtf8(bands[0].text);
}

TColorInfoForm::TColorInfoForm()
    : TToolWindow({.formName = kFormName, .onTop = true, .keepsPosition = true})
    , FFollowing(ToolHost()->ColorDocument(), TFollowerKind::ColorInfo, [this] { FormShow(); })
{
    setWindowTitle(QStringLiteral("  色彩資訊"));
    setFixedSize(kClientWidth, kClientHeight);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(10, 10, 53, 53);
    StaticText1->setFrameShape(QFrame::Box);
    StaticText1->setAutoFillBackground(true);

    const struct
    {
        // Member pointers let one table create each shape and its caption and store both in their
        // fields.
        TShape *TColorInfoForm::*shape;
        QLabel *TColorInfoForm::*label;
        const char *name;
        const char *caption;
        int left, top;
    } shapes[] = {
        {&TColorInfoForm::ShpWebSafeColor, &TColorInfoForm::LabelWebSafe, "ShpWebSafeColor", "網頁安全色", 76, 12},
        {&TColorInfoForm::ShpContrastColor, &TColorInfoForm::LabelContrast, "ShpContrastColor", "反向色", 76, 40},
        {&TColorInfoForm::ShpComplementaryColor, &TColorInfoForm::LabelComplementary, "ShpComplementaryColor",
         "互補色", 186, 12},
        {&TColorInfoForm::ShpGreyColor, &TColorInfoForm::LabelGrey, "ShpGreyColor", "灰階色", 186, 40},
    };
    for (const auto &entry : shapes) {
        auto *shape = new TShape(this);
        shape->setObjectName(QString::fromLatin1(entry.name));
        shape->setGeometry(entry.left, entry.top, 21, 21);
        // Every shape shares one handler and passes itself; any mouse button counts.
        OnMouseRelease(shape, [this, shape](Qt::MouseButton) { ShpWebSafeColorMouseUp(shape); });
        this->*entry.shape = shape;
        // The caption sits 26 px right of its shape and 2 px lower.
        this->*entry.label = Caption(QString::fromUtf8(entry.caption), this, entry.left + 26, entry.top + 2);
    }

    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setToolTip(QStringLiteral("關閉"));
    SpeedButton4->setIcon(ImageList1().Icon(kCloseGlyph));
    SpeedButton4->setAutoRaise(true);
    SpeedButton4->setGeometry(kClientWidth - 32, 8, 24, 24);
    connect(SpeedButton4, &QToolButton::clicked, this, &TColorInfoForm::SpeedButton4Click);

    Image1 = new QLabel(this);
    Image1->setPixmap(ImageList1().GetBitmap(kNoteGlyph));
    Image1->setGeometry(10, 70, 16, 16);
    Label4 = Caption(kInformationHint, this, 30, 69, kClientWidth - 40);

    Page1 = new QTabWidget(this);
    Page1->setGeometry(8, 90, kClientWidth - 16, kClientHeight - 98);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    Page1->addTab(TabSheet1, QStringLiteral("資訊"));
    Page1->addTab(TabSheet2, QStringLiteral("色碼"));

    Label2 = Caption(QStringLiteral("色彩感覺"), TabSheet1, 8, 8);
    LabelEfect = new QLabel(TabSheet1);
    LabelEfect->setGeometry(8, 28, 297, 113);
    LabelEfect->setWordWrap(true);
    LabelEfect->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label21 = Caption(QStringLiteral("色系劃分 : "), TabSheet1, 8, 150);
    Label3 = Caption(QString(), TabSheet1, 88, 150, 200);

    CreateCodesPage();
    connect(Page1, &QTabWidget::currentChanged, this, &TColorInfoForm::Page1Change);

    // Read here, but applied only on the first activation, in FormActivate.
    ColorInfoLastPage = ToolHost()->Settings().Read(kLastPage);
    // LabelCurstom exists by now, because CreateCodesPage made it.
    LabelCurstom->setText(QStringLiteral("自訂") + QString::number(ToolHost()->CustomCodeIndex()));
}

void TColorInfoForm::CreateCodesPage()
{
    const struct
    {
        QToolButton *TColorInfoForm::*button;
        const char *name;
        const char *caption;
    } codes[] = {
        {&TColorInfoForm::HtmlCode, "HtmlCode", "HTML"},     {&TColorInfoForm::HtmlCode2, "HtmlCode2", "HTML"},
        {&TColorInfoForm::CssCode, "CssCode", "CSS"},        {&TColorInfoForm::CssCode2, "CssCode2", "CSS"},
        {&TColorInfoForm::RgbCode, "RgbCode", "RGB"},        {&TColorInfoForm::HsbCode, "HsbCode", "HSB"},
        {&TColorInfoForm::CmykCode, "CmykCode", "CMYK"},     {&TColorInfoForm::CppCode, "CppCode", "C++"},
        {&TColorInfoForm::JavaCode, "JavaCode", "Java"},     {&TColorInfoForm::DelphiCode, "DelphiCode", "Delphi"},
        {&TColorInfoForm::VbCode, "VbCode", "VB"},           {&TColorInfoForm::HexCode, "HexCode", "Hex"},
        {&TColorInfoForm::LongCode, "LongCode", "Long"},     {&TColorInfoForm::CustomCode, "CustomCode", nullptr},
    };
    // Two columns: the left one's codes are the longer, up to
    // "RGB(100%,100%,100%)", which its buttons show whole.
    constexpr int kRowHeight = 22, kCaptionWidth = 44;
    const int columnLeft[] = {6, 172}, buttonWidth[] = {121, 95};
    for (int i = 0; i < int(std::size(codes)); ++i) {
        auto *button = new QToolButton(TabSheet2);
        button->setObjectName(QString::fromLatin1(codes[i].name));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, button] { HtmlCodeClick(button); });
        this->*codes[i].button = button;
        // The first seven codes fill the left column and the rest the right. JavaCode, i 9, lands
        // in column 1, row 2, at left 172, top 50, with its button at 216.
        const int column = i < 7 ? 0 : 1, row = i % 7;
        const int left = columnLeft[column], top = 6 + row * kRowHeight;
        // Only CustomCode has no caption; it is placed after the loop.
        if (codes[i].caption) {
            Caption(QString::fromLatin1(codes[i].caption), TabSheet2, left, top + 2, kCaptionWidth);
            button->setGeometry(left + kCaptionWidth, top, buttonWidth[column], kRowHeight - 2);
        }
    }
    // The custom code takes a row of its own: a template may be long.
    const int customTop = 6 + 7 * kRowHeight + 4;
    // customTop is 164: the seven rows end at 160, and 4 px more separates the custom row.
    LabelCurstom = Caption(QStringLiteral("自訂1"), TabSheet2, 6, customTop + 2, kCaptionWidth);
    LabelCurstom->setObjectName(QStringLiteral("LabelCurstom"));
    LabelCurstom->setToolTip(QStringLiteral("點擊可更換自訂色碼格式"));
    LabelCurstom->setCursor(Qt::PointingHandCursor);
    // The width works out to 261, so the button runs from 50 to 311, the right edge of the right
    // column's buttons.
    CustomCode->setGeometry(6 + kCaptionWidth, customTop, columnLeft[1] + kCaptionWidth + buttonWidth[1] - 6 - kCaptionWidth,
                            kRowHeight - 2);
    // Only the left button opens the menu.
    OnMouseRelease(LabelCurstom, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            LabelCurstomClick();
    });

    PopupMenu1 = new QMenu(this);
    QAction **items[] = {&N11, &N21, &N31};
    for (int tag = 1; tag <= 3; ++tag) {
        QAction *item = PopupMenu1->addAction(QStringLiteral("自訂 %1").arg(tag));
        // The tag, 1 to 3, is what N11Click reads back as the chosen template.
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, item] { N11Click(item); });
        *items[tag - 1] = item;
    }
}

void TColorInfoForm::FormShow()
{
    // The swatch and the derived shapes use the host's panel colour, while the pages read the
    // colour document's model.
    const TColor c = ToolHost()->CurrentPanelColor();
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::Window, ToQColor(c));
    StaticText1->setPalette(palette);
    ShpWebSafeColor->SetBrush(TColorModel::WebSafeColor(c));
    ShpComplementaryColor->SetBrush(TColorModel::ComplementOf(c));
    ShpContrastColor->SetBrush(TColorModel::InvertColor(c));
    ShpGreyColor->SetBrush(TColorModel::GreyOf(c));
    // Only the visible page is recomputed; switching pages calls FormShow again through
    // Page1Change.
    if (Page1->currentIndex() == 0) {
        Label4->setText(kInformationHint);
        ShowInformation();
    } else {
        Label4->setText(kCodesHint);
        ShowCodes();
    }
}

void TColorInfoForm::ShowInformation()
{
    const TColorModel &model = ToolHost()->ColorDocument().Model();
    const int r = model.GetR(), g = model.GetG(), b = model.GetB();
    LabelEfect->setText(ImpressionText(FEfect, r, g, b));
    Label3->setText(ColorSystemText(r, g, b, model.GetH()));
}

void TColorInfoForm::ShowCodes()
{
    TToolHost *host = ToolHost();
    const TColorModel &model = host->ColorDocument().Model();
    // C++ and Java share the same hexadecimal notation.
    const std::pair<QToolButton *, TColorNotation> codes[] = {
        {HtmlCode, TColorNotation::Html},     {HtmlCode2, TColorNotation::HtmlBare},
        {CssCode, TColorNotation::Css},       {CssCode2, TColorNotation::CssPercent},
        {HsbCode, TColorNotation::Hsb},       {RgbCode, TColorNotation::Rgb},
        {CmykCode, TColorNotation::Cmyk},     {CppCode, TColorNotation::CHex},
        {JavaCode, TColorNotation::CHex},     {DelphiCode, TColorNotation::DelphiHex},
        {VbCode, TColorNotation::VbHex},      {HexCode, TColorNotation::BgrHex},
        {LongCode, TColorNotation::Long},
    };
    for (const auto &[button, notation] : codes)
        ShowCode(button, ColorCode(model, notation));
    const int index = host->CustomCodeIndex();
    // Indexes 1 and 2 pick their own template; any other value picks template 3.
    const int number = index == 1 || index == 2 ? index : 3;
    ShowCode(CustomCode, ExpandCustomCode(model.GetColor(), host->ColorDocument().CustomCode(number)));
}

void TColorInfoForm::FormActivate()
{
    // Only the first activation restores the saved page.
    if (ColorInfoActivated)
        return;
    // Changing the page runs FormShow through Page1Change, but setting the page already shown
    // emits nothing, hence the explicit call below.
    Page1->setCurrentIndex(ColorInfoLastPage);
    ColorInfoActivated = true;
    FormShow();
}

void TColorInfoForm::Page1Change()
{
    FormShow();
}

void TColorInfoForm::ShpWebSafeColorMouseUp(TShape *sender)
{
    // The clicked shape's own brush colour becomes the current colour.
    ToolHost()->ColorDocument().Model().SetColor(sender->BrushColor());
}

void TColorInfoForm::HtmlCodeClick(QToolButton *sender)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(CodeOf(sender));
}

void TColorInfoForm::LabelCurstomClick()
{
    // The menu opens where the mouse pointer is.
    PopupMenu1->popup(QCursor::pos());
}

void TColorInfoForm::N11Click(QAction *sender)
{
    const int tag = sender->data().toInt();
    // The host keeps the choice; the label and the custom code are then refreshed.
    ToolHost()->SetCustomCodeIndex(tag);
    LabelCurstom->setText(QStringLiteral("自訂") + QString::number(tag));
    FormShow();
}

void TColorInfoForm::SpeedButton4Click()
{
    close();
}

void TColorInfoForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Base handling comes first; only the window becoming active matters here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TColorInfoForm::FormClose()
{
    if (TToolHost *host = ToolHost()) {
        // The place and the page in one write.
        TSettingsWrites settings(host->Settings());
        // The page is written only when the position could be saved, and both go through the one
        // commit. A failed write or commit is shown as an error.
        if (SavePosition()) {
            settings.Write(kLastPage, Page1->currentIndex());
            if (settings.Failed() || !settings.Commit())
                host->ShowMessageBox(settings.Error(), QString(), MB_ICONERROR);
        }
    }
}

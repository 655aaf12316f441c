/*
 * Implements the screen loupe: a frameless, stay-on-top window that shows a frozen picture of the
 * screen, or in desktop-pick mode only its information panel, and takes colours from it. Mouse
 * events on the frozen picture go through eventFilter, which turns them into device pixels of
 * FPicture and hands them to the mouse handlers; those drive DescribeColor and PaintLoupe. A left
 * release either sends the colour to the tool host's model and finishes, or appends it to
 * ColorList1 when multi-picking. FormShow installs an application-wide event filter that FormClose
 * removes; while installed, the filter makes dialogs shown meanwhile transient for the loupe, and
 * ReleaseKeptWindows undoes that. FormShow works from whatever SetScreenPicture or
 * StartDesktopPicks last left in FPicture.
 */
#include "app/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Unit_maincolor.h"
#include "platform/Glyphs.h"
#include "platform/core/ColorConvert.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ImageList.h"
#include "platform/Pointer.h"
#include "platform/core/Product.h"
#include "platform/ScreenColorPicker.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"

// A QPointer, so it reads null once the form has been deleted.
QPointer<TForm2> Form2;
// Starts at the top-left corner; PlaceLoupe changes it only for corners 1 to 4, so a bad corner
// never sticks.
int LoupeCorner = 1;

namespace {

// The gap, in window pixels, between the panel and the window's edges when the panel sits in a
// corner.
constexpr int kMargin = 5;
// The bottom-left corner keeps a wider left margin.
constexpr int kBottomLeftMargin = 10;

// TColor is laid out 0xBBGGRR, so red sits in the low byte.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;

// The magnified cell a device pixel of the loupe lies in, cells `cell`
// device pixels wide (the slack keeps a whole quotient whole).
int CellOf(int devicePixel, qreal cell)
{
    // Example at a display ratio of 1.25: cell = 6 * 1.25 = 7.5, so device pixel 15 gives 15 / 7.5
    // = 2 and device pixel 14 gives floor(1.87) = 1. The small slack keeps a quotient that float
    // rounding leaves just below a whole number from dropping one cell.
    return int(std::floor(devicePixel / cell + 1e-6));
}

// A corner icon: a frame with the quarter of the chosen corner filled.
QPixmap CornerGlyph(int corner)
{
    // The 1-pixel outline drawn by drawRect(0, 0, 11, 11) covers all 12 x 12 pixels, and a 4 x 4
    // square inside it marks the corner.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(0, 0, 11, 11);
    // Corners 3 and 4 fill at x = 6 and corners 2 and 4 fill at y = 6, so 1 is top-left, 2
    // bottom-left, 3 top-right and 4 bottom-right, the same numbering PlaceLoupe uses.
    const bool right = corner >= 3;
    const bool bottom = corner == 2 || corner == 4;
    painter.fillRect(right ? 6 : 2, bottom ? 6 : 2, 4, 4, QColor(0x20, 0x40, 0xA0));
    return pixmap;
}

QPixmap CancelGlyph()
{
    // The same framed style as the corner icons, one pixel larger, with a red cross.
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(0, 0, 12, 12);
    painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    painter.drawLine(3, 3, 9, 9);
    painter.drawLine(9, 3, 3, 9);
    return pixmap;
}

QLabel *TextLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// Dialogs and ordinary windows; menus, tips and the loupe's own pieces are
// not kept above it.
bool IsKeptWindowKind(const QWidget *widget)
{
    // Popups and tool tips have other window types, so they are never made transient for the
    // loupe.
    const Qt::WindowType kind = widget->windowType();
    return widget->isWindow() && (kind == Qt::Dialog || kind == Qt::Window || kind == Qt::Tool);
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : TFormEvents(TFormShow::ProgramShows, parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(ProductName());

    // The frozen picture fills the window from its origin. Mouse tracking lets moves arrive with
    // no button held, and the event filter sends every press, move and release to the Image1Mouse
    // handlers in device pixels.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    // This is only a starting size; FormShow resizes the panel to the width for the current mode
    // before placing it.
    Panel1->resize(313, kPanelHeight);

    Panel2 = new TColorPanel(Panel1);
    Panel2->setGeometry(4, 4, 57, 51);
    Panel2->setToolTip(QStringLiteral("目前抓取顏色"));
    // As wide as "RGB : 255 , 255 , 255" needs, to the panel's frame.
    LabelRGB = TextLabel(Panel1, QStringLiteral("RGB : 0 , 0 , 0"), {63, 4, 125, 15});
    LabelHSB = TextLabel(Panel1, QStringLiteral("HSB : 0 , 0 , 0"), {63, 20, 125, 15});
    LabelXY = TextLabel(Panel1, QStringLiteral("X : 0 , Y :0"), {63, 36, 125, 15});

    // Icon parents each icon to Panel1 and filters its events, and eventFilter relies on that
    // parent to recognise a click on one of them.
    Image3 = Icon(CornerGlyph(1), QStringLiteral("資訊面板顯示於 \"左上方\""), {66, 60, 12, 12});
    Image4 = Icon(CornerGlyph(2), QStringLiteral("資訊面板顯示於 \"左下方\""), {80, 60, 12, 12});
    Image5 = Icon(CornerGlyph(3), QStringLiteral("資訊面板顯示於 \"右上方\""), {94, 60, 12, 12});
    Image6 = Icon(CornerGlyph(4), QStringLiteral("資訊面板顯示於 \"右下方\""), {108, 60, 12, 12});
    Image7 = Icon(CancelGlyph(), QStringLiteral("取消螢幕取色 (ESC)"), {170, 60, 13, 13});

    // Bevel1 is created after the loupe image with the same geometry, so it sits over the image as
    // its frame.
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(4, 84, kLoupeWidth, kLoupeHeight);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(Image2->geometry());
    Bevel1->setToolTip(QStringLiteral("螢幕放大鏡"));
    // A 7 x 7 red frame inside a 9 x 9 white one; FormCreate places them to mark the magnified
    // cell of the pixel under the pointer.
    Shape1 = new TShape(Panel1);
    Shape1->resize(7, 7);
    Shape1->SetPen(clRed);
    Shape1->SetNoFill();
    Shape2 = new TShape(Panel1);
    Shape2->resize(9, 9);
    Shape2->SetPen(clWhite);
    Shape2->SetNoFill();

    Label1 = TextLabel(Panel1, QStringLiteral("滑鼠左鍵單擊抓取顏色"), {6, 221, 178, 15});
    Label2 = TextLabel(Panel1, QStringLiteral("鍵盤方向鍵微調移動"), {6, 237, 178, 15});

    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setText(QStringLiteral("確定存入色票"));
    SpeedButton1->setToolTip(QStringLiteral("將擷取的顏色存入色目前色票"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setGeometry(192, 4, 109, 25);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);

    // The list fills the panel's right column below the save button, down to 6 pixels above the
    // panel's bottom edge.
    ColorList1 = new TColorList(Panel1, TSwatchSaving::OnlyWhenTold);
    ColorList1->setObjectName(QStringLiteral("ColorList1"));
    ColorList1->setGeometry(193, 32, 110, kPanelHeight - 32 - 6);
    ColorList1->ListBox->setToolTip(QStringLiteral("已擷取顏色 - 按住Ctrl 可拖曳項目"));
    // The separator item works on this list itself, also while the main
    // window has no swatch list selected.
    ColorList1->N7->disconnect(ColorList1);
    connect(ColorList1->N7, &QAction::triggered, this, &TForm2::ColorList1N7Click);
    // The action has to be added to the list itself for its widget-with-children shortcut to fire
    // while the list or a child of it has focus.
    ColorList1->N7->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    ColorList1->N7->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ColorList1->addAction(ColorList1->N7);

    // Runs after every child widget exists, because it positions the marks and sets icons on them.
    FormCreate();
}

TForm2::~TForm2()
{
    // Restores the transient parents of any windows still kept above the loupe if it is destroyed
    // while they are shown.
    ReleaseKeptWindows();
}

QLabel *TForm2::Icon(const QPixmap &pixmap, const QString &hint, const QRect &geometry)
{
    // Parented to Panel1 so that eventFilter can tell a corner or cancel icon from other watched
    // objects.
    auto *icon = new QLabel(Panel1);
    icon->setPixmap(pixmap);
    icon->setToolTip(hint);
    icon->setGeometry(geometry);
    icon->setCursor(Qt::PointingHandCursor);
    icon->installEventFilter(this);
    return icon;
}

void TForm2::FormCreate()
{
    const QRect loupe = Image2->geometry();
    // With 180 / 6 = 30 columns and 132 / 6 = 22 rows, PaintLoupe draws (x, y) in column 15 and
    // row 11, whose top-left is at (90, 66) inside the loupe; the red frame starts exactly there.
    Shape1->move(loupe.left() + loupe.width() / 2, loupe.top() + loupe.height() / 2);
    // One pixel up and left, so the 9 x 9 white frame surrounds the 7 x 7 red one. Raising Shape2
    // and then Shape1 leaves the red frame on top and both frames above the loupe and its bevel.
    Shape2->move(Shape1->x() - 1, Shape1->y() - 1);
    Shape2->raise();
    Shape1->raise();
    // Only a first placement; FormShow places the panel again at LoupeCorner every time the loupe
    // is shown.
    PlaceLoupe(1);
    Image1->setCursor(PickCursor());
    FMultiPick = false;
    SpeedButton1->setIcon(ImageList1().Icon(kSaveGlyph));
    ColorList1->SetDisplayStyle(0);
}

// ---- the picture ------------------------------------------------------------------

void TForm2::SetScreenPicture(const QImage &picture, const QPoint &origin)
{
    // A new frozen picture ends desktop-pick mode and shows again the parts that StartDesktopPicks
    // hid.
    FDesktopPicks = false;
    ShowScreenParts(true);
    // A ratio of 0 or less is treated as 1, so the sizes and coordinates derived from it stay
    // finite.
    FPictureRatio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    // Converting to RGB32 lets PaintLoupe copy whole QRgb scan lines. Resetting the copy's ratio
    // to 1 makes its pixel coordinates plain device pixels for PixelAt.
    FPicture = picture.convertToFormat(QImage::Format_RGB32);
    FPicture.setDevicePixelRatio(1.0);
    // The label is given the original picture with its ratio, so it draws at window size and is
    // not magnified.
    Image1->setPixmap(QPixmap::fromImage(picture));
    // Example: a 3840 x 2160 capture at ratio 2 gives a 1920 x 1080 window placed at `origin`.
    const QSize size = (QSizeF(FPicture.size()) / FPictureRatio).toSize();
    Image1->resize(size);
    setGeometry(QRect(origin, size));
}

TColor TForm2::PixelAt(const QPoint &pixel) const
{
    // Outside the picture, including when there is no picture while the desktop picks, the answer
    // is 0.
    if (!FPicture.valid(pixel))
        return 0;
    return FromQColor(FPicture.pixelColor(pixel));
}

QPoint TForm2::PixelUnder(QPointF pos) const
{
    return DevicePixelAt(pos, FPictureRatio);
}

// ---- showing and closing -------------------------------------------------------------

void TForm2::FormShow()
{
    // Clears a press left over from the last showing, which would otherwise keep Image1MouseMove
    // ignoring every move.
    FMouseHeld = false;
    // At the single-pick width of 189 the save button (x = 192) and the list (x = 193) fall
    // outside the panel, so only multi-point picking shows them.
    Panel1->resize(FMultiPick ? kMultiPanelWidth : kSinglePanelWidth, kPanelHeight);
    // Placed after the resize, because the right and bottom positions depend on the panel's size.
    PlaceLoupe(LoupeCorner);
    ColorList1->SetLines({});
    ColorList1->ListBox->setFocus();
    raise();
    activateWindow();
    // Application-wide, so that Show events of other windows reach eventFilter and are kept above
    // the loupe; FormClose removes the filter.
    qApp->installEventFilter(this);
    // The panel describes the pixel under the pointer from the start.
    const QPoint at = PixelUnder(PointerPosition(Image1));
    // While the desktop picks there is no picture, so no pixel is valid and the readout is left as
    // it is.
    if (FPicture.valid(at))
        Image1MouseMove(Qt::NoModifier, at.x(), at.y());
}

// The stay-on-top state is the window's own flag here, so neither the loupe
// nor the main window needs it put back.
void TForm2::FormClose()
{
    // A pick still waiting at the desktop's picker is given up, and the flag is cleared first.
    if (FDesktopPickPending) {
        FDesktopPickPending = false;
        ScreenColorPickers().Abandon();
    }
    qApp->removeEventFilter(this);
    // Dialogs made transient for the loupe get back the parents they had before.
    ReleaseKeptWindows();
}

void TForm2::Finish()
{
    close();
    // MainForm may be null, in which case the loupe only closes.
    if (MainForm) {
        MainForm->show();
        MainForm->raise();
        MainForm->activateWindow();
    }
}

void TForm2::CancelPick()
{
    // Asks only when multi-picking with colours already listed. A single pick or an empty list
    // closes at once, and a No answer keeps the loupe open.
    if (FMultiPick && ColorList1->Count() > 0) {
        TMainFormServices *main = MainServices();
        const QString question = QStringLiteral("已有擷取顏色，確定放棄嗎？");
        const int flags = MB_YESNO | MB_ICONWARNING;
        const int answer = main ? main->ShowMessageBox(question, ProductName(), flags)
                                : ShowMessageBox(question, ProductName(), flags);
        if (answer == IDNO)
            return;
    }
    Finish();
}

// ---- the information panel --------------------------------------------------------------

void TForm2::PlaceLoupe(int corner)
{
    // The panel is the whole window while the desktop picks.
    if (FDesktopPicks) {
        // With no frozen screen the window shrinks to the panel, and the corner is only remembered
        // for the next frozen-screen capture.
        Panel1->move(0, 0);
        resize(Panel1->size());
        if (corner >= 1 && corner <= 4)
            LoupeCorner = corner;
        return;
    }
    const int w = Panel1->width();
    const int h = Panel1->height();
    // Example: in a 1920 x 1080 window with the 189 x 257 single-pick panel, right = 1920 - 5 -
    // 189 = 1726 and bottom = 1080 - 5 - 257 = 818.
    const int right = width() - kMargin - w;
    const int bottom = height() - kMargin - h;
    switch (corner) {
    case 1: Panel1->move(kMargin, kMargin); break;
    case 2: Panel1->move(kBottomLeftMargin, bottom); break;
    case 3: Panel1->move(right, kMargin); break;
    case 4: Panel1->move(right, bottom); break;
    default: return;
    }
    LoupeCorner = corner;
}

void TForm2::Image3Click() { PlaceLoupe(1); }
void TForm2::Image4Click() { PlaceLoupe(2); }
void TForm2::Image5Click() { PlaceLoupe(3); }
void TForm2::Image6Click() { PlaceLoupe(4); }
void TForm2::Image7Click() { CancelPick(); }

// ---- the mouse ------------------------------------------------------------------------------

void TForm2::Image1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    // While the left button is held the readout and the loupe stay on the pressed pixel, which is
    // the one the release takes.
    if (FMouseHeld)
        return;
    const TColor c = PixelAt({x, y});
    DescribeColor(c);
    PaintLoupe(x, y);
    LabelXY->setText(QStringLiteral("X : %1 , Y : %2").arg(x).arg(y));
}

void TForm2::DescribeColor(TColor c)
{
    Panel2->SetColor(c);
    int r, g, b, h, s, br;
    TColorModel::SplitColor(c, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    LabelRGB->setText(QStringLiteral("RGB : %1 , %2 , %3").arg(r).arg(g).arg(b));
    LabelHSB->setText(QStringLiteral("HSB : %1 , %2 , %3").arg(h).arg(s).arg(br));
}

// The screen pixels round (x, y), each repeated into a square of kZoom x
// kZoom window pixels. Made at the loupe's own device resolution and filled
// pixel by pixel, so that nothing scales or smooths it on the way to the
// screen: every colour it shows is one the screen showed.
void TForm2::PaintLoupe(int x, int y)
{
    // Example at ratio 1.5: the image is 270 x 198 device pixels, and each screen pixel fills a
    // cell 6 * 1.5 = 9 device pixels wide.
    const qreal ratio = Image2->devicePixelRatioF();
    const QSize size = (QSizeF(kLoupeWidth, kLoupeHeight) * ratio).toSize();
    QImage loupe(size, QImage::Format_RGB32);
    // Beyond the screen's edge the loupe shows its background.
    loupe.fill(Qt::white);
    // 30 x 22 screen pixels, with (x, y) at column 15 and row 11, where the red frame sits.
    const int sw = kLoupeWidth / kZoom;
    const int sh = kLoupeHeight / kZoom;
    const int left = x - sw / 2;
    const int top = y - sh / 2;
    const qreal cell = kZoom * ratio;
    for (int v = 0; v < size.height(); ++v) {
        const int sy = top + CellOf(v, cell);
        // Rows and columns outside the frozen picture keep the white fill.
        if (sy < 0 || sy >= FPicture.height())
            continue;
        // Reading the row as QRgb values relies on FPicture being RGB32, which SetScreenPicture
        // ensures.
        const auto *source = reinterpret_cast<const QRgb *>(FPicture.constScanLine(sy));
        auto *target = reinterpret_cast<QRgb *>(loupe.scanLine(v));
        for (int u = 0; u < size.width(); ++u) {
            const int sx = left + CellOf(u, cell);
            if (sx >= 0 && sx < FPicture.width())
                target[u] = source[sx];
        }
    }
    // With the ratio set, the label draws the image at exactly 180 x 132 window pixels, one device
    // pixel per image pixel.
    loupe.setDevicePixelRatio(ratio);
    Image2->setPixmap(QPixmap::fromImage(loupe));
}

void TForm2::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Only the left button is recorded, and the pixel under the press is the one taken on release.
    FMouseHeld = true;
    FDownPos = {x, y};
}

void TForm2::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::LeftButton) {
        // The colour comes from the press position, not from where the button was released.
        const TColor c = PixelAt(FDownPos);
        if (!FMultiPick) {
            // With no tool host the colour is dropped, but the loupe still finishes.
            if (TToolHost *host = ToolHost())
                host->ColorDocument().Model().SetColor(c);
            Finish();
        } else {
            // Unfreezes the readout so the next colour can be aimed before it is listed.
            FMouseHeld = false;
            ColorList1->AddColor(c);
        }
    } else if (button == Qt::RightButton) {
        CancelPick();
    }
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Image1) {
        // Mouse events on the frozen picture are converted to device pixels and used up here, so
        // the label does no handling of its own.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = PixelUnder(MousePosition(Image1, mouse));
            if (type == QEvent::MouseButtonPress)
                Image1MouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
            else if (type == QEvent::MouseMove)
                Image1MouseMove(mouse->modifiers(), at.x(), at.y());
            else
                Image1MouseUp(mouse->button(), mouse->modifiers(), at.x(), at.y());
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease && watched->parent() == Panel1) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const std::pair<QLabel *, void (TForm2::*)()> icons[] = {{Image3, &TForm2::Image3Click},
                                                                 {Image4, &TForm2::Image4Click},
                                                                 {Image5, &TForm2::Image5Click},
                                                                 {Image6, &TForm2::Image6Click},
                                                                 {Image7, &TForm2::Image7Click}};
        for (const auto &[icon, handler] : icons) {
            // Only a left release that lands inside the icon counts, so a press dragged off an
            // icon does nothing.
            if (watched == icon && mouse->button() == Qt::LeftButton && icon->rect().contains(mouse->position().toPoint())) {
                (this->*handler)();
                return true;
            }
        }
    } else if (type == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (IsKeptWindowKind(widget))
            KeepAbove(widget);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the keyboard -------------------------------------------------------------------------------

void TForm2::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeated releases pass straight on, so holding an arrow key moves the pointer only
    // once, on the real release.
    if (event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    int key = event->key();
    FormKeyUp(key, event->modifiers());
    // FormKeyUp sets the key to 0 when it uses it up; every other key also goes on to the base
    // class.
    if (key == 0)
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void TForm2::FormKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    const struct
    {
        int key;
        QPoint step;
    } moves[] = {{Qt::Key_Left, {-1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {0, 1}}};
    // The digits of the numeric keypad, not those of the typing keys.
    const struct
    {
        int key;
        int corner;
    } corners[] = {{Qt::Key_7, 1}, {Qt::Key_1, 2}, {Qt::Key_9, 3}, {Qt::Key_3, 4}};
    if (key == Qt::Key_Escape) {
        CancelPick();
        return;
    }
    // Insert is marked as used up, so keyReleaseEvent accepts it instead of passing it on.
    if (key == Qt::Key_Insert) {
        key = 0;
        return;
    }
    for (const auto &m : moves) {
        // Without a frozen screen there is no pixel to step to.
        if (key == m.key && !FDesktopPicks) {
            MovePointerBy(m.step);
            return;
        }
    }
    // The keypad modifier separates keypad digits from the digit keys of the main keyboard.
    if (!(shift & Qt::KeypadModifier))
        return;
    // The digits follow the keypad's layout: 7 top-left, 1 bottom-left, 9 top-right, 3
    // bottom-right.
    for (const auto &c : corners) {
        if (key == c.key) {
            PlaceLoupe(c.corner);
            return;
        }
    }
}

// ---- the captured list ----------------------------------------------------------------------------

void TForm2::ColorList1N7Click()
{
    ColorList1->AddSeparator();
}

void TForm2::SpeedButton1Click()
{
    // Appends the captured list to the main window's current swatch list through a callback.
    if (MainForm)
        MainForm->AddToCurrentSwatch([this](TColorList &swatches) { AppendListToMainSwatch(ColorList1, swatches); });
    // Cancelling the new list's name keeps the loupe open with its colours.
    if (TMainFormServices *main = MainServices(); main && main->HasSwatchSelected())
        Finish();
}

// ---- windows above the loupe ---------------------------------------------------------------------------

void TForm2::KeepAbove(QWidget *window)
{
    // Windows without native handles are skipped. A window already transient for the loupe is not
    // recorded again, since a second record would hold the loupe as its earlier parent.
    QWindow *handle = window->windowHandle();
    QWindow *loupe = windowHandle();
    if (!handle || !loupe || handle->transientParent() == loupe)
        return;
    // The old transient parent is recorded before it is replaced, so ReleaseKeptWindows can put it
    // back.
    FKeptAbove.append({window, handle->transientParent()});
    handle->setTransientParent(loupe);
}

void TForm2::ReleaseKeptWindows()
{
    // The list is emptied first, so the second of FormClose and the destructor finds nothing to
    // restore.
    const auto kept = std::exchange(FKeptAbove, {});
    for (const auto &[window, previous] : kept) {
        // Windows destroyed in the meantime read as null through their QPointer and are skipped.
        if (window && window->windowHandle())
            window->windowHandle()->setTransientParent(previous);
    }
}

// ---- picks of the desktop's picker -----------------------------------------------------------------------

void TForm2::ShowScreenParts(bool shown)
{
    // The frozen picture, the corner icons, the coordinate label and Label2 belong only to the
    // frozen-screen mode.
    for (QWidget *part : std::initializer_list<QWidget *>{Image1, Image3, Image4, Image5, Image6, LabelXY, Label2})
        part->setVisible(shown);
}

void TForm2::StartDesktopPicks()
{
    // Set before showNormal, so that FormShow's PlaceLoupe shrinks the window to the panel.
    FDesktopPicks = true;
    // With no picture, PixelAt returns 0 and FormShow's validity check skips the initial readout.
    FPicture = QImage();
    Image1->clear();
    ShowScreenParts(false);
    Image2->clear();
    showNormal();
    PickFromDesktop();
}

void TForm2::PickFromDesktop()
{
    // The flag tells FormClose to abandon the pick if the loupe closes before the answer arrives.
    FDesktopPickPending = true;
    ScreenColorPickers().Pick(this, [this](const PickedColor &result) { DesktopPicked(result); });
}

void TForm2::DesktopPicked(const PickedColor &result)
{
    FDesktopPickPending = false;
    if (result.outcome == PickedColor::Picked) {
        const TColor c = FromQColor(result.color);
        DescribeColor(c);
        // With no screen to magnify, the loupe shows a flat swatch of the picked colour.
        QPixmap swatch(Image2->size());
        swatch.fill(result.color);
        Image2->setPixmap(swatch);
        ColorList1->AddColor(c);
        // Each successful pick starts the next one right away, so picking goes on until the user
        // backs out.
        PickFromDesktop();
        return;
    }
    // Backing out of a pick ends the picking; the colours listed wait to be
    // saved or given up.
    const bool nothingListed = ColorList1->Count() == 0;
    // With colours listed, the panel stays open so they can be saved or cancelled.
    if (nothingListed)
        Finish();
    // A failure or an unavailable picker is reported in every case, after the loupe has finished
    // if nothing was listed.
    if (result.outcome == PickedColor::Failed || result.outcome == PickedColor::Unavailable) {
        if (TMainFormServices *main = MainServices())
            main->ShowMessageBox(result.message, QString(), MB_ICONERROR);
        else
            ShowMessageBox(result.message, QString(), MB_ICONERROR);
    }
}

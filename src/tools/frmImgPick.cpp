/*
 * Picks colours from a picture: a file read in the background or an image from the clipboard is
 * shown in a zoomable scroll view. Moving the pointer with no button held reads the picture's
 * pixel under it into the readout panel and labels, a left click adds that colour to the window's
 * own list, and the right button pans the view. The zoom factor is kept as LabelZoom's text and
 * read back by ZoomFactor. A load number lets only the latest file load's result show. Saving
 * appends the list to the current swatch list, empties it and closes, and closing with colours
 * still listed asks first.
 */
#include "tools/frmImgPick.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "core/Unit_maincolor.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/PictureFile.h"
#include "platform/PictureView.h"
#include "platform/core/Product.h"
#include "platform/Widgets.h"
#include "platform/WindowPlacement.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

QPointer<TImgPick> ImgPick;

namespace {

// The fixed width of the left column that holds the controls and the picked colours.
constexpr int kColumnWidth = 141;
// The height of the top part of the column: its lowest button spans 206 to 231, which 236 holds
// with a small margin.
constexpr int kTopPartHeight = 236;
// The work-space grey behind the picture.
const QColor kWorkSpace(0xAB, 0xAB, 0xAB);
// The ink of both the zoom glyphs and the window icon.
const QColor kGlyphInk(0x34, 0x49, 0x5E);

// The mouse, shared by all pickers (one user, one mouse): what the held
// button does, and where the pointer stood on the screen at the last step
// of a pan.
constexpr int kModePick = -1;  // no button held
constexpr int kModeLeft = 0;   // held: the readout stays
constexpr int kModePan = 1;    // right button
constexpr int kModeMiddle = 2; // held: nothing happens
// Set by each press on the picture, and back to kModePick by each release.
int MouseMode = kModePick;
// Set at the press, and moved along with each pan step so the next step counts from there.
QPoint PanAnchor;

int ModeOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kModeLeft;
    case Qt::RightButton:
        return kModePan;
    case Qt::MiddleButton:
        return kModeMiddle;
    // Other buttons, such as the side buttons, count as no button held, so moving with one held
    // still reads colours.
    default:
        return kModePick;
    }
}

// Our own "+" and "−" for the zoom buttons, at the glyph size and twice it.
QIcon ZoomGlyph(bool in)
{
    QIcon icon;
    for (int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // At 16 pixels the bar is 2 thick and 10 long, starting at 3 and centred at 7; at 32 it is
        // 4 thick and 20 long, starting at 6 and centred at 14.
        const int bar = side / 8, length = side * 5 / 8, start = (side - length) / 2, middle = (side - bar) / 2;
        painter.fillRect(start, middle, length, bar, kGlyphInk);
        // Only "+" gets the upright bar; "−" keeps the level one alone.
        if (in)
            painter.fillRect(middle, start, bar, length, kGlyphInk);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The picker's own icon: a landscape picture with a dropper over it.
QIcon PickerIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 32-unit grid and scaled to each size.
        painter.scale(side / 32.0, side / 32.0);
        const QRectF picture(1.5, 5.5, 25, 20);
        painter.setPen(QPen(kGlyphInk, 1.5));
        painter.setBrush(QColor(0xBF, 0xE3, 0xFF));
        painter.drawRect(picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xC8, 0x2E));
        painter.drawEllipse(QPointF(8, 11), 3, 3);
        // The hill stays inside the frame's stroke: the frame spans 1.5 to 26.5 across and 5.5 to
        // 25.5 down with a pen 1.5 wide, so its inner edges lie at 2.25, 26.25 and 24.75.
        QPainterPath hill(QPointF(2.25, 24.75));
        hill.lineTo(2.25, 20);
        hill.quadTo(10, 13, 17, 18);
        hill.quadTo(22, 15, 26.25, 18);
        hill.lineTo(26.25, 24.75);
        hill.closeSubpath();
        painter.setBrush(QColor(0x3C, 0xAA, 0x4B));
        painter.drawPath(hill);
        // The dropper: a bulb at the top right, the glass tube down to the
        // tip at the bottom left of the corner.
        painter.translate(23, 20);
        painter.rotate(45);
        painter.setPen(QPen(kGlyphInk, 1.2));
        painter.setBrush(QColor(0xE5, 0x3E, 0x3E));
        painter.drawRoundedRect(QRectF(-3, -13, 6, 6), 2.5, 2.5);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(-4, -7.5, 8, 1.5));
        painter.drawPolygon(QPolygonF{{-1.8, -6}, {1.8, -6}, {1.2, 7}, {0, 10}, {-1.2, 7}});
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TImgPick::TImgPick()
    : TToolWindow({.formName = QStringLiteral("ImgPick"), .border = TToolBorder::Window})
{
    setWindowTitle(QStringLiteral("圖像取色"));
    setWindowIcon(PickerIcon());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(kColumnWidth);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kTopPartHeight);

    SpeedButton1 = Button(QStringLiteral("開啟圖檔"), {}, {4, 4, 133, 25}, &TImgPick::SpeedButton1Click);
    SpeedButton2 = Button(QStringLiteral("從剪貼簿貼上"), {}, {4, 31, 133, 25}, &TImgPick::SpeedButton2Click);
    SpeedButton4 = Button({}, QStringLiteral("放大"), {4, 61, 25, 23}, &TImgPick::SpeedButton4Click);
    SpeedButton5 = Button({}, QStringLiteral("縮小"), {31, 61, 25, 23}, &TImgPick::SpeedButton5Click);
    // Holds the zoom factor as text, starting at 1; ZoomFactor reads it back.
    LabelZoom = Text(QStringLiteral("1"), {62, 65, 22, 15});
    LabelZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = Text(QStringLiteral("倍"), {88, 65, 20, 15});
    // A placeholder, hidden until ShowPicture writes the real size and shows it.
    LabelSize = Text(QStringLiteral("Size : 1024 x 768"), {4, 90, 133, 15});
    LabelSize->hide();
    Panel8 = new TColorPanel(Panel2);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setGeometry(4, 108, 133, 40);
    // Starts at colour 0, in step with the zero readouts below it.
    Panel8->SetColor(0);
    LabelRGB = Text(QStringLiteral("RGB : 0 , 0 , 0"), {4, 152, 133, 15});
    LabelHSB = Text(QStringLiteral("HSB : 0 , 0 , 0"), {4, 168, 133, 15});
    LabelXY = Text(QStringLiteral("X : 0 , Y :0"), {4, 184, 133, 15});
    SpeedButton3 = Button(QStringLiteral("確定存入色票"), QStringLiteral("將擷取的顏色存入色目前色票"), {4, 206, 133, 25},
                          &TImgPick::SpeedButton3Click);

    ColorList1 = new TColorList(Panel1, TSwatchSaving::OnlyWhenTold);
    ColorList1->setObjectName(QStringLiteral("ColorList1"));
    ColorList1->ListBox->setToolTip(QStringLiteral("已擷取顏色列表"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area keeps the picture view at its own size, so a zoomed picture scrolls rather
    // than being squeezed into the viewport.
    ScrollBox1->setWidgetResizable(false);
    // The viewport paints the work-space grey around a picture smaller than it.
    QPalette workSpace = ScrollBox1->viewport()->palette();
    workSpace.setColor(QPalette::Window, kWorkSpace);
    ScrollBox1->viewport()->setPalette(workSpace);
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    Image1 = new TPictureView;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    // The picture paints all of itself; nothing is filled beneath it.
    Image1->setAutoFillBackground(false);
    Image1->setMouseTracking(true);
    // Hidden until a picture is shown, so the empty window shows only the grey.
    Image1->hide();
    Image1->OnMouseDown = [this](QMouseEvent *event) { Image1MouseDown(event); };
    Image1->OnMouseMove = [this](QMouseEvent *event) { Image1MouseMove(event); };
    Image1->OnMouseUp = [this](QMouseEvent *event) { Image1MouseUp(event); };

    // The column stacks the fixed top part over the list, which takes the rest of the height; the
    // scroll area beside it takes the rest of the width.
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel2);
    column->addWidget(ColorList1, 1);
    auto *window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(Panel1);
    window->addWidget(ScrollBox1, 1);

    resize(640, 480);
    MoveWindowTo(this, CentredPosition(this));
    // Runs once all the buttons, the list and the view exist, since it sets their icons and
    // cursor.
    FormCreate();
    // Key preview: the window sees each key before the control with the
    // focus does.
    qApp->installEventFilter(this);
}

TImgPick::~TImgPick()
{
    ImgPick = nullptr;
}

QToolButton *TImgPick::Button(const QString &caption, const QString &hint, const QRect &geometry,
                              void (TImgPick::*handler)())
{
    auto *button = new QToolButton(Panel2);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Buttons without a caption, the zoom buttons, show only their icon.
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setGeometry(geometry);
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

QLabel *TImgPick::Text(const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, Panel2);
    label->setGeometry(geometry);
    return label;
}

void TImgPick::FormCreate()
{
    ColorList1->SetDisplayStyle(0);
    Image1->setCursor(PickCursor());
    SpeedButton1->setIcon(ImageList1().Icon(kOpenFileGlyph));
    SpeedButton2->setIcon(ImageList1().Icon(kClipboardGlyph));
    SpeedButton3->setIcon(ImageList1().Icon(kSaveGlyph));
    SpeedButton4->setIcon(ZoomGlyph(true));
    SpeedButton5->setIcon(ZoomGlyph(false));
}

bool TImgPick::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys bound for widgets of this window are looked at, and a key FormKeyDown handles is
    // consumed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && FormKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TImgPick::FormKeyDown(QKeyEvent *event)
{
    // The numeric keypad's "+" and "-"; the main keyboard's keys pass on.
    if (!event->modifiers().testFlag(Qt::KeypadModifier))
        return false;
    // Keypad "+" zooms in and keypad "-" zooms out, both within the zoom limits.
    if (event->key() == Qt::Key_Plus) {
        SpeedButton4Click();
        return true;
    }
    if (event->key() == Qt::Key_Minus) {
        SpeedButton5Click();
        return true;
    }
    return false;
}

// ---- the picture --------------------------------------------------------------

void TImgPick::SpeedButton1Click()
{
    TFileDialog &dialog = ToolHost()->OpenDialog();
    // The filter takes the form description|patterns.
    dialog.Filter = QStringLiteral("圖檔 (*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf");
    dialog.Title = QStringLiteral("開啟圖檔");
    if (!dialog.Execute(this) || dialog.FileName.isEmpty())
        return;
    // Each file load takes a new number. Opening A (1) and then B (2) drops A's result when it
    // arrives, since 1 is no longer the latest.
    const int load = ++FLoadNumber;
    FLoading = true;
    // The busy cursor stays until the latest load's result arrives.
    setCursor(Qt::BusyCursor);
    LoadPictureInBackground(dialog.FileName, kDefaultPixelLimit, this,
                            [this, load](const TPictureResult &result) { PictureLoaded(load, result); });
}

void TImgPick::PictureLoaded(int load, const TPictureResult &result)
{
    // A stale result is dropped, and the cursor stays busy for the newer load.
    if (load != FLoadNumber)
        return;
    FLoading = false;
    unsetCursor();
    if (result.Ok())
        ShowPicture(result.Picture);
    else
        ShowRefusal(result);
}

void TImgPick::SpeedButton2Click()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Without an image on the clipboard the button does nothing.
    if (!data || !data->hasImage())
        return;
    // A clipboard image the checks refuse is reported the same way as a file that could not be
    // read.
    const TPictureResult result = AcceptPicture(qvariant_cast<QImage>(data->imageData()));
    if (!result.Ok()) {
        ShowRefusal(result);
        return;
    }
    // A picture still being read from a file would replace this one.
    ++FLoadNumber;
    FLoading = false;
    // A pending file load's busy cursor ends here, since its result will now be dropped.
    unsetCursor();
    ShowPicture(result.Picture);
}

void TImgPick::ShowPicture(const QImage &picture)
{
    ImageBuffer = picture;
    // Each new picture starts at zoom 1, in the label and in the view together.
    LabelZoom->setText(QStringLiteral("1"));
    Image1->SetZoom(1);
    Image1->SetPicture(ImageBuffer);
    Image1->show();
    LabelSize->setText(QStringLiteral("Size : %1 x %2").arg(ImageBuffer.width()).arg(ImageBuffer.height()));
    LabelSize->show();
}

void TImgPick::ShowRefusal(const TPictureResult &result)
{
    ToolHost()->ShowMessageBox(QStringLiteral("無法讀取圖檔\n") + result.Reason(), {}, MB_OK | MB_ICONERROR);
}

// ---- zoom ---------------------------------------------------------------------

int TImgPick::ZoomFactor() const
{
    // Stays in step with the view because ApplyZoom and ShowPicture set the label and the view
    // together.
    return LabelZoom->text().toInt();
}

void TImgPick::ApplyZoom(int zoom)
{
    Image1->SetZoom(zoom);
    LabelZoom->setText(QString::number(zoom));
}

void TImgPick::SpeedButton4Click()
{
    const int zoom = ZoomFactor() + 1;
    // Zoom moves one step per click, and a click at the limit does nothing.
    if (zoom <= kMaxZoom)
        ApplyZoom(zoom);
}

void TImgPick::SpeedButton5Click()
{
    const int zoom = ZoomFactor() - 1;
    if (zoom >= kMinZoom)
        ApplyZoom(zoom);
}

// ---- the mouse on the picture ---------------------------------------------------

void TImgPick::Image1MouseDown(QMouseEvent *event)
{
    // The press fixes the mode for the whole drag, and the pan counts from the screen point of the
    // press.
    MouseMode = ModeOf(event->button());
    PanAnchor = event->globalPosition().toPoint();
}

void TImgPick::Image1MouseMove(QMouseEvent *event)
{
    if (MouseMode == kModePan) {
        // Screen coordinates: the view moves under the pointer while it
        // pans, so its own coordinates would count each step twice.
        const QPoint at = event->globalPosition().toPoint();
        QScrollBar *horizontal = ScrollBox1->horizontalScrollBar();
        QScrollBar *vertical = ScrollBox1->verticalScrollBar();
        // A move from screen x 100 to 105 adds 5 to the horizontal value, and the anchor becomes
        // 105. The scroll bar keeps the value within its range.
        horizontal->setValue(horizontal->value() + at.x() - PanAnchor.x());
        vertical->setValue(vertical->value() + at.y() - PanAnchor.y());
        PanAnchor = at;
        return;
    }
    // With the left button held the readout keeps the colour the release will add; with the middle
    // button nothing changes.
    if (MouseMode != kModePick)
        return;
    // The picture's own pixel, not the screen's: other windows and display
    // scaling do not change what is read. The position is the device pixel
    // in the zoomed view, as fine as the pointer goes.
    const QPoint pos = Image1->DevicePixelOf(event);
    TColor color;
    // Outside the picture the readout keeps its last colour.
    if (!Image1->ColorAt(pos, color))
        return;
    // The colour a left click adds to the list.
    FPickedColor = color;
    Panel8->SetColor(color);
    int r, g, b, h, s, br;
    TColorModel::SplitColor(color, r, g, b);
    TColorModel::RgbToHsb(r, g, b, h, s, br);
    LabelRGB->setText(QStringLiteral("RGB : %1 , %2 , %3").arg(r).arg(g).arg(b));
    LabelHSB->setText(QStringLiteral("HSB : %1 , %2 , %3").arg(h).arg(s).arg(br));
    LabelXY->setText(QStringLiteral("X : %1 , Y : %2").arg(pos.x()).arg(pos.y()));
}

void TImgPick::Image1MouseUp(QMouseEvent *event)
{
    // A left release adds a colour only inside the view, so a press that ends off the picture adds
    // nothing. The colour added is the one read before the press, since the readout stays still
    // while the button is held.
    if (event->button() == Qt::LeftButton && Image1->rect().contains(event->position().toPoint()))
        Image1Click();
    // Every release, of any button, returns to reading colours.
    MouseMode = kModePick;
}

void TImgPick::Image1Click()
{
    ColorList1->AddColor(FPickedColor);
}

// ---- saving and closing ------------------------------------------------------------

void TImgPick::SpeedButton3Click()
{
    TToolHost *host = ToolHost();
    // Cancelled, or the list could not be written (reported): the colours
    // stay here.
    if (!host->AddToCurrentSwatch([this](TColorList &swatches) { AppendListToMainSwatch(ColorList1, swatches); }))
        return;
    // The main window is brought forward only once the colours have been handed over.
    host->RaiseMainWindow();
    // Emptied, the list lets the window close without asking.
    ColorList1->ClearAll(false);
    // The close passes FormCloseQuery without a question, because the list is now empty.
    close();
}

bool TImgPick::FormCloseQuery()
{
    // An empty list closes at once; otherwise only a Yes lets the window close.
    return ColorList1->Count() == 0
        || ToolHost()->ShowMessageBox(QStringLiteral("已有擷取顏色，確定放棄嗎？"), ProductName(),
                                      MB_YESNO | MB_ICONWARNING)
               == IDYES;
}

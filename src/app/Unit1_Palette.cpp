// The web palette pop-up and the gradient strip: two small colour choosers
// of the main window. The palette frames the cell under the mouse and a click
// takes its colour; the strip blends the start panel's colour into the end
// panel's and a click takes the colour under the mouse.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include "app/Unit1.h"
#include "controls/ColorTrackBar_Frame.h"
#include "core/Functions.h"
#include "core/WebPalette.h"
#include "platform/core/ColorConvert.h"
#include "platform/EventHook.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"

namespace {

// Where a hidden palette panel or frame is parked.
constexpr int kParked = -500;
constexpr int kFrameSize = 12;
// The frame's tag when it frames no colour.
constexpr int kNoTag = -1;

void Park(QWidget *widget)
{
    widget->move(kParked, widget->y());
}

TColor PixelColour(const QImage &picture, QPoint at)
{
    return FromQColor(picture.pixelColor(at));
}

// Frames the palette cell under a point of Image2; the frame's tag takes the
// cell's colour. False where no cell is.
bool FrameCell(TMainForm &form, int x, int y)
{
    const auto cell = WebPaletteCellAt(QPoint(x, y));
    if (!cell)
        return false;
    form.Shape1->move(form.Image2->pos() + cell->Frame);
    form.Shape1->setProperty("Tag", PixelColour(form.Image2->Picture, cell->Pixel));
    return true;
}

} // namespace

// ---- construction -------------------------------------------------------------

void TMainForm::CreateWebPalette()
{
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kParked, Panel1->y(), 208, 177);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    // Focus stays in the panel while the user works in it; losing it hides
    // the panel.
    Panel1->setFocusPolicy(Qt::ClickFocus);
    Panel1->raise();
    SpeedButton5->setToolTip(QStringLiteral("網頁216安全色色盤"));

    Image2 = new TColorTrackBar::TImageBox(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(4, 26, kWebPictureWidth, kWebPictureHeight);
    Image2->setAttribute(Qt::WA_OpaquePaintEvent);
    Image2->setMouseTracking(true);
    Image2->OnMouseMove = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        Image2MouseMove(at.x(), at.y());
    };
    Image2->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        Image1MouseDown(e->button(), at.x(), at.y());
    };

    Shape1 = new TShape(Panel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(kParked, 0, kFrameSize, kFrameSize);
    Shape1->SetPen(0xFFFFFF);
    Shape1->SetNoFill();
    Shape1->setProperty("Tag", kNoTag);

    Image7 = new QToolButton(Panel1);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setToolTip(QStringLiteral("關閉網頁色盤"));
    Image7->setText(QStringLiteral("×"));
    Image7->setAutoRaise(true);
    Image7->setGeometry(190, 5, 13, 13);

    connect(SpeedButton5, &QToolButton::clicked, this, &TMainForm::SpeedButton5Click);
    connect(Image7, &QToolButton::clicked, this, &TMainForm::SpeedButton5Click);
    for (QRadioButton *button : {RadioButton1, RadioButton2})
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButton1Click(button); });
    connect(qApp, &QApplication::focusChanged, FApplicationHooks, [this](QWidget *old, QWidget *now) {
        const auto inPanel = [this](QWidget *w) { return w && (w == Panel1 || Panel1->isAncestorOf(w)); };
        if (inPanel(old) && !inPanel(now))
            Panel1Exit();
    });
}

void TMainForm::CreateGradientStrip()
{
    ImageGradually->setObjectName(QStringLiteral("ImageGradually"));
    ImageGradually->setAttribute(Qt::WA_OpaquePaintEvent);
    ImageGradually->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ImageGraduallyMouseDown(e->button(), at.x(), at.y());
    };

    PopupMenu5 = new QMenu(this);
    N62 = PopupMenu5->addAction(QStringLiteral("黑色"));
    N63 = PopupMenu5->addAction(QStringLiteral("白色"));
    for (QAction *item : {N62, N63})
        connect(item, &QAction::triggered, this, [this, item] { N62Click(item); });

    for (TColorPanel *panel : {Panel9, Panel10}) {
        connect(panel, &TColorPanel::Clicked, this, [this, panel] { Panel9Click(panel); });
        // Our own pop-up after the right button's release, so that the
        // panel's colour changes before the menu opens.
        panel->setContextMenuPolicy(Qt::PreventContextMenu);
        new EventHook(panel, QEvent::MouseButtonRelease, [this, panel](QObject *, QEvent *event) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::RightButton)
                return false;
            if (panel == Panel9)
                Panel9MouseUp(mouse->button());
            else
                Panel10MouseUp(mouse->button());
            Panel9ContextPopup(panel);
            PopupMenu5->popup(mouse->globalPosition().toPoint());
            return true;
        });
    }
    connect(SpeedButton11, &QToolButton::clicked, this, &TMainForm::SpeedButton11Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TMainForm::SpeedButton12Click);
}

// ---- the web palette ------------------------------------------------------------

void TMainForm::DrawWebPalette(TColorTrackBar::TImageBox *image, int kind)
{
    Park(Shape1);
    image->Picture = WebPalettePicture(kind);
    image->resize(image->Picture.size());
    image->update();
}

void TMainForm::RadioButton1Click(QRadioButton *sender)
{
    DrawWebPalette(Image2, sender->property("Tag").toInt());
}

void TMainForm::SpeedButton5Click()
{
    const QPoint button = SpeedButton5->mapTo(Panel1->parentWidget(), QPoint(0, 0));
    if (Panel1->x() != button.x()) {
        Panel1->move(button.x(), button.y() + SpeedButton5->height());
        Panel1->raise();
        Panel1->setFocus();
    } else {
        Park(Panel1);
    }
    Park(Shape1);
}

void TMainForm::Panel1Exit()
{
    Park(Panel1);
}

void TMainForm::Image2MouseMove(int x, int y)
{
    FrameCell(*this, x, y);
}

void TMainForm::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    // The frame lies over the cell under the mouse, so a click there is a
    // click on the frame; elsewhere nothing is framed and nothing taken.
    if (FrameCell(*this, x, y))
        Shape1MouseDown(button);
}

void TMainForm::Shape1MouseDown(Qt::MouseButton button)
{
    const int tag = Shape1->property("Tag").toInt();
    if (button != Qt::LeftButton || tag == kNoTag)
        return;
    FColor.SetColor(tag);
    Park(Panel1);
}

// ---- the gradient strip -----------------------------------------------------------

void TMainForm::PaintGradient()
{
    QImage &picture = ImageGradually->Picture;
    if (picture.size() != ImageGradually->size())
        picture = QImage(ImageGradually->size(), QImage::Format_RGB32);
    const int rows = ImageGradually->height();
    QPainter painter(&picture);
    for (int y = 0; y < rows; ++y) {
        // Row y of `rows`: the last row stays one step short of the end colour.
        const TColor colour = ColorLineStep(Panel9->Color(), Panel10->Color(), y, rows);
        painter.setPen(ToQColor(colour));
        painter.drawLine(0, y, 15, y);
    }
    painter.end();
    ImageGradually->update();
}

void TMainForm::Panel9Click(TColorPanel *sender)
{
    FColor.SetColor(sender->Color());
}

void TMainForm::ImageGraduallyMouseDown(Qt::MouseButton, int x, int y)
{
    if (ImageGradually->Picture.valid(x, y))
        FColor.SetColor(PixelColour(ImageGradually->Picture, QPoint(x, y)));
}

void TMainForm::SpeedButton11Click()
{
    Panel9->SetColor(Panel8->Color());
    PaintGradient();
}

void TMainForm::SpeedButton12Click()
{
    Panel10->SetColor(Panel8->Color());
    PaintGradient();
}

void TMainForm::Panel9MouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    Panel9->SetColor(0x000000);
    PaintGradient();
}

void TMainForm::Panel10MouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    Panel10->SetColor(0xFFFFFF);
    PaintGradient();
}

void TMainForm::Panel9ContextPopup(TColorPanel *sender)
{
    PopupMenu5->setProperty("Tag", sender == Panel9 ? 9 : 10);
}

void TMainForm::N62Click(QAction *sender)
{
    auto *panel = findChild<TColorPanel *>(QStringLiteral("Panel%1").arg(PopupMenu5->property("Tag").toInt()));
    if (!panel)
        return;
    panel->SetColor(sender == N62 ? 0x000000 : 0xFFFFFF);
    PaintGradient();
}

#include "controls/ColorRing_Frame.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"
#include "platform/Widgets.h"

namespace {

constexpr int kFrameWidth = 316;
constexpr int kFrameHeight = 236;
constexpr int kInnerRadius = 25;
constexpr int kMainMarkerSize = 20;
constexpr int kSchemeMarkerSize = 14;
// Distance of the marker centres beyond the ring's outer edge.
constexpr int kMainMarkerGap = 14;
constexpr int kSchemeMarkerGap = 10;
constexpr TColor kDiscPen = 0xCCCCCC;

constexpr Extended kRadiansPerDegree = 0.017453292519943295L;
constexpr Extended kPi = 3.1415926535897932385L;

// The scheme markers of each style: how many, and their hue offsets for
// Shape1..Shape3.
struct TScheme
{
    int count;
    std::array<int, 3> offsets;
};
constexpr std::array<TScheme, 6> kSchemes{{
    {0, {}},
    {1, {180}},
    {2, {120, 240}},
    {3, {90, 180, 270}},
    {2, {30, 330}},
    {3, {180, 150, 210}},
}};

// Styles outside the table show no scheme markers.
const TScheme &SchemeOf(int style)
{
    static constexpr TScheme kNone{0, {}};
    return style >= 0 && style < static_cast<int>(kSchemes.size()) ? kSchemes[style] : kNone;
}

TColor HueColor(int h, int s, int b)
{
    int r, g, bl;
    TColorModel::HsbToRgb(h, s, b, r, g, bl);
    return TColorModel::MakeColor(r, g, bl);
}

// Negative angles (above the centre) count back from 360; the truncation is
// toward zero on both sides.
int HueOfAngle(float degrees)
{
    const int whole = static_cast<int>(degrees);
    return degrees < 0 ? 360 - std::abs(whole) : whole;
}

}  // namespace

TColorRing::TMarkerShape::TMarkerShape(QWidget *parent)
    : TMouseRelay(parent)
{
}

void TColorRing::TMarkerShape::SetBrush(TColor color)
{
    FBrushColor = color;
    update();
}

void TColorRing::TMarkerShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(FBrushColor));
    painter.drawEllipse(QRect(0, 0, width() - 1, height() - 1));
}

TColorRing::TColorRing(QWidget *parent)
    : QWidget(parent)
    , Image1(new TColorTrackBar::TImageBox(this))
    , ShapeMain(new TMarkerShape(this))
    , Shape1(new TMarkerShape(this))
    , Shape2(new TMarkerShape(this))
    , Shape3(new TMarkerShape(this))
    , Edit1(new QLineEdit(this))
    , UpDownH(new TUpDown(this))
    , PopupMenu1(new QMenu(this))
{
    setObjectName(QStringLiteral("ColorRing"));
    resize(kFrameWidth, kFrameHeight);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->installEventFilter(this);
    // The picture is painted white over its whole area.
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Image1->mapToGlobal(pos)); });
    Image1->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        Image1MouseDown(e->button(), at.x(), at.y());
    };

    ShapeMain->setObjectName(QStringLiteral("ShapeMain"));
    ShapeMain->resize(kMainMarkerSize, kMainMarkerSize);
    ShapeMain->setCursor(Qt::SizeAllCursor);
    ShapeMain->OnMouseDown = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ShapeMainMouseDown(e->button(), at.x(), at.y());
    };
    ShapeMain->OnMouseMove = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ShapeMainMouseMove(at.x(), at.y());
    };
    ShapeMain->OnMouseUp = [this](QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        ShapeMainMouseUp(e->button(), at.x(), at.y());
    };

    int number = 1;
    for (TMarkerShape *shape : {Shape1, Shape2, Shape3}) {
        shape->setObjectName(QStringLiteral("Shape%1").arg(number++));
        shape->resize(kSchemeMarkerSize, kSchemeMarkerSize);
        shape->setCursor(Qt::PointingHandCursor);
        shape->hide();
        shape->OnMouseDown = [this, shape](QMouseEvent *) { ShapeMouseDown(shape); };
    }

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(58, 67, 27, 21);

    UpDownH->setObjectName(QStringLiteral("UpDownH"));
    UpDownH->SetRange(0, 360);
    UpDownH->setGeometry(84, 67, 16, 21);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct
    {
        QAction *&item;
        const char *name;
        const char *caption;
        int tag;
    } jumps[] = {
        {N01, "N01", "設為 0 度", 0},
        {N901, "N901", "設為 90 度", 90},
        {N1802, "N1802", "設為 180 度", 180},
        {N2701, "N2701", "設為 270 度", 270},
    };
    for (const auto &jump : jumps) {
        jump.item = PopupMenu1->addAction(QString::fromUtf8(jump.caption));
        jump.item->setObjectName(QString::fromLatin1(jump.name));
        jump.item->setData(jump.tag);
        QAction *item = jump.item;
        connect(item, &QAction::triggered, this, [this, item] { PopMenuClick(item); });
    }
    N115 = PopupMenu1->addSeparator();
    N115->setObjectName(QStringLiteral("N115"));
    N1 = PopupMenu1->addAction(QStringLiteral("隨機值"), this, &TColorRing::N1Click);
    N1->setObjectName(QStringLiteral("N1"));
}

void TColorRing::resizeEvent(QResizeEvent *event)
{
    // Image1 fills the frame; its picture keeps the size it was painted at
    // until the next repaint.
    Image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool TColorRing::eventFilter(QObject *watched, QEvent *event)
{
    // A ring changed while hidden is painted as it shows. On a screen of
    // another density the same ring is painted anew for it; a marker drag
    // still holds every repaint back until it ends.
    if (watched == Image1 && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
        if (FRingOutdated
            || (event->type() == QEvent::Paint && !FDragging && !Image1->Picture.isNull()
                && Image1->Picture.devicePixelRatio() != Image1->devicePixelRatioF()))
            PaintRing();
    }
    return QWidget::eventFilter(watched, event);
}

void TColorRing::SetHSB(int h, int s, int b)
{
    if (h == FHue && s == FSat && b == FBright)
        return;
    FHue = h;
    FSat = s;
    FBright = b;
    // A marker drag repaints nothing until it ends: the ring's colours do
    // not depend on the hue, and the markers already follow the mouse.
    if (!FDragging) {
        PaintRing();
        PlaceMarkers();
    }
}

void TColorRing::SetStyle(qint16 style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    const int n = SchemeOf(style).count;
    TMarkerShape *shapes[] = {Shape1, Shape2, Shape3};
    for (int i = 1; i <= 3; ++i)
        shapes[i - 1]->setVisible(i <= n);
    PlaceMarkers();
}

void TColorRing::PaintRing()
{
    // Painted at the screen's own density, so that a display scale above 1
    // shows smooth steps rather than a 1x picture blown up; the painter
    // works in window coordinates all the same.
    FRingOutdated = !Image1->isVisible();
    if (FRingOutdated)
        return;
    QImage &picture = Image1->Picture;
    const qreal ratio = Image1->devicePixelRatioF();
    const QSize size = (QSizeF(Image1->size()) * ratio).toSize();
    if (picture.size() != size || picture.devicePixelRatio() != ratio) {
        picture = QImage(size, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
    }
    picture.fill(Qt::white);

    // GDI ellipses exclude their right and bottom edges.
    const auto ellipse = [this](int radius) {
        return QRect(FCentre.x() - radius, FCentre.y() - radius, 2 * radius - 1, 2 * radius - 1);
    };

    QPainter canvas(&picture);
    // The spokes are two pixels wide with square ends and stand on truncated
    // points: unclipped, their ends would show beside the outline. Clipped
    // to the outline's middle, they end under it.
    QPainterPath band;
    band.addEllipse(QRectF(ellipse(FRadius)));
    canvas.setClipPath(band);
    const int s = FFollowSB ? FSat : 100;
    const int b = FFollowSB ? FBright : 100;
    for (int i = 0; i <= 359; ++i) {
        FLastAngle = static_cast<float>(i);
        canvas.setPen(QPen(ToQColor(HueColor(i, s, b)), 2));
        canvas.drawLine(FCentre, PolarPoint(FLastAngle, FRadius, FCentre));
    }
    canvas.setClipping(false);

    canvas.setBrush(Qt::white);
    canvas.setPen(QPen(ToQColor(kDiscPen), 1));
    canvas.drawEllipse(ellipse(kInnerRadius));
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(ToQColor(kDiscPen), 3));
    canvas.drawEllipse(ellipse(FRadius));
    canvas.end();
    Image1->update();
}

void TColorRing::PlaceMarkers()
{
    PlaceMarker(ShapeMain, FHue);
    TMarkerShape *shapes[] = {Shape1, Shape2, Shape3};
    const TScheme &scheme = SchemeOf(FStyle);
    for (int i = 0; i < scheme.count; ++i)
        PlaceMarker(shapes[i], (FHue + scheme.offsets[i]) % 360);
}

void TColorRing::PlaceMarker(TMarkerShape *shape, int hue)
{
    const int radius = FRadius + (shape == ShapeMain ? kMainMarkerGap : kSchemeMarkerGap);
    const QPoint p = PolarPoint(static_cast<float>(hue), radius, FCentre);
    shape->move(p.x() - shape->width() / 2, p.y() - shape->height() / 2);
    shape->SetBrush(HueColor(hue, FSat, FBright));
    shape->Tag = hue;
}

float TColorRing::AngleOfPoint(QPoint centre, QPoint point)
{
    const int dx = point.x() - centre.x();
    const int dy = point.y() - centre.y();
    const Extended r = DistanceOf(centre, point);
    // The centre has no direction; 0 keeps the arithmetic below defined.
    if (r == 0)
        return 0.0f;
    const float t = std::clamp(static_cast<float>(dx / r), -1.0f, 1.0f);
    const Extended a = std::acos(static_cast<Extended>(t));
    float degrees = a == 0 ? 0.0f : static_cast<float>(180 / (kPi / a));
    if (dy < 0)
        degrees = -degrees;
    else if (dy == 0 && dx < 0)
        degrees = 180.0f;
    return degrees;
}

Extended TColorRing::DistanceOf(QPoint centre, QPoint point)
{
    const Extended dx = point.x() - centre.x();
    const Extended dy = point.y() - centre.y();
    return std::sqrt(dx * dx + dy * dy);
}

QPoint TColorRing::PolarPoint(float degrees, int radius, QPoint centre)
{
    FRadians = static_cast<float>(degrees * kRadiansPerDegree);
    const Extended a = FRadians;
    return QPoint(static_cast<int>(std::cos(a) * radius + centre.x()),
                  static_cast<int>(std::sin(a) * radius + centre.y()));
}

void TColorRing::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const QPoint mouse(x, y);
    const int d = static_cast<int>(DistanceOf(FCentre, mouse));
    // Only the colour band between the inner disc and the outer edge picks.
    if (d >= FRadius - kInnerRadius && d <= FRadius)
        TakeHue(HueOfAngle(AngleOfPoint(FCentre, mouse)));
}

void TColorRing::ShapeMainMouseDown(Qt::MouseButton, int, int)
{
    // The drag records its final colour once, at the release.
    if (FDocument)
        FDocument->FSuppressHistory = true;
    FDragging = true;
}

void TColorRing::ShapeMainMouseMove(int x, int y)
{
    if (!FDragging)
        return;
    const QPoint p(ShapeMain->x() + x, ShapeMain->y() + y);
    // The centre has no direction: the hue stays as it is.
    if (p == FCentre)
        return;
    FLastAngle = static_cast<float>(static_cast<int>(AngleOfPoint(FCentre, p)));
    FHue = HueOfAngle(FLastAngle);
    PlaceMarkers();
    // The owner's field handlers stand still while the hue is applied and
    // written into Edit1.
    if (FDocument) {
        FDocument->FColorChangeDone = false;
        FDocument->Model().SetH(FHue);
    }
    Edit1->setText(QString::number(FHue));
    if (FDocument)
        FDocument->FColorChangeDone = true;
}

void TColorRing::ShapeMainMouseUp(Qt::MouseButton, int, int)
{
    if (FDocument) {
        FDocument->FSuppressHistory = false;
        FDocument->AddToHistory(FDocument->Color(), true, true);
    }
    FDragging = false;
}

void TColorRing::ShapeMouseDown(TMarkerShape *sender)
{
    TakeHue(sender->Tag);
}

void TColorRing::PopMenuClick(QAction *sender)
{
    TakeHue(sender->data().toInt());
}

void TColorRing::N1Click()
{
    // Only the text: the owner applies it, and its change handler's SetHSB
    // stores the hue and places the markers.
    Edit1->setText(QString::number(QRandomGenerator::global()->bounded(0, 360)));
}

void TColorRing::TakeHue(int hue)
{
    FHue = hue;
    PlaceMarkers();
    Edit1->setText(QString::number(hue));
}

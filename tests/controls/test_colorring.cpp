/*
 * Tests TColorRing, the hue ring: its layout and starting fields, the jump menu, the arithmetic
 * that turns points into hues and hues into marker positions, the painted band and the scheme
 * markers for each style. Owner shows a ring and collects every text the ring writes into Edit1.
 * MainOwner adds a FakeMainForm so that these texts set the model's hue and each colour change
 * comes back through SetHSB. It is also added to history unless suppressHistory is set, which is
 * how a marker drag ends up recording once at the release. ExpectRing, ShowsHueNear and Outside
 * read the painted pixels.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "controls/ColorRing_Frame.h"
#include "core/Unit_maincolor.h"
#include "platform/core/ColorConvert.h"
#include "platform/Widgets.h"
#include "support/FakeMainForm.h"

namespace {

// Centre of the ring in Image1's window pixels: the outer outline lies 50 from it and the inner
// disc 25.
constexpr QPoint kCentre(77, 77);

// Expected colour for an HSB triple, made with TColorModel's own conversion.
TColor HueColor(int h, int s, int b)
{
    int r, g, bl;
    TColorModel::HsbToRgb(h, s, b, r, g, bl);
    return TColorModel::MakeColor(r, g, bl);
}

// A ring shown in a window, with the hue texts that reached its owner.
struct Owner
{
    Owner()
    {
        // The connection is made before the window is shown, so every later text (from clicks,
        // menu jumps or drags) lands in texts.
        QObject::connect(ring.Edit1, &QLineEdit::textChanged, [this](const QString &text) { texts.append(text); });
        ring.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ring));
    }

    // A grab of Image1 as drawn; at a device pixel ratio above 1 its size is in device pixels,
    // matching Picture.
    QImage Shot() { return ring.Image1->grab().toImage(); }

    TColorRing ring;
    QStringList texts;
};

// Owner plus the main window's side of the hue: the ring is handed the
// colour document, its text goes to the model's hue, and every change of the
// colour comes back through SetHSB and is recorded unless a drag holds the
// history back, as the change handler does. `refreshes` counts the
// refreshes of a window that follows the colour.
struct MainOwner : Owner
{
    explicit MainOwner(TColor start)
    {
        // The start colour is set and pushed to the ring before the change handler is connected,
        // so it is never recorded in history.
        ring.SetColorDocument(&main.document);
        main.model.SetColor(start);
        Refresh();
        // Mirrors the main window's change handler: every colour change refreshes the ring and,
        // outside a drag, adds the colour to history.
        QObject::connect(&main.document, &TColorDocument::colorChanged, [this] {
            Refresh();
            if (!main.suppressHistory)
                main.document.AddToHistory(main.model.GetColor(), true, true);
        });
        // A second receiver: besides Owner's record, each hue text becomes the model's hue and so
        // comes back through colorChanged.
        QObject::connect(ring.Edit1, &QLineEdit::textChanged,
                         [this](const QString &text) { main.model.SetH(text.toInt()); });
        // refreshes counts the ColorInfo follower callbacks; the drag test expects none during the
        // moves and one at the release.
        main.document.Follow(TFollowerKind::ColorInfo, this, [this] { ++refreshes; });
    }
    void Refresh() { ring.SetHSB(main.model.GetH(), main.model.GetS(), main.model.GetBr()); }

    // Mouse events carry the point in the marker's coordinates at the moment
    // they arrive, as a real mouse does while the marker follows it.
    void PressMarker(Qt::MouseButton button = Qt::LeftButton)
    {
        // (10, 10) is the centre of the 20 x 20 marker; held remembers the button so moves and the
        // release report it.
        QTest::mousePress(ring.ShapeMain, button, Qt::NoModifier, QPoint(10, 10));
        held = button;
    }
    void MoveMouseTo(QPoint framePoint)
    {
        // Worked out at send time, because the marker moves after each event: the same frame point
        // gives a different local point each time.
        const QPoint local = framePoint - ring.ShapeMain->pos();
        // A move carries NoButton as its button and the held button in its buttons, as a real drag
        // does.
        QMouseEvent move(QEvent::MouseMove, local, ring.ShapeMain->mapToGlobal(local), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(ring.ShapeMain, &move);
    }
    void ReleaseMarker()
    {
        QTest::mouseRelease(ring.ShapeMain, held, Qt::NoModifier, QPoint(10, 10));
        held = Qt::NoButton;
    }

    FakeMainForm main;
    Qt::MouseButton held = Qt::NoButton;
    int refreshes = 0;
};

TEST(ColorRing, LaysOutTheFrameAsDesigned)
{
    TColorRing ring;
    EXPECT_EQ(ring.size(), QSize(316, 236));
    EXPECT_EQ(ring.Image1->geometry(), ring.rect());
    EXPECT_EQ(ring.ShapeMain->size(), QSize(20, 20));
    EXPECT_EQ(ring.ShapeMain->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(ring.ShapeMain->isVisibleTo(&ring));
    for (TColorRing::TMarkerShape *shape : {ring.Shape1, ring.Shape2, ring.Shape3}) {
        EXPECT_EQ(shape->size(), QSize(14, 14));
        EXPECT_EQ(shape->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(shape->isVisibleTo(&ring));
    }
    EXPECT_EQ(ring.Edit1->pos(), QPoint(58, 67));
    EXPECT_EQ(ring.Edit1->width(), 27);
    EXPECT_EQ(ring.UpDownH->pos(), QPoint(84, 67));
    EXPECT_EQ(ring.UpDownH->Min(), 0);
    EXPECT_EQ(ring.UpDownH->Max(), 360);

    // The -1 values are no valid hue, saturation or brightness, so the first SetHSB always finds
    // them changed.
    EXPECT_FALSE(ring.FDragging);
    EXPECT_EQ(ring.FStyle, 0);
    EXPECT_EQ(ring.FHue, -1);
    EXPECT_EQ(ring.FSat, -1);
    EXPECT_EQ(ring.FBright, -1);
    EXPECT_EQ(ring.FLastAngle, -1.0f);
    EXPECT_EQ(ring.FRadius, 50);
    EXPECT_EQ(ring.FCentre, kCentre);
    EXPECT_TRUE(ring.FFollowSB);

    ring.resize(154, 160);
    // Delivers the pending resize so that Image1 has followed the frame before it is checked.
    QApplication::sendPostedEvents();
    ring.show();
    EXPECT_EQ(ring.Image1->geometry(), QRect(0, 0, 154, 160));
}

TEST(ColorRing, MenuHoldsTheJumpsInOrder)
{
    TColorRing ring;
    // Four jumps, a separator and the random item, in this order.
    ASSERT_EQ(ring.PopupMenu1->actions(),
              (QList<QAction *>{ring.N01, ring.N901, ring.N1802, ring.N2701, ring.N115, ring.N1}));
    const struct
    {
        QAction *item;
        const char *caption;
        int tag;
    } jumps[] = {{ring.N01, "設為 0 度", 0},
                 {ring.N901, "設為 90 度", 90},
                 {ring.N1802, "設為 180 度", 180},
                 {ring.N2701, "設為 270 度", 270}};
    for (const auto &jump : jumps) {
        EXPECT_EQ(jump.item->text(), QString::fromUtf8(jump.caption));
        // Each jump keeps the hue it sets in its action data.
        EXPECT_EQ(jump.item->data().toInt(), jump.tag);
    }
    EXPECT_TRUE(ring.N115->isSeparator());
    EXPECT_EQ(ring.N1->text(), QStringLiteral("隨機值"));
}

TEST(ColorRing, ContextMenuOnTheImageOpensTheJumps)
{
    Owner owner;
    const QPoint at(120, 80);
    // A context menu event sent to Image1, not a right click on the band, opens PopupMenu1; it is
    // closed so it does not stay open.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, owner.ring.Image1->mapToGlobal(at));
    QApplication::sendEvent(owner.ring.Image1, &menu);
    EXPECT_TRUE(owner.ring.PopupMenu1->isVisible());
    owner.ring.PopupMenu1->close();
}

// Angles grow clockwise from the right; points above the centre give
// negative angles, whose hue counts back from 360 after truncation toward
// zero (so -88.57 is hue 272, not 271).
TEST(ColorRing, AngleOfPointFollowsTheRingArithmetic)
{
    // Each case gives the float angle and the hue a click there must set. A positive angle is
    // truncated, so (26, 15) at 29.98 gives 29, not 30; a negative one counts back from 360, so
    // (-26, -15) at -150.02 gives 360 - 150 = 210.
    const struct
    {
        QPoint offset;
        float angle;
        int hue;
    } cases[] = {
        {{30, 0}, 0.0f, 0},         {{0, 30}, 90.0f, 90},         {{-30, 0}, 180.0f, 180},
        {{0, -30}, -90.0f, 270},    {{20, 20}, 45.0f, 45},        {{-20, 20}, 135.0f, 135},
        {{-20, -20}, -135.0f, 225}, {{20, -20}, -45.0f, 315},     {{40, 1}, 1.4320383f, 1},
        {{40, -1}, -1.4320383f, 359}, {{26, 15}, 29.981638f, 29}, {{-26, -15}, -150.01836f, 210},
        {{1, -40}, -88.567902f, 272}, {{-1, 40}, 91.432098f, 91}, {{36, 35}, 44.193069f, 44},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
        // A fresh main form and ring for each case, so texts and history start empty.
        FakeMainForm main;
        Owner owner;
        owner.ring.SetColorDocument(&main.document);
        EXPECT_FLOAT_EQ(owner.ring.AngleOfPoint(kCentre, kCentre + c.offset), c.angle);
        // None of the cases expects hue 300, so each click must change the hue.
        owner.ring.SetHSB(300, 100, 100);
        QTest::mouseClick(owner.ring.Image1, Qt::LeftButton, Qt::NoModifier, kCentre + c.offset);
        EXPECT_EQ(owner.texts, QStringList{QString::number(c.hue)});
        EXPECT_EQ(owner.ring.FHue, c.hue);
        EXPECT_EQ(owner.ring.ShapeMain->Tag, c.hue);
        // A click is an ordinary change: the owner's handler records it.
        EXPECT_FALSE(main.suppressHistory);
        // Nothing here connects a change handler, so the history stays empty; the click leaves
        // suppressHistory clear, so the main window's handler would record it.
        EXPECT_TRUE(main.document.History().isEmpty());
    }
}

TEST(ColorRing, OnlyClicksOnTheColourBandPickAHue)
{
    // A click picks when its distance from the centre, truncated to a whole number, lies from 25
    // to 50 inclusive: (36, 36) at 50.9 picks, while (37, 36) at 51.6 does not.
    const struct
    {
        QPoint offset;
        bool picks;
    } cases[] = {
        {{0, 0}, false},   {{24, 0}, false},  {{18, 17}, false}, {{0, -24}, false}, // inner disc (< 25)
        {{25, 0}, true},   {{0, 25}, true},   {{-18, -18}, true},                    // 25, 25, 25.46
        {{50, 0}, true},   {{0, -50}, true},  {{36, 35}, true},  {{-35, 36}, true},  // 50, 50, 50.2
        {{36, 36}, true},                                                            // 50.9 truncates to 50
        {{51, 0}, false},  {{0, 51}, false},  {{37, 36}, false}, {{70, 70}, false},  // 51 and beyond
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
        Owner owner;
        // No picking case lands on hue 123, so a changed hue shows that a pick happened.
        owner.ring.SetHSB(123, 100, 100);
        const QPoint markerAt = owner.ring.ShapeMain->pos();
        QTest::mouseClick(owner.ring.Image1, Qt::LeftButton, Qt::NoModifier, kCentre + c.offset);
        EXPECT_EQ(owner.texts.size(), c.picks ? 1 : 0);
        EXPECT_EQ(owner.ring.FHue != 123, c.picks);
        // The marker moves only when a hue is picked.
        EXPECT_EQ(owner.ring.ShapeMain->pos() != markerAt, c.picks);
    }
}

TEST(ColorRing, OtherButtonsOnTheRingPickNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Owner owner;
        owner.ring.SetHSB(10, 100, 100);
        // Right and middle clicks on the band change neither the hue nor the texts; the menu is
        // closed in case the click opened it.
        QTest::mouseClick(owner.ring.Image1, button, Qt::NoModifier, kCentre + QPoint(0, 40));
        EXPECT_TRUE(owner.texts.isEmpty());
        EXPECT_EQ(owner.ring.FHue, 10);
        owner.ring.PopupMenu1->close();
    }
}

TEST(ColorRing, PolarPointTruncatesTheSinglePrecisionAngle)
{
    // The angle is kept in single precision, so 90 and 180 degrees land a
    // hair past the axis: the points truncate one pixel short (76, not 77;
    // 140, not 141).
    const struct
    {
        float degrees;
        int radius;
        QPoint point;
    } cases[] = {
        {0, 50, {127, 77}},   {45, 50, {112, 112}}, {90, 50, {76, 126}},  {180, 50, {27, 76}},
        {270, 50, {77, 27}},  {359, 50, {126, 76}}, {90, 64, {76, 140}},  {180, 64, {13, 76}},
        {120, 60, {46, 128}}, {210, 60, {25, 47}},  {300, 60, {106, 25}},
    };
    TColorRing ring;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(ring.PolarPoint(c.degrees, c.radius, kCentre), c.point);
        // FRadians keeps the last angle converted with the single-precision factor for pi / 180.
        EXPECT_FLOAT_EQ(ring.FRadians, c.degrees * 0.017453292f);
    }
    // DistanceOf gives a long double: (36, 35) is sqrt(2521), about 50.21, which the band test
    // counts as 50.
    EXPECT_EQ(ring.DistanceOf(kCentre, kCentre + QPoint(36, 35)), std::sqrt(2521.0L));
}

TEST(ColorRing, MarkersSitAroundTheRingWithTheStoredColour)
{
    // Style 3 puts Shape1..Shape3 at +90, +180, +270.
    const struct
    {
        int hue;
        // main and scheme hold top-left corners. The 20 x 20 main marker is centred at radius 64:
        // hue 90 gives PolarPoint (76, 140), minus 10 is (66, 130). The 14 x 14 scheme markers are
        // centred at radius 60, minus 7.
        QPoint main, scheme[3];
    } cases[] = {
        {0, {131, 67}, {{69, 129}, {10, 69}, {70, 10}}},
        {30, {122, 99}, {{39, 121}, {18, 40}, {99, 18}}},
        {90, {66, 130}, {{10, 69}, {70, 10}, {130, 70}}},
        {180, {3, 66}, {{70, 10}, {130, 70}, {69, 129}}},
        {270, {67, 3}, {{130, 70}, {69, 129}, {10, 69}}},
        {359, {130, 65}, {{71, 129}, {10, 71}, {68, 10}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hue);
        Owner owner;
        owner.ring.SetStyle(3);
        owner.ring.SetHSB(c.hue, 60, 80);
        EXPECT_EQ(owner.ring.ShapeMain->pos(), c.main);
        EXPECT_EQ(owner.ring.ShapeMain->Tag, c.hue);
        // The marker brushes use the hue with the ring's stored saturation and brightness, not
        // full colour.
        EXPECT_EQ(owner.ring.ShapeMain->BrushColor(), HueColor(c.hue, 60, 80));
        TColorRing::TMarkerShape *shapes[] = {owner.ring.Shape1, owner.ring.Shape2, owner.ring.Shape3};
        for (int i = 0; i < 3; ++i) {
            // Style 3 places hue + 90, + 180 and + 270, wrapped: hue 359 gives 89, 179 and 269.
            const int hue = (c.hue + 90 * (i + 1)) % 360;
            EXPECT_EQ(shapes[i]->pos(), c.scheme[i]) << "Shape" << i + 1;
            EXPECT_EQ(shapes[i]->Tag, hue);
            EXPECT_EQ(shapes[i]->BrushColor(), HueColor(hue, 60, 80));
        }
        // The marker shows its brush inside a black outline.
        const QImage marker = owner.ring.ShapeMain->grab().toImage();
        EXPECT_EQ(marker.pixel(10, 10), ToQRgb(HueColor(c.hue, 60, 80)));
        EXPECT_EQ(marker.pixel(10, 0), qRgb(0, 0, 0));
    }
}

TEST(ColorRing, EachStyleShowsItsSchemeMarkers)
{
    const struct
    {
        qint16 style;
        // Markers past the listed count are hidden; style 5 shows three, style 0 shows none.
        QList<int> offsets; // of the visible markers, Shape1 first
    } cases[] = {
        {1, {180}}, {2, {120, 240}}, {3, {90, 180, 270}}, {4, {30, 330}}, {5, {180, 150, 210}}, {0, {}},
    };
    Owner owner;
    owner.ring.SetHSB(100, 100, 100);
    TColorRing::TMarkerShape *shapes[] = {owner.ring.Shape1, owner.ring.Shape2, owner.ring.Shape3};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        owner.ring.SetStyle(c.style);
        EXPECT_EQ(owner.ring.FStyle, c.style);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shapes[i]->isVisible(), i < c.offsets.size()) << "Shape" << i + 1;
            if (i < c.offsets.size()) {
                EXPECT_EQ(shapes[i]->Tag, (100 + c.offsets[i]) % 360) << "Shape" << i + 1;
            }
        }
    }
    // Changing the style never writes a hue text.
    EXPECT_TRUE(owner.texts.isEmpty());
}

TEST(ColorRing, SchemeMarkerClickTakesItsHue)
{
    FakeMainForm main;
    Owner owner;
    owner.ring.SetColorDocument(&main.document);
    owner.ring.SetHSB(20, 100, 100);
    owner.ring.SetStyle(2);
    // Style 2 places 20 + 120 and 20 + 240, so Shape2 carries 260.
    ASSERT_EQ(owner.ring.Shape2->Tag, 260);
    QTest::mouseClick(owner.ring.Shape2, Qt::LeftButton, Qt::NoModifier, QPoint(7, 7));
    EXPECT_EQ(owner.texts, QStringList{QStringLiteral("260")});
    EXPECT_EQ(owner.ring.FHue, 260);
    EXPECT_EQ(owner.ring.ShapeMain->Tag, 260);
    // After the click the scheme is rebuilt around 260: 260 + 120 wraps to 20, and 260 + 240 wraps
    // to 140.
    EXPECT_EQ(owner.ring.Shape1->Tag, 20);
    EXPECT_EQ(owner.ring.Shape2->Tag, 140);
    EXPECT_FALSE(main.suppressHistory);
    EXPECT_TRUE(main.document.History().isEmpty());
}

TEST(ColorRing, MenuJumpsTakeTheirHue)
{
    Owner owner;
    owner.ring.SetHSB(45, 100, 100);
    const struct
    {
        QAction *item;
        int hue;
        QPoint marker;
    } cases[] = {{owner.ring.N901, 90, {66, 130}},
                 {owner.ring.N2701, 270, {67, 3}},
                 {owner.ring.N1802, 180, {3, 66}},
                 {owner.ring.N01, 0, {131, 67}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hue);
        owner.texts.clear();
        // trigger() runs the jump as if it were chosen from the menu; the texts are cleared so
        // each jump adds exactly one.
        c.item->trigger();
        EXPECT_EQ(owner.texts, QStringList{QString::number(c.hue)});
        EXPECT_EQ(owner.ring.FHue, c.hue);
        EXPECT_EQ(owner.ring.ShapeMain->pos(), c.marker);
    }
}

TEST(ColorRing, RandomJumpOnlyWritesAHueText)
{
    Owner owner;
    owner.ring.SetHSB(45, 100, 100);
    const QPoint markerAt = owner.ring.ShapeMain->pos();
    std::set<int> drawn;
    for (int i = 0; i < 20000; ++i) {
        owner.ring.N1->trigger();
        // Values stay within 0 to 359, even though UpDownH goes up to 360.
        const int v = owner.ring.Edit1->text().toInt();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 359);
        drawn.insert(v);
    }
    // The owner applies the text; the ring itself keeps its hue until then.
    EXPECT_EQ(owner.ring.FHue, 45);
    EXPECT_EQ(owner.ring.ShapeMain->pos(), markerAt);
    // So many draws reach both ends (a miss is below one in a billion).
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), 359);
}

// The colour of the spokes round one angle: the spokes end on truncated
// points and are two pixels wide, so a pixel at radius 38 may show a hue a
// few degrees away (one pixel there is 1.5 degrees).
bool ShowsHueNear(QRgb pixel, float degrees, int s, int b)
{
    for (int d = -4; d <= 4; ++d) {
        // The double modulo wraps negatives: degrees 0 with d = -3 gives -3, then 357.
        const int hue = ((static_cast<int>(std::lround(degrees)) + d) % 360 + 360) % 360;
        if (pixel == ToQRgb(HueColor(hue, s, b)))
            return true;
    }
    return false;
}

void ExpectRing(const QImage &shot, int s, int b)
{
    // Checks white at the centre, inside the disc, in the corners and past the outline. It also
    // checks grey outlines at 25 and 50 (49 below the centre) and the band hue at radius 38 every
    // 15 degrees.
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = ToQRgb(0xCCCCCC);
    EXPECT_EQ(shot.pixel(kCentre), white);
    EXPECT_EQ(shot.pixel(kCentre + QPoint(15, -10)), white);
    EXPECT_EQ(shot.pixel(2, 2), white);
    EXPECT_EQ(shot.pixel(150, 150), white);
    EXPECT_EQ(shot.pixel(kCentre + QPoint(60, 0)), white);
    // The grey outlines of the inner disc and of the ring.
    for (QPoint offset : {QPoint(0, -25), QPoint(-25, 0), QPoint(0, -50), QPoint(-50, 0), QPoint(0, 49)})
        EXPECT_EQ(shot.pixel(kCentre + offset), grey) << offset.x() << "," << offset.y();
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = degrees * 3.14159265f / 180;
        // Sample points are rounded, while the spokes end on truncated points, which is why
        // ShowsHueNear allows a few degrees.
        const QPoint p = kCentre + QPoint(std::lround(38 * std::cos(a)), std::lround(38 * std::sin(a)));
        EXPECT_TRUE(ShowsHueNear(shot.pixel(p), degrees, s, b))
            << "at " << degrees << " degrees: " << std::hex << shot.pixel(p);
    }
}

// Hidden (its page not shown), the ring is painted when it shows: the
// picture holds the colours it was last given before anything is drawn.
TEST(ColorRing, ChangedWhileHiddenIsPaintedAsItShows)
{
    Owner owner;
    owner.ring.SetHSB(10, 100, 100);
    owner.ring.hide();
    owner.ring.SetHSB(10, 40, 70);
    owner.ring.show();
    // Picture is read before any grab, so it already holds the new colours from the show itself.
    ExpectRing(owner.ring.Image1->Picture, 40, 70);
    ExpectRing(owner.Shot(), 40, 70);
}

TEST(ColorRing, PaintsTheHuesWithTheStoredSaturationAndBrightness)
{
    Owner owner;
    owner.ring.SetHSB(10, 100, 100);
    // After this paint FLastAngle reads 359; during a drag it holds the truncated mouse angle
    // instead.
    EXPECT_EQ(owner.ring.FLastAngle, 359.0f);
    ExpectRing(owner.Shot(), 100, 100);

    owner.ring.SetHSB(10, 40, 70);
    ExpectRing(owner.Shot(), 40, 70);
}

// The pixels that white reaches from the picture's corner without crossing
// a painted one: everything outside the ring's outline.
std::vector<bool> Outside(const QImage &shot)
{
    const QRgb white = qRgb(255, 255, 255);
    // A four-connected flood fill through white pixels from (0, 0), using an explicit stack; cells
    // are indexed as y * width + x.
    std::vector<bool> outside(shot.width() * shot.height());
    std::vector<QPoint> pending{QPoint(0, 0)};
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (!shot.rect().contains(p) || outside[p.y() * shot.width() + p.x()] || shot.pixel(p) != white)
            continue;
        outside[p.y() * shot.width() + p.x()] = true;
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            pending.push_back(p + step);
    }
    return outside;
}

TEST(ColorRing, TheBandStaysWithinItsOutline)
{
    Owner owner;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = ToQRgb(0xCCCCCC);
    const struct
    {
        int hue, s, b;
        bool followSB;
    } cases[] = {{10, 100, 100, true}, {200, 40, 70, true}, {0, 0, 0, true}, {90, 30, 30, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << "," << c.s << "," << c.b << " follows " << c.followSB);
        // The field is set directly and PaintRing is called, so each case is painted under its own
        // flag even where SetHSB alone would not repaint.
        owner.ring.FFollowSB = c.followSB;
        owner.ring.SetHSB(c.hue, c.s, c.b);
        owner.ring.PaintRing();
        // Converted to RGB32 so pixels compare as plain colours against qRgb values.
        const QImage shot = owner.Shot().convertToFormat(QImage::Format_RGB32);
        const std::vector<bool> outside = Outside(shot);
        // The fill must reach past the outline and must not reach the centre, or the outline has a
        // gap.
        ASSERT_TRUE(outside[kCentre.y() * shot.width() + kCentre.x() + 60]);
        ASSERT_FALSE(outside[kCentre.y() * shot.width() + kCentre.x()]);

        // Every pixel that touches the outside, even at a corner, is white or
        // the outline's grey: the outline closes the band off.
        int stray = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (!outside[y * shot.width() + x])
                    continue;
                // All eight neighbours count, so a band pixel touching the outside only at a
                // corner is a stray; all are counted, and the first five are reported.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint n(x + dx, y + dy);
                        if (!shot.rect().contains(n))
                            continue;
                        const QRgb pixel = shot.pixel(n);
                        if (pixel != white && pixel != grey && ++stray <= 5)
                            ADD_FAILURE() << "colour " << std::hex << pixel << std::dec << " at " << n.x() << ","
                                          << n.y() << " beside the outside at " << x << "," << y;
                    }
                }
            }
        }
        EXPECT_EQ(stray, 0);

        // Within, the band still fills the ring from the inner disc to the
        // outline.
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const double d = std::hypot(x - kCentre.x(), y - kCentre.y());
                // The checked band stops three pixels short of the inner outline and four short of
                // the outer one.
                if (d >= 28 && d <= 46) {
                    const QRgb pixel = shot.pixel(x, y);
                    EXPECT_TRUE(pixel != white && pixel != grey) << x << "," << y;
                }
            }
        }
    }
}

// The ring is painted at its screen's density: at scale 2 its picture holds
// 2 x 2 device pixels per window pixel, and along the outline the device
// pixels within such a square differ, where a 1x picture blown up would
// show stair steps of whole squares. (This test also runs at scale 2.)
TEST(ColorRing, PaintsAtTheDevicePixelsOfItsScreen)
{
    Owner owner;
    owner.ring.SetHSB(10, 100, 100);
    const qreal ratio = owner.ring.Image1->devicePixelRatioF();
    const QImage &picture = owner.ring.Image1->Picture;
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    // At ratio 2, the 316 x 236 frame gives a 632 x 472 picture.
    EXPECT_EQ(picture.size(), owner.ring.Image1->size() * ratio);

    const QImage shot = owner.Shot().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size());
    // The hues where they belong, read at device pixels.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = degrees * 3.14159265f / 180;
        // The sample is placed in window pixels and scaled to device pixels; toPoint rounds.
        const QPoint p = ((QPointF(kCentre) + QPointF(38 * std::cos(a), 38 * std::sin(a))) * ratio).toPoint();
        EXPECT_TRUE(ShowsHueNear(shot.pixel(p), degrees, 100, 100)) << "at " << degrees << " degrees";
    }
    // Squares of 2 x 2 device pixels on the outer outline that are not of
    // one colour: everywhere along the circle, unless it was blown up.
    int mixed = 0, squares = 0;
    for (int y = 0; y + 1 < shot.height(); y += 2) {
        for (int x = 0; x + 1 < shot.width(); x += 2) {
            // The centre of each 2 x 2 square, mapped back to window pixels; only squares within 2
            // of the outer outline count.
            const double d = std::hypot((x + 1) / ratio - kCentre.x(), (y + 1) / ratio - kCentre.y());
            if (std::abs(d - 50) > 2)
                continue;
            ++squares;
            const QRgb first = shot.pixel(x, y);
            if (shot.pixel(x + 1, y) != first || shot.pixel(x, y + 1) != first || shot.pixel(x + 1, y + 1) != first)
                ++mixed;
        }
    }
    EXPECT_GT(mixed, squares / 4) << mixed << " of " << squares;

    // A picture left from a screen of another density is painted anew for
    // this one before it is shown.
    owner.ring.Image1->Picture.setDevicePixelRatio(ratio + 1);
    owner.ring.Image1->repaint();
    EXPECT_EQ(owner.ring.Image1->Picture.devicePixelRatio(), ratio);
    EXPECT_EQ(owner.Shot().convertToFormat(QImage::Format_RGB32), shot);
}

TEST(ColorRing, UnchangedValuesDoNotRepaint)
{
    Owner owner;
    owner.ring.SetHSB(10, 40, 70);
    owner.ring.FFollowSB = false;
    // The same values after the flag change do not repaint, so the band keeps the 40, 70 colours
    // that an independent ring would not paint.
    owner.ring.SetHSB(10, 40, 70);
    QApplication::processEvents();
    ExpectRing(owner.Shot(), 40, 70);

    // A changed hue repaints, now in full colour because the flag is off.
    owner.ring.SetHSB(11, 40, 70);
    ExpectRing(owner.Shot(), 100, 100);
}

TEST(ColorRing, IndependentRingKeepsFullColoursWhileMarkersFollow)
{
    Owner owner;
    owner.ring.FFollowSB = false;
    owner.ring.SetStyle(1);
    for (int sb : {30, 55, 90}) {
        SCOPED_TRACE(sb);
        owner.ring.SetHSB(200, sb, sb);
        ExpectRing(owner.Shot(), 100, 100);
        EXPECT_EQ(owner.ring.ShapeMain->BrushColor(), HueColor(200, sb, sb));
        // Style 1's opposite marker has hue 200 + 180, wrapped to 20, with the followed saturation
        // and brightness.
        EXPECT_EQ(owner.ring.Shape1->BrushColor(), HueColor(20, sb, sb));
    }
    // Switched back by the owner, who repaints at once.
    owner.ring.FFollowSB = true;
    // Nothing repaints when the flag is set back; PaintRing uses the last stored values, 90 and
    // 90.
    owner.ring.PaintRing();
    ExpectRing(owner.Shot(), 90, 90);
}

TEST(ColorRing, DraggingTheMarkerSetsTheHueAndRecordsOnceAtTheRelease)
{
    MainOwner owner(0x000000FF); // red: hue 0, 100, 100
    owner.ring.SetStyle(1);
    ASSERT_EQ(owner.ring.FHue, 0);

    owner.PressMarker();
    // The press starts the drag and holds history back until the release.
    EXPECT_TRUE(owner.ring.FDragging);
    EXPECT_TRUE(owner.main.suppressHistory);

    const struct
    {
        QPoint offset;
        int hue;
        QPoint marker;
    } moves[] = {
        {{0, 64}, 90, {66, 130}},   {{-64, 0}, 180, {3, 66}},  {{1, -40}, 272, {69, 3}},
        {{40, -1}, 359, {130, 65}}, {{90, 3}, 1, {130, 68}},   {{30, 30}, 45, {112, 112}},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.hue);
        owner.MoveMouseTo(kCentre + m.offset);
        EXPECT_EQ(owner.ring.FHue, m.hue);
        EXPECT_EQ(owner.main.model.GetH(), m.hue);
        EXPECT_EQ(owner.ring.Edit1->text(), QString::number(m.hue));
        EXPECT_EQ(owner.ring.ShapeMain->pos(), m.marker);
        EXPECT_EQ(owner.ring.Shape1->Tag, (m.hue + 180) % 360);
        // FLastAngle keeps the signed angle truncated, so (1, -40) leaves -88 there while the hue
        // is 272.
        EXPECT_EQ(owner.ring.FLastAngle, std::trunc(owner.ring.AngleOfPoint(kCentre, kCentre + m.offset)));
        EXPECT_TRUE(owner.main.suppressHistory);
    }
    EXPECT_TRUE(owner.main.document.History().isEmpty());
    // Follower windows are not refreshed while the drag goes on.
    EXPECT_EQ(owner.refreshes, 0);

    owner.ReleaseMarker();
    EXPECT_FALSE(owner.ring.FDragging);
    EXPECT_FALSE(owner.main.suppressHistory);
    // Exactly one entry: the colour at the release, however many moves came before.
    EXPECT_EQ(owner.main.document.History(), QList<TColor>{owner.main.model.GetColor()});
    EXPECT_EQ(owner.main.model.GetColor(), HueColor(45, 100, 100));
    EXPECT_EQ(owner.refreshes, 1) << "the windows that follow the colour are refreshed";
}

TEST(ColorRing, PressAndReleaseRecordsTheCurrentColourOnce)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        MainOwner owner(0x00336699);
        const int hue = owner.ring.FHue;
        owner.PressMarker(button);
        EXPECT_TRUE(owner.main.suppressHistory);
        owner.ReleaseMarker();
        EXPECT_FALSE(owner.main.suppressHistory);
        // A press and release with no move still records the current colour once, for either
        // button, and writes no text.
        EXPECT_EQ(owner.main.document.History(), QList<TColor>{0x00336699});
        EXPECT_EQ(owner.refreshes, 1);
        EXPECT_EQ(owner.ring.FHue, hue);
        EXPECT_TRUE(owner.texts.isEmpty());
    }
}

TEST(ColorRing, MovesWithoutAPressAreIgnored)
{
    MainOwner owner(0x000000FF);
    // The button is set as held without a press on the marker, so the move carries a pressed
    // button but no drag has started.
    owner.held = Qt::LeftButton;
    owner.MoveMouseTo(kCentre + QPoint(0, 64));
    EXPECT_EQ(owner.ring.FHue, 0);
    EXPECT_EQ(owner.main.model.GetH(), 0);
    EXPECT_TRUE(owner.texts.isEmpty());
}

TEST(ColorRing, DragToTheCentreKeepsTheHue)
{
    MainOwner owner(0x000000FF);
    owner.PressMarker();
    owner.MoveMouseTo(kCentre + QPoint(-64, 0));
    ASSERT_EQ(owner.ring.FHue, 180);
    const QPoint markerAt = owner.ring.ShapeMain->pos();
    const TColor colour = owner.main.model.GetColor();
    owner.texts.clear();

    // Exactly at the centre the angle is 0, but the hue, colour and marker all stay as they were.
    owner.MoveMouseTo(kCentre);
    EXPECT_EQ(owner.ring.FHue, 180);
    EXPECT_EQ(owner.main.model.GetColor(), colour);
    EXPECT_EQ(owner.ring.ShapeMain->pos(), markerAt);
    EXPECT_TRUE(owner.texts.isEmpty());
    EXPECT_EQ(owner.ring.AngleOfPoint(kCentre, kCentre), 0.0f);

    // The drag goes on from there.
    owner.MoveMouseTo(kCentre + QPoint(0, 10));
    EXPECT_EQ(owner.ring.FHue, 90);
    owner.ReleaseMarker();
    EXPECT_EQ(owner.main.document.History(), QList<TColor>{HueColor(90, 100, 100)});
}

TEST(ColorRing, ChangesDuringADragAreStoredWithoutRepainting)
{
    MainOwner owner(0x000000FF);
    ExpectRing(owner.Shot(), 100, 100);
    owner.PressMarker();
    owner.MoveMouseTo(kCentre + QPoint(0, 64));
    owner.main.model.SetS(40);
    // A change during the drag is stored, but neither the band nor the marker brush is repainted.
    EXPECT_EQ(owner.ring.FSat, 40);
    QApplication::processEvents();
    ExpectRing(owner.Shot(), 100, 100);
    EXPECT_EQ(owner.ring.ShapeMain->BrushColor(), HueColor(90, 100, 100));
    owner.ReleaseMarker();

    // The next change after the drag repaints with the stored values.
    owner.main.model.SetBr(80);
    ExpectRing(owner.Shot(), 40, 80);
    EXPECT_EQ(owner.ring.ShapeMain->BrushColor(), HueColor(90, 40, 80));
}

TEST(ColorRing, DragsWithoutAMainWindowStillMoveTheMarker)
{
    // No main window services exist in this test, yet the drag still moves the hue and writes its
    // text, and the release ends the drag.
    ASSERT_EQ(MainServices(), nullptr);
    Owner owner;
    owner.ring.SetHSB(0, 100, 100);
    QTest::mousePress(owner.ring.ShapeMain, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    const QPoint local = kCentre + QPoint(0, 64) - owner.ring.ShapeMain->pos();
    QMouseEvent move(QEvent::MouseMove, local, owner.ring.ShapeMain->mapToGlobal(local), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(owner.ring.ShapeMain, &move);
    QTest::mouseRelease(owner.ring.ShapeMain, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(owner.ring.FHue, 90);
    EXPECT_EQ(owner.texts, QStringList{QStringLiteral("90")});
    EXPECT_FALSE(owner.ring.FDragging);
}

}  // namespace

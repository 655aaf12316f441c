/*
 * Checks how TColorComboBox draws, by looking at pixels. SetUp fills the combo with the kItems
 * lines and shows the frame; tests then grab the popup view or the closed box as RGB32 images. The
 * helpers check each item's pixels against the pattern for its kind: a framed colour box, a grey
 * separator line, or text. Pixels are compared with alpha forced opaque, and each check reports at
 * most three wrong pixels. TearDown closes any popup a test opened. Other tests cover the
 * defaults, a settable item height and when the activated signal fires.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "controls/ColorComboBox_Frame.h"
#include "platform/core/ColorConvert.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
// TColor keeps red in the low byte, so this blue is red 0x45, green 0x88, blue 0xCC.
constexpr TColor kBlue = 0xCC8845;
constexpr TColor kDarkGrey = 0x666666;
constexpr TColor kGrey = 0xB0B0B0;

QRgb Rgb(TColor color)
{
    // Alpha is forced to 0xFF so comparisons with grabbed pixels look only at the colour bits.
    return ToQColor(color).rgb() | 0xFF000000u;
}

// The focus rectangle inverts the pixels below it.
QRgb Inverted(TColor color)
{
    // Masking keeps only the 24 colour bits; white 0xFFFFFF inverts to black 0.
    return Rgb(~color & 0xFFFFFF);
}

QImage Grab(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::string Hex(QRgb rgb)
{
    // Six zero-padded hex digits without alpha; for example, 0xFF0000FF gives "0000ff".
    return QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0').toStdString();
}

// The smallest rectangle holding every pixel of the colour.
QRect ExtentOf(const QImage &image, TColor color)
{
    // Starts as a null QRect; uniting it with 1x1 rects gives the bounding box. It stays empty
    // when the colour is absent, which callers assert against.
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == Rgb(color))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Pixels of the 1-pixel ring `inset` pixels inside `rect`.
QList<QPoint> Ring(const QRect &rect, int inset)
{
    // For example, a 20x16 rect at 0,0 with inset 1 gives a ring from (1,1) to (18,14).
    const QRect r = rect.adjusted(inset, inset, -inset, -inset);
    QList<QPoint> points;
    for (int x = r.left(); x <= r.right(); ++x)
        points << QPoint(x, r.top()) << QPoint(x, r.bottom());
    // The side loop skips the top and bottom rows, so the corners, already added by the row loop,
    // are not listed twice.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        points << QPoint(r.left(), y) << QPoint(r.right(), y);
    return points;
}

void ExpectRing(const QImage &image, const QRect &rect, int inset, std::initializer_list<QRgb> allowed)
{
    SCOPED_TRACE("ring at inset " + std::to_string(inset));
    int wrong = 0;
    for (const QPoint &p : Ring(rect, inset)) {
        const QRgb pixel = image.pixel(p) | 0xFF000000u;
        // The post-increment reports only the first three wrong pixels; later ones are still
        // counted but stay silent.
        if (std::find(allowed.begin(), allowed.end(), pixel) == allowed.end() && wrong++ < 3)
            ADD_FAILURE() << "pixel " << p.x() << "," << p.y() << " is " << Hex(pixel);
    }
}

// Both bounds are inclusive, matching QRect::right() and bottom().
void ExpectFilled(const QImage &image, const QRect &rect, TColor color)
{
    int wrong = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != Rgb(color) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << Hex(image.pixel(x, y)) << ", not " << Hex(Rgb(color));
}

// A colour box filling the item: a white margin, the 0x666666 frame and the
// colour inside; selected: blue, white and blue frames round the colour.
void ExpectColourItem(const QImage &image, const QRect &rect, TColor color, bool selected)
{
    if (selected) {
        // Ring 0 may also show the inverted blue where a focus rectangle is drawn; the colour
        // starts at inset 3 here, but at inset 2 when unselected.
        ExpectRing(image, rect, 0, {Rgb(kBlue), Inverted(kBlue)});
        ExpectRing(image, rect, 1, {Rgb(kWhite)});
        ExpectRing(image, rect, 2, {Rgb(kBlue)});
        ExpectFilled(image, rect.adjusted(3, 3, -3, -3), color);
    } else {
        ExpectRing(image, rect, 0, {Rgb(kWhite), Inverted(kWhite)});
        ExpectRing(image, rect, 1, {Rgb(kDarkGrey)});
        ExpectFilled(image, rect.adjusted(2, 2, -2, -2), color);
    }
}

// A grey line at mid height from L + 2 to R - 3, on white or on the blue
// fill inside the item's edge.
void ExpectSeparator(const QImage &image, const QRect &rect, bool selected)
{
    const TColor ground = selected ? kBlue : kWhite;
    // The middle row; for example, an item with top 16 and height 16 has m = 24.
    const int m = rect.top() + rect.height() / 2;
    ExpectFilled(image, QRect(QPoint(rect.left() + 2, m), QPoint(rect.right() - 2, m)), kGrey);
    // The column just inside the left edge, and the rows directly above and below the line, must
    // be plain ground, as must the pixel at R-1 on the line's row.
    ExpectFilled(image, QRect(rect.left() + 1, rect.top() + 1, 1, rect.height() - 2), ground);
    ExpectFilled(image, QRect(rect.right() - 1, m, 1, 1), ground);
    ExpectFilled(image, QRect(QPoint(rect.left() + 1, m - 1), QPoint(rect.right() - 1, m - 1)), ground);
    ExpectFilled(image, QRect(QPoint(rect.left() + 1, m + 1), QPoint(rect.right() - 1, m + 1)), ground);
}

// Text written from L + 5 (L + 6 when selected): no box, glyphs in 0x333333
// on white, or in white on the blue fill inside the item's edge.
void ExpectTextItem(const QImage &image, const QRect &rect, bool selected)
{
    const TColor ground = selected ? kBlue : kWhite;
    const QRect inside = rect.adjusted(1, 1, -1, -1);
    // From inside.left() (L+1), the first 4 columns, or 5 when selected, must be bare ground
    // before any glyph.
    ExpectFilled(image, QRect(inside.left(), inside.top(), selected ? 5 : 4, inside.height()), ground);
    int darkest = 255;
    int whites = 0;
    int light = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            // darkest is the lowest channel seen anywhere inside; light counts pixels whose red is
            // above 0xA0.
            darkest = std::min({darkest, qRed(pixel), qGreen(pixel), qBlue(pixel)});
            whites += pixel == Rgb(kWhite);
            light += qRed(pixel) > 0xA0;
        }
    }
    if (selected) {
        EXPECT_GT(whites, 0) << "white glyphs";
        EXPECT_GT(light, 5) << "white glyphs";
        // The blue ground's darkest channel is its red 0x45, so white glyphs blended onto it never
        // go below that.
        EXPECT_EQ(darkest, 0x45) << "nothing darker than the blue ground";
    } else {
        // Unselected, the darkest channel must be exactly 0x33: glyphs reach the ink colour and
        // nothing darker is drawn.
        EXPECT_EQ(darkest, 0x33) << "glyphs in 0x333333";
    }
}

enum class Kind { Colour, Separator, Text };

struct Item
{
    QString line;
    Kind kind;
    TColor color;
};

// Digit lines within 0..0xFFFFFF are colours; for example, 3368652 is 0x3366CC. Lines that are "-"
// are separators; a line starting with a space, or digits beyond 0xFFFFFF, draws as text.
const QList<Item> kItems = {
    {"255", Kind::Colour, 0x0000FF},
    {"-", Kind::Separator, 0},
    {"3368652", Kind::Colour, 0x3366CC},
    {" note", Kind::Text, 0},
    {"16777216", Kind::Text, 0},      // beyond 0xFFFFFF
    {"99999999999", Kind::Text, 0},   // beyond 32 bits
    {"0", Kind::Colour, 0x000000},
    {"16777215", Kind::Colour, 0xFFFFFF},
};

void ExpectItem(const QImage &image, const QRect &rect, const Item &item, bool selected)
{
    // The trace names the line, so a failure shows which item and state it came from.
    SCOPED_TRACE(item.line.toStdString() + (selected ? " (selected)" : ""));
    switch (item.kind) {
    case Kind::Colour:
        return ExpectColourItem(image, rect, item.color, selected);
    case Kind::Separator:
        return ExpectSeparator(image, rect, selected);
    case Kind::Text:
        return ExpectTextItem(image, rect, selected);
    }
}

class ColorComboBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Items are added in kItems order, so row numbers index kItems directly.
        for (const Item &item : kItems)
            frame_.cmbBox->addItem(item.line);
        frame_.resize(160, frame_.sizeHint().height());
        frame_.show();
        // The frame must be exposed before anything is grabbed, or the grabs would not show it
        // painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    }

    // Closes the popup so it is not left open after the test.
    void TearDown() override { frame_.cmbBox->hidePopup(); }

    QAbstractItemView *OpenPopup()
    {
        frame_.cmbBox->showPopup();
        QAbstractItemView *view = frame_.cmbBox->view();
        // Waits until the popup's window is exposed before callers grab its viewport.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        return view;
    }

    QRect ItemRect(QAbstractItemView *view, int row) const
    {
        return view->visualRect(view->model()->index(row, 0));
    }

    TColorComboBox frame_;
};

TEST_F(ColorComboBoxTest, StartsAsDesigned)
{
    EXPECT_EQ(frame_.FDisplayStyle, 0);
    EXPECT_TRUE(frame_.FHighlightSelection);
    EXPECT_EQ(frame_.FBoxWidth, 20);
    // The combo also must not be reachable with Tab.
    EXPECT_EQ(frame_.ItemHeight(), 16);
    EXPECT_FALSE(frame_.cmbBox->focusPolicy() & Qt::TabFocus);
}

class PopupDrawing : public ColorComboBoxTest, public testing::WithParamInterface<int>
{
};

TEST_P(PopupDrawing, DrawsEveryItemByItsKindAndTheChosenOneHighlighted)
{
    // The parameter is the row made current before the popup opens; only that row is expected
    // highlighted.
    const int chosen = GetParam();
    frame_.cmbBox->setCurrentIndex(chosen);
    QAbstractItemView *view = OpenPopup();
    const QImage image = Grab(view->viewport());

    for (int row = 0; row < kItems.size(); ++row) {
        const QRect rect = ItemRect(view, row);
        // Every row must be 16 high and span the viewport from x 0, so the ring checks can use the
        // whole item rect.
        ASSERT_EQ(rect.height(), 16);
        ASSERT_EQ(rect.left(), 0);
        ASSERT_EQ(rect.width(), view->viewport()->width()) << "items take the full width";
        ExpectItem(image, rect, kItems[row], row == chosen);
    }
}

// The chosen rows cover colour items (0, and 7, which is white), the separator (1), a label (3)
// and oversized digits (4).
INSTANTIATE_TEST_SUITE_P(Chosen, PopupDrawing, testing::Values(0, 1, 3, 4, 7));

TEST_F(ColorComboBoxTest, NoHighlightWhenSwitchedOff)
{
    frame_.FHighlightSelection = false;
    frame_.cmbBox->setCurrentIndex(2);
    QAbstractItemView *view = OpenPopup();
    const QImage image = Grab(view->viewport());

    // With highlighting off, current row 2 draws as an unselected colour item.
    ExpectColourItem(image, ItemRect(view, 2), kItems[2].color, false);
}

TEST_F(ColorComboBoxTest, ClosedBoxDrawsTheCurrentItemAsThePopupDoes)
{
    frame_.cmbBox->setCurrentIndex(2);
    const QImage image = Grab(frame_.cmbBox);

    // The item is two pixels larger than the colour inside its box.
    const QRect colour = ExtentOf(image, kItems[2].color);
    ASSERT_FALSE(colour.isEmpty());
    EXPECT_GT(colour.width(), frame_.cmbBox->width() / 2) << "the box fills the field";
    // 16 rows minus the 2-pixel margin and frame on each side leaves at least 12.
    EXPECT_GE(colour.height(), 16 - 4);
    // Growing the colour's extent by 2 on every side recovers the item rect that ExpectColourItem
    // needs.
    ExpectColourItem(image, colour.adjusted(-2, -2, 2, 2), kItems[2].color, false);
}

TEST_F(ColorComboBoxTest, ClosedBoxWithFocusShowsTheSelectedFrame)
{
    frame_.cmbBox->setCurrentIndex(2);
    // The frame is made the active window so that setFocus takes effect; the test then polls until
    // the combo has focus.
    QApplication::setActiveWindow(&frame_);
    frame_.cmbBox->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_.cmbBox->hasFocus(); }));
    const QImage image = Grab(frame_.cmbBox);

    const QRect colour = ExtentOf(image, kItems[2].color);
    ASSERT_FALSE(colour.isEmpty());
    // With focus the selected frame is drawn, so the extent grows by 3 to reach ring 0.
    ExpectColourItem(image, colour.adjusted(-3, -3, 3, 3), kItems[2].color, true);
}

TEST_F(ColorComboBoxTest, ClosedBoxShowsTextAndSeparators)
{
    // Row 1 is the separator; row 4 is an oversized digit line drawn as text.
    for (int index : {1, 4}) {
        frame_.cmbBox->setCurrentIndex(index);
        const QImage image = Grab(frame_.cmbBox);
        int greys = 0;
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
                greys += pixel == Rgb(kGrey);
                // The darkest pixel is sampled only in the left half, away from the box's edges.
                if (x > 4 && x < image.width() / 2 && y > 2 && y < image.height() - 3)
                    darkest = std::min(darkest, qGray(pixel));
            }
        }
        SCOPED_TRACE(index);
        if (kItems[index].kind == Kind::Separator) {
            EXPECT_GT(greys, frame_.cmbBox->width() / 2) << "a grey line";
        } else {
            EXPECT_EQ(darkest, 0x33) << "text in 0x333333";
        }
    }
}

TEST_F(ColorComboBoxTest, ItemHeightIsSettable)
{
    const int closedHeight = frame_.cmbBox->sizeHint().height();
    frame_.SetItemHeight(24);
    EXPECT_EQ(frame_.ItemHeight(), 24);
    // Raising the item height from 16 to 24 must grow the closed box's size hint by the same 8
    // pixels.
    EXPECT_EQ(frame_.cmbBox->sizeHint().height(), closedHeight + 8);

    frame_.cmbBox->setCurrentIndex(0);
    QAbstractItemView *view = OpenPopup();
    const QImage image = Grab(view->viewport());
    EXPECT_EQ(ItemRect(view, 2).height(), 24);
    ExpectColourItem(image, ItemRect(view, 2), kItems[2].color, false);
}

TEST_F(ColorComboBoxTest, UserChoiceFiresActivatedButCodeDoesNot)
{
    // Setting the index from code must not emit activated; clicking row 6 in the popup must emit
    // it once, with 6, and make row 6 current.
    QSignalSpy activated(frame_.cmbBox, &QComboBox::activated);
    frame_.cmbBox->setCurrentIndex(3);
    EXPECT_EQ(activated.count(), 0);

    QAbstractItemView *view = OpenPopup();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ItemRect(view, 6).center());

    // Polls until the click's signal has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toInt(), 6);
    EXPECT_EQ(frame_.cmbBox->currentIndex(), 6);
}

} // namespace

/*
 * Checks how a colour list draws each kind of line: colour lines in each display style, the
 * selected line's highlight, style 0's full-width swatch, "-" separators and plain labels. Each
 * test builds a shown list from item strings with ShownList. It then reads the rendered lines
 * through ShownLines and PixelAt, or compares a region against reference text with ShowsText,
 * using the ink, frame and highlight colours declared at the top. Styles 6 to 8 draw their text
 * from templates that SetUp puts on a document, and the first test hands that document to each
 * list.
 */
#include <gtest/gtest.h>

#include "ColorListTesting.h"
#include "support/FakeMainForm.h"

using namespace colorlist_testing;

namespace {

constexpr TColor kOrange = 0x0080FF;  // red 255, green 128, blue 0
// Written as a TColor, which keeps red in the low byte: style 3 shows this value as #4588CC, as it
// shows kOrange as #FF8000.
constexpr TColor kHighlight = 0xCC8845;
// The one-pixel frame round the colour box, also drawn at the right edge of a style 0 swatch.
constexpr TColor kBoxFrame = 0x666666;
// Ink of the code text on an unselected colour line; on the highlight the text is white instead.
constexpr TColor kCodeInk = 0x191919;
constexpr TColor kLabelInk = 0x333333;
constexpr TColor kWhite = 0xFFFFFF;

class ColorListDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These templates are what styles 6, 7 and 8 show. With orange, "R{R}" gives R255, "G{G}"
        // gives G128 and "{hR}{hG}{hB}" gives FF8000, so the h forms write each channel as two hex
        // digits.
        document.SetCustomCode(1, QStringLiteral("R{R}"));
        document.SetCustomCode(2, QStringLiteral("G{G}"));
        document.SetCustomCode(3, QStringLiteral("{hR}{hG}{hB}"));
    }

    // The part of a colour line right of the colour box, where the code is.
    static QRect CodeArea(const QRect &line) { return QRect(32, 1, line.width() - 33, line.height() - 2); }

    // Constructed before document and destroyed after it; no test here uses it by name.
    FakeMainForm main;
    // The document whose templates the custom styles show.
    TColorDocument document;
};

// One row of the style table: the display style, the colour handed to the list, and the exact text
// the line must show.
struct StyleCase
{
    int style;
    TColor color;
    const char *text;
};

TEST_F(ColorListDrawing, EachStyleShowsItsCode)
{
    // Built-in styles 1, 2, 3 and 5 are covered; HSB and CMYK come out as whole numbers, so orange
    // has hue 30 and magenta 50.
    const StyleCase cases[] = {
        {1, kOrange, "RGB : 255 ,128 , 0"},
        {2, kOrange, "HSB : 30 ,100 , 100"},
        {3, kOrange, "#FF8000"},
        {5, kOrange, "CMYK : 0 ,50 , 100 , 0"},
        {6, kOrange, "R255"},
        {7, kOrange, "G128"},
        {8, kOrange, "FF8000"},
        {1, 0xFFFFFF, "RGB : 255 ,255 , 255"},
        {2, 0xFFFFFF, "HSB : 0 ,0 , 100"},
        {3, 0xCC8845, "#4588CC"},
        {5, 0x000000, "CMYK : 0 ,0 , 0 , 100"},
        {3, 0x000000, "#000000"},
    };
    // Each case gets a fresh one-line list, so no style or document from an earlier case carries
    // over.
    for (const StyleCase &c : cases) {
        // A colour line is given as the decimal value of its TColor; kOrange becomes "33023" (128
        // * 256 + 255).
        auto list = ShownList({QString::number(c.color)});
        list->SetColorDocument(&document);
        list->SetDisplayStyle(c.style);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(list->LineText(0), text) << "style " << c.style;
        const QRect line = LineRect(*list, 0);
        // The code text is expected at x 36, four pixels into the code area that begins at x 32.
        EXPECT_TRUE(ShowsText(*list, 0, CodeArea(line), QPoint(36, 1), text, kCodeInk, kWhite))
            << "style " << c.style << " draws " << c.text;
        const QImage shown = ShownLines(*list);
        // The box spans x 1 to 30 of the line: x 10 and 29 show the colour, x 1 and 30 are its
        // frame, and x 31 is the white gap before the code area.
        EXPECT_EQ(PixelAt(shown, line.left() + 10, line.top() + 7), c.color) << "the colour box";
        EXPECT_EQ(PixelAt(shown, line.left() + 29, line.top() + 12), c.color);
        EXPECT_EQ(PixelAt(shown, line.left() + 1, line.top() + 1), kBoxFrame) << "the box's frame";
        EXPECT_EQ(PixelAt(shown, line.left() + 30, line.top() + 7), kBoxFrame);
        EXPECT_EQ(PixelAt(shown, line.left() + 31, line.top() + 7), kWhite);
    }
}

TEST_F(ColorListDrawing, SelectedColourLineIsHighlightedRightOfTheBox)
{
    auto list = ShownList({QString::number(kOrange), QStringLiteral("0")});
    list->SetItemIndex(0);
    const QRect line = LineRect(*list, 0);
    const QImage shown = ShownLines(*list);
    // Selection fills from x 32 to the line's inner edge and leaves the colour box as it was.
    EXPECT_EQ(PixelAt(shown, line.left() + 32, line.top() + 1), kHighlight);
    EXPECT_EQ(PixelAt(shown, line.right() - 1, line.bottom() - 1), kHighlight);
    EXPECT_EQ(PixelAt(shown, line.left() + 10, line.top() + 7), kOrange);
    // On the highlight, the compared area is one pixel narrower on each side, and the text starts
    // one pixel further left (35, not 36) in white.
    EXPECT_TRUE(ShowsText(*list, 0, QRect(33, 2, line.width() - 35, line.height() - 4), QPoint(35, 1),
                          QStringLiteral("RGB : 255 ,128 , 0"), kWhite, kHighlight));

    // The field is set directly, so the viewport is repainted by hand before the line is read
    // again; the selected line then draws like an unselected one.
    list->FHighlightSelection = false;
    list->ListBox->viewport()->repaint();
    EXPECT_TRUE(ShowsText(*list, 0, CodeArea(line), QPoint(36, 1), QStringLiteral("RGB : 255 ,128 , 0"), kCodeInk,
                          kWhite));
}

TEST_F(ColorListDrawing, StyleZeroFillsTheLineWithTheColour)
{
    auto list = ShownList({QString::number(kOrange), QStringLiteral("0")});
    list->SetDisplayStyle(0);
    EXPECT_EQ(list->LineText(0), QString());
    const QRect line = LineRect(*list, 0);
    QImage shown = ShownLines(*list);
    // With no code text, the swatch runs to right - 2, with the frame at right - 1.
    EXPECT_EQ(PixelAt(shown, line.right() - 2, line.top() + 7), kOrange);
    EXPECT_EQ(PixelAt(shown, line.right() - 1, line.top() + 7), kBoxFrame);
    EXPECT_EQ(PixelAt(shown, line.left() + 40, line.top() + 7), kOrange) << "no code text";

    // Selected: frames of highlight, white, highlight, white around the box.
    list->SetItemIndex(0);
    shown = ShownLines(*list);
    const int y = line.top() + 7;
    EXPECT_EQ(PixelAt(shown, line.left() + 1, y), kWhite);
    EXPECT_EQ(PixelAt(shown, line.left() + 2, y), kHighlight);
    EXPECT_EQ(PixelAt(shown, line.left() + 3, y), kWhite);
    EXPECT_EQ(PixelAt(shown, line.left() + 4, y), kOrange);
    // Beyond the nested frames, the rest of the selected line is highlight colour.
    EXPECT_EQ(PixelAt(shown, line.left() + 50, line.top() + 2), kHighlight);
}

TEST_F(ColorListDrawing, SeparatorIsAGreyRule)
{
    auto list = ShownList({QStringLiteral("-"), QStringLiteral("-")});
    const QRect line = LineRect(*list, 0);
    // Middle row of the line, where the rule is drawn.
    const int m = line.top() + 7;
    QImage shown = ShownLines(*list);
    EXPECT_EQ(PixelAt(shown, line.left() + 1, m), kWhite);
    // The rule runs from x 2 to right - 2, with one white pixel at each end; the row above it
    // stays white.
    EXPECT_EQ(PixelAt(shown, line.left() + 2, m), 0xB0B0B0);
    EXPECT_EQ(PixelAt(shown, line.right() - 2, m), 0xB0B0B0);
    EXPECT_EQ(PixelAt(shown, line.right() - 1, m), kWhite);
    EXPECT_EQ(PixelAt(shown, line.left() + 20, m - 1), kWhite);
    EXPECT_EQ(list->LineText(0), QString());

    list->SetItemIndex(0);
    shown = ShownLines(*list);
    // When selected, the highlight fills above the rule, but the rule itself stays grey.
    EXPECT_EQ(PixelAt(shown, line.left() + 20, m - 3), kHighlight);
    EXPECT_EQ(PixelAt(shown, line.left() + 20, m), 0xB0B0B0);
}

TEST_F(ColorListDrawing, LabelsAreWrittenAsTheyStand)
{
    auto list = ShownList({QStringLiteral("Label"), QStringLiteral(" Label"), QStringLiteral("0")});
    for (int i = 0; i < 2; ++i) {
        const QRect line = LineRect(*list, i);
        const QString text = list->Line(i);
        EXPECT_EQ(list->LineText(i), text);
        // Labels use the whole line except a one-pixel border, with text from x 5 in kLabelInk.
        EXPECT_TRUE(ShowsText(*list, i, QRect(1, 1, line.width() - 2, line.height() - 2), QPoint(5, 1), text,
                              kLabelInk, kWhite))
            << "line " << i;
    }
    // The spaced label's first ink column lies further right, so the leading space is kept rather
    // than trimmed.
    EXPECT_GT(FirstInkColumn(*list, 1), FirstInkColumn(*list, 0)) << "the leading space is drawn";

    list->SetItemIndex(0);
    const QRect line = LineRect(*list, 0);
    // A selected label moves one pixel right (x 6, where a selected colour line moves left) and is
    // written in white on the highlight.
    EXPECT_TRUE(ShowsText(*list, 0, QRect(1, 1, line.width() - 2, line.height() - 2), QPoint(6, 1),
                          QStringLiteral("Label"), kWhite, kHighlight));
}
}  // namespace

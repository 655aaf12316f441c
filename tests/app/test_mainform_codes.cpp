// Colour codes of the main window: every copy command by its shortcut, paste
// and its refusals, the copy buttons, the edit pop-up, the HTML field, the
// colour as a bitmap, and the custom code templates.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "MainFormTesting.h"
#include "core/ColorCodes.h"
#include "platform/core/Product.h"
#include "Eventually.h"

namespace {

// Drives the main window through shortcuts, tool-button clicks and the edit pop-up, then checks
// the clipboard and the current colour. The fixture activates the window before each test and
// counts error boxes carrying the refusal text, so a test can require exactly one refusal per
// paste. One table of copy commands feeds two tests: one checks each command's caption, shortcut
// and copied text, the other pastes that text back with F12 and expects either the listed colour
// or a refusal that leaves the colour as it was. Template expansion and the HTML normaliser are
// called directly rather than through the window.
constexpr TColor kOrange = 0x0080FF; // red 255, green 128, blue 0
constexpr TColor kDark = 0x0C0B0A;   // red 10, green 11, blue 12
// No pasted text in these tests yields this colour, so finding it after F12 means the paste
// changed nothing.
constexpr TColor kElsewhere = 0x445566;
// Refusals matches this text exactly, so a box with any other wording is not counted.
const QString kRefusal = QStringLiteral("無法判斷色碼格式!");

class CodesTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Shortcuts act while a window of the program is active.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static QClipboard *Clipboard() { return QGuiApplication::clipboard(); }

    // QTest takes key and modifiers separately, so the combination from the copy table is split
    // here and sent to the window itself.
    void Press(QKeyCombination key) { QTest::keyClick(form.get(), key.key(), key.keyboardModifiers()); }

    // Opens the edit pop-up on the field as a right click would.
    void OpenPopup(QLineEdit *edit)
    {
        // A synthetic right-click event at local (4,4), with the matching screen position. Waiting
        // for exposure lets Choose read valid item geometry.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(edit, &event);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->PopupMenu1));
    }

    void Choose(QAction *item)
    {
        QMenu *menu = form->PopupMenu1;
        // Clicks the centre of the item's rectangle, so the menu must already be shown by
        // OpenPopup.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Waits for the menu to close before the caller checks the result or opens the pop-up
        // again.
        ASSERT_EVENTUALLY(!menu->isVisible());
    }

    int Refusals() const
    {
        int n = 0;
        // Only calls with the refusal text, an empty caption and exactly the error-icon flag
        // count. The bool adds 0 or 1. Messages build up over a test, so callers compare counts
        // taken before and after.
        for (const MessageBoxCall &call : messages.Calls())
            n += call.text == kRefusal && call.caption.isEmpty() && call.flags == MB_ICONERROR;
        return n;
    }
};

// Each copy command: shortcut, caption and the text for both colours. Pasting
// the text back gives `orangeBack` / `darkBack`, or is refused (-1).
struct CopyCase
{
    QKeyCombination key;
    // A pointer to member lets the static table name actions before any form exists. Each test
    // binds it to the live form with ->*.
    QAction *TMainForm::*item;
    const char *caption;
    const char *orange, *dark;
    // The value -1 marks a paste that must be refused and must leave the colour unchanged.
    TColor orangeBack, darkBack;
};

// Worked rows: dark red 10 is 3.9% and is copied as "3%", so percentages drop their fraction. Dark
// Long 789258 has six digits and reads as bare hex 78,92,58, giving 0x589278. Orange's 33023 has
// five digits and is refused.
const CopyCase kCopyCases[] = {
    {Qt::Key_F1, &TMainForm::HTML1, "複製 HTML", "#FF8000", "#0A0B0C", kOrange, kDark},
    {Qt::Key_F2, &TMainForm::CSS1, "複製 CSS ", "RGB(255,128,0)", "RGB(10,11,12)", kOrange, kDark},
    {Qt::Key_F3, &TMainForm::Cpp1, "複製 C / C++", "0x0080FF", "0x0C0B0A", kOrange, kDark},
    {Qt::Key_F4, &TMainForm::Delphi1, "複製 Delphi", "$0080FF", "$0C0B0A", kOrange, kDark},
    {Qt::Key_F5, &TMainForm::VB1, "複製 VB", "&H0080FF", "&H0C0B0A", kOrange, kDark},
    {Qt::Key_F6, &TMainForm::Java1, "複製 Java", "0x0080FF", "0x0C0B0A", kOrange, kDark},
    {Qt::CTRL | Qt::Key_F1, &TMainForm::HTML2, "複製 HTML  (沒有 # 符號)", "FF8000", "0A0B0C", kOrange, kDark},
    // Whole percentages: 50% comes back as 127, 3% and 4% as 7 and 10.
    {Qt::CTRL | Qt::Key_F2, &TMainForm::CSS2, "複製 CSS  (百分比)", "RGB(100%,50%,0%)", "RGB(3%,4%,4%)",
     0x007FFF, 0x0A0A07},
    {Qt::CTRL | Qt::Key_F3, &TMainForm::CMYK1, "複製 CMYK", "0,50,100,0", "17,8,0,95", -1, -1},
    {Qt::CTRL | Qt::Key_F4, &TMainForm::HSB1, "複製 HSB", "30,100,100", "210,17,4", -1, -1},
    {Qt::CTRL | Qt::Key_F5, &TMainForm::BBlue1, "複製 RGB", "255,128,0", "10,11,12", -1, -1},
    // A decimal of exactly six digits reads as bare hex.
    {Qt::CTRL | Qt::Key_F6, &TMainForm::Long1, "複製 Long", "33023", "789258", -1, 0x589278},
    // Bare digits read red first, so red and blue swap.
    {Qt::CTRL | Qt::Key_F7, &TMainForm::Hex1, "複製 Hex", "0080FF", "0C0B0A", 0xFF8000, 0x0A0B0C},
    {Qt::SHIFT | Qt::Key_F1, &TMainForm::N110, "複製自訂色碼  1", "C0 , M50 , Y100 , K0", "C17 , M8 , Y0 , K95", -1,
     -1},
    {Qt::SHIFT | Qt::Key_F2, &TMainForm::N210, "複製自訂色碼  2", "R255 , G128 , B0", "R10 , G11 , B12", -1, -1},
    {Qt::SHIFT | Qt::Key_F3, &TMainForm::N310, "複製自訂色碼  3", "H30 , S100 , B100", "H210 , S17 , B4", -1, -1},
};

TEST_F(CodesTest, EveryCopyCommandPutsItsTextOnTheClipboard)
{
    // Each command is tried on two colours so every digit position is checked, from FF and 00 down
    // to the single digits of kDark.
    for (const CopyCase &tc : kCopyCases) {
        QAction *item = form.get()->*tc.item;
        EXPECT_EQ(item->text(), QString::fromUtf8(tc.caption));
        EXPECT_EQ(item->shortcut(), QKeySequence(tc.key)) << tc.caption;
        for (const auto &[colour, expected] : {std::pair{kOrange, tc.orange}, std::pair{kDark, tc.dark}}) {
            form->FColor.SetColor(colour);
            // Seeding the clipboard makes a command that copies nothing fail the check instead of
            // passing on an earlier copy.
            Clipboard()->setText(QStringLiteral("before"));
            Press(tc.key);
            EXPECT_EQ(Clipboard()->text(), QString::fromLatin1(expected)) << tc.caption;
        }
    }
}

TEST_F(CodesTest, PastingEachCopiedTextGivesTheColourBackOrIsRefused)
{
    for (const CopyCase &tc : kCopyCases) {
        for (const auto &[colour, back] : {std::pair{kOrange, tc.orangeBack}, std::pair{kDark, tc.darkBack}}) {
            form->FColor.SetColor(colour);
            Press(tc.key);
            // The colour is moved off the copied one first, so a paste that does nothing cannot
            // pass as a successful round trip.
            form->FColor.SetColor(kElsewhere);
            const int refusalsBefore = Refusals();
            Press(Qt::Key_F12);
            EXPECT_EQ(form->FColor.GetColor(), back == -1 ? kElsewhere : back) << Clipboard()->text().toStdString();
            EXPECT_EQ(Refusals() - refusalsBefore, back == -1 ? 1 : 0) << Clipboard()->text().toStdString();
        }
    }
}

TEST_F(CodesTest, PasteRefusesWhatIsNoColour)
{
    // Each text breaks one rule: a component above 255, four components, a percentage above 100,
    // more than six hex digits, a sign, five hex digits, a non-hex letter, or no code at all,
    // including the empty clipboard.
    const char *texts[] = {"",          "RGB(256,0,0)", "RGB(0,0,0,0)", "RGB(101%,0%,0%)", "0x1000000",
                           "&H1FFFFFFF", "$-1",          "#12345",       "12345G",          "hello"};
    for (const char *text : texts) {
        form->FColor.SetColor(kElsewhere);
        Clipboard()->setText(QString::fromLatin1(text));
        const int refusalsBefore = Refusals();
        Press(Qt::Key_F12);
        EXPECT_EQ(form->FColor.GetColor(), kElsewhere) << text;
        EXPECT_EQ(Refusals() - refusalsBefore, 1) << text;
    }
    // The refusal is sent with an empty caption, and the box resolves that to the product name.
    EXPECT_EQ(messages.Calls().last().resolvedCaption, ProductName());
}

TEST_F(CodesTest, CodeMenuHoldsTheNotationsSubMenusAndPaste)
{
    QStringList top;
    for (QAction *a : form->MenuCodes->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators appear as "-" so their place between the copy, paste and setup groups is checked.
    EXPECT_EQ(top, (QStringList{"複製 HTML", "複製 CSS ", "複製 C / C++", "複製 Delphi", "複製 VB", "複製 Java",
                                "複製其他", "複製自訂色碼", "-", "貼上色碼", "-", "設置自訂色碼"}));
    EXPECT_EQ(form->N52->shortcut(), QKeySequence(Qt::Key_F12));
    // Seven and three items, as many as the Ctrl rows and the Shift rows in the copy table.
    EXPECT_EQ(form->MenuCopyOther->actions().size(), 7);
    EXPECT_EQ(form->MenuCopyCustom->actions().size(), 3);
}

TEST_F(CodesTest, CopyButtonsByMouseButtonAndCtrl)
{
    const struct
    {
        QToolButton *TMainForm::*button;
        Qt::MouseButton mouse;
        Qt::KeyboardModifiers keys;
        const char *expected; // nullptr: nothing copied
    } cases[] = {
        {&TMainForm::SpeedButton1, Qt::LeftButton, {}, "#FF8000"},
        {&TMainForm::SpeedButton1, Qt::LeftButton, Qt::ControlModifier, "FF8000"},
        {&TMainForm::SpeedButton1, Qt::LeftButton, Qt::ShiftModifier, "#FF8000"},
        {&TMainForm::SpeedButton1, Qt::RightButton, {}, "FF8000"},
        {&TMainForm::SpeedButton1, Qt::MiddleButton, {}, nullptr},
        {&TMainForm::SpeedButton3, Qt::LeftButton, {}, "RGB(255,128,0)"},
        {&TMainForm::SpeedButton3, Qt::LeftButton, Qt::ControlModifier, "RGB(100%,50%,0%)"},
        {&TMainForm::SpeedButton3, Qt::RightButton, {}, "RGB(100%,50%,0%)"},
        {&TMainForm::SpeedButton3, Qt::MiddleButton, {}, nullptr},
    };
    // Orange is set once because buttons only copy and never change the colour.
    form->FColor.SetColor(kOrange);
    for (const auto &tc : cases) {
        QToolButton *button = form.get()->*tc.button;
        Clipboard()->setText(QStringLiteral("before"));
        // Point (3,3) is inside the button, so the click counts as a full press and release on it.
        // Shift leaves the left-button result unchanged, and the middle button copies nothing.
        QTest::mouseClick(button, tc.mouse, tc.keys, QPoint(3, 3));
        EXPECT_EQ(Clipboard()->text(), tc.expected ? QString::fromLatin1(tc.expected) : QStringLiteral("before"))
            << button->text().toStdString() << " " << tc.mouse;
    }

    // A release outside the button copies nothing.
    Clipboard()->setText(QStringLiteral("before"));
    QTest::mousePress(form->SpeedButton1, Qt::LeftButton, {}, QPoint(3, 3));
    // Released five pixels past the right edge, so the button does not register a click.
    QTest::mouseRelease(form->SpeedButton1, Qt::LeftButton, {}, QPoint(form->SpeedButton1->width() + 5, 3));
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("複製 HTML 格式到剪貼簿\n左鍵：包含#符號\n右鍵：沒有#符號"));
    EXPECT_EQ(form->SpeedButton3->toolTip(), QStringLiteral("複製 CSS 格式到剪貼簿\n左鍵：數值格式\n右鍵：百分比格式"));
}

TEST_F(CodesTest, PasteButtonPastes)
{
    Clipboard()->setText(QStringLiteral("#0A0B0C"));
    // The paste button reads the clipboard the same way F12 does; "#0A0B0C" gives kDark.
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(form->FColor.GetColor(), kDark);
    EXPECT_EQ(form->SpeedButton4->toolTip(), QStringLiteral("從剪貼簿貼上色碼"));
}

TEST_F(CodesTest, EditPopupCopiesTheFieldItWasOpenedOn)
{
    form->FColor.SetColor(kOrange);
    OpenPopup(form->EditHTML);
    // The extra item N37, which copies without "#", is shown only when the pop-up opens on the
    // HTML field.
    EXPECT_TRUE(form->N37->isVisible());
    Choose(form->N12);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("#FF8000"));
    OpenPopup(form->EditHTML);
    Choose(form->N37);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("FF8000"));

    OpenPopup(form->EditGreen);
    EXPECT_FALSE(form->N37->isVisible());
    Choose(form->N12);
    // On a component field, N12 copies that field's own number: orange's green is 128.
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("128"));
    EXPECT_EQ(form->N13->text(), QStringLiteral("貼上色碼"));
}

TEST_F(CodesTest, EditPopupPasteIntoAField)
{
    const struct
    {
        QLineEdit *edit;
        const char *clipboard;
        const char *shown;
        TColor colour;
    } cases[] = {
        {form->EditRed, "77", "77", 0x00804D},
        {form->EditRed, "abc", "0", 0x008000},
        {form->EditBlue, "300", "255", 0xFF80FF},
        // The HTML field takes any code paste understands...
        {form->EditHTML, "RGB(255,0,0)", "#FF0000", 0x0000FF},
        {form->EditHTML, "0x00FF00", "#00FF00", 0x00FF00},
        {form->EditHTML, "RGB(0%,0%,100%)", "#0000FF", 0xFF0000},
        // ...and reads other text the way it reads typing.
        {form->EditHTML, "12", "#120000", 0x000012},
        {form->EditHTML, "#abc", "#ABC000", 0x00C0AB},
        {form->EditHTML, "xyz", "#000000", 0x000000},
        // Nothing to paste: nothing changes.
        {form->EditHTML, "", "#FF8000", kOrange},
    };
    for (const auto &tc : cases) {
        form->FColor.SetColor(kOrange);
                // The colour is reset to orange each round so every row starts from the same
                // state, including the empty-clipboard row that must leave it unchanged.
                Clipboard()->setText(QString::fromLatin1(tc.clipboard));
        OpenPopup(tc.edit);
        Choose(form->N13);
        EXPECT_EQ(tc.edit->text(), QString::fromLatin1(tc.shown)) << tc.clipboard;
        EXPECT_EQ(form->FColor.GetColor(), tc.colour) << tc.clipboard;
        // The change-done flag is set even when the paste changed nothing.
        EXPECT_TRUE(form->FColorChangeDone);
    }
    // None of these pastes raises a refusal box, not even "abc" or "xyz", because fields fall back
    // to their own reading.
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(CodesTest, HtmlFieldTakesHexDigitsOnlyAndUpperCasesThem)
{
    form->FColor.SetColor(0);
    QLineEdit *edit = form->EditHTML;
    edit->setFocus();
    // Cursor just after "#", so the typed digit lands in the first red position and overwrites the
    // padding.
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_A, {}, -1);
    EXPECT_EQ(edit->text(), QStringLiteral("#A00000"));
    EXPECT_EQ(form->FColor.GetColor(), 0x0000A0);

    // "#", letters past F and other characters never reach the field.
    QTest::keyClicks(edit, QStringLiteral("#g z!"));
    EXPECT_EQ(edit->text(), QStringLiteral("#A00000"));

    // Typing goes on over the padding, digit after digit.
    QTest::keyClicks(edit, QStringLiteral("bc12d"));
    EXPECT_EQ(edit->text(), QStringLiteral("#ABC12D"));
    // "#ABC12D" splits into red AB, green C1 and blue 2D, and the colour value stores them as
    // 0x2DC1AB.
    EXPECT_EQ(form->FColor.GetColor(), 0x2DC1AB);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Removing the last digit leaves five, and the field pads the sixth back with 0.
    EXPECT_EQ(edit->text(), QStringLiteral("#ABC120"));

    // A partial code is padded with zeros on the right.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12"));
    EXPECT_EQ(edit->text(), QStringLiteral("#120000"));
    EXPECT_EQ(form->FColor.GetColor(), 0x000012);

    // Ctrl+V still pastes; the field reads what arrives.
    QGuiApplication::clipboard()->setText(QStringLiteral("ff8000"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("#FF8000"));
    EXPECT_EQ(form->FColor.GetColor(), kOrange);
    // Seven characters: "#" and six hex digits.
    EXPECT_EQ(edit->maxLength(), 7);
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
}

TEST_F(CodesTest, ColourAsBitmap)
{
    form->FColor.SetColor(kOrange);
    EXPECT_EQ(form->N56->text(), QStringLiteral("複製成圖片"));
    EXPECT_TRUE(form->PopupMenu2->actions().contains(form->N56));
    form->N56->trigger();
    const QImage picture = Clipboard()->image();
    // A solid 20 by 20 square. Alpha is masked off below, so only the colour channels are compared
    // at the corners and centre.
    ASSERT_EQ(picture.size(), QSize(20, 20));
    for (const QPoint at : {QPoint(0, 0), QPoint(19, 0), QPoint(10, 10), QPoint(0, 19), QPoint(19, 19)})
        EXPECT_EQ(picture.pixel(at) & 0xFFFFFF, qRgb(255, 128, 0) & 0xFFFFFF);
}

TEST_F(CodesTest, TemplateExpansion)
{
    const struct
    {
        TColor colour;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {kOrange, "C{C} , M{M} , Y{Y} , K{K}", "C0 , M50 , Y100 , K0"},
        {kOrange, "R{R} , G{G} , B{B}", "R255 , G128 , B0"},
        {kOrange, "H{h} , S{s} , B{b}", "H30 , S100 , B100"},
        {kOrange, "#{hR}{hG}{hB}", "#FF8000"},
        {kOrange, "rgb({R%}%,{G%}%,{B%}%)", "rgb(100%,50%,0%)"},
        {0x000000, "C{C} , M{M} , Y{Y} , K{K}", "C0 , M0 , Y0 , K100"},
        {kDark, "{hR}{hG}{hB}", "0A0B0C"},
        // Every occurrence; case matters: {B} is blue, {b} brightness.
        {kOrange, "{R}{R}-{R%}-{B}{b}-{G}{G%}", "255255-100-0100-12850"},
        {kOrange, "{r} {H} {S} {hr} {c}", "{r} {H} {S} {hr} {c}"},
        {kOrange, "no placeholders, 100%", "no placeholders, 100%"},
        {kOrange, "", ""},
        {kOrange, "{R", "{R"},
    };
    // White differs from every colour in the cases, so the output must come from the colour
    // argument.
    form->FColor.SetColor(0xFFFFFF); // the colour expanded need not be the current one
    for (const auto &tc : cases)
        EXPECT_EQ(form->ExpandCustomCode(tc.colour, QString::fromLatin1(tc.pattern)), QString::fromLatin1(tc.expected))
            << tc.pattern;
}

// The HTML field's normaliser is the core's (tested there); the main window
// keeps it under its own name.
TEST(ParseHtmlColor, TheMainWindowsNameNormalisesAsTheCore)
{
    for (const char *text : {"", "#abc", "#1234567", "綺彩匣12"})
        EXPECT_EQ(TMainForm::ParseHtmlColor(QString::fromUtf8(text)), ParseHtmlColor(QString::fromUtf8(text))) << text;
    // Three digits are upper-cased and padded on the right with zeros to six, not expanded as
    // shorthand.
    EXPECT_EQ(TMainForm::ParseHtmlColor(QStringLiteral("ff8")), QStringLiteral("#FF8000"));
}

} // namespace

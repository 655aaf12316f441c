// Page colour matching: the mock page as laid out, suggestions for every hue
// scheme and tone (and the neutral colours), text colours, drops and drags
// on the page, automatic suggestion, saving and the window's place.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "ColorDrops.h"
#include "ScriptedDrags.h"
#include "FormUnderTest.h"
#include "controls/ColorDragSource.h"
#include "controls/ColorList_ListBox.h"
#include "platform/ImageList.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/frmPageMatch.h"

namespace {

// Drives the page-matching tool window through the FormUnderTest fixture: Open() shows it, and the
// host's colour model plus Broadcast() feed it a current colour. Each test then reads back the
// brush colours of the page shapes and the font colours of the labels, and compares them with
// expected values. ColorList1 mirrors the page's distinct colours and is checked after
// suggestions, drops and drags. Colour drops are simulated with SendDrop and typed Payloads, and
// drags started from the page are captured by ScriptedDrags. Colours are stored with blue in the
// high byte: 0x5FFF00 below is Rgb(0, 255, 95).
constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0xFF0000, kYellow = 0x00FFFF;
// kPromptAutomatic is the prompt while CheckBox1 is ticked, and kPromptDrag is the prompt while it
// is unticked.
const QString kPromptAutomatic = QStringLiteral("更換目前顏色可自動建議配色");
const QString kPromptDrag = QStringLiteral("拖曳目前顏色到預覽版面上可更換顏色");

// Renders colours as the decimal strings that ColorList1 and the swatch list hold as lines,
// keeping order and duplicates; for example, kWhite becomes "16777215".
QStringList Dec(std::initializer_list<TColor> colors)
{
    QStringList lines;
    for (TColor c : colors)
        lines.append(QString::number(c));
    return lines;
}

// The fixture is bound to the PageMatchForm handle, which Open() fills and which is null again
// once the form has closed.
class PageMatchTest : public FormUnderTest<TPageMatchForm>
{
protected:
    PageMatchTest() : FormUnderTest(PageMatchForm) {}

    // Space on the check box ticks it, which turns on automatic suggestion and applies one at once
    // from the current colour. The EXPECT guards the later checks against a tick that did not
    // take.
    TPageMatchForm *OpenTicked()
    {
        TPageMatchForm *form = Open();
        QTest::keyClick(form->CheckBox1, Qt::Key_Space);
        EXPECT_TRUE(form->CheckBox1->isChecked());
        return form;
    }

    // The fills are listed in shape order: background (Shape1), header (Shape2), footer (Shape3),
    // menu column (Shape4) and content (Shape5), as the scheme test maps them.
    static QList<TColor> Fills(const TPageMatchForm *f)
    {
        return {f->Shape1->BrushColor(), f->Shape2->BrushColor(), f->Shape3->BrushColor(), f->Shape4->BrushColor(),
                f->Shape5->BrushColor()};
    }
    // Label1 is the title, Label2 to Label4 are the menu items, Label5 is the content text, Label6
    // is the emphasis and Label7 is the footer text.
    static QList<TColor> Texts(const TPageMatchForm *f)
    {
        QList<TColor> colors;
        for (const QLabel *label : {f->Label1, f->Label2, f->Label3, f->Label4, f->Label5, f->Label6, f->Label7})
            colors.append(FontColor(label));
        return colors;
    }
};

// Header and footer share 0x8D7B5E, so the page has four distinct fills, not five.
const QList<TColor> kLayoutFills = {0xD3D3D3, 0x8D7B5E, 0x8D7B5E, 0x7F7F7F, kWhite};
const QList<TColor> kLayoutTexts = {kBlack, kBlack, kBlack, kBlack, kBlack, kBlue, kBlack};

} // namespace

TEST_F(PageMatchTest, ShowsTheMockPageWithoutASuggestion)
{
    host.model.SetColor(Rgb(255, 0, 0));
    TPageMatchForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  版面配色工具"));
    EXPECT_EQ(form->size(), QSize(316, 262));
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->parentWidget(), nullptr);

    EXPECT_EQ(Fills(form), kLayoutFills) << "no suggestion at creation";
    EXPECT_EQ(Texts(form), kLayoutTexts);
    EXPECT_EQ(form->Shape6->BrushColor(), 0xF0FBFF);
    EXPECT_EQ(form->Shape6->PenColor(), 0xC0C0C0);
    EXPECT_EQ(form->Shape1->PenColor(), 0x808080);
    EXPECT_EQ(form->Shape2->PenStyle(), Qt::NoPen);
    EXPECT_EQ(form->ColorList1->Count(), 0) << "empty until the first drop, drag-over or suggestion";
    const struct
    {
        QLabel *label;
        const char *caption;
        QPoint at;
    } labels[] = {{form->Label1, "標題文字", {28, 24}}, {form->Label2, "選項 1", {24, 60}},
                  {form->Label3, "選項 2", {24, 76}},   {form->Label4, "選項 3", {24, 92}},
                  {form->Label5, "內容文字", {80, 60}}, {form->Label6, "強調文字", {80, 80}},
                  {form->Label7, "下方文字", {87, 170}}};
    for (const auto &l : labels) {
        EXPECT_EQ(l.label->text(), QString::fromUtf8(l.caption));
        EXPECT_EQ(l.label->pos(), l.at);
        EXPECT_EQ(l.label->font().pointSize(), 9);
        EXPECT_EQ(l.label->font().bold(), l.label == form->Label1);
        EXPECT_FALSE(l.label->autoFillBackground()) << "labels lie transparent on the page";
    }
    // The blocks abut; where they met, the later one showed and still does.
    EXPECT_EQ(form->Shape2->geometry(), QRect(16, 16, 200, 28));
    EXPECT_EQ(form->Shape3->geometry(), QRect(16, 164, 200, 24));
    // The menu column and the content area together span 49 + 151 = 200, the header's width. They
    // start at 16 + 28 = 44, where the header ends, and end at 44 + 120 = 164, where the footer
    // starts.
    EXPECT_EQ(form->Shape4->geometry(), QRect(16, 44, 49, 120));
    EXPECT_EQ(form->Shape5->geometry(), QRect(65, 44, 151, 120));
    // The bottom panel fills the last 62 pixels: 200 + 62 = 262, the form's height.
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 200, 316, 62));

    EXPECT_EQ(form->LabPrompt->text(), kPromptDrag);
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_FALSE(form->ComboBox2->isEnabled());
    EXPECT_FALSE(form->SpeedButton17->isVisible());
    EXPECT_EQ(form->SpeedButton17->text(), QStringLiteral("隨機"));
    EXPECT_EQ(form->SpeedButton17->toolTip(), QStringLiteral("隨機取得顏色"));
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("關閉"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("將版面顏色存入目前色票"));
    // Comparing cache keys requires the icon that the image list hands out, not merely one with
    // equal pixels.
    for (const auto &[button, glyph] : {std::pair{form->SpeedButton2, 21}, {form->SpeedButton1, 22},
                                        {form->SpeedButton17, 17}})
        EXPECT_EQ(button->icon().cacheKey(), ImageList1().Icon(glyph).cacheKey()) << glyph;
    EXPECT_EQ(form->Image1->pixmap().toImage(), ImageList1().GetBitmap(8).toImage());
    EXPECT_EQ(form->Label8->text(), QStringLiteral("版面顏色"));
    // ColorList1 only displays colours: its list box is disabled, it never autosaves and it does
    // not highlight a selection.
    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), 0);
    EXPECT_FALSE(form->ColorList1->Document().AutoSaves());
    EXPECT_FALSE(form->ColorList1->FHighlightSelection);
    EXPECT_FALSE(form->ColorList1->ListBox->isEnabled());
    const QStringList hues = {"互補色", "類似色", "同色相", "對比色"};
    const QStringList tones = {"基本", "鮮明的", "穩重的", "明亮的", "暗的", "粉彩的"};
    for (int i = 0; i < hues.size(); ++i)
        EXPECT_EQ(form->ComboBox1->itemText(i), hues[i]);
    for (int i = 0; i < tones.size(); ++i)
        EXPECT_EQ(form->ComboBox2->itemText(i), tones[i]);
    // The counts make sure no items exist beyond the names checked above.
    EXPECT_EQ(form->ComboBox1->count(), 4);
    EXPECT_EQ(form->ComboBox2->count(), 6);
}

// Each row: the current colour, the hue scheme and tone chosen, and the
// (hue, saturation, brightness) of the header, menu column, page
// background, content area and footer.
TEST_F(PageMatchTest, SuggestsTheSchemeOfEveryHueSchemeAndTone)
{
    // Hue in degrees, with saturation and brightness in percent, as Hsb takes them.
    struct Hsbv
    {
        int h, s, b;
    };
    const TColor steel = Rgb(51, 102, 153); // hue 210, saturation 67, brightness 60
    const TColor dark = Rgb(26, 51, 77);    // hue 211, saturation 67, brightness 30
    // hueScheme and tone are indices into ComboBox1 and ComboBox2. Steel at 210 under scheme 3
    // gives a menu at 210 + 120 = 330 and a footer at 210 + 240 − 360 = 90. Black, white and greys
    // ignore the hue scheme, and white ignores the tone too.
    const struct
    {
        const char *what;
        TColor color;
        int hueScheme, tone;
        Hsbv header, menu, background, content, footer;
    } cases[] = {
        {"red, 互補色, 基本", Rgb(255, 0, 0), 0, 0,
         {0, 100, 100}, {180, 100, 100}, {0, 10, 100}, {180, 5, 100}, {0, 100, 100}},
        {"red, 對比色", Rgb(255, 0, 0), 3, 0,
         {0, 100, 100}, {120, 100, 100}, {0, 10, 100}, {120, 5, 100}, {240, 100, 100}},
        {"red, 類似色", Rgb(255, 0, 0), 1, 0,
         {0, 100, 100}, {30, 100, 100}, {330, 10, 100}, {0, 5, 100}, {0, 100, 100}},
        {"black", kBlack, 0, 0, {0, 0, 0}, {0, 0, 30}, {0, 0, 70}, {0, 0, 100}, {0, 0, 0}},
        {"white", kWhite, 0, 0, {0, 0, 100}, {0, 0, 70}, {0, 0, 30}, {0, 0, 100}, {0, 0, 100}},
        {"white in any tone", kWhite, 1, 4, {0, 0, 100}, {0, 0, 70}, {0, 0, 30}, {0, 0, 100}, {0, 0, 100}},
        {"grey 128, 對比色: black background, footer as header", Rgb(128, 128, 128), 3, 2,
         {0, 0, 50}, {0, 0, 80}, {0, 0, 0}, {0, 0, 60}, {0, 0, 50}},
        {"dark grey", Rgb(39, 39, 39), 0, 0, {0, 0, 15}, {0, 0, 45}, {0, 0, 85}, {0, 0, 25}, {0, 0, 15}},
        {"對比色, 基本", steel, 3, 0, {210, 67, 60}, {330, 67, 60}, {210, 0, 100}, {330, 0, 100}, {90, 67, 60}},
        {"對比色, 鮮明的", steel, 3, 1,
         {210, 97, 100}, {330, 97, 100}, {210, 0, 100}, {330, 0, 100}, {90, 97, 100}},
        {"對比色, 穩重的", steel, 3, 2, {210, 25, 60}, {330, 35, 60}, {210, 0, 100}, {330, 0, 90}, {90, 35, 60}},
        {"對比色, 明亮的", steel, 3, 3,
         {210, 30, 100}, {330, 30, 100}, {210, 0, 100}, {330, 0, 100}, {90, 30, 100}},
        {"對比色, 暗的", steel, 3, 4, {210, 67, 35}, {330, 67, 35}, {210, 20, 80}, {330, 20, 80}, {90, 35, 60}},
        {"對比色, 粉彩的", steel, 3, 5,
         {210, 20, 90}, {330, 20, 100}, {210, 10, 100}, {330, 10, 100}, {90, 20, 90}},
        // One hue: the menu column stands apart by its tone alone.
        {"同色相, 基本", dark, 2, 0, {211, 67, 30}, {211, 67, 50}, {211, 0, 100}, {211, 0, 100}, {211, 67, 30}},
        {"同色相, 鮮明的", dark, 2, 1,
         {211, 97, 100}, {211, 77, 40}, {211, 0, 100}, {211, 0, 100}, {211, 97, 100}},
        {"同色相, 穩重的", dark, 2, 2, {211, 25, 30}, {211, 35, 20}, {211, 0, 100}, {211, 0, 90}, {211, 25, 30}},
        {"同色相, 明亮的", dark, 2, 3, {211, 30, 80}, {211, 30, 90}, {211, 0, 100}, {211, 0, 100}, {211, 30, 80}},
        {"同色相, 暗的", dark, 2, 4, {211, 67, 35}, {211, 67, 20}, {211, 20, 80}, {211, 20, 80}, {211, 67, 35}},
        {"同色相, 粉彩的", dark, 2, 5,
         {211, 20, 90}, {211, 20, 100}, {211, 10, 100}, {211, 10, 100}, {211, 20, 90}},
    };
    TPageMatchForm *form = OpenTicked();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.model.SetColor(c.color);
        // Choosing an index that is already selected may not count as a change, which is why the
        // tone is moved away and back below.
        Choose(form->ComboBox1, c.hueScheme);
        Choose(form->ComboBox2, c.tone);
        // Whatever was chosen last, a change of either list suggests anew.
        Choose(form->ComboBox2, c.tone == 0 ? 1 : 0);
        // The wanted tone is chosen last, so the page shows that tone's scheme.
        Choose(form->ComboBox2, c.tone);
        // The fills must equal Hsb's conversion exactly, so the form has to round hue, saturation
        // and brightness the same way Hsb does.
        const auto hsb = [](const Hsbv &v) { return Hsb(v.h, v.s, v.b); };
        EXPECT_EQ(form->Shape2->BrushColor(), hsb(c.header));
        EXPECT_EQ(form->Shape4->BrushColor(), hsb(c.menu));
        EXPECT_EQ(form->Shape1->BrushColor(), hsb(c.background));
        EXPECT_EQ(form->Shape5->BrushColor(), hsb(c.content));
        EXPECT_EQ(form->Shape3->BrushColor(), hsb(c.footer));
        // No fill may fall outside 24 bits, such as a negative "no colour" value.
        for (TColor fill : Fills(form))
            EXPECT_TRUE(fill >= 0 && fill <= 0xFFFFFF) << fill;
        // ColorList1 holds each distinct fill and text colour once. For black, the fills give
        // black, grey 30, grey 70 and white, and the texts add only blue, so five entries.
        EXPECT_EQ(form->ColorList1->Count(), [&] {
            QList<TColor> distinct;
            for (TColor t : Fills(form) + Texts(form))
                if (!distinct.contains(t))
                    distinct.append(t);
            return int(distinct.size());
        }());
    }
}

TEST_F(PageMatchTest, TextsTakeTheColourThatStandsOutMore)
{
    // Black gives the title white text on a black header; a dark content
    // area gives white text and yellow emphasis, a light one black and blue.
    const struct
    {
        TColor color;
        QList<TColor> texts; // Label1..7
    } suggestions[] = {
        {kBlack, {kWhite, kWhite, kWhite, kWhite, kBlack, kBlue, kWhite}},
        {Rgb(39, 39, 39), {kWhite, kWhite, kWhite, kWhite, kWhite, kYellow, kWhite}},
    };
    TPageMatchForm *form = OpenTicked();
    for (const auto &s : suggestions) {
        host.model.SetColor(s.color);
        // Because the form is ticked, each broadcast of the new current colour makes it suggest
        // again and then pick text colours.
        host.Broadcast();
        EXPECT_EQ(Texts(form), s.texts) << s.color;
    }

    // Equal scores give the light colour: 0x5FFF00 scores 50 on black and on
    // white; one step of blue more tips it to the dark one.
    const struct
    {
        TColor fill;
        TColor plain, emphasis;
    } picks[] = {
        {kWhite, kBlack, kBlue},
        {kBlack, kWhite, kYellow},
        {Rgb(0, 255, 95), kWhite, kYellow},
        {Rgb(0, 255, 96), kBlack, kBlue},
    };
    // PickTextColor reads the shape's current brush, so setting it directly is enough. A light
    // fill gives black with blue emphasis, and a dark fill gives white with yellow.
    for (const auto &p : picks) {
        form->Shape5->SetBrush(p.fill);
        form->PickTextColor(form->Shape5, form->Label5);
        form->PickTextColor(form->Shape5, form->Label6);
        EXPECT_EQ(FontColor(form->Label5), p.plain) << p.fill;
        EXPECT_EQ(FontColor(form->Label6), p.emphasis) << p.fill;
    }
}

TEST_F(PageMatchTest, DropsColourTheElementTheyLandOn)
{
    TPageMatchForm *form = Open();

    // Other programs' data and sources without a colour change nothing.
    auto text = std::make_unique<QMimeData>();
    // Plain text with a colour-like string is not colour drag data, so the drag is refused and the
    // list stays empty.
    text->setText(QStringLiteral("#123456"));
    EXPECT_FALSE(SendDrop(form->Shape2, text.get()).entered);
    EXPECT_EQ(form->ColorList1->Count(), 0);
    // A colour payload of clNone is entered, which fills ColorList1 from the page, but dropping it
    // colours nothing.
    for (QWidget *target : std::initializer_list<QWidget *>{form->Shape2, form->Label1, form->Label3}) {
        const DropResult result = SendDrop(target, Payload(kDragListBox, clNone).get());
        EXPECT_TRUE(result.entered);
    }
    EXPECT_EQ(Fills(form), kLayoutFills);
    EXPECT_EQ(Texts(form), kLayoutTexts);
    // An accepted drag over the page lists its colours, fills first.
    EXPECT_EQ(form->ColorList1->Lines(), Dec({0xD3D3D3, 0x8D7B5E, 0x7F7F7F, kWhite, kBlack, kBlue}));

    // A shape takes the colour; the texts on it keep theirs.
    EXPECT_TRUE(SendDrop(form->Shape2, Payload(kDragPanel, kBlack).get()).dropped);
    EXPECT_EQ(form->Shape2->BrushColor(), kBlack);
    EXPECT_EQ(FontColor(form->Label1), kBlack);

    // Any menu item colours all three; other texts alone.
    SendDrop(form->Label3, Payload(kDragShape, 0x00AA00).get());
    EXPECT_EQ(Texts(form), (QList<TColor>{kBlack, 0x00AA00, 0x00AA00, 0x00AA00, kBlack, kBlue, kBlack}));
    SendDrop(form->Label7, Payload(kDragLabel, 0x0000CC).get());
    EXPECT_EQ(Texts(form), (QList<TColor>{kBlack, 0x00AA00, 0x00AA00, 0x00AA00, kBlack, kBlue, 0x0000CC}));

    // The cream area beside the page takes drops but is no page colour.
    EXPECT_TRUE(SendDrop(form->Shape6, Payload(kDragPanel, 0x123456).get()).dropped);
    EXPECT_EQ(form->Shape6->BrushColor(), 0x123456);
    // The list follows shape order: the header is now black, and white is still the content. The
    // text colours follow, minus black, which is already listed. 0x123456 is absent because Shape6
    // is not a page colour.
    EXPECT_EQ(form->ColorList1->Lines(),
              Dec({0xD3D3D3, kBlack, 0x8D7B5E, 0x7F7F7F, kWhite, 0x00AA00, kBlue, 0x0000CC}));
}

TEST_F(PageMatchTest, PageElementsAreColourSources)
{
    // ScriptedDrags records each drag the form starts, instead of running a real drag loop.
    ScriptedDrags drags;
    TPageMatchForm *form = Open();
    const struct
    {
        QWidget *source;
        QString className;
        TColor color;
    } sources[] = {
        {form->Shape2, kDragShape, 0x8D7B5E},
        {form->Shape1, kDragShape, 0xD3D3D3},
        {form->Label6, kDragLabel, kBlue},
        {form->Label1, kDragLabel, kBlack},
    };
    for (const auto &s : sources) {
        const qsizetype before = drags.Started().size();
        PressAndMove(s.source, QPoint(3, 3));
        ASSERT_EQ(drags.Started().size(), before + 1) << s.source->objectName().toStdString();
        // The recorded drag data decodes to a source class name and a colour. Shapes report
        // kDragShape and labels kDragLabel.
        const auto payload = ReadColorDragData(drags.Started().last().get());
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->className, s.className);
        EXPECT_EQ(payload->color, s.color);
    }
    // Pressing and moving on Shape6 must not start a drag, so the count stays at the number of
    // sources.
    PressAndMove(form->Shape6, QPoint(3, 3));
    EXPECT_EQ(drags.Started().size(), qsizetype(std::size(sources))) << "the cream area is no source";

    // One element dragged onto another.
    drags.whileDragging = [form](const QMimeData *data) { SendDrop(form->Label2, data); };
    PressAndMove(form->Shape4, QPoint(3, 3));
    EXPECT_EQ(FontColor(form->Label4), 0x7F7F7F);
}

TEST_F(PageMatchTest, TickingSuggestsAndFollowsTheCurrentColourUntilUnticked)
{
    host.model.SetColor(Rgb(255, 0, 0));
    TPageMatchForm *form = Open();
    // Opening the form registers it as a follower of the host's colour broadcasts. Closing removes
    // it, as the last test checks.
    ASSERT_TRUE(host.HasFollower(TFollowerKind::PageMatch));
    host.Broadcast();
    EXPECT_EQ(Fills(form), kLayoutFills) << "unticked: broadcasts suggest nothing";

    QTest::keyClick(form->CheckBox1, Qt::Key_Space);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(form->ComboBox2->isEnabled());
    EXPECT_TRUE(form->SpeedButton17->isVisible());
    EXPECT_EQ(form->LabPrompt->text(), kPromptAutomatic);
    // With red current, ticking at once puts red in the header and its complement, hue 180, in the
    // menu column.
    EXPECT_EQ(form->Shape2->BrushColor(), Rgb(255, 0, 0));
    EXPECT_EQ(form->Shape4->BrushColor(), Hsb(180, 100, 100));

    host.model.SetColor(Rgb(0, 0, 255));
    host.Broadcast();
    EXPECT_EQ(form->Shape2->BrushColor(), Rgb(0, 0, 255));

    // The random command: one new current colour, each component 10..255.
    int changes = 0;
    // Counting colorChanged signals shows the random button sets the current colour once. The
    // follow-up suggestion does not set it again.
    const QMetaObject::Connection counting =
        QObject::connect(&host.document, &TColorDocument::colorChanged, [&changes] { ++changes; });
    QTest::mouseClick(form->SpeedButton17, Qt::LeftButton);
    QObject::disconnect(counting);
    EXPECT_EQ(changes, 1);
    for (int v : {host.model.GetR(), host.model.GetG(), host.model.GetB()}) {
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 255);
    }

    QTest::keyClick(form->CheckBox1, Qt::Key_Space);
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_FALSE(form->ComboBox2->isEnabled());
    EXPECT_FALSE(form->SpeedButton17->isVisible());
    EXPECT_EQ(form->LabPrompt->text(), kPromptDrag);
    EXPECT_EQ(form->Shape2->BrushColor(), Rgb(0, 0, 255)) << "unticking keeps the page";
    // Once unticked, the form ignores broadcasts, so the header keeps blue.
    host.model.SetColor(Rgb(0, 255, 0));
    host.Broadcast();
    EXPECT_EQ(form->Shape2->BrushColor(), Rgb(0, 0, 255));
}

TEST_F(PageMatchTest, SavesEachPageColourOnceTextsFirstAndStaysOpen)
{
    // The swatch list starts with one entry. Saving appends to it and keeps that entry first.
    ASSERT_TRUE(list.SetLines({QStringLiteral("255")}));
    TPageMatchForm *form = Open();
    // Content and content text both become 0x123456, which drops white from the page.
    SendDrop(form->Shape5, Payload(kDragPanel, 0x123456).get());
    SendDrop(form->Label5, Payload(kDragPanel, 0x123456).get());
    EXPECT_EQ(form->ColorList1->Lines(), Dec({0xD3D3D3, 0x8D7B5E, 0x7F7F7F, 0x123456, kBlack, kBlue}));

    // Saving appends the text colours first (black, 0x123456, blue) and then the fills not yet
    // added. 0x123456 is written only once, and the same lines reach the list's file.
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    const QStringList expected = QStringList{QStringLiteral("255")}
                               + Dec({kBlack, 0x123456, kBlue, 0xD3D3D3, 0x8D7B5E, 0x7F7F7F});
    EXPECT_EQ(list.Lines(), expected);
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(form->isVisible());

    // No list selected and the new-list dialog cancelled: nothing is added.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Lines(), expected);
}

TEST_F(PageMatchTest, ClosingKeepsThePlaceAndEndsTheFollowing)
{
    TPageMatchForm *form = Open();
    form->move(140, 90);
    const QPoint placed = form->pos();
    // SpeedButton1 is the close button. Waiting lets the form be destroyed, so the handle becomes
    // null.
    CloseAndWait(form->SpeedButton1);
    EXPECT_TRUE(PageMatchForm.isNull());
    EXPECT_FALSE(host.HasFollower(TFollowerKind::PageMatch));
    // The position is stored as integers in the "note" section. The default of −1 makes a missing
    // key fail the comparison.
    IniFile settings(host.configFile);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("PageMatchFormX"), -1), placed.x());
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("note"), QStringLiteral("PageMatchFormY"), -1), placed.y());
    // A fresh form reads the saved place back and opens where the last one closed.
    EXPECT_EQ(Open()->pos(), placed);
}

// The contrast checker against the stand-in main window: the verdict line
// and the eight preview rows for the published pairs, the suggestion lists
// from the current swatch list, crossed clicks, swapping, pick mode as the
// host sees it, saving the pair, and every way of closing.
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ToolWindowTesting.h"
#include "controls/ColorList_Frame.h"
#include "core/Unit_blind.h"
#include "platform/Shape.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmContrast.h"

namespace {

using namespace tool_testing;

// Colours the checker paints its verdict line and preview captions in. The tests compare FontColor
// and ContrastVerdictColor results against these constants, never against computed values.
constexpr TColor kRed = 0x0000FF, kMagenta = 0xFF00FF, kPurple = 0x660099, kGreen = 0x009900, kBlue = 0xFF0000;

// Every test works through ContrastForm, which ShowToolWindow fills and which turns null once the
// checker is deleted. The host, swatches and dir members come from ToolWindowTest.
class ContrastTest : public ToolWindowTest
{
protected:
    // Deleting a null pointer does nothing, so this is harmless after a test whose checker already
    // closed itself.
    void TearDown() override { delete ContrastForm.data(); }

    // Opens the checker as the main window's command does, on a foreground
    // (the current colour) and a background (the gradient's start).
    TContrastForm *Open(TColor front, TColor back)
    {
        // Drops a checker left from an earlier case, so every call builds a new one that reads the
        // foreground and background set just below.
        delete ContrastForm.data();
        host.currentPanelColor = front;
        host.gradientBegin = back;
        TContrastForm *form = ShowToolWindow(ContrastForm);
        // A window that never shows is recorded as a failure, but the form is still returned so
        // the remaining checks report what they can.
        if (!QTest::qWaitForWindowExposed(form))
            ADD_FAILURE() << "the checker was not shown";
        return form;
    }

    // Deletions queued by deleteLater happen only when DeferredDelete events are delivered.
    // Sending them here lets a test check ContrastForm.isNull() right after a close without
    // spinning an event loop.
    static void WaitForDeletion() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(ContrastTest, TheWindowAndItsParts)
{
    TContrastForm *form = Open(0, 0xFFFFFF);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("對比度工具"));
    EXPECT_EQ(form->size(), QSize(408, 304));
    // With no parent, the checker is a top-level dialog of its own, kept above other windows by
    // the stay-on-top flag rather than by ownership.
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred on the main window.
    EXPECT_LE((form->frameGeometry().center() - host.mainWindowFrame.center()).manhattanLength(), 2);

    EXPECT_EQ(form->Label1->text(), QStringLiteral("前景色"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("背景色"));
    for (TColorPanel *panel : {form->Panel1, form->Panel2}) {
        EXPECT_EQ(panel->toolTip(), QStringLiteral("按一下更換顏色"));
        EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(form->SpeedButton1->toolTip(), QStringLiteral("前景色與背景色對調"));
    EXPECT_EQ(form->SpeedButton2->toolTip(), QStringLiteral("將前景色與背景色存入色票"));
    for (QToolButton *button : {form->SpeedButton1, form->SpeedButton2, form->SpeedButton4})
        EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("結果"));
    EXPECT_EQ(form->GroupBox2->title(), QStringLiteral("目前色票匹配"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("前景色匹配"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("與背景色匹配"));
    // Both suggestion lists show plain lines and must not save their documents, since their
    // content is rebuilt from the current swatch list.
    for (TColorList *suggestions : {form->ColorList1, form->ColorList2}) {
        EXPECT_EQ(suggestions->GetDisplayStyle(), 0);
        EXPECT_FALSE(suggestions->Document().AutoSaves());
    }

    // Kinds 1, 2, 3 and 7 on the left; each of 4, 5, 6 beside 1, 2, 3, and
    // 8 beside 7.
    const QLabel *captions[8] = {form->LabBlind1, form->LabBlind2, form->LabBlind3, form->LabBlind4,
                                 form->LabBlind5, form->LabBlind6, form->LabBlind7, form->LabBlind8};
    const TShape *shapes[8] = {form->Shape1, form->Shape2, form->Shape3, form->Shape4,
                               form->Shape5, form->Shape6, form->Shape7, form->Shape8};
    const QLabel *fronts[8] = {form->LabFront1, form->LabFront2, form->LabFront3, form->LabFront4,
                               form->LabFront5, form->LabFront6, form->LabFront7, form->LabFront8};
    // Indexes are zero-based, so kind k sits at k - 1: row 0 pairs caption 1 with caption 4, and
    // row 3 pairs caption 7 with caption 8.
    const int left[] = {0, 1, 2, 6}, right[] = {3, 4, 5, 7};
    // In each row both captions share one y, each column keeps one x, and every row lies below the
    // one before.
    for (int row = 0; row < 4; ++row) {
        const QLabel *l = captions[left[row]], *r = captions[right[row]];
        EXPECT_EQ(l->x(), captions[0]->x());
        EXPECT_EQ(r->x(), captions[3]->x());
        EXPECT_LT(l->x(), r->x());
        EXPECT_EQ(l->y(), r->y()) << "row " << row;
        if (row > 0) {
            EXPECT_GT(l->y(), captions[left[row - 1]]->y());
        }
    }
    // Each preview's sample text must be centred inside its own shape, with the caption wholly
    // above that shape.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(fronts[k]->text(), QStringLiteral("前景文字"));
        EXPECT_TRUE(shapes[k]->geometry().contains(fronts[k]->geometry().center())) << k + 1;
        EXPECT_LT(captions[k]->geometry().bottom(), shapes[k]->geometry().top()) << k + 1;
    }
    EXPECT_EQ(form->LabelFront->text(), QStringLiteral("前景文字"));
    EXPECT_TRUE(form->ShapeBack->geometry().contains(form->LabelFront->geometry().center()));
}

TEST_F(ContrastTest, VerdictOfEachPair)
{
    // Each case gives a pair with the exact verdict line and its colour. The printed score carries
    // at most one decimal and drops a trailing zero, as in 70 % and 0 %. The pairs 61.8 and 61.9,
    // and 69.9 and 70, mark where the verdict turns from too low to the standard and from the
    // standard to strong.
    const struct
    {
        TColor front, back;
        const char *line;
        TColor colour;
    } cases[] = {
        {0, 0, "對比度：0 %   過低", kRed},
        {0, Rgb(0, 218, 255), "對比度：61.8 %   過低，但亮度對比達到標準", kMagenta},
        // Both the brightness and the colour difference reach their limits:
        // only the brightness is named.
        {0, Rgb(146, 99, 255), "對比度：61.8 %   過低，但亮度對比達到標準", kMagenta},
        {0, Rgb(255, 0, 255), "對比度：60.3 %   過低，但顏色對比達到標準", kPurple},
        {0, Rgb(0, 219, 255), "對比度：61.9 %   達到標準", kGreen},
        {0, Rgb(19, 255, 255), "對比度：69.9 %   達到標準", kGreen},
        {0, Rgb(20, 255, 255), "對比度：70 %   強烈", kBlue},
        {0, 0xFFFFFF, "對比度：100 %   強烈", kBlue},
        {Rgb(255, 0, 0), 0xFFFFFF, "對比度：67.5 %   達到標準", kGreen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        TContrastForm *form = Open(c.front, c.back);
        EXPECT_EQ(form->StaticText1->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(FontColor(form->StaticText1), c.colour);
        // The large preview draws the foreground as its text colour and the background as the
        // shape's fill.
        EXPECT_EQ(FontColor(form->LabelFront), c.front);
        EXPECT_EQ(form->ShapeBack->BrushColor(), c.back);
        // The outline is drawn in InvertColor of the background, not in the foreground colour.
        EXPECT_EQ(form->ShapeBack->PenColor(), TColorModel::InvertColor(c.back));
    }
    // The colour alone, for the limits the table above does not reach.
    EXPECT_EQ(ContrastVerdictColor(61.7f, 125, 500), kMagenta);
    EXPECT_EQ(ContrastVerdictColor(61.7f, 124, 500), kPurple);
    EXPECT_EQ(ContrastVerdictColor(61.7f, 124, 499), kRed);
}

TEST_F(ContrastTest, PreviewRowsOfRedOnWhite)
{
    // Red on white passes at 67.5 % itself, yet its simulated rows fall in all three bands: 52.9
    // to 54.4 in red, 60.2 to 61.5 in magenta, and 64.4 upward in green.
    TContrastForm *form = Open(Rgb(255, 0, 0), 0xFFFFFF);
    const struct
    {
        const QLabel *caption;
        const TShape *shape;
        const QLabel *front;
        const char *text;
        TColor colour;
    } rows[] = {
        {form->LabBlind1, form->Shape1, form->LabFront1, "紅色盲：54.4 %", kRed},
        {form->LabBlind2, form->Shape2, form->LabFront2, "綠色盲：52.9 %", kRed},
        {form->LabBlind3, form->Shape3, form->LabFront3, "藍色盲：61.5 %", kMagenta},
        {form->LabBlind4, form->Shape4, form->LabFront4, "紅色弱：61 %", kMagenta},
        {form->LabBlind5, form->Shape5, form->LabFront5, "綠色弱：60.2 %", kMagenta},
        {form->LabBlind6, form->Shape6, form->LabFront6, "藍色弱：64.4 %", kGreen},
        {form->LabBlind7, form->Shape7, form->LabFront7, "典型色盲：66.7 %", kGreen},
        {form->LabBlind8, form->Shape8, form->LabFront8, "非典型色盲：66.9 %", kGreen},
    };
    for (int k = 1; k <= 8; ++k) {
        const auto &row = rows[k - 1];
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.caption->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(FontColor(row.caption), row.colour);
        TColor seen;
        // Expected colours come from SimulateColorBlind with kind k, which matches LabBlind k. The
        // check is therefore that each row uses its own kind for both text and fill, rather than
        // fixed numbers.
        EXPECT_EQ(FontColor(row.front), SimulateColorBlind(seen, Rgb(255, 0, 0), TBlindKind(k)));
        EXPECT_EQ(row.shape->BrushColor(), SimulateColorBlind(seen, 0xFFFFFF, TBlindKind(k)));
    }

    // Equal colours: every row shows 0, in red.
    form = Open(0x336699, 0x336699);
    for (const QLabel *caption : {form->LabBlind1, form->LabBlind4, form->LabBlind7, form->LabBlind8}) {
        EXPECT_TRUE(caption->text().endsWith(QStringLiteral("：0 %"))) << caption->text().toStdString();
        EXPECT_EQ(FontColor(caption), kRed);
    }
}

TEST_F(ContrastTest, SuggestionsFromTheCurrentSwatchList)
{
    // Black and white against a list with a separator, a label, digit lines
    // that are no colour, and repeats.
    ASSERT_TRUE(swatches.SetLines({QStringLiteral("0"), QStringLiteral("-"), QStringLiteral(" 標籤"),
                                   QStringLiteral("16777215"), QStringLiteral("16777216"),
                                   QStringLiteral("4294967296"), QStringLiteral("99999999999999999999"),
                                   QStringLiteral("255"), QStringLiteral("0"), QStringLiteral("16777215")}));
    // Against black only white passes, twice, because repeats are kept in list order. Against
    // white, black, 255 and black again pass. The separator, the label and the numbers above
    // 16777215 are skipped, while 255 passes only against white.
    TContrastForm *form = Open(0, 0xFFFFFF);
    EXPECT_EQ(form->ColorList1->Lines(), (QStringList{QStringLiteral("16777215"), QStringLiteral("16777215")}));
    EXPECT_EQ(form->ColorList2->Lines(),
              (QStringList{QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("0")}));

    // Rebuilt without asking, after the swap: the lists trade places.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    // The swap trades the two panels and recomputes both lists, with no prompt and no change to
    // the swatch list.
    EXPECT_EQ(form->Panel1->Color(), 0xFFFFFF);
    EXPECT_EQ(form->Panel2->Color(), 0);
    EXPECT_EQ(form->ColorList1->Lines(),
              (QStringList{QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("0")}));
    EXPECT_EQ(form->ColorList2->Lines(), (QStringList{QStringLiteral("16777215"), QStringLiteral("16777215")}));
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    EXPECT_EQ(swatches.Count(), 10) << "the swatch list stays as it was";

    // Without a selected swatch list both stay empty.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form->ColorList1->Count(), 0);
    EXPECT_EQ(form->ColorList2->Count(), 0);
    EXPECT_EQ(host.newSwatchCalls, 0);
}

TEST_F(ContrastTest, ASuggestionClickedTakesTheOtherPlace)
{
    ASSERT_TRUE(swatches.SetLines({QStringLiteral("16777215"), QString::number(Rgb(0, 219, 255)),
                                   QStringLiteral("0"), QString::number(Rgb(255, 0, 0))}));
    // Against black, white and Rgb(0, 219, 255) pass, while black and pure red do not.
    TContrastForm *form = Open(0, 0x808080);
    ASSERT_EQ(form->ColorList1->Lines(),
              (QStringList{QStringLiteral("16777215"), QString::number(Rgb(0, 219, 255))}));

    // A colour that stands out against the foreground becomes the background.
    ClickLine(form->ColorList1, 1);
    EXPECT_EQ(form->Panel1->Color(), 0);
    EXPECT_EQ(form->Panel2->Color(), Rgb(0, 219, 255));
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("對比度：61.9 %   達到標準"));
    // ColorList2 is now judged against the new background, so black and red pass and white drops
    // out.
    EXPECT_EQ(form->ColorList2->Lines(), (QStringList{QStringLiteral("0"), QString::number(Rgb(255, 0, 0))}))
        << "rebuilt for the new pair";

    // One that stands out against the background becomes the foreground.
    ClickLine(form->ColorList2, 1);
    EXPECT_EQ(form->Panel1->Color(), Rgb(255, 0, 0));
    EXPECT_EQ(form->Panel2->Color(), Rgb(0, 219, 255));

    // Below the last line nothing is selected and nothing changes.
    const QString before = form->StaticText1->text();
    // A click two pixels above the viewport's bottom falls below the last line, so no line is
    // selected and no panel changes.
    QTest::mouseClick(form->ColorList1->ListBox->viewport(), Qt::LeftButton, {},
                      QPoint(5, form->ColorList1->ListBox->viewport()->height() - 2));
    EXPECT_EQ(form->Panel1->Color(), Rgb(255, 0, 0));
    EXPECT_EQ(form->Panel2->Color(), Rgb(0, 219, 255));
    EXPECT_EQ(form->StaticText1->text(), before);
}

TEST_F(ContrastTest, PickModeAsTheHostSeesIt)
{
    TContrastForm *form = Open(0, 0xFFFFFF);
    host.mainWindowEnabled = false;  // as the command leaves it
    // The cases run in order on one form. In the first, Rgb(20, 255, 255) becomes the background
    // on black and scores 70 % strong. The second puts the same colour in the foreground too, so
    // the pair is equal and scores 0 %.
    const struct
    {
        TColorPanel *panel;
        const char *line;
    } picks[] = {
        {form->Panel2, "對比度：70 %   強烈"},
        {form->Panel1, "對比度：0 %   過低"},
    };
    for (const auto &pick : picks) {
        SCOPED_TRACE(pick.line);
        // Clicking a panel hands picking to the host: the recorded call names this form and the
        // clicked panel, the checker hides, and the main window is enabled again.
        QTest::mouseClick(pick.panel, Qt::LeftButton);
        ASSERT_FALSE(host.pickCalls.isEmpty());
        EXPECT_EQ(host.pickCalls.last().form, form);
        EXPECT_EQ(host.pickCalls.last().target, pick.panel);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(host.mainWindowEnabled) << "lent to the user";

        // What the main window's OK does: the colour into the panel, the
        // checker shown again, which works everything out anew.
        pick.panel->SetColor(Rgb(20, 255, 255));
        form->show();
        // Restores the disabled state the command leaves. The verdict must already be recomputed
        // by show() alone.
        host.SetMainWindowEnabled(false);
        EXPECT_EQ(form->StaticText1->text(), QString::fromUtf8(pick.line));
    }
}

TEST_F(ContrastTest, SavingThePairClosesOnlyWhenWritten)
{
    // One swatch is selected, so any saved colours must come after it.
    ASSERT_TRUE(swatches.SetLines({QStringLiteral("1")}));
    swatches.SetItemIndex(0);

    // No list, and the new-list dialog cancelled: nothing added, still open.
    host.swatchSelected = false;
    // A distinct foreground and background make their order in the saved list visible.
    TContrastForm *form = Open(Rgb(1, 2, 3), Rgb(4, 5, 6));
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // Deletions are flushed after each click so that a close, if any, has already happened when
    // ContrastForm is checked.
    WaitForDeletion();
    // With no list the host is asked once for a new one, and the cancelled request leaves one
    // swatch and the checker open.
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(swatches.Count(), 1);
    ASSERT_FALSE(ContrastForm.isNull());
    EXPECT_TRUE(form->isVisible());

    // A list that cannot be written: reported, the window stays.
    host.swatchSelected = true;
    // A file in a folder that does not exist cannot be written, which must raise exactly one
    // message box and keep the window open.
    swatches.SetFileName(dir.filePath(QStringLiteral("no such folder/list.color")));
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    WaitForDeletion();
    EXPECT_EQ(host.messages.Calls().size(), 1);
    ASSERT_FALSE(ContrastForm.isNull());

    // Written: foreground, then background, at the end; then it closes.
    ASSERT_TRUE(swatches.SetLines({QStringLiteral("1")}));
    swatches.SetFileName(dir.filePath(QStringLiteral("list.color")));
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    const QStringList expected{QStringLiteral("1"), QString::number(Rgb(1, 2, 3)), QString::number(Rgb(4, 5, 6))};
    EXPECT_EQ(swatches.Lines(), expected);
    // SavedSwatches reads back what was written to list.color, which must match memory line for
    // line.
    EXPECT_EQ(SavedSwatches(), expected);
    WaitForDeletion();
    // A written save closes the checker and hands the main window back through the host's
    // leave-pick call with this form.
    EXPECT_TRUE(ContrastForm.isNull());
    ASSERT_FALSE(host.leavePickCalls.isEmpty());
    EXPECT_EQ(host.leavePickCalls.last(), form);
}

TEST_F(ContrastTest, EveryWayOfClosingGivesTheMainWindowBack)
{
    // The three ways are the close button, the window's own close, and a save to the fixture's
    // swatch list. Each must end in deletion and exactly one leave-pick call.
    const std::function<void(TContrastForm *)> ways[] = {
        [](TContrastForm *form) { QTest::mouseClick(form->SpeedButton4, Qt::LeftButton); },
        [](TContrastForm *form) { form->close(); },  // the title bar's close button
        [](TContrastForm *form) { QTest::mouseClick(form->SpeedButton2, Qt::LeftButton); },
    };
    int way = 0;
    for (const auto &close : ways) {
        SCOPED_TRACE(way++);
        TContrastForm *form = Open(0, 0xFFFFFF);
        // Calls are counted per way, so each close must add exactly one leave-pick call.
        const qsizetype before = host.leavePickCalls.size();
        close(form);
        WaitForDeletion();
        EXPECT_TRUE(ContrastForm.isNull());
        ASSERT_EQ(host.leavePickCalls.size(), before + 1);
        // Only the pointer value is compared; the form is deleted by now and must not be
        // dereferenced.
        EXPECT_EQ(host.leavePickCalls.last(), form);
    }
}

} // namespace

// The contrast checker's suggestion lists from long swatch lists: exactly
// the colours ContrastScore puts at the standard or above, each written as a
// colour's line is, after a swap and a click too; and a swatch list changed
// while the checker waits in pick mode shows in the lists made afterwards.
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ToolWindowTesting.h"
#include "controls/ColorList_Frame.h"
#include "core/Functions.h"
#include "platform/Widgets.h"
#include "tools/ToolWindow.h"
#include "tools/frmContrast.h"

namespace {

using namespace tool_testing;

class ContrastListsTest : public ToolWindowTest
{
protected:
    void TearDown() override { delete ContrastForm.data(); }

    TContrastForm *Open(TColor front, TColor back)
    {
        delete ContrastForm.data();
        host.currentPanelColor = front;
        host.gradientBegin = back;
        TContrastForm *form = ShowToolWindow(ContrastForm);
        if (!QTest::qWaitForWindowExposed(form))
            ADD_FAILURE() << "the checker was not shown";
        return form;
    }

    // What the lists must hold for the pair, judged one colour at a time.
    void ExpectSuggestionsFor(const TContrastForm *form, const QStringList &list)
    {
        QStringList againstFront, againstBack;
        for (const QString &line : list) {
            TColor c;
            if (!SwatchLineColor(line, c))
                continue;
            int brightness, colour;
            if (ContrastScore(form->Panel1->Color(), c, brightness, colour) >= 61.8f)
                againstFront << ColorLine(c);
            if (ContrastScore(form->Panel2->Color(), c, brightness, colour) >= 61.8f)
                againstBack << ColorLine(c);
        }
        EXPECT_EQ(form->ColorList1->Lines(), againstFront);
        EXPECT_EQ(form->ColorList2->Lines(), againstBack);
    }
};

// Every 7th colour of the cube, stepping through all sums of differences,
// with separators, labels and digit lines that are no colour among them.
QStringList LongList(bool withLeadingZeros)
{
    QStringList lines;
    for (int c = 0; c <= 0xFFFFFF; c += 0xFFFFFF / 20011) {
        lines << QString::number(c);
        if (c % 97 == 0)
            lines << QStringLiteral("-") << QStringLiteral(" 標籤") << QStringLiteral("16777216");
    }
    if (withLeadingZeros)
        lines << QStringLiteral("000255") << QStringLiteral("0016777215") << QStringLiteral("00");
    return lines;
}

TEST_F(ContrastListsTest, SuggestionsAreTheColoursAtTheStandardAsTheirLinesAreWritten)
{
    for (const bool leadingZeros : {false, true}) {
        SCOPED_TRACE(leadingZeros ? "with leading zeros" : "as the program writes colours");
        const QStringList list = LongList(leadingZeros);
        ASSERT_TRUE(swatches.SetLines(list));
        TContrastForm *form = Open(Rgb(30, 60, 90), Rgb(250, 240, 200));
        ExpectSuggestionsFor(form, list);

        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        ExpectSuggestionsFor(form, list);

        ClickLine(form->ColorList1, 3);
        ExpectSuggestionsFor(form, list);
        EXPECT_EQ(swatches.Lines(), list) << "the swatch list stays as it was";
    }
}

TEST_F(ContrastListsTest, AListChangedInPickModeIsReadAgain)
{
    ASSERT_TRUE(swatches.SetLines({QStringLiteral("0"), QStringLiteral("16777215")}));
    TContrastForm *form = Open(0, 0xFFFFFF);
    ASSERT_EQ(form->ColorList1->Lines(), QStringList{QStringLiteral("16777215")});

    // Lent to the user: the main list changes, by every kind of edit.
    QTest::mouseClick(form->Panel2, Qt::LeftButton);
    ASSERT_FALSE(form->isVisible());
    swatches.AddColor(0xFFFFFE);
    swatches.AppendLine(QStringLiteral("8421504"));
    swatches.SetItemIndex(0);
    swatches.DeleteSelected(0, false);
    form->Panel2->SetColor(0xFFFFFF);
    form->show();
    host.SetMainWindowEnabled(false);
    ExpectSuggestionsFor(form, swatches.Lines());
    EXPECT_EQ(form->ColorList1->Lines(), (QStringList{QStringLiteral("16777215"), QStringLiteral("16777214")}));

    // A swap of two lines only: the same colours in another order.
    QTest::mouseClick(form->Panel2, Qt::LeftButton);
    swatches.SetItemIndex(1);
    int key = Qt::Key_Up;
    swatches.ListBoxKeyDown(key, Qt::ControlModifier);
    form->show();
    EXPECT_EQ(form->ColorList1->Lines(), (QStringList{QStringLiteral("16777214"), QStringLiteral("16777215")}));
}

} // namespace

// The batch change on a long list, changed in parts side by side: every
// action gives each colour line what the action gives that line alone, the
// other lines stay as they are, the file holds the list, and the working
// values are those the last colour line leaves.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FormUnderTest.h"
#include "core/SwatchLine.h"
#include "platform/core/LineFile.h"
#include "tools/Autochangact.h"
#include "tools/frmBatchChange.h"

namespace {

class BatchChangeLongTest : public FormUnderTest<TBatchChangeForm>
{
protected:
    BatchChangeLongTest() : FormUnderTest(BatchChangeForm) {}
};

// Far more lines than one part takes, with separators, labels, digit lines
// that are no colour and colour lines with leading zeros among the colours.
QStringList LongList()
{
    QStringList lines;
    for (int i = 0; i < 300000; ++i) {
        const int c = int(i * 2654435761u >> 8 & 0xFFFFFF);
        if (i % 1009 == 0)
            lines << QStringLiteral("-") << QStringLiteral(" 標籤 %1").arg(i) << QStringLiteral("16777216")
                  << QStringLiteral("00") + QString::number(c);
        lines << QString::number(c);
    }
    // The last colour line is not the last line.
    return lines << QStringLiteral(" end");
}

} // namespace

TEST_F(BatchChangeLongTest, EveryColourLineChangedAsOnItsOwn)
{
    const QStringList before = LongList();
    for (const int action : {2, 6, 7, 15}) {
        SCOPED_TRACE(action);
        SetList(before);
        Open();
        BatchChangeForm->ComboBox1->setFocus();
        Choose(BatchChangeForm->ComboBox1, action);
        const qsizetype messages = host.messages.Calls().size();
        QTest::mouseClick(BatchChangeForm->BtnOK, Qt::LeftButton);
        ASSERT_EQ(host.messages.Calls().size(), messages + 2) << "asked, then told";

        QStringList expected = before;
        TColor color;
        for (QString &line : expected) {
            if (SwatchLineColor(line, color))
                line = ColorLine(ApplyBatchAction(action, line));
        }
        const std::vector<int> working{WorkH, WorkS, WorkB, WorkRed, WorkGreen, WorkBlue};
        EXPECT_EQ(list.Lines(), expected);
        QStringList saved;
        ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
        EXPECT_EQ(saved, expected);
        // The table's action on the last colour line alone sets them so.
        ApplyBatchAction(action, before[before.size() - 2]);
        EXPECT_EQ(working, (std::vector<int>{WorkH, WorkS, WorkB, WorkRed, WorkGreen, WorkBlue}));
        delete BatchChangeForm.data();
    }
}

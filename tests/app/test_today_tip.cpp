// The tip of the day: the shipped tips, stepping with wrap-around, a window
// without tips, the start-up option and the window's life.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "app/TodayTipForm.h"
#include "platform/core/Cp950.h"
#include "platform/ImageList.h"
#include "Eventually.h"

namespace {

// TodayTipTest opens each window through Open, which keeps only the latest window in a guarded
// pointer. TearDown deletes whatever that pointer still holds.
class TodayTipTest : public ::testing::Test
{
protected:
    // A shown window (it frees itself when closed).
    TTodayTip *Open(bool showAtStart = false, const QString &tipsPath = TTodayTip::DefaultTipsPath())
    {
        // Each call overwrites tip. A test that opens several windows must close or delete the
        // earlier ones itself, as SeveralWindowsMayBeOpen does with firstPointer.
        tip = new TTodayTip(showAtStart, nullptr, tipsPath);
        tip->show();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void, and this one returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tip));
        return tip;
    }

    // After the window has closed and freed itself, the QPointer is null and deleting null does
    // nothing. Tests that close their window therefore leave nothing behind for TearDown.
    void TearDown() override { delete tip.data(); }

    QString TipsFile(const QByteArray &content)
    {
        // The counter gives each call a new name (tips1.txt, tips2.txt, ...), so a test that
        // writes several sources never overwrites a file an earlier window has read. All files
        // live in the fixture's temporary folder.
        const QString path = folder.filePath(QStringLiteral("tips%1.txt").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is closed when it goes out of scope at the return, so the content is on disk
        // before the window reads the path.
        file.write(content);
        return path;
    }

    // Label1 shows the position as "n / count", with n counted from 1.
    QString Counter() const { return tip->Label1->text(); }

    QTemporaryDir folder;
    int files = 0;
    QPointer<TTodayTip> tip;
};

TEST_F(TodayTipTest, ShowsItsLayout)
{
    Open();
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("使用小秘訣"));
    EXPECT_EQ(tip->size(), QSize(398, 206));
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(tip->labTip->wordWrap());
    EXPECT_EQ(tip->labTip->palette().color(QPalette::WindowText), QColor(0x56, 0x56, 0x56));
    EXPECT_TRUE(tip->Label1->alignment().testFlag(Qt::AlignRight));
    const struct
    {
        QToolButton *button;
        const char *caption;
        int glyph;
    } buttons[] = {{tip->SpeedButton1, "上一則", 44}, {tip->SpeedButton2, "下一則", 43}, {tip->SpeedButton3, "關閉", 22}};
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->icon().cacheKey(), ImageList1().Icon(b.glyph).cacheKey()) << b.caption;
    }
    EXPECT_EQ(tip->CheckBox1->text(), QStringLiteral("啟動時顯示小秘訣"));
}

TEST_F(TodayTipTest, ShipsTwentyNineTipsThatCodePage950Holds)
{
    Open();
    ASSERT_EQ(tip->FTips.size(), 29);
    for (const QString &line : tip->FTips) {
        EXPECT_FALSE(line.trimmed().isEmpty());
        EXPECT_FALSE(line.contains(QChar::ReplacementCharacter)) << line.toStdString();
        QByteArray bytes;
        QString error;
        // Cp950Encode returns false and fills error when a tip has a character that code page 950
        // cannot hold.
        EXPECT_TRUE(Cp950Encode(line, bytes, &error)) << error.toStdString();
    }
    EXPECT_GE(tip->FTipIndex, 0);
    EXPECT_LT(tip->FTipIndex, 29);
    EXPECT_EQ(tip->labTip->text(), tip->FTips[tip->FTipIndex]);
    // The counter is the index plus one, e.g. index 0 shows "1 / 29".
    EXPECT_EQ(Counter(), QStringLiteral("%1 / 29").arg(tip->FTipIndex + 1));
}

TEST_F(TodayTipTest, StepsWrapAroundAtBothEnds)
{
    const QStringList tips = {QStringLiteral("第一則"), QStringLiteral("第二則"), QStringLiteral("第三則")};
    // The tips are joined by CRLF with a trailing CRLF. The ASSERT_EQ below shows that the
    // carriage returns are dropped and the last line ending adds no empty fourth tip.
    Open(false, TipsFile(tips.join(QStringLiteral("\r\n")).toUtf8() + "\r\n"));
    ASSERT_EQ(tip->FTips, tips);
    // Walk to the first tip, wherever the window started.
    while (tip->FTipIndex != 0)
        Click(tip->SpeedButton1);
    // Traced from index 0: previous wraps to 2, previous goes to 1, next to 2, next wraps to 0,
    // next goes to 1, previous returns to 0.
    const struct
    {
        QToolButton *button;
        int index;
    } steps[] = {{tip->SpeedButton1, 2}, {tip->SpeedButton1, 1}, {tip->SpeedButton2, 2},
                 {tip->SpeedButton2, 0}, {tip->SpeedButton2, 1}, {tip->SpeedButton1, 0}};
    for (const auto &step : steps) {
        Click(step.button);
        EXPECT_EQ(tip->FTipIndex, step.index);
        EXPECT_EQ(tip->labTip->text(), tips[step.index]);
        EXPECT_EQ(Counter(), QStringLiteral("%1 / 3").arg(step.index + 1));
    }
}

TEST_F(TodayTipTest, TheShippedListWrapsToo)
{
    Open();
    const int count = int(tip->FTips.size());
    // Steps forward until the last tip, whatever index the window started at.
    while (tip->FTipIndex != count - 1)
        Click(tip->SpeedButton2);
    EXPECT_EQ(Counter(), QStringLiteral("29 / 29"));
    // Next from 29 wraps to 1, and previous from 1 wraps back to 29.
    Click(tip->SpeedButton2);
    EXPECT_EQ(Counter(), QStringLiteral("1 / 29"));
    EXPECT_EQ(tip->labTip->text(), tip->FTips.first());
    Click(tip->SpeedButton1);
    EXPECT_EQ(Counter(), QStringLiteral("29 / 29"));
    EXPECT_EQ(tip->labTip->text(), tip->FTips.last());
}

// Without tips the window keeps its own texts and the buttons do nothing.
TEST_F(TodayTipTest, WithoutTipsTheButtonsDoNothing)
{
    // An empty file and a path that does not exist must both leave FTips empty.
    const QString sources[] = {TipsFile(QByteArray()), folder.filePath(QStringLiteral("missing.txt"))};
    for (const QString &source : sources) {
        Open(false, source);
        const QString text = tip->labTip->text();
        const QString counter = Counter();
        EXPECT_TRUE(tip->FTips.isEmpty());
        // Each button is clicked twice; FTipIndex stays 0 and neither text changes.
        for (QToolButton *b : {tip->SpeedButton1, tip->SpeedButton2, tip->SpeedButton1, tip->SpeedButton2}) {
            Click(b);
            EXPECT_EQ(tip->FTipIndex, 0);
            EXPECT_EQ(tip->labTip->text(), text);
            EXPECT_EQ(Counter(), counter);
        }
        // The close frees the window, so the second pass of the loop starts on a new one.
        tip->close();
    }
}

TEST_F(TodayTipTest, OneTipStaysOnItself)
{
    Open(false, TipsFile("只有一則"));
    // With a count of 1, both directions wrap onto index 0.
    for (QToolButton *b : {tip->SpeedButton1, tip->SpeedButton2}) {
        Click(b);
        EXPECT_EQ(Counter(), QStringLiteral("1 / 1"));
        EXPECT_EQ(tip->labTip->text(), QStringLiteral("只有一則"));
    }
}

TEST_F(TodayTipTest, ClosingReportsTheStartUpChoiceAndFreesTheWindow)
{
    // The reported value is showAtStart flipped when toggled: true with a toggle reports false,
    // false with a toggle reports true.
    const struct
    {
        bool showAtStart;
        bool toggle;
        bool reported;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto &tc : cases) {
        Open(tc.showAtStart);
        EXPECT_EQ(tip->CheckBox1->isChecked(), tc.showAtStart);
        QSignalSpy spy(tip.data(), &TTodayTip::ShowAtStartChosen);
        if (tc.toggle)
            Click(tip->CheckBox1);
        Click(tip->SpeedButton3);
        // Exactly one emission for the closing click, whichever case it is.
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].toBool(), tc.reported);
        // The window is not gone right after the click, so the test waits until the guarded
        // pointer turns null.
        ASSERT_EVENTUALLY(tip.isNull());
    }
}

TEST_F(TodayTipTest, TakesTheFocusOnlyWhenOpenedAtStartUp)
{
    Open(false);
    EXPECT_FALSE(tip->Timer1->isActive());
    tip->close();
    Open(true);
    // A 1 ms interval. The timer is expected to fire and stop on its own before the window becomes
    // the active one.
    EXPECT_EQ(tip->Timer1->interval(), 1);
    ASSERT_EVENTUALLY(!tip->Timer1->isActive());
    ASSERT_EVENTUALLY(tip->isActiveWindow());
}

TEST_F(TodayTipTest, OpensCentredOnTheScreen)
{
    Open();
    const QRect screen = tip->screen()->geometry();
    // Integer halves: a 1920-wide screen at x 0 with the 398-wide window gives 960 - 199 = 761.
    EXPECT_EQ(tip->x(), screen.x() + screen.width() / 2 - tip->width() / 2);
    EXPECT_EQ(tip->y(), screen.y() + screen.height() / 2 - tip->height() / 2);
}

TEST_F(TodayTipTest, SeveralWindowsMayBeOpen)
{
    // Open replaces tip with the second window. firstPointer keeps the first so the test can
    // delete it, while TearDown deletes the second.
    TTodayTip *first = Open();
    QPointer<TTodayTip> firstPointer = first;
    TTodayTip *second = Open();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_NE(first, second);
    delete firstPointer.data();
}

} // namespace

// The text input box: its typed history file, the buttons, and the service
// through which the program asks for a text.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "DialogTesting.h"
#include "ScriptedDialogs.h"
#include "app/InputBoxFrm.h"
#include "platform/core/Cp950.h"
#include "platform/core/LineFile.h"

namespace {

class InputBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(TMyInputBox::HistoryPath());
        box = std::make_unique<TMyInputBox>();
    }

    void TearDown() override
    {
        box.reset();
        QFile::remove(TMyInputBox::HistoryPath());
    }

    void Show()
    {
        box->show();
        // ASSERT_TRUE inside this void helper returns only from Show, so the calling test goes on
        // and may fail later on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    }

    // ReplaceText acts on the combo's line edit, so the box reads the typed text as its edit text.
    void Type(const QString &text) { ReplaceText(box->ComboBox1->lineEdit(), text); }

    // Shows the box, types `text` and clicks OK; what the box gives back.
    QString Confirm(const QString &text)
    {
        Show();
        Type(text);
        // Clicking OK must hide the box; the returned FInputText is read only after the click,
        // once the box has handed it back.
        Click(box->Button1);
        EXPECT_FALSE(box->isVisible());
        return box->FInputText;
    }

    static void WriteHistory(const QStringList &lines)
    {
        // Lines are written through WriteLineFile and read back through ReadLineFile, so History()
        // compares entries, while HistoryBytes() compares the raw bytes, encoding and line ends
        // included.
        ASSERT_TRUE(WriteLineFile(TMyInputBox::HistoryPath(), lines));
    }

    static QStringList History()
    {
        QStringList lines;
        EXPECT_TRUE(ReadLineFile(TMyInputBox::HistoryPath(), lines));
        return lines;
    }

    static QByteArray HistoryBytes()
    {
        QByteArray bytes;
        EXPECT_TRUE(ReadFileBytes(TMyInputBox::HistoryPath(), bytes));
        return bytes;
    }

    // Reads the combo's items, what the box holds in memory, as opposed to the file that History()
    // reads.
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < box->ComboBox1->count(); ++i)
            items << box->ComboBox1->itemText(i);
        return items;
    }

    // Scripted boxes record each message-box call instead of showing a window; tests inspect them
    // through Calls() or preset a reply with Answer().
    ScriptedMessageBoxes messages;
    std::unique_ptr<TMyInputBox> box;
};

TEST_F(InputBoxTest, ShowsItsLayout)
{
    EXPECT_EQ(box->size(), QSize(205, 86));
    EXPECT_TRUE(box->ComboBox1->isEditable());
    EXPECT_EQ(box->SpeedButton8->toolTip(), QStringLiteral("清除輸入紀錄"));
    EXPECT_EQ(box->Button1->text(), QStringLiteral("確定"));
    EXPECT_EQ(box->Button2->text(), QStringLiteral("取消"));
    EXPECT_TRUE(box->Button1->isDefault());
    EXPECT_EQ(TMyInputBox::HistoryPath().section(u'/', -1), QStringLiteral("type_history.ini"));
}

TEST_F(InputBoxTest, ConfirmedTextsGoFirstAndTheFileKeepsTwenty)
{
    // Twenty-one confirmations against a limit of twenty: newest first, so t21 leads, t2 is last
    // and t1 has been dropped.
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(Confirm(QStringLiteral("t%1").arg(i)), QStringLiteral("t%1").arg(i));
    QStringList expected;
    for (int i = 21; i >= 2; --i)
        expected << QStringLiteral("t%1").arg(i);
    EXPECT_EQ(History(), expected);
    EXPECT_EQ(Items(), expected);
    EXPECT_TRUE(box->ComboBox1->currentText().isEmpty());
}

TEST_F(InputBoxTest, AnOverlongFileIsCutToTwentyAtTheNextEntry)
{
    QStringList lines;
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral("old%1").arg(i);
    WriteHistory(lines);
    Confirm(QStringLiteral("new"));
    // Twenty-five lines on disk plus the new entry are cut to twenty: "new", then old0 to old18,
    // with old19 to old24 gone.
    EXPECT_EQ(History(), QStringList{QStringLiteral("new")} + lines.mid(0, 19));
}

TEST_F(InputBoxTest, AKnownTextIsNeitherMovedNorDuplicated)
{
    WriteHistory({QStringLiteral("a"), QStringLiteral("紅色"), QStringLiteral("c")});
    // Compared byte for byte, so the file must not be rewritten or reordered when a known text is
    // confirmed.
    const QByteArray before = HistoryBytes();
    EXPECT_EQ(Confirm(QStringLiteral("紅色")), QStringLiteral("紅色"));
    EXPECT_EQ(HistoryBytes(), before);
    EXPECT_EQ(Items(), (QStringList{"a", "紅色", "c"}));
    // The comparison is exact: another case is another text.
    EXPECT_EQ(Confirm(QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(History(), (QStringList{"A", "a", "紅色", "c"}));
}

TEST_F(InputBoxTest, HistoryIsCodePage950WithCrLf)
{
    Confirm(QStringLiteral("藍天"));
    Confirm(QStringLiteral("ab"));
    QByteArray blueSky;
    ASSERT_TRUE(Cp950Encode(QStringLiteral("藍天"), blueSky));
    // "ab", confirmed last, comes first; each line ends in CR LF and the other text is stored as
    // its Cp950Encode bytes.
    EXPECT_EQ(HistoryBytes(), QByteArray("ab\r\n") + blueSky + QByteArray("\r\n"));
}

TEST_F(InputBoxTest, AnEmptyTextGivesNothingAndLeavesTheFileAlone)
{
    // An empty confirmation must not even create the history file.
    EXPECT_EQ(Confirm(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(TMyInputBox::HistoryPath()));
    WriteHistory({QStringLiteral("x")});
    EXPECT_EQ(Confirm(QString()), QString());
    EXPECT_EQ(History(), QStringList{QStringLiteral("x")});
}

TEST_F(InputBoxTest, CancelAndCloseGiveNothingEvenWithText)
{
    // Both passes use the same box and file: the first cancels with Button2, the second closes the
    // window, and "earlier" stays the only entry because the second pass confirms a text already
    // known.
    for (const bool closeBox : {false, true}) {
        Confirm(QStringLiteral("earlier"));
        Show();
        Type(QStringLiteral("typed"));
        if (closeBox)
            box->close();
        else
            Click(box->Button2);
        EXPECT_FALSE(box->isVisible()) << closeBox;
        EXPECT_EQ(box->FInputText, QString()) << closeBox;
        EXPECT_EQ(History(), QStringList{QStringLiteral("earlier")}) << closeBox;
    }
}

TEST_F(InputBoxTest, EnterConfirmsOnce)
{
    Show();
    Type(QStringLiteral("enter"));
    // Return in the line edit confirms through the default button; a single history line shows the
    // text was not recorded twice.
    QTest::keyClick(box->ComboBox1->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->FInputText, QStringLiteral("enter"));
    EXPECT_EQ(History(), QStringList{QStringLiteral("enter")});
}

TEST_F(InputBoxTest, ClearingTheHistoryEmptiesTheFileAndKeepsTheText)
{
    WriteHistory({QStringLiteral("a"), QStringLiteral("b")});
    Show();
    EXPECT_EQ(Items(), (QStringList{"a", "b"}));
    Type(QStringLiteral("keep"));
    // The clear button leaves the box open with the typed text, empties the items and leaves the
    // file in place with zero bytes.
    Click(box->SpeedButton8);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->ComboBox1->currentText(), QStringLiteral("keep"));
    EXPECT_EQ(box->ComboBox1->count(), 0);
    EXPECT_TRUE(QFileInfo::exists(TMyInputBox::HistoryPath()));
    EXPECT_EQ(HistoryBytes(), QByteArray());
}

TEST_F(InputBoxTest, ShowingLoadsTheFileAndKeepsTheCallersText)
{
    Show();
    box->close();
    WriteHistory({QStringLiteral("one"), QStringLiteral("two")});
    // Edit text set before showing must survive the loading of the items.
    box->ComboBox1->setEditText(QStringLiteral("preset"));
    Show();
    EXPECT_EQ(Items(), (QStringList{"one", "two"}));
    EXPECT_EQ(box->ComboBox1->currentText(), QStringLiteral("preset"));
    box->close();
    // Without a file, or with an empty one, the items stay as they were.
    const std::function<void()> noHistory[] = {[] { QFile::remove(TMyInputBox::HistoryPath()); },
                                               [] { WriteHistory({}); }};
    // The first case removes the file and the second writes an empty one; running in this order
    // leaves the empty file for the check after the loop.
    for (const auto &leaveNoHistory : noHistory) {
        box->close();
        leaveNoHistory();
        Show();
        EXPECT_EQ(Items(), (QStringList{"one", "two"}));
    }
    EXPECT_EQ(HistoryBytes(), QByteArray()) << "the empty file stays empty";
}

TEST_F(InputBoxTest, ATextTheFileCannotHoldIsReturnedAndReported)
{
    WriteHistory({QStringLiteral("a")});
    const QString smile = QStringLiteral("笑😀");
    // The text is still returned, one message box is shown with flags 0x10, and the file keeps
    // only its earlier line.
    EXPECT_EQ(Confirm(smile), smile);
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].flags, 0x10);
    EXPECT_EQ(History(), QStringList{QStringLiteral("a")});
}

// The program asks through the input-box service; the real one is this box.
TEST_F(InputBoxTest, ServiceShowsTheBoxModally)
{
    MyInputBoxService service;
    InputBoxServiceScope scope(&service);
    // The service shows whatever MyInputBox points to; it is reset at the end because TearDown
    // destroys this box.
    MyInputBox = box.get();
    const struct
    {
        const char *typed;
        bool ok;
        const char *result;
    } cases[] = {{"標籤一", true, "標籤一"}, {"不要", false, ""}, {nullptr, true, "預設"}};
    for (const auto &tc : cases) {
        QString caption, prompt, field;
        // The callback records caption, prompt and field before typing, so the field shows the
        // default text handed to InputBox.
        WhenModalDialogIsUp([&](QWidget *w) {
            ASSERT_EQ(w, box.get());
            caption = box->windowTitle();
            prompt = box->Label1->text();
            field = box->ComboBox1->currentText();
            if (tc.typed)
                Type(QString::fromUtf8(tc.typed));
            Click(tc.ok ? box->Button1 : box->Button2);
        });
        EXPECT_EQ(InputBox(QStringLiteral("加入文字"), QStringLiteral("請輸入文字"), QStringLiteral("預設")),
                  QString::fromUtf8(tc.result));
        EXPECT_EQ(caption, QStringLiteral("加入文字"));
        EXPECT_EQ(prompt, QStringLiteral("請輸入文字"));
        EXPECT_EQ(field, QStringLiteral("預設"));
    }
    // Only confirmed texts are recorded, newest first: the default from the third case precedes
    // the first case's text, and the cancelled text is absent.
    EXPECT_EQ(History(), (QStringList{"預設", "標籤一"}));
    MyInputBox = nullptr;
}

} // namespace

// The swatch name dialog: the proposed name, the checks of the typed name,
// the overwrite question, and the service the main window asks through.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "DialogTesting.h"
#include "ScriptedDialogs.h"
#include "ScriptedNameDialog.h"
#include "app/SwatchNameDialog.h"
#include "app/Unit4.h"

namespace {

// Shown for any typed name that contains one of the listed characters, which are the ones
// forbidden in file names.
const QString kInvalidMessage = QStringLiteral("色票名稱中不可包含 \\/:*?\"<>|");
// Shown for names containing control characters, such as a line break or tab.
const QString kControlMessage = QStringLiteral("色票名稱中不可包含換行、定位字元等控制字元");

// Each test gets its own temporary folder as the swatch folder. A swatch name counts as taken once
// `<folder>/<name>.color` exists.
class SwatchNameDialogTest : public ::testing::Test
{
protected:
    // The trailing slash matters because paths are formed by plain joining: folder + name +
    // ".color".
    QString SwatchPath() const { return folder.path() + u'/'; }

    // Opening for writing creates an empty file. Only the file's existence counts, to make a name
    // taken.
    void Touch(const QString &name)
    {
        QFile file(SwatchPath() + name + QStringLiteral(".color"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // A shown dialog for a new list, or for renaming `current`.
    std::unique_ptr<TForm3> Open(const QString &current = {}, bool rename = false)
    {
        auto dialog = std::make_unique<TForm3>(SwatchPath(), current);
        // Rename mode is set up here the way the service sets it: the rename caption, and the
        // field holding the current name.
        if (rename) {
            dialog->setWindowTitle(kRenameSwatchCaption);
            dialog->Edit1->setText(current);
        }
        dialog->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    void Confirm(TForm3 *dialog, const QString &name)
    {
        ReplaceText(dialog->Edit1, name);
        Click(dialog->Button1);
    }

    QTemporaryDir folder;
    ScriptedMessageBoxes messages;
};

TEST_F(SwatchNameDialogTest, ShowsItsLayout)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增色票"));
    EXPECT_EQ(dialog->size(), QSize(263, 59));
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("色票名稱 :"));
    EXPECT_EQ(dialog->Button1->text(), QStringLiteral("確定"));
    EXPECT_EQ(dialog->Button2->text(), QStringLiteral("取消"));
    // Button1 is the default button, so Enter in the field confirms.
    EXPECT_TRUE(dialog->Button1->isDefault());
}

// The proposal is the lowest free number, not one past the highest. With 新色票1 and 新色票3 present, 1
// is taken and 2 is free, so 新色票2 is proposed. A name outside the numbered pattern, like 其他, does
// not count.
TEST_F(SwatchNameDialogTest, ProposesTheFirstFreeNumber)
{
    const struct
    {
        QStringList existing;
        const char *proposal;
    } cases[] = {
        {{}, "新色票1"},
        {{"新色票1", "新色票2"}, "新色票3"},
        {{"新色票1", "新色票3"}, "新色票2"},
        {{"新色票2", "其他"}, "新色票1"},
    };
    for (const auto &tc : cases) {
        for (const QString &name : tc.existing)
            Touch(name);
        auto dialog = Open();
        EXPECT_EQ(dialog->Edit1->text(), QString::fromUtf8(tc.proposal)) << tc.proposal;
        // Selected whole, so typing replaces it.
        EXPECT_EQ(dialog->Edit1->selectedText(), dialog->Edit1->text()) << tc.proposal;
        // The dialog goes first, then the files are removed, so every case starts with an empty
        // folder.
        dialog.reset();
        for (const QString &name : tc.existing)
            QFile::remove(SwatchPath() + name + QStringLiteral(".color"));
    }
}

TEST_F(SwatchNameDialogTest, RenameModeKeepsTheCurrentName)
{
    Touch(QStringLiteral("新色票1"));
    auto dialog = Open(QStringLiteral("秋天"), true);
    // The name set after construction survives show(). The free-number proposal is not applied
    // over it, even though 新色票1 exists.
    EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("秋天"));
}

TEST_F(SwatchNameDialogTest, RefusesEmptyAndForbiddenNamesAndStaysOpen)
{
    const struct
    {
        const char *typed;
        const char *message;
    } cases[] = {
        {"", "必須輸入檔名"},
        {"a\\b", nullptr}, {"a/b", nullptr}, {"a:b", nullptr}, {"*ab", nullptr}, {"ab?", nullptr},
        {"a\"b", nullptr}, {"a<b", nullptr}, {"a>b", nullptr}, {"a|b", nullptr}, {"秋|天", nullptr},
        // Control characters, pasted from elsewhere: C0, DEL, C1 and the
        // Unicode line separators.
        {"line1\nline2", "control"}, {"a\rb", "control"}, {"a\tb", "control"}, {"a\x01" "b", "control"},
        {"a\x1f", "control"}, {"a\x7f", "control"}, {"a\xc2\x85" "b", "control"}, {"a\xc2\x9f", "control"},
        {"a\xe2\x80\xa8" "b", "control"}, {"a\xe2\x80\xa9" "b", "control"},
    };
    // One dialog serves every case. Each refusal must therefore leave it open with the typed text
    // in place, ready for the next case.
    auto dialog = Open();
    for (const auto &tc : cases) {
        const QString typed = QString::fromUtf8(tc.typed);
        // The count is taken before each attempt so that each refused confirm is seen to show
        // exactly one box.
        const qsizetype before = messages.Calls().size();
        Confirm(dialog.get(), typed);
        ASSERT_EQ(messages.Calls().size(), before + 1) << tc.typed;
        const MessageBoxCall &call = messages.Calls().last();
        const QString message = !tc.message                      ? kInvalidMessage
                                : QByteArray(tc.message) == "control" ? kControlMessage
                                                                      : QString::fromUtf8(tc.message);
        EXPECT_EQ(call.text, message) << tc.typed;
        EXPECT_EQ(call.caption, QString()) << tc.typed;
        EXPECT_EQ(call.flags, 0x10) << tc.typed;
        EXPECT_TRUE(dialog->isVisible()) << tc.typed;
        EXPECT_EQ(dialog->Edit1->text(), typed) << tc.typed;
        // A refusal leaves FCancelled set, so a dialog closed after a refusal still reads as
        // cancelled.
        EXPECT_TRUE(dialog->FCancelled) << tc.typed;
    }
}

TEST_F(SwatchNameDialogTest, AcceptsAFreeName)
{
    // Spaces and dots are allowed. 新色票1 is accepted too, because the test's folder holds no lists.
    const char *names[] = {"藍色系", "Web 2.0", "a.b", "新色票1"};
    for (const char *name : names) {
        auto dialog = Open();
        Confirm(dialog.get(), QString::fromUtf8(name));
        EXPECT_FALSE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << name;
        EXPECT_FALSE(dialog->FCancelled) << name;
        EXPECT_EQ(dialog->FName, QString::fromUtf8(name)) << name;
        EXPECT_FALSE(dialog->FOverwrite) << name;
        // After acceptance the name is in FName and the field is cleared.
        EXPECT_TRUE(dialog->Edit1->text().isEmpty()) << name;
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(SwatchNameDialogTest, AsksBeforeOverwritingAnExistingList)
{
    Touch(QStringLiteral("秋天"));
    // The answer is scripted before Confirm, because the overwrite question is asked during the
    // click.
    for (const int answer : {IDNO, IDYES}) {
        auto dialog = Open();
        messages.Answer(answer);
        Confirm(dialog.get(), QStringLiteral("秋天"));
        const MessageBoxCall &call = messages.Calls().last();
        EXPECT_EQ(call.text, QStringLiteral("已有相同名稱，確定覆蓋嗎？"));
        EXPECT_EQ(call.caption, QStringLiteral("綺彩匣"));
        // 0x34 combines the yes/no buttons with the exclamation icon. The no answer keeps the
        // dialog open with the name, and the yes answer accepts it with FOverwrite set.
        EXPECT_EQ(call.flags, 0x34);
        if (answer == IDNO) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->FCancelled);
            EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("秋天"));
        } else {
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_FALSE(dialog->FCancelled);
            EXPECT_TRUE(dialog->FOverwrite);
            EXPECT_EQ(dialog->FName, QStringLiteral("秋天"));
        }
    }
    // Exactly one question per attempt, two in all.
    EXPECT_EQ(messages.Calls().size(), 2);
}

TEST_F(SwatchNameDialogTest, RenamingToTheSameNameIsACancelWithoutMessage)
{
    Touch(QStringLiteral("秋天"));
    auto dialog = Open(QStringLiteral("秋天"), true);
    // The name in the field is the current one. The dialog closes as a cancel without the
    // overwrite question, even though 秋天.color exists.
    Click(dialog->Button1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->FCancelled);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(SwatchNameDialogTest, CancelButtonAndCloseBoxLeaveItCancelled)
{
    // The Cancel button and the close box end the same way: hidden and cancelled, with FName still
    // empty whatever was typed.
    for (const bool closeBox : {false, true}) {
        auto dialog = Open();
        ReplaceText(dialog->Edit1, QStringLiteral("冬天"));
        if (closeBox)
            dialog->close();
        else
            Click(dialog->Button2);
        EXPECT_FALSE(dialog->isVisible()) << closeBox;
        EXPECT_TRUE(dialog->FCancelled) << closeBox;
        EXPECT_TRUE(dialog->FName.isEmpty()) << closeBox;
    }
}

TEST_F(SwatchNameDialogTest, EveryShowingStartsCancelled)
{
    auto dialog = Open();
    Confirm(dialog.get(), QStringLiteral("夏天"));
    // FCancelled is cleared only by the accepted confirm. The next showing must set it again, so a
    // plain close reads as cancelled.
    ASSERT_FALSE(dialog->FCancelled);
    dialog->show();
    dialog->close();
    EXPECT_TRUE(dialog->FCancelled);
}

// The program's service shows TForm3 modally and hands back what it read.
TEST_F(SwatchNameDialogTest, ServiceShowsTheDialogModally)
{
    Touch(QStringLiteral("秋天"));
    const struct
    {
        bool rename;
        const char *typed; // nullptr: close with the close box
        int answer;
        SwatchNameAnswer expected;
    } cases[] = {
        {false, "冬天", 0, {false, QStringLiteral("冬天"), false}},
        {false, "秋天", IDYES, {false, QStringLiteral("秋天"), true}},
        {false, "冬天", -1, {true, QString(), false}},
        {true, "春天", 0, {false, QStringLiteral("春天"), false}},
        {true, "秋天", 0, {true, QString(), false}},
    };
    for (const auto &tc : cases) {
        // An answer of 0 means no box is expected and -1 means the close box, so only positive
        // answers are scripted.
        if (tc.answer > 0)
            messages.Answer(tc.answer);
        QString caption, field;
        // This callback runs inside the service's modal loop. It records the caption and proposed
        // field of the global Form3, types the case's name, then confirms or closes.
        WhenModalDialogIsUp([&](QWidget *w) {
            auto *dialog = qobject_cast<TForm3 *>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(Form3.data(), dialog);
            caption = dialog->windowTitle();
            field = dialog->Edit1->text();
            ReplaceText(dialog->Edit1, QString::fromUtf8(tc.typed));
            if (tc.answer < 0)
                dialog->close();
            else
                Click(dialog->Button1);
            // A refused name leaves the dialog up. Closing it ends the modal loop, so
            // AskSwatchName can return.
            if (dialog->isVisible())
                dialog->close(); // a refusal: end the case
        });
        // The request names 秋天 as the current swatch. Renaming to 秋天 is a silent cancel, while a
        // new list named 秋天 triggers the overwrite question.
        const SwatchNameAnswer answer =
            AskSwatchName({tc.rename, SwatchPath(), QStringLiteral("秋天"), nullptr});
        EXPECT_EQ(answer.cancelled, tc.expected.cancelled) << tc.typed;
        EXPECT_EQ(answer.name, tc.expected.name) << tc.typed;
        EXPECT_EQ(answer.overwrite, tc.expected.overwrite) << tc.typed;
        EXPECT_EQ(caption, tc.rename ? kRenameSwatchCaption : QStringLiteral("新增色票")) << tc.typed;
        EXPECT_EQ(field, tc.rename ? QStringLiteral("秋天") : QStringLiteral("新色票1")) << tc.typed;
        // The service does not keep the dialog: Form3 is null once the answer is back.
        EXPECT_TRUE(Form3.isNull());
    }
}

TEST_F(SwatchNameDialogTest, ScriptedDoubleAnswersInOrderThenCancels)
{
    ScriptedNameDialog names;
    names.Answer(QStringLiteral("甲"));
    names.Answer(QStringLiteral("乙"), true);
    const SwatchNameRequest request{true, SwatchPath(), QStringLiteral("丙"), nullptr};
    const SwatchNameAnswer first = AskSwatchName(request);
    const SwatchNameAnswer second = AskSwatchName(request);
    const SwatchNameAnswer third = AskSwatchName(request);
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(first.name, QStringLiteral("甲"));
    EXPECT_FALSE(first.overwrite);
    EXPECT_TRUE(second.overwrite);
    EXPECT_TRUE(third.cancelled);
    ASSERT_EQ(names.Calls().size(), 3);
    EXPECT_TRUE(names.Calls()[0].rename);
    EXPECT_EQ(names.Calls()[0].swatchName, QStringLiteral("丙"));
}

} // namespace

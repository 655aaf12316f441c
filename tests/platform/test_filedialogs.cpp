// The shared open and save dialogs: what the dialog is asked to show, the
// choice kept as the file name, and the question before a file is replaced.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "ScriptedFileDialogs.h"
#include "platform/FileDialogs.h"

TEST(FileDialogs, FiltersBecomeTheToolkitsNameFilters)
{
    const struct
    {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"圖檔 (*.jpg;*.jpeg;*.bmp;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf",
         {QStringLiteral("圖檔 (*.jpg *.jpeg *.bmp *.emf *.wmf)")}},
        {"ACT files (*.act)|*.act", {QStringLiteral("ACT files (*.act)")}},
        {"點陣圖 (*.bmp)|*.bmp|所有檔案|*.*", {QStringLiteral("點陣圖 (*.bmp)"), QStringLiteral("所有檔案 (*.*)")}},
        {"", {}},
        {"only a description", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDialogNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(FileDialogs, TheChoiceBecomesTheFileNameAndCancelKeepsIt)
{
    ScriptedFileDialogs dialogs;
    TFileDialog open(TFileDialog::Open);
    open.Filter = QStringLiteral("圖檔 (*.jpg;*.bmp)|*.jpg;*.bmp");
    open.Title = QStringLiteral("開啟圖檔");
    open.InitialDir = QStringLiteral("/pictures");
    open.FileName = QStringLiteral("/pictures/old.bmp");

    dialogs.Answer(QStringLiteral("/pictures/new.jpg"));
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, QStringLiteral("/pictures/new.jpg"));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    const FileDialogRequest &asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, TFileDialog::Open);
    EXPECT_EQ(asked.filter, open.Filter);
    EXPECT_EQ(asked.title, QStringLiteral("開啟圖檔"));
    EXPECT_EQ(asked.initialDir, QStringLiteral("/pictures"));
    EXPECT_EQ(asked.fileName, QStringLiteral("/pictures/old.bmp"));

    EXPECT_FALSE(open.Execute()) << "cancelled";
    EXPECT_EQ(open.FileName, QStringLiteral("/pictures/new.jpg"));
    EXPECT_EQ(dialogs.Requests()[1].fileName, QStringLiteral("/pictures/new.jpg")) << "the last choice is shown";
}

TEST(FileDialogs, SaveAsksBeforeReplacingAndNoGoesBackToTheDialog)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.bmp"));
    const QString fresh = dir.filePath(QStringLiteral("new.bmp"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes messages;
    TFileDialog save(TFileDialog::Save);
    save.Title = QStringLiteral("輸出圖檔");

    // No: the dialog again, showing the refused name; then a new file.
    dialogs.Answer(existing);
    dialogs.Answer(fresh);
    messages.Answer(IDNO);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, fresh);
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_TRUE(messages.Calls()[0].text.contains(QStringLiteral("old.bmp")));
    EXPECT_EQ(messages.Calls()[0].caption, QStringLiteral("輸出圖檔"));
    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(dialogs.Requests()[1].fileName, existing);

    // Yes replaces.
    dialogs.Answer(existing);
    messages.Answer(IDYES);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, existing);

    // Open dialogs, and save dialogs told not to, never ask.
    TFileDialog open(TFileDialog::Open);
    dialogs.Answer(existing);
    ASSERT_TRUE(open.Execute());
    save.OverwritePrompt = false;
    dialogs.Answer(existing);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(messages.Calls().size(), 2);
}

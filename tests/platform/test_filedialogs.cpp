// The shared open and save dialogs: what the dialog is asked to show, the
// choice kept as the file name, the question before a file is replaced, and
// the toolkit's dialog in the program's language.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedDialogs.h"
#include "ScriptedFileDialogs.h"
#include "platform/FileDialogs.h"

// Each description|pattern pair of the pipe-separated filter becomes one Qt name filter, with its
// patterns separated by spaces in parentheses after the description. An empty filter, or a
// description with no pattern, gives no filter at all.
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
    // While dialogs is in scope, every TFileDialog::Execute is answered from its queue and
    // recorded as a FileDialogRequest, and no real dialog is shown.
    ScriptedFileDialogs dialogs;
    TFileDialog open(TFileDialog::Open);
    open.Filter = QStringLiteral("圖檔 (*.jpg;*.bmp)|*.jpg;*.bmp");
    open.Title = QStringLiteral("開啟圖檔");
    open.InitialDir = QStringLiteral("/pictures");
    open.FileName = QStringLiteral("/pictures/old.bmp");

    dialogs.Answer(QStringLiteral("/pictures/new.jpg"));
    // An answered dialog makes Execute return true and copies the choice into FileName.
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, QStringLiteral("/pictures/new.jpg"));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    const FileDialogRequest &asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, TFileDialog::Open);
    EXPECT_EQ(asked.filter, open.Filter);
    EXPECT_EQ(asked.title, QStringLiteral("開啟圖檔"));
    EXPECT_EQ(asked.initialDir, QStringLiteral("/pictures"));
    EXPECT_EQ(asked.fileName, QStringLiteral("/pictures/old.bmp"));

    // With the queue empty, the scripted dialog cancels. Execute then returns false and FileName
    // keeps the last choice, which the next dialog opens with.
    EXPECT_FALSE(open.Execute()) << "cancelled";
    EXPECT_EQ(open.FileName, QStringLiteral("/pictures/new.jpg"));
    EXPECT_EQ(dialogs.Requests()[1].fileName, QStringLiteral("/pictures/new.jpg")) << "the last choice is shown";
}

TEST(FileDialogs, SaveAsksBeforeReplacingAndNoGoesBackToTheDialog)
{
    // A real file is needed, because the save dialog asks only about a chosen name that exists;
    // the fresh name is never asked about.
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
    // Two answers are queued for a single Execute: first the existing name, which gets refused,
    // then the fresh name, which the reopened dialog returns.
    dialogs.Answer(fresh);
    // IDNO to the replace question sends Execute back to the dialog instead of returning.
    messages.Answer(IDNO);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, fresh);
    ASSERT_EQ(messages.Calls().size(), 1);
    // The question names the chosen file and uses the dialog's Title as its caption.
    EXPECT_TRUE(messages.Calls()[0].text.contains(QStringLiteral("old.bmp")));
    EXPECT_EQ(messages.Calls()[0].caption, QStringLiteral("輸出圖檔"));
    ASSERT_EQ(dialogs.Requests().size(), 2);
    // The reopened dialog starts on the name that was just refused.
    EXPECT_EQ(dialogs.Requests()[1].fileName, existing);

    // Yes replaces.
    dialogs.Answer(existing);
    // IDYES accepts the existing name. This is the second question asked, so Calls() now holds
    // two.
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
    // The count stays at the two earlier questions: neither the open dialog nor the save with
    // OverwritePrompt off asked anything.
    EXPECT_EQ(messages.Calls().size(), 2);
}

namespace {

// What a shown dialog says: its title, labels, buttons, the hints of its
// tool buttons and the headings of its file list.
QStringList ShownTexts(QWidget *dialog)
{
    // Starts with the title. Labels and buttons count only while visible, so hidden widgets inside
    // the toolkit's dialog cannot fail the language check.
    QStringList texts{dialog->windowTitle()};
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            texts << button->text() << button->toolTip();
    }
    for (const QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        for (int section = 0; section < header->count(); ++section) {
            if (!header->isSectionHidden(section))
                texts << header->model()->headerData(section, header->orientation()).toString();
        }
    }
    // Drops empty strings, such as buttons without text or without a tool tip.
    texts.removeAll(QString());
    return texts;
}

// Runs the real dialog of `kind` and reads it once it is up, from inside its
// modal loop; then cancels it.
QStringList TextsOfRealDialog(TFileDialog::Kind kind, const QString &title)
{
    QStringList texts;
    // A timer on the stack is enough, because Execute below blocks in the modal loop while the
    // timer is still alive.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Keeps polling until the file dialog is the active modal widget.
        if (!dialog)
            return;
        timer.stop();
        texts = ShownTexts(dialog);
        // Rejecting ends the modal loop, so Execute returns false.
        dialog->reject();
    });
    timer.start(10);
    TFileDialog files(kind);
    files.Title = title;
    files.Filter = QStringLiteral("圖檔 (*.jpg;*.bmp)|*.jpg;*.bmp");
    files.InitialDir = QDir::tempPath();
    EXPECT_FALSE(files.Execute()) << "cancelled";
    return texts;
}

bool HasLatinWord(const QString &text, const QString &word)
{
    // The \b boundaries stop an English word from matching inside a longer one, as Name would
    // inside Names; escape makes spaces and other characters match literally.
    return QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word))).match(text).hasMatch();
}

// Stock English texts of the toolkit's file dialog and edit menu; none of them may appear in a
// shown text.
const QStringList kToolkitEnglish = {
    QStringLiteral("Look in"), QStringLiteral("File name"),     QStringLiteral("Files of type"),
    QStringLiteral("Open"),    QStringLiteral("Save"),          QStringLiteral("Save As"),
    QStringLiteral("Cancel"),  QStringLiteral("Name"),          QStringLiteral("Size"),
    QStringLiteral("Type"),    QStringLiteral("Date Modified"), QStringLiteral("Back"),
    QStringLiteral("Forward"), QStringLiteral("Parent Directory"), QStringLiteral("Create New Folder"),
    QStringLiteral("List View"), QStringLiteral("Detail View"), QStringLiteral("Undo"),
    QStringLiteral("Redo"),    QStringLiteral("Copy"),          QStringLiteral("Paste"),
    QStringLiteral("Delete"),  QStringLiteral("Select All"),
};

} // namespace

TEST(FileDialogs, TheRealDialogsSpeakChinese)
{
    const struct
    {
        TFileDialog::Kind kind;
        const char16_t *title;
        QStringList chinese;
    } cases[] = {
        {TFileDialog::Open, u"開啟圖檔",
         {QStringLiteral("開啟圖檔"), QStringLiteral("尋找於："), QStringLiteral("檔名(&N)："),
          QStringLiteral("檔案型態："), QStringLiteral("開啟(&O)"), QStringLiteral("取消"),
          QStringLiteral("名稱"), QStringLiteral("返回"), QStringLiteral("父目錄")}},
        // Without a title of its own the toolkit names the dialog.
        {TFileDialog::Save, u"",
         {QStringLiteral("另存新檔"), QStringLiteral("尋找於："), QStringLiteral("檔名(&N)："),
          QStringLiteral("檔案型態："), QStringLiteral("儲存(&S)"), QStringLiteral("取消"),
          QStringLiteral("名稱")}},
    };
    for (const auto &c : cases) {
        const QStringList texts = TextsOfRealDialog(c.kind, QString::fromUtf16(c.title));
        const std::string shown = texts.join(u" | ").toStdString();
        for (const QString &expected : c.chinese)
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " missing in: " << shown;
        // Every shown text is checked against every English word, so one untranslated label
        // anywhere fails the case.
        for (const QString &text : texts) {
            for (const QString &english : kToolkitEnglish)
                EXPECT_FALSE(HasLatinWord(text, english)) << english.toStdString() << " in: " << shown;
        }
    }
}

TEST(FileDialogs, TheEditsContextMenuSpeaksChinese)
{
    QLineEdit edit(QStringLiteral("色票"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    // Comparing the whole list also fixes the order of the entries and the mnemonic of each one.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("復原(&U)"), QStringLiteral("重做(&R)"), QStringLiteral("剪下(&T)"),
                                  QStringLiteral("複製(&C)"), QStringLiteral("貼上(&P)"), QStringLiteral("刪除"),
                                  QStringLiteral("全部選擇")}));
    // Key names stay as printed on the keys.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Insert).toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Ins"));
}

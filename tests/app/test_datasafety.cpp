// The program's own writers on a full disk: each says so and leaves the file
// it would have replaced byte for byte.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

#include "FullDisk.h"
#include "ScriptedDialogs.h"
#include "app/InputBoxFrm.h"
#include "app/TodayTipForm.h"
#include "app/Unit1.h"
#include "controls/ColorList_Frame.h"
#include "core/Eximportclass.h"
#include "platform/core/AppFolder.h"
#include "platform/PictureFile.h"
#include "platform/core/SettingsKeys.h"

#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// Returns a marker rather than an empty array when the file cannot be opened, so a missing or
// unreadable file never compares equal to the bytes of an empty one.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders, such as colors/ and configs/, before writing, because the app
    // folder starts out without them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Five CRLF-terminated lines; the main window loads this list at start-up, and SetUp checks that
// its count is 5.
const QByteArray kFiveLines = "16777215\r\n255\r\n-\r\n \xa4\xa4\xa4\xe5\r\n65280\r\n";

QByteArray LargeList()
{
    QByteArray bytes;
    // Appends numbers until the list reaches 20 KiB (20480 bytes); i=0 gives "0\r\n" and i=1 gives
    // "977\r\n". The modulus keeps each value below 0x1000000.
    for (int i = 0; bytes.size() < 20 * 1024; ++i)
        bytes += QByteArray::number(i * 977 % 0x1000000) + "\r\n";
    return bytes;
}

class FullDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a mountable small file system there is no disk to fill, so the whole fixture is
        // skipped instead of failing.
        if (!disk.Mounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        // Points the program's app folder at the small disk, so every file it writes lands where
        // Fill() can exhaust the space.
        home = std::make_unique<ScopedAppFolder>(disk.Path());
        ASSERT_TRUE(PrepareAppFolder());
        Put(File(QStringLiteral("colors/five.color")), kFiveLines);
        Put(File(QStringLiteral("colors/large.color")), LargeList());
        Put(File(QStringLiteral("type_history.ini")), "#FF0000\r\nRGB(1,2,3)\r\n");
        Put(File(QStringLiteral("palette.act")), "an earlier export");
        // LastColorsName=five makes "five" the current swatch list at start-up, which is why the
        // window shows 5 colours once it is exposed.
        Put(File(QStringLiteral("configs/config.ini")),
            "[config]\r\nTodayTip=0\r\nIsMinimizeToTray=0\r\n[note]\r\nLastColorsName=five\r\n");
        form = std::make_unique<TMainForm>();
        // The global MainForm must reach this window while it exists; TearDown clears it right
        // after the window is destroyed.
        MainForm = form.get();
        form->show();
        // Deletes whatever tip window start-up made; deleting a null pointer does nothing.
        delete TodayTip.data();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EQ(form->ColorList1->Count(), 5);
    }

    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the window goes first, then the global,
        // then the app folder it was using.
        form.reset();
        MainForm = nullptr;
        home.reset();
    }

    QString File(const QString &name) const { return disk.FilePath(name); }

    // The message boxes shown since the last call.
    QList<MessageBoxCall> NewMessages()
    {
        // Example: with seen=1 and three calls recorded, mid(1) returns the last two and seen
        // becomes 3.
        const QList<MessageBoxCall> all = messages.Calls();
        const QList<MessageBoxCall> fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }

    SmallFileSystem disk{256};
    std::unique_ptr<ScopedAppFolder> home;
    ScriptedMessageBoxes messages;
    std::unique_ptr<TMainForm> form;
    qsizetype seen = 0;
};

} // namespace

TEST_F(FullDisk, SwatchListsSettingsHistoryAndExportsKeepTheirBytes)
{
    const QString settings = File(QStringLiteral("configs/config.ini"));
    const QByteArray settingsBefore = Bytes(settings);
    // From here on, any write that needs new space on the disk fails.
    ASSERT_TRUE(disk.Fill());
    // In the program's words, never the system's English.
    const QString full = QStringLiteral("磁碟空間不足。");
    const QString english = qt_error_string(ENOSPC);
    // Passes only for the program's own wording and fails if the system's English text leaks into
    // the message; on failure the text is printed.
    const auto saysFull = [&](const QString &text) {
        if (text.contains(full) && !text.contains(english))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << text.toStdString();
    };

    // A colour added to a short list and to a long one.
    for (const QString &name : {QStringLiteral("five"), QStringLiteral("large")}) {
        const QString list = File(QStringLiteral("colors/%1.color").arg(name));
        const QByteArray before = Bytes(list);
        // Selecting the list and calling ComboBox1Change makes it the current list, so the Insert
        // below adds to that file.
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(name));
        form->ComboBox1Change();
        form->FColor.SetColor(0x00FF00);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Insert adds the current colour to the list and tries to save it; exactly one message
        // must follow, and it must name the file.
        QTest::keyClick(form.get(), Qt::Key_Insert);
        const QList<MessageBoxCall> shown = NewMessages();
        ASSERT_EQ(shown.size(), 1) << name.toStdString();
        EXPECT_TRUE(saysFull(shown[0].text));
        EXPECT_TRUE(shown[0].text.contains(name + QStringLiteral(".color"))) << shown[0].text.toStdString();
        EXPECT_EQ(Bytes(list), before) << name.toStdString();
    }

    // The settings at close: one message for all the keys it could not write.
    form->FColor.SetColor(0x123456);
    // SaveConfig writes many keys, yet the failure must come out as a single message, and the old
    // settings file must stay intact.
    form->SaveConfig();
    const QList<MessageBoxCall> shown = NewMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("無法寫入設定檔"))) << shown[0].text.toStdString();
    EXPECT_TRUE(saysFull(shown[0].text));
    EXPECT_EQ(Bytes(settings), settingsBefore);

    // The text input history, when a new text is confirmed.
    const QByteArray historyBefore = Bytes(TMyInputBox::HistoryPath());
    {
        // The box sits in its own scope, so it is destroyed before its messages and the history
        // file are checked.
        TMyInputBox box;
        box.FormShow();
        box.ComboBox1->setEditText(QStringLiteral("新的文字"));
        box.Button1Click();
    }
    EXPECT_EQ(NewMessages().size(), 1);
    EXPECT_EQ(Bytes(TMyInputBox::HistoryPath()), historyBefore);

    // An export over an earlier one.
    const QString exported = File(QStringLiteral("palette.act"));
    QString error;
    // ExportAct reports failure through its return value and the error string, not through a
    // message box.
    EXPECT_FALSE(TSwatchExchange::ExportAct({QStringLiteral("255")}, exported, &error));
    EXPECT_TRUE(saysFull(error));
    EXPECT_EQ(Bytes(exported), "an earlier export");
}

// A pipe, a device or a folder opened where a file is read (a picture, a
// palette, a swatch list, the settings) is refused with a reason at once:
// opening a pipe nobody writes to would wait for ever.
TEST(NotAFile, PipesDevicesAndFoldersAreRefusedWithAReason)
{
    // The pipe and the folder both end in ".color", so picking a file by its extension alone
    // cannot let them through.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.color"));
    // A FIFO that no process ever opens for writing; a blocking open of it would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.color"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char *what;
        QString path;
        const char *reason;
    } files[] = {
        {"pipe", pipe, "不是一般的檔案"},
        {"device", QStringLiteral("/dev/zero"), "不是一般的檔案"},
        {"folder", folder, "資料夾"},
    };
    ScriptedMessageBoxes messages;
    // Each path goes through every reader in turn: the picture loader, palette import, the swatch
    // list and the settings file.
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        const QString reason = QString::fromUtf8(file.reason);

        const TPictureResult picture = LoadPictureFile(file.path);
        EXPECT_FALSE(picture.Ok());
        EXPECT_TRUE(picture.Reason().contains(reason)) << picture.Reason().toStdString();

        QStringList lines;
        QString error;
        EXPECT_FALSE(TSwatchExchange::Import(QStringLiteral("ACT"), file.path, lines, &error));
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        // A refused import must leave the output lines empty rather than half filled.
        EXPECT_TRUE(lines.isEmpty());

        TColorList list(nullptr);
        list.SetLines({QStringLiteral("255")});
        // Records the count first, so the test can require exactly one new message from this
        // LoadFromFile.
        const qsizetype told = messages.Calls().size();
        EXPECT_FALSE(list.LoadFromFile(file.path));
        ASSERT_EQ(messages.Calls().size(), told + 1);
        EXPECT_TRUE(messages.Calls().last().text.contains(reason)) << messages.Calls().last().text.toStdString();
        // A failed load must keep the list's earlier contents, here the single line "255".
        EXPECT_EQ(list.Lines(), QStringList{QStringLiteral("255")}) << "the list is kept";

        SettingsFile settings(file.path);
        EXPECT_FALSE(settings.Load());
        EXPECT_TRUE(settings.Error().contains(reason)) << settings.Error().toStdString();
    }
}

// The file writer every save of the program goes through: a full disk or a
// failing step leaves the old file byte for byte, and a link never leads a
// write out of the program's folders.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>

#include "FullDisk.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/LineFile.h"
#include "platform/PictureFile.h"

namespace {

// Gives a marker instead of empty bytes, so a missing file never compares equal to expected empty
// content.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Everything in the folder but the filler of a full disk: a failed write
// leaves no temporary file behind.
QStringList Entries(const QString &folder)
{
    // Hidden entries are included because temporary files start with a dot, as TemporaryOf shows,
    // so a leftover would be counted.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

// kOld holds five lines with a leading space and non-ASCII text. kSmall is kOld plus one line.
// kLarge is 64 KiB plus 17 bytes, a size that is not a round block.
const QByteArray kOld = "16777215\r\n255\r\n-\r\n 舊的\r\n65280\r\n";  // a 5-line list
const QByteArray kSmall = kOld + "0\r\n";
const QByteArray kLarge(64 * 1024 + 17, '7');

struct FaultCase
{
    // Name of the test instance, used by the name generator below.
    const char *what;
    FileFault step;
    // Error number the injected fault reports at that step.
    int errorNumber;
    // Bytes the write accepts before failing; 20 lets part of the data reach the temporary file
    // first.
    qint64 afterBytes;
    const char16_t *reason;  // what the message says, in the program's words
};

class InjectedFault : public ::testing::TestWithParam<FaultCase>
{
protected:
    // Clears the injected fault even when an assertion ends the test early, so it cannot leak into
    // later tests.
    void TearDown() override { InjectFileFault(FileFault::None); }
    QTemporaryDir dir;
};

} // namespace

TEST(AtomicFile, FullDiskKeepsTheOldFileAndSaysWhy)
{
    SmallFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = disk.FilePath(QStringLiteral("list.color"));
    Put(path, kOld);
    // The old file is written before the disk is filled, so it is already in place when the save
    // runs out of room.
    ASSERT_TRUE(disk.Fill());

    for (const QByteArray &bytes : {kSmall, kLarge}) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, bytes, &error)) << bytes.size() << " bytes";
        // The reason must be given in the program's own words and not as the system's ENOSPC text,
        // and the message must name the file.
        EXPECT_TRUE(error.contains(QStringLiteral("：磁碟空間不足。"))) << error.toStdString();
        EXPECT_FALSE(error.contains(qt_error_string(ENOSPC))) << "the system's English: " << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("list.color"))) << error.toStdString();
        EXPECT_EQ(Bytes(path), kOld) << bytes.size() << " bytes";
        // No temporary file may be left beside the kept one.
        EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("list.color")});
    }
}

TEST_P(InjectedFault, KeepsTheOldFileAndLeavesNoTrace)
{
    const FaultCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    for (const QByteArray &bytes : {kSmall, kLarge}) {
        // Put runs each round because the successful write at the end of the round replaced the
        // file.
        Put(path, kOld);
        // Armed only after Put, so the fault hits WriteFileAtomically and not the test's own
        // setup.
        InjectFileFault(c.step, c.errorNumber, c.afterBytes);
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, bytes, &error)) << bytes.size() << " bytes";
        // The message ends with the full-width colon and the reason, so the reason is checked as
        // the message's last part.
        EXPECT_TRUE(error.endsWith(QStringLiteral("：") + QString::fromUtf16(c.reason))) << error.toStdString();
        EXPECT_EQ(Bytes(path), kOld) << bytes.size() << " bytes";
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("config.ini")});

        // Clearing the fault and saving again shows that the failed attempt left nothing that
        // blocks a later save.
        InjectFileFault(FileFault::None);
        EXPECT_TRUE(WriteFileAtomically(path, bytes, &error)) << error.toStdString();
        EXPECT_EQ(Bytes(path), bytes);
    }
}

// The lambda turns each case's what into the test's name suffix, such as
// Steps/InjectedFault.KeepsTheOldFileAndLeavesNoTrace/Rename. The cases fail the first write, a
// write after 20 bytes, the flush, the close and the rename.
INSTANTIATE_TEST_SUITE_P(
    Steps, InjectedFault,
    ::testing::Values(FaultCase{"FirstWrite", FileFault::Write, ENOSPC, 0, u"磁碟空間不足。"},
                      FaultCase{"WriteHalfway", FileFault::Write, ENOSPC, 20, u"磁碟空間不足。"},
                      FaultCase{"FlushToDisk", FileFault::Sync, EIO, 0, u"磁碟讀寫時發生錯誤。"},
                      FaultCase{"Close", FileFault::Close, EDQUOT, 0, u"已超過磁碟配額。"},
                      FaultCase{"Rename", FileFault::Rename, EXDEV, 0, u"無法在不同的磁碟之間搬移檔案。"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.what); });

TEST(AtomicFile, StreamedWriteIsAllOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.color"));
    Put(path, kOld);
    {
        // The writer is scoped, so its destructor runs without a Commit.
        AtomicFileWriter file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("1\r\n"));
        EXPECT_EQ(Bytes(path), kOld) << "nothing shows before the commit";
        // Dropped without a commit: the old file stays, the new bytes go.
    }
    // Without a commit, the old bytes and the single entry must remain.
    EXPECT_EQ(Bytes(path), kOld);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("big.color")});

    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("1\r\n"));
    ASSERT_TRUE(file.Write("2\r\n"));
    // Two writes are joined in order only once Commit succeeds; Error() holds the message if it
    // does not.
    ASSERT_TRUE(file.Commit()) << file.Error().toStdString();
    EXPECT_EQ(Bytes(path), "1\r\n2\r\n");
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.color"));
    Put(path, kOld);
    // Owner read and write plus group read, a mode the replacement must carry over.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(WriteFileAtomically(path, kSmall));
    // QFile::permissions also reports the bits of the current user, so the result is masked to the
    // owner, group and other bits before comparing.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                      | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & modeBits, mode);
}

// Links planted in the program's folders: `root` is the folder writes must
// stay in, `outside` a folder of the user's elsewhere.
class Links : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // root is the folder writes must stay in, and its sub folder holds a real file that a link
        // inside the root can point to.
        root = dir.filePath(QStringLiteral("colors"));
        outside = dir.filePath(QStringLiteral("documents"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub")));
        ASSERT_TRUE(QDir().mkpath(outside));
        Put(outside + QStringLiteral("/letter.txt"), "the user's letter\n");
        Put(root + QStringLiteral("/sub/inner.color"), kOld);
    }

    QString In(const QString &name) const { return root + u'/' + name; }
    QString Letter() const { return outside + QStringLiteral("/letter.txt"); }

    QTemporaryDir dir;
    QString root, outside;
};

TEST_F(Links, ALinkLeadingOutIsNeverWritten)
{
    // Three kinds of link lead out: a file link to the user's letter, a folder link to the outside
    // folder, and two links that point at each other.
    ASSERT_TRUE(QFile::link(Letter(), In(QStringLiteral("evil.color"))));
    ASSERT_TRUE(QFile::link(outside, In(QStringLiteral("away"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("loop2.color")), In(QStringLiteral("loop1.color"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("loop1.color")), In(QStringLiteral("loop2.color"))));

    for (const QString &name : {QStringLiteral("evil.color"), QStringLiteral("away/letter.txt"),
                                QStringLiteral("loop1.color")}) {
        QString error;
        // The fourth argument names the folder the write must stay in. Each of the three paths is
        // refused with a message.
        EXPECT_FALSE(WriteFileAtomically(In(name), kSmall, &error, root)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
        // A loop that never reaches a real file counts as leading outside, like the two real
        // links.
        EXPECT_TRUE(LinkLeadsOutside(In(name), root)) << name.toStdString();
    }
    EXPECT_EQ(Bytes(Letter()), "the user's letter\n");
    // The refused link is left as a link and is not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(In(QStringLiteral("evil.color"))).isSymLink());
}

TEST_F(Links, ALinkInsideTheFolderIsFollowedAndKept)
{
    ASSERT_TRUE(QFile::link(In(QStringLiteral("sub/inner.color")), In(QStringLiteral("shortcut.color"))));
    EXPECT_FALSE(LinkLeadsOutside(In(QStringLiteral("shortcut.color")), root));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(In(QStringLiteral("shortcut.color")), kSmall, &error, root)) << error.toStdString();
    // The write goes through the link to its target, and the link itself stays a link.
    EXPECT_TRUE(QFileInfo(In(QStringLiteral("shortcut.color"))).isSymLink());
    EXPECT_EQ(Bytes(In(QStringLiteral("sub/inner.color"))), kSmall);
}

TEST_F(Links, PathsWithoutLinksAreWrittenWhereverTheyAre)
{
    // An export goes where the user chose, also outside the folder.
    const QString chosen = outside + QStringLiteral("/export.act");
    // A plain path with no link is not counted as leading out, even though it lies outside root.
    EXPECT_FALSE(LinkLeadsOutside(chosen, root));
    EXPECT_TRUE(WriteFileAtomically(chosen, kSmall, nullptr, root));
    // Without a folder to stay in, a link is followed anywhere.
    ASSERT_TRUE(QFile::link(Letter(), In(QStringLiteral("chosen.txt"))));
    // With no folder given, the link to the letter is followed and the letter is overwritten.
    EXPECT_TRUE(WriteFileAtomically(In(QStringLiteral("chosen.txt")), kSmall));
    EXPECT_EQ(Bytes(Letter()), kSmall);
}

// ---- temporary files a killed save leaves ---------------------------------------

namespace {

// Environment variable that the parent test sets to the folder the child must save into.
const char kKilledSaveChild[] = "QICAIXIA_KILLED_SAVE_FOLDER";

// A process that has ended: its number is free (for a while at least).
qint64 EndedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ended.waitForFinished(10000);
    return ended.processId() ? ended.processId() : 0x7FFFFFF0;
}

// The number is zero-padded to 16 digits, so TemporaryOf(42, 1) gives
// .qicaixia-42-0000000000000001.tmp.
QString TemporaryOf(qint64 pid, int n)
{
    return QStringLiteral(".qicaixia-%1-%2.tmp").arg(pid).arg(n, 16, 10, QLatin1Char('0'));
}

} // namespace

// Runs only as the killed program of the test below: begins a save and
// waits, half-way, to be killed.
TEST(KilledSaveChild, Run)
{
    // Unset in a normal test run, so this test is skipped there.
    const QString folder = qEnvironmentVariable(kKilledSaveChild);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the killed save in TemporaryFiles.AKilledSaveLeavesOneThatANextStartRemoves";
    AtomicFileWriter file(folder + QStringLiteral("/list.color"));
    ASSERT_TRUE(file.Open());
    // The data goes in before the announcement, so the temporary file holds content when the kill
    // comes.
    ASSERT_TRUE(file.Write(QByteArray(64 * 1024, '7')));
    // Flushed so the parent reads the word at once through its pipe, not when a buffer fills.
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    // Never returns; only the parent's kill ends this process.
    for (;;)
        QTest::qWait(1000);
}

TEST(TemporaryFiles, AKilledSaveLeavesOneThatANextStartRemoves)
{
    QTemporaryDir folder;
    Put(folder.filePath(QStringLiteral("list.color")), kOld);
    QProcess save;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kKilledSaveChild), folder.path());
    save.setProcessEnvironment(environment);
    // Starts this same test program, filtered to the child test.
    save.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledSaveChild.Run")});
    ASSERT_TRUE(save.waitForStarted(10000));
    QByteArray said;
    // Reads until the child announces itself, or until 30 seconds pass without output.
    while (!said.contains("writing") && save.waitForReadyRead(30000))
        said += save.readAllStandardOutput();
    ASSERT_TRUE(said.contains("writing")) << said.toStdString();
    save.kill();
    ASSERT_TRUE(save.waitForFinished(10000));
    const QStringList left = Entries(folder.path());
    // Expects the user's file and exactly one temporary file left by the killed save.
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_EQ(Bytes(folder.filePath(QStringLiteral("list.color"))), kOld);

    // false means subfolders are not searched. The child's process has ended, so its one file
    // counts as removed.
    EXPECT_EQ(RemoveLeftTemporaryFiles(folder.path(), false), 1);
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("list.color")});
}

// Only the program's own temporary files of processes that no longer run
// go; those of a running instance (here: this process) stay, and so does
// everything else.
TEST(TemporaryFiles, OnlyThoseOfEndedProcessesGo)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString root = folder.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("sub/deeper")));
    const qint64 ended = EndedProcess();
    const qint64 running = QCoreApplication::applicationPid();
    // These go: the ended process's files at three depths, and one in the older form without a
    // process number.
    const QStringList gone = {TemporaryOf(ended, 1), QStringLiteral("sub/") + TemporaryOf(ended, 2),
                              QStringLiteral("sub/deeper/") + TemporaryOf(ended, 3),
                              QStringLiteral(".qicaixia-00112233445566ff.tmp")};
    // These stay: this process's files, a recent file in the older form, a name whose process part
    // is not a number, a user file and a labelled conversion file.
    const QStringList kept = {TemporaryOf(running, 4), QStringLiteral("sub/") + TemporaryOf(running, 5),
                              QStringLiteral(".qicaixia-8899aabbccddeeff.tmp"), QStringLiteral(".qicaixia-x-1.tmp"),
                              QStringLiteral("list.color"), QStringLiteral("照片.bmp.綺彩匣轉換中.tmp")};
    for (const QString &name : gone + kept)
        Put(root + name, "x");
    // One in the older form, without a process number, from long ago.
    QFile old(root + gone.last());
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Two hours old. Only this age separates it from the recent older-form name that stays.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    old.close();
    // A folder reached through a link is not the program's to clean.
    Put(elsewhere.filePath(TemporaryOf(ended, 6)), "x");
    // A link inside sub leads to the other folder; the file there must survive.
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + QStringLiteral("sub/link")));

    // 4 are removed: the three files of the ended process and the old one in the older form.
    EXPECT_EQ(RemoveLeftTemporaryFiles(folder.path(), true), 4);
    for (const QString &name : gone)
        EXPECT_FALSE(QFileInfo::exists(root + name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(root + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(TemporaryOf(ended, 6))));

    // Without its sub-folders, only the folder itself.
    Put(root + TemporaryOf(ended, 7), "x");
    Put(root + QStringLiteral("sub/") + TemporaryOf(ended, 8), "x");
    // Without recursion, the new file at the top goes and the one in sub stays.
    EXPECT_EQ(RemoveLeftTemporaryFiles(folder.path(), false), 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("sub/") + TemporaryOf(ended, 8)));
}

// A converted picture is written beside the user's files under a name that
// says what it is, and nothing is left when the writing stops.
TEST(TemporaryFiles, AConvertedPictureIsWrittenUnderANameThatSaysWhatItIs)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("照片.bmp"));
    AtomicFileWriter file(target);
    // The label goes into the temporary name as target, label and .tmp, as the next check shows.
    file.SetTemporaryLabel(QStringLiteral("綺彩匣轉換中"));
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("照片.bmp.綺彩匣轉換中.tmp")});
    // Discard removes the temporary file without touching the target.
    file.Discard();
    EXPECT_TRUE(Entries(folder.path()).isEmpty());

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // stop is already true, so the save stops and fails; it may leave neither the picture nor a
    // temporary file.
    std::atomic<bool> stop{true};
    QString error;
    EXPECT_FALSE(SaveBmp24(picture, target, &error, &stop));
    EXPECT_TRUE(Entries(folder.path()).isEmpty()) << "a stopped conversion leaves nothing";
    EXPECT_TRUE(SaveBmp24(picture, target, &error));
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("照片.bmp")});
}

// The file writer every save of the program goes through: a full disk or a
// failing step leaves the old file byte for byte, and a link never leads a
// write out of the program's folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "FullDisk.h"
#include "platform/AtomicFile.h"
#include "platform/LineFile.h"

namespace {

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
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

const QByteArray kOld = "16777215\r\n255\r\n-\r\n 舊的\r\n65280\r\n";  // a 5-line list
const QByteArray kSmall = kOld + "0\r\n";
const QByteArray kLarge(64 * 1024 + 17, '7');

struct FaultCase
{
    const char *what;
    FileFault step;
    int errorNumber;
    qint64 afterBytes;
    const char16_t *reason;  // what the message says, in the program's words
};

class InjectedFault : public ::testing::TestWithParam<FaultCase>
{
protected:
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
    ASSERT_TRUE(disk.Fill());

    for (const QByteArray &bytes : {kSmall, kLarge}) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, bytes, &error)) << bytes.size() << " bytes";
        EXPECT_TRUE(error.contains(QStringLiteral("：磁碟空間不足。"))) << error.toStdString();
        EXPECT_FALSE(error.contains(qt_error_string(ENOSPC))) << "the system's English: " << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("list.color"))) << error.toStdString();
        EXPECT_EQ(Bytes(path), kOld) << bytes.size() << " bytes";
        EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("list.color")});
    }
}

TEST_P(InjectedFault, KeepsTheOldFileAndLeavesNoTrace)
{
    const FaultCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    for (const QByteArray &bytes : {kSmall, kLarge}) {
        Put(path, kOld);
        InjectFileFault(c.step, c.errorNumber, c.afterBytes);
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, bytes, &error)) << bytes.size() << " bytes";
        EXPECT_TRUE(error.endsWith(QStringLiteral("：") + QString::fromUtf16(c.reason))) << error.toStdString();
        EXPECT_EQ(Bytes(path), kOld) << bytes.size() << " bytes";
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("config.ini")});

        InjectFileFault(FileFault::None);
        EXPECT_TRUE(WriteFileAtomically(path, bytes, &error)) << error.toStdString();
        EXPECT_EQ(Bytes(path), bytes);
    }
}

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
        AtomicFileWriter file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("1\r\n"));
        EXPECT_EQ(Bytes(path), kOld) << "nothing shows before the commit";
        // Dropped without a commit: the old file stays, the new bytes go.
    }
    EXPECT_EQ(Bytes(path), kOld);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("big.color")});

    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("1\r\n"));
    ASSERT_TRUE(file.Write("2\r\n"));
    ASSERT_TRUE(file.Commit()) << file.Error().toStdString();
    EXPECT_EQ(Bytes(path), "1\r\n2\r\n");
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.color"));
    Put(path, kOld);
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(WriteFileAtomically(path, kSmall));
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
    ASSERT_TRUE(QFile::link(Letter(), In(QStringLiteral("evil.color"))));
    ASSERT_TRUE(QFile::link(outside, In(QStringLiteral("away"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("loop2.color")), In(QStringLiteral("loop1.color"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("loop1.color")), In(QStringLiteral("loop2.color"))));

    for (const QString &name : {QStringLiteral("evil.color"), QStringLiteral("away/letter.txt"),
                                QStringLiteral("loop1.color")}) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(In(name), kSmall, &error, root)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(LinkLeadsOutside(In(name), root)) << name.toStdString();
    }
    EXPECT_EQ(Bytes(Letter()), "the user's letter\n");
    EXPECT_TRUE(QFileInfo(In(QStringLiteral("evil.color"))).isSymLink());
}

TEST_F(Links, ALinkInsideTheFolderIsFollowedAndKept)
{
    ASSERT_TRUE(QFile::link(In(QStringLiteral("sub/inner.color")), In(QStringLiteral("shortcut.color"))));
    EXPECT_FALSE(LinkLeadsOutside(In(QStringLiteral("shortcut.color")), root));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(In(QStringLiteral("shortcut.color")), kSmall, &error, root)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(In(QStringLiteral("shortcut.color"))).isSymLink());
    EXPECT_EQ(Bytes(In(QStringLiteral("sub/inner.color"))), kSmall);
}

TEST_F(Links, PathsWithoutLinksAreWrittenWhereverTheyAre)
{
    // An export goes where the user chose, also outside the folder.
    const QString chosen = outside + QStringLiteral("/export.act");
    EXPECT_FALSE(LinkLeadsOutside(chosen, root));
    EXPECT_TRUE(WriteFileAtomically(chosen, kSmall, nullptr, root));
    // Without a folder to stay in, a link is followed anywhere.
    ASSERT_TRUE(QFile::link(Letter(), In(QStringLiteral("chosen.txt"))));
    EXPECT_TRUE(WriteFileAtomically(In(QStringLiteral("chosen.txt")), kSmall));
    EXPECT_EQ(Bytes(Letter()), kSmall);
}

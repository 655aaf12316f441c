// Settings keys declared once and read and written through SettingsFile.
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Cp950.h"
#include "platform/core/SettingsKeys.h"

namespace {

// Each key gives its section, entry name and default; the int key also gives the range 0 to 5 that
// reads are checked against.
constexpr BoolKey kTip{"config", "TodayTip", true};
constexpr IntKey kStyle{"config", "RingStyle", 0, 0, 5};
constexpr TextKey kName{"note", "LastColorsName", "預設"};
// Reads of this key pass their own fallback, and the test expects that fallback back when the
// entry is absent.
constexpr TextKey kPath{"note", "LastColorsPath", ""};

// Gives a file's raw bytes, or empty when it cannot be opened, so tests can compare exact
// contents, CRLF and foreign bytes included.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SettingsKeys, ReadsTakeTheDefaultForWhatIsAbsentOrOutOfRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    // Traced: an empty case means no file and all defaults; RingStyle=6 and -1 fall outside 0..5
    // and read as 0; TodayTip=x is no boolean and reads as true; "[CONFIG]" and "ringstyle" still
    // match, and "$3" reads as 3.
    const struct
    {
        const char *file;
        bool tip;
        int style;
        const char *name;
    } cases[] = {
        {"", true, 0, "預設"},
        {"[config]\r\nTodayTip=0\r\nRingStyle=5\r\n[note]\r\nLastColorsName=夏天\r\n", false, 5, "夏天"},
        {"[config]\r\nRingStyle=6\r\n", true, 0, "預設"},
        {"[config]\r\nRingStyle=-1\r\nTodayTip=x\r\n", true, 0, "預設"},
        {"[CONFIG]\r\nringstyle=$3\r\n", true, 3, "預設"},
    };
    for (const auto &c : cases) {
        // Removing the file first lets the empty case mean no file at all, and keeps one case's
        // entries out of the next.
        QFile::remove(path);
        if (*c.file) {
            QByteArray bytes;
            // The file is written in CP950, so the Chinese value also tests how the loader decodes
            // it.
            ASSERT_TRUE(Cp950Encode(QString::fromUtf8(c.file), bytes));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        SettingsFile settings(path);
        // Loading must succeed even when the file does not exist.
        ASSERT_TRUE(settings.Load());
        EXPECT_EQ(settings.Read(kTip), c.tip) << c.file;
        EXPECT_EQ(settings.Read(kStyle), c.style) << c.file;
        EXPECT_EQ(settings.Read(kName), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(settings.Read(kPath, QStringLiteral("/run/time")), QStringLiteral("/run/time")) << c.file;
    }
}

// Each Write without a batch goes straight to the file, since a second SettingsFile reads the
// values back. After one write fails, the later writes still land, Failed stays true, and Error
// names both the reason and the key.
TEST(SettingsKeys, AFailedWriteIsToldOnceAndTheRestAreStillWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    SettingsFile settings(path);
    settings.Write(kStyle, 2);
    ASSERT_FALSE(settings.Failed());

    // File writes fail with ENOSPC until the fault is reset to None, so only the RingStyle=3 write
    // is hit.
    InjectFileFault(FileFault::Write, ENOSPC);
    settings.Write(kStyle, 3);
    InjectFileFault(FileFault::None);
    settings.Write(kTip, false);
    settings.Write(kName, QStringLiteral("秋天"));
    EXPECT_TRUE(settings.Failed());
    // This is the phrase SystemErrorText gives for ENOSPC.
    EXPECT_TRUE(settings.Error().contains(QStringLiteral("磁碟空間不足。"))) << settings.Error().toStdString();
    EXPECT_TRUE(settings.Error().contains(QStringLiteral("RingStyle"))) << "names the key";
    SettingsFile again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Read(kStyle), 2) << "the failed write changed nothing";
    EXPECT_FALSE(again.Read(kTip));
    EXPECT_EQ(again.Read(kName), QStringLiteral("秋天"));
}

// A batch holds the writes of several writers and writes the file once: a
// value the file cannot hold is left out and told, the others written, and
// other sections and keys kept as they stand.
TEST(SettingsKeys, ABatchWritesEveryKeyOnceAndLeavesOutWhatTheFileCannotHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A section the program never writes, holding bytes it did not produce, must come back byte
    // for byte.
    file.write("[other]\r\nKeep=\xAA\xFF\r\n[note]\r\nPlateFormX=5\r\n");
    file.close();

    // While the batch lives, writes to this path from SettingsFile and IniFile are held: reads see
    // them, but the file stays untouched until Commit.
    IniBatch batch(path);
    SettingsFile settings(path);
    settings.Write(kStyle, 4);
    // A value containing a line break cannot sit on one INI line, so Commit leaves it out and
    // reports it through settings.
    settings.Write(kName, QStringLiteral("line1\nline2"));
    settings.Write(kTip, false);
    // Another writer of the same file joins the batch.
    IniFile other(path);
    EXPECT_TRUE(other.WriteInteger(QStringLiteral("note"), QStringLiteral("PlateFormY"), 7));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("config"), QStringLiteral("RingStyle"), 0), 4) << "reads see it";
    EXPECT_EQ(Bytes(path), QByteArray("[other]\r\nKeep=\xAA\xFF\r\n[note]\r\nPlateFormX=5\r\n"))
        << "nothing written before the commit";

    ASSERT_TRUE(batch.Commit());
    EXPECT_TRUE(settings.Failed());
    EXPECT_TRUE(settings.Error().contains(QStringLiteral("LastColorsName"))) << settings.Error().toStdString();
    // The new PlateFormY is placed after PlateFormX in the existing note section, and the config
    // section, which did not exist before, is added at the end with its keys in the order they
    // were written.
    EXPECT_EQ(Bytes(path), QByteArray("[other]\r\nKeep=\xAA\xFF\r\n[note]\r\nPlateFormX=5\r\nPlateFormY=7\r\n"
                                      "[config]\r\nRingStyle=4\r\nTodayTip=0\r\n"));
}

// One write for the whole batch, and a failing one keeps the old bytes and
// is told once.
TEST(SettingsKeys, ABatchThatCannotBeWrittenKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    SettingsFile first(path);
    first.Write(kStyle, 1);
    const QByteArray before = Bytes(path);

    IniBatch batch(path);
    SettingsFile settings(path);
    settings.Write(kStyle, 3);
    settings.Write(kTip, false);
    EXPECT_FALSE(settings.Failed());
    // The fault is injected only after the writes were accepted, so it hits the single write that
    // Commit makes.
    InjectFileFault(FileFault::Write, ENOSPC);
    EXPECT_FALSE(batch.Commit());
    InjectFileFault(FileFault::None);
    EXPECT_TRUE(batch.Error().contains(QStringLiteral("磁碟空間不足。"))) << batch.Error().toStdString();
    // A failed Commit leaves the file exactly as it was, not half written.
    EXPECT_EQ(Bytes(path), before);

    // Without a commit nothing is written.
    {
        // A batch destroyed without Commit throws away the writes it holds, including those of the
        // temporary SettingsFile below.
        IniBatch dropped(path);
        SettingsFile(path).Write(kStyle, 5);
    }
    EXPECT_EQ(Bytes(path), before);
}

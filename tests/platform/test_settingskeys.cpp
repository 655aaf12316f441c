// Settings keys declared once and read and written through SettingsFile.
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/Cp950.h"
#include "platform/SettingsKeys.h"

namespace {

constexpr BoolKey kTip{"config", "TodayTip", true};
constexpr IntKey kStyle{"config", "RingStyle", 0, 0, 5};
constexpr TextKey kName{"note", "LastColorsName", "預設"};
constexpr TextKey kPath{"note", "LastColorsPath", ""};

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
        QFile::remove(path);
        if (*c.file) {
            QByteArray bytes;
            ASSERT_TRUE(Cp950Encode(QString::fromUtf8(c.file), bytes));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        SettingsFile settings(path);
        ASSERT_TRUE(settings.Load());
        EXPECT_EQ(settings.Read(kTip), c.tip) << c.file;
        EXPECT_EQ(settings.Read(kStyle), c.style) << c.file;
        EXPECT_EQ(settings.Read(kName), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(settings.Read(kPath, QStringLiteral("/run/time")), QStringLiteral("/run/time")) << c.file;
    }
}

TEST(SettingsKeys, AFailedWriteIsKeptAndTheRestAreSkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    SettingsFile settings(path);
    settings.Write(kStyle, 2);
    ASSERT_FALSE(settings.Failed());
    const QByteArray before = Bytes(path);

    InjectFileFault(FileFault::Write, ENOSPC);
    settings.Write(kStyle, 3);
    InjectFileFault(FileFault::None);
    settings.Write(kTip, false);
    settings.Write(kName, QStringLiteral("秋天"));
    EXPECT_TRUE(settings.Failed());
    EXPECT_TRUE(settings.Error().contains(QStringLiteral("磁碟空間不足。"))) << settings.Error().toStdString();
    EXPECT_EQ(Bytes(path), before) << "nothing written after the failure";
}

/*
 * Checks how the program chooses and prepares its folder. When the home variable is set, it wins
 * over the program's own folder. A first preparation creates the colors folder and a config file
 * with CRLF line ends. A later preparation leaves changed files as they are, and a folder that
 * cannot be made comes back as false with a message. HomeOverride sets or clears the variable for
 * one test and restores the earlier state when it goes out of scope, so no test leaks its setting
 * into the next.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/core/AppFolder.h"

namespace {

// Points QICAIXIA_HOME elsewhere (or nowhere) for one test.
class HomeOverride
{
public:
    // Both the flag and the old value are read before anything changes. qgetenv gives an empty
    // array for an unset variable and for an empty one alike, so wasSet_ is what tells them apart.
    explicit HomeOverride(const QString &home)
        : wasSet_(qEnvironmentVariableIsSet("QICAIXIA_HOME")), saved_(qgetenv("QICAIXIA_HOME"))
    {
        // A null QString clears the variable. An empty but non-null one would set it to an empty
        // value instead.
        if (home.isNull())
            qunsetenv("QICAIXIA_HOME");
        else
            qputenv("QICAIXIA_HOME", QFile::encodeName(home));
    }
    ~HomeOverride()
    {
        if (wasSet_)
            qputenv("QICAIXIA_HOME", saved_);
        else
            qunsetenv("QICAIXIA_HOME");
    }

private:
    bool wasSet_;
    QByteArray saved_;
};

QByteArray ReadRaw(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT macros only work in functions returning void. On
    // failure readAll gives empty bytes, so the caller's comparison fails too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(AppFolder, HomeVariableWins)
{
    QTemporaryDir home;
    HomeOverride override(home.path());
    // AppFolder ends its path with a slash, so the expected value adds one.
    EXPECT_EQ(AppFolder(), home.path() + u'/');
}

TEST(AppFolder, WithoutHomeVariableIsTheProgramFolderWhenWritable)
{
    // Braces here, since HomeOverride override(QString()) would declare a function instead of an
    // object.
    HomeOverride override{QString()};
    // The case under test needs a writable program folder, so the test stops early where the build
    // folder is read-only.
    ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    EXPECT_EQ(AppFolder(), QCoreApplication::applicationDirPath() + u'/');
}

TEST(AppFolder, FirstStartGetsWhatAnInstallationShips)
{
    QTemporaryDir home;
    HomeOverride override(home.path());
    QString error;
    ASSERT_TRUE(PrepareAppFolder(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("colors"))).isDir());
    EXPECT_EQ(ReadRaw(home.filePath(QStringLiteral("configs/config.ini"))), QByteArray("[config]\r\n[note]\r\n"));
}

TEST(AppFolder, LaterStartsKeepExistingFiles)
{
    QTemporaryDir home;
    HomeOverride override(home.path());
    ASSERT_TRUE(PrepareAppFolder());
    const QString config = home.filePath(QStringLiteral("configs/config.ini"));
    const QString swatch = home.filePath(QStringLiteral("colors/mine.txt"));
    for (const QString &path : {config, swatch}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[config]\r\nchanged=1\r\n");
    }

    // A second preparation over files the user changed must leave both the config and an extra
    // swatch file byte for byte.
    ASSERT_TRUE(PrepareAppFolder());
    EXPECT_EQ(ReadRaw(config), QByteArray("[config]\r\nchanged=1\r\n"));
    EXPECT_EQ(ReadRaw(swatch), QByteArray("[config]\r\nchanged=1\r\n"));
}

TEST(AppFolder, FolderThatCannotBeMadeIsReported)
{
    QTemporaryDir root;
    // A plain file stands where a folder must be created, so making a home beneath it fails on any
    // platform.
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    HomeOverride override(blocker.fileName() + QStringLiteral("/home"));
    QString error;
    EXPECT_FALSE(PrepareAppFolder(&error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

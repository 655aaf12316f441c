#pragma once
#include <QDir>
#include <QFile>

#include "MainFormTesting.h"
#include "platform/core/AppFolder.h"
#include "platform/core/IniFile.h"

// A main window whose settings file and swatch folder the test controls: they
// are removed before and after each test, and Restart() builds the window
// anew, as a new start of the program would.
class SettingsTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        RemoveSettings();
        MainFormTest::SetUp();
    }

    void TearDown() override
    {
        MainFormTest::TearDown();
        RemoveSettings();
    }

    void Restart()
    {
        MainFormTest::TearDown();
        MainFormTest::SetUp();
    }

    static QString ConfigFile() { return AppFolder() + QStringLiteral("configs/config.ini"); }
    static QString ColorsFolder() { return AppFolder() + QStringLiteral("colors/"); }

    // Replaces the settings file by these bytes.
    static void WriteSettings(const QByteArray &bytes)
    {
        QDir().mkpath(AppFolder() + QStringLiteral("configs"));
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray SettingsBytes()
    {
        QFile file(ConfigFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString Value(const QString &section, const QString &key)
    {
        return IniFile(ConfigFile()).ReadString(section, key, QStringLiteral("<absent>"));
    }

    static void RemoveSettings()
    {
        QFile::setPermissions(ConfigFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(ConfigFile());
        QDir(ColorsFolder()).removeRecursively();
    }
};

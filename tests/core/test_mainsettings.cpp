// The main window's settings file without a window: the first start's
// defaults, the remembered swatch folder's rule, the save at close as one
// write that tool windows closing meanwhile join, a value the file cannot
// hold, and a file that cannot be read or written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/MainSettings.h"
#include "platform/core/AppFolder.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"
#include "platform/core/SettingsWrites.h"

namespace {

// This is the key the tool window writes in the joined-save test; PlateFormX=42 is then expected
// in the saved file.
constexpr IntKey kToolPlace{"note", "PlateFormX", 0, -100000, 100000};

class MainSettingsTest : public ::testing::Test
{
protected:
    // The settings live under AppFolder rather than in a temporary directory. SetUp and TearDown
    // therefore both delete the configs and colors folders, so each test starts with neither and
    // leaves neither behind.
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    static QString ConfigFile() { return AppFolder() + QStringLiteral("configs/config.ini"); }
    static QString ColorsFolder() { return AppFolder() + QStringLiteral("colors/"); }

    static void Remove()
    {
        QFile::setPermissions(ConfigFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir(AppFolder() + QStringLiteral("configs")).removeRecursively();
        QDir(ColorsFolder()).removeRecursively();
    }

    static void WriteFile(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(AppFolder() + QStringLiteral("configs")));
        ASSERT_TRUE(WriteFileAtomically(ConfigFile(), bytes));
    }

    static QByteArray FileBytes()
    {
        QByteArray bytes;
        // The read's result is ignored. The returned bytes are whatever ReadFileBytes leaves in
        // the array, which starts empty.
        ReadFileBytes(ConfigFile(), bytes);
        return bytes;
    }

    // Settings as the main window has them: the settings folder named.
    static TMainSettings Loaded(bool *read = nullptr)
    {
        TMainSettings settings;
        // With this relative settings folder, the file becomes AppFolder() + "configs/config.ini",
        // as the first test checks.
        settings.FConfigDir = QStringLiteral("configs/");
        const bool ok = settings.Load();
        if (read)
            *read = ok;
        return settings;
    }

    static bool Save(TMainSettings &settings, const std::function<void()> &closeTools = [] {})
    {
        // The first callback adds no writes of its own. closeTools runs during the save, at the
        // point where a tool window closing would run.
        return settings.Save([](TSettingsWrites &) {}, closeTools);
    }
};

} // namespace

TEST_F(MainSettingsTest, AFirstStartTakesEveryDefaultAndCannotSave)
{
    bool read = false;
    TMainSettings settings = Loaded(&read);
    EXPECT_TRUE(read);
    EXPECT_EQ(settings.FAppPath, AppFolder());
    EXPECT_EQ(settings.FileName(), ConfigFile());
    EXPECT_TRUE(QFileInfo(AppFolder() + QStringLiteral("configs")).isDir()) << "the settings folder is made";
    const TMainSettingsValues &v = settings.FValues;
    EXPECT_EQ(v.listStyle, 1);
    EXPECT_TRUE(v.checkWebSafe && v.showToolTip && v.todayTip && v.hBarIndependent && v.ringIndependent);
    EXPECT_TRUE(v.minimizeToTray);
    EXPECT_FALSE(v.balloonShown || v.canRunAgain || v.alwaysOnTop);
    EXPECT_EQ(v.swatchPath, ColorsFolder());
    EXPECT_EQ(v.swatchName, QString());
    EXPECT_EQ(v.lastColor, 0xFFFFFF);
    EXPECT_EQ(v.lastPalette, 0);
    EXPECT_EQ(v.webPalette, 1);
    EXPECT_EQ(v.ringStyle, 0);
    // These are the three custom code templates, and index 1 selects the RGB one.
    EXPECT_EQ(v.customCode, (std::array<QString, 3>{QStringLiteral("C{C} , M{M} , Y{Y} , K{K}"),
                                                     QStringLiteral("R{R} , G{G} , B{B}"),
                                                     QStringLiteral("H{h} , S{s} , B{b}")}));
    EXPECT_EQ(v.customCodeIndex, 1);
    EXPECT_EQ(v.historyCount, 20);
    EXPECT_EQ(v.gradientBegin, 0);
    EXPECT_EQ(v.gradientEnd, 0xFFFFFF);

    // Without the file nothing may be written, and nothing is.
    EXPECT_FALSE(settings.CanSave());
    EXPECT_FALSE(QFile::exists(ConfigFile()));
}

TEST_F(MainSettingsTest, TheRememberedSwatchFolderCountsOnlyInsideColors)
{
    ASSERT_TRUE(QDir().mkpath(ColorsFolder() + QStringLiteral("sub")));
    const QString elsewhere = AppFolder() + QStringLiteral("configs");
    // A folder given without a trailing slash gets one. A folder that is missing, one reached by
    // climbing out of colors with .. even though configs exists, and one outside colors all fall
    // back to colors/ itself.
    const struct
    {
        QString remembered;
        QString expected;
    } cases[] = {
        {ColorsFolder() + QStringLiteral("sub"), ColorsFolder() + QStringLiteral("sub/")},
        {ColorsFolder() + QStringLiteral("sub/"), ColorsFolder() + QStringLiteral("sub/")},
        {ColorsFolder() + QStringLiteral("gone/"), ColorsFolder()},
        {ColorsFolder() + QStringLiteral("sub/../../configs/"), ColorsFolder()},
        {elsewhere, ColorsFolder()},
    };
    for (const auto &c : cases) {
        // The file is rewritten for each case and loaded fresh.
        WriteFile("[note]\r\nLastColorsPath=" + c.remembered.toUtf8() + "\r\n");
        EXPECT_EQ(Loaded().FValues.swatchPath, c.expected) << c.remembered.toStdString();
    }
}

// The save is one write at the end: a tool window that closes during it
// writes its keys into the same write, and every key the save does not
// write stays as it was.
TEST_F(MainSettingsTest, TheSaveIsOneWriteThatClosingToolWindowsJoin)
{
    // The file holds an unknown section with bytes that are not valid UTF-8, plus a CustomCode1
    // key; both must come through the save unchanged.
    WriteFile("[other]\r\nKeep=\xAA\xFF\r\n[config]\r\nCustomCode1={R}\r\n[note]\r\n");
    TMainSettings settings = Loaded();
    ASSERT_TRUE(settings.CanSave());
    TMainSettingsValues &v = settings.FValues;
    v.listStyle = 4;
    v.swatchName = QStringLiteral("色票");
    v.lastColor = 0x123456;
    v.webPalette = 2;
    const QByteArray before = FileBytes();
    bool closed = false;
    const bool saved = Save(settings, [&] {
        EXPECT_EQ(FileBytes(), before) << "nothing written before the end";
        TSettingsWrites tool(settings);
        tool.Write(kToolPlace, 42);
        // The tool window's commit reports success without touching the file while the main save
        // is still under way.
        EXPECT_TRUE(tool.Commit());
        EXPECT_EQ(FileBytes(), before) << "the tool window's keys wait for the save";
        closed = true;
    });
    EXPECT_TRUE(saved) << settings.Error().toStdString();
    EXPECT_TRUE(closed);
    const QByteArray after = FileBytes();
    // Keys already in the file keep their place, and the new ColorListStyle follows CustomCode1
    // inside config.
    EXPECT_TRUE(after.startsWith("[other]\r\nKeep=\xAA\xFF\r\n[config]\r\nCustomCode1={R}\r\nColorListStyle=4\r\n"));
    EXPECT_TRUE(after.contains("[note]\r\nLastColorsPath="));
    // The tool window's PlateFormX lands among the note keys written by the save.
    EXPECT_TRUE(after.endsWith("CustomCodeIndex=1\r\nPlateFormX=42\r\nLastWebPalette=2\r\n")) << after.toStdString();

    TMainSettings again = Loaded();
    EXPECT_EQ(again.FValues.listStyle, 4);
    EXPECT_EQ(again.FValues.swatchName, QStringLiteral("色票"));
    EXPECT_EQ(again.FValues.lastColor, 0x123456);
    EXPECT_EQ(again.FValues.webPalette, 2);
    // customCode[0] comes from the CustomCode1 key kept in the file.
    EXPECT_EQ(again.FValues.customCode[0], QStringLiteral("{R}"));
}

TEST_F(MainSettingsTest, AValueTheFileCannotHoldIsToldAndTheRestIsSaved)
{
    WriteFile("[config]\r\n[note]\r\nLastColorsName=first\r\n");
    TMainSettings settings = Loaded();
    // A line break cannot be held in an ini value, so this key is not written and Save returns
    // false.
    settings.FValues.swatchName = QStringLiteral("line1\nline2");
    settings.FValues.lastColor = 0x123456;
    EXPECT_FALSE(Save(settings));
    EXPECT_TRUE(settings.Error().contains(QStringLiteral("LastColorsName"))) << settings.Error().toStdString();
    const IniFile file(ConfigFile());
    // The old name stays, while the other values are written: the new LastColor and the default
    // HistoryCount of 20.
    EXPECT_EQ(file.ReadString(QStringLiteral("note"), QStringLiteral("LastColorsName"), {}), QStringLiteral("first"));
    EXPECT_EQ(file.ReadInteger(QStringLiteral("note"), QStringLiteral("LastColor"), 0), 0x123456);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("config"), QStringLiteral("HistoryCount"), 0), 20);
}

// A folder where the file should be: it cannot be read (whoever the user).
TEST_F(MainSettingsTest, AnUnreadableFileGivesTheDefaultsAndIsNotWritten)
{
    WriteFile("[config]\r\nHistoryCount=30\r\n");
    ASSERT_TRUE(QFile::remove(ConfigFile()));
    // A folder now sits at the config file's path.
    ASSERT_TRUE(QDir().mkpath(ConfigFile()));
    bool read = true;
    TMainSettings settings = Loaded(&read);
    EXPECT_FALSE(read);
    EXPECT_FALSE(settings.Error().isEmpty());
    // The defaults are used, so HistoryCount is 20 rather than the 30 written earlier.
    EXPECT_EQ(settings.FValues.historyCount, 20);
    EXPECT_FALSE(Save(settings));
    EXPECT_FALSE(settings.Error().isEmpty());
    EXPECT_TRUE(QFileInfo(ConfigFile()).isDir()) << "left as it was";
}

TEST_F(MainSettingsTest, TheSingleInstanceOptionIsWrittenAtOnce)
{
    TMainSettings settings = Loaded();
    // Each call writes at once, and the whole file then holds only this key, with true written as
    // 1 and false as 0.
    EXPECT_TRUE(settings.SaveCanRunAgain(true));
    EXPECT_EQ(FileBytes(), "[config]\r\nCanRunAgain=1\r\n");
    EXPECT_TRUE(settings.SaveCanRunAgain(false));
    EXPECT_EQ(FileBytes(), "[config]\r\nCanRunAgain=0\r\n");
}

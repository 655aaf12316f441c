// The settings file: first start, the round trip of every main-window key,
// code page 950 templates, the swatch-folder rule, numbers out of range, the
// refusal at close, and the option commands.
#include <QCheckBox>
#include <functional>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>

#include "Eventually.h"
#include "SettingsTesting.h"
#include "app/ApplicationHints.h"
#include "platform/WindowPlacement.h"
#include "controls/ColorList_Frame.h"
#include "platform/core/Cp950.h"
#include "platform/core/Product.h"
#include "tools/frmHistory.h"
#include "tools/frmPageMatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the files put in place in a folder by a rename (how the settings
// file is replaced), by name.
class Replacements
{
public:
    // The inotify descriptor is non-blocking, so Of can drain the queue and stop when read reports
    // nothing pending instead of waiting. It is close-on-exec, so child processes do not inherit
    // it.
    explicit Replacements(const QString &folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Only IN_MOVED_TO is watched, so a file written in place or newly created is not counted.
        // Only a file renamed into the folder is.
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    // Closing the inotify descriptor also drops the watch added in the constructor.
    ~Replacements() { ::close(fd_); }

    // Reads every queued event and adds one for each whose name equals name. The count builds up
    // across calls, but events for other names are read and thrown away, so a later call asking
    // for a different name will not see them.
    int Of(const QByteArray &name)
    {
        // The alignment lets the buffer be viewed as inotify_event records. The outer loop keeps
        // reading until the non-blocking read returns zero or -1 because the queue is empty.
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            // Events have variable length: a fixed header followed by len bytes of null-padded
            // name. The walk steps over each header plus its name to reach the next event.
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event with len 0 has no name and is skipped. Otherwise the padded name is
                // null-terminated, so the comparison stops at the real end of the file name.
                if (event->len > 0 && name == event->name)
                    ++count_;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// The error text a failed save shows. Tests compare either the whole text or its prefix.
const QString kCannotWrite = QStringLiteral(
    "無法寫入設定檔，將導致資訊無法正確儲存\r\n若您將綺彩匣放置於隨身碟中，請先將綺彩匣關閉後再移除隨身碟");
// An empty config section and an empty note section. Tests that compare the saved bytes exactly
// start from this file, so every line in the result comes from SaveConfig.
const QByteArray kInstalledFile = "[config]\r\n[note]\r\n";

// Uses the primary screen's full geometry, not its available area. The placement expectations
// below are computed against this size.
QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Finds the actions named prefix0 to prefix8 and returns the index of the single checked one, -1
// when none is checked, or -2 when more than one is. For example, with MenuStyle1 and MenuStyle3
// both checked, i=1 gives 1, then i=3 gives -2, and any later checked item leaves it at -2.
// Missing actions are skipped.
int CheckedStyle(TMainForm &form, const char *prefix)
{
    int checked = -1;
    for (int i = 0; i <= 8; ++i) {
        auto *item = form.findChild<QAction *>(QString::fromLatin1(prefix) + QString::number(i));
        if (item && item->isChecked())
            checked = checked == -1 ? i : -2; // -2: more than one
    }
    return checked;
}

// Returns 1 or 2 for whichever web palette radio button is checked, checking RadioButton1 first.
// Returns 0 when neither is checked.
int CheckedWebPalette(TMainForm &form)
{
    return form.RadioButton1->isChecked() ? 1 : form.RadioButton2->isChecked() ? 2 : 0;
}

// The fixture has already started the form with no settings file, so every value checked here is
// the form's own default.
TEST_F(SettingsTest, FirstStartWithoutFileTakesEveryDefault)
{
    ASSERT_FALSE(QFile::exists(ConfigFile()));
    EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF);
    EXPECT_EQ(HistoryBox(), QStringList{Dec(0xFFFFFF)});
    EXPECT_EQ(form->ColorList1->GetDisplayStyle(), 1);
    EXPECT_EQ(CheckedStyle(*form, "MenuStyle"), 1);
    EXPECT_EQ(CheckedStyle(*form, "PopCStyle"), 1);
    EXPECT_TRUE(form->N46->isChecked());
    EXPECT_TRUE(form->N48->isChecked());
    EXPECT_TRUE(ShowHint());
    EXPECT_EQ(form->SwatchPath(), ColorsFolder());
    EXPECT_TRUE(QFileInfo(ColorsFolder()).isDir()) << "the swatch folder is created";
    EXPECT_EQ(form->SwatchName(), QString());
    EXPECT_TRUE(form->ShowTodayTip());
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(CheckedWebPalette(*form), 1);
    EXPECT_EQ(form->ComboBox2->currentIndex(), 0);
    EXPECT_TRUE(form->CheckBox2->isChecked());
    EXPECT_FALSE(gBalloonShown);
    EXPECT_TRUE(gMinimizeToTray);
    EXPECT_TRUE(form->N89->isChecked());
    EXPECT_FALSE(gCanRunAgain);
    EXPECT_TRUE(form->N91->isChecked());
    EXPECT_EQ(form->ColorDocument().CustomCode(1), QStringLiteral("C{C} , M{M} , Y{Y} , K{K}"));
    EXPECT_EQ(form->ColorDocument().CustomCode(2), QStringLiteral("R{R} , G{G} , B{B}"));
    EXPECT_EQ(form->ColorDocument().CustomCode(3), QStringLiteral("H{h} , S{s} , B{b}"));
    EXPECT_EQ(form->CustomCodeIndex(), 1);
    EXPECT_EQ(form->ColorDocument().HistoryMaxCount(), 20);
    EXPECT_EQ(form->Panel9->Color(), 0x000000);
    EXPECT_EQ(form->Panel10->Color(), 0xFFFFFF);
    EXPECT_EQ(form->LastUpdateDate(), QString());
    EXPECT_EQ(form->LastServiceMsgId(), QString());
    EXPECT_FALSE(form->N61->isChecked());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Centred across; the height was trimmed after the window was placed.
    EXPECT_EQ(form->x(), ScreenSize().width() / 2 - form->width() / 2);
    // The window was centred and then made shorter, so its top is below 0 but its centre sits
    // above the middle of the screen.
    EXPECT_GT(form->y(), 0);
    EXPECT_LT(form->y() + form->height() / 2, ScreenSize().height() / 2);
    EXPECT_TRUE(QFileInfo(AppFolder() + QStringLiteral("configs")).isDir());
    // Starting up creates the configs folder but no settings file. Only a save may create one.
    EXPECT_FALSE(QFile::exists(ConfigFile())) << "reading creates no file";
}

// Every key the main window reads, with a value other than its default. The
// keys SaveConfig writes come back in this order, section by section.
struct KeyValue
{
    // A null value is replaced by SettingsText with the swatch path it is given, because that path
    // depends on the test's folder.
    const char *section, *key, *value;
};
// Each value differs from its default and maps to a check in ExpectNonDefaultState. For example,
// LastColor 1193046 is 0x123456, GraduallyColorEnd 65280 is 0x00FF00, and RingStyle 3 is ComboBox2
// index 3. The order within each section is the exact order in which SaveConfig writes them.
const KeyValue kWrittenKeys[] = {
    {"config", "ColorListStyle", "6"}, {"config", "CheckWebSafe", "0"},     {"config", "ShowToolTip", "0"},
    {"note", "LastColorsPath", nullptr}, // the colors/sub/ folder
    {"note", "LastColorsName", "mine"},  {"note", "LastColor", "1193046"}, {"config", "TodayTip", "0"},
    {"config", "HBarIndependent", "0"},  {"note", "LastPalette", "2"},     {"config", "AlwaysOnTop", "1"},
    {"config", "RingStyle", "3"},        {"config", "RingIndependent", "0"}, {"note", "MianFormX", "123"},
    {"note", "MianFormY", "45"},         {"config", "HistoryCount", "33"}, {"note", "IsMinimized", "1"},
    {"config", "IsMinimizeToTray", "0"}, {"config", "CanRunAgain", "1"},   {"note", "CustomCodeIndex", "3"},
    {"config", "GraduallyColorBegin", "255"}, {"config", "GraduallyColorEnd", "65280"},
    {"note", "LastWebPalette", "2"},
};
// Keys the main window reads but SaveConfig does not write. They join the load test but are left
// out of the byte comparison after a save.
const KeyValue kReadOnlyKeys[] = {
    {"config", "CustomCode1", "{R}"},
    {"config", "CustomCode2", "{G}"},
    {"config", "CustomCode3", "{B}"},
    {"note", "LastUpdateDate", "2024/5/6"},
    {"note", "LastServiceMsgId", "17"},
};

// The file as SaveConfig leaves it: each section's keys in the given order.
QByteArray SettingsText(const std::vector<KeyValue> &keys, const QString &swatchPath)
{
    // Builds [config] and then [note], each header followed by that section's keys in array order,
    // with CRLF line ends. For example, {"note","LastColorsName","mine"} becomes
    // LastColorsName=mine under [note]. Keys of any other section are dropped, and the swatch path
    // is written as UTF-8.
    QByteArray text;
    for (const char *section : {"config", "note"}) {
        text += QByteArray("[") + section + "]\r\n";
        for (const KeyValue &kv : keys) {
            if (qstrcmp(kv.section, section) == 0)
                text += QByteArray(kv.key) + '=' + (kv.value ? QByteArray(kv.value) : swatchPath.toUtf8()) + "\r\n";
        }
    }
    return text;
}

// Checks each value of kWrittenKeys as the form shows it. ColorListStyle 6 must reach the list and
// both style menus, the booleans read as 0 must leave their items unchecked, and the first history
// entry must be the decimal text of the loaded colour.
void ExpectNonDefaultState(TMainForm &form, const QString &swatchPath)
{
    EXPECT_EQ(form.ColorList1->GetDisplayStyle(), 6);
    EXPECT_EQ(CheckedStyle(form, "MenuStyle"), 6);
    EXPECT_EQ(CheckedStyle(form, "PopCStyle"), 6);
    EXPECT_FALSE(form.N46->isChecked());
    EXPECT_FALSE(form.N48->isChecked());
    EXPECT_FALSE(ShowHint());
    EXPECT_EQ(form.SwatchPath(), swatchPath);
    EXPECT_EQ(form.SwatchName(), QStringLiteral("mine"));
    EXPECT_EQ(form.FColor.GetColor(), 0x123456);
    EXPECT_EQ(form.ColorDocument().HistoryTexts().value(0), QString::number(0x123456));
    EXPECT_FALSE(form.ShowTodayTip());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.PageControl1->currentIndex(), 2);
    EXPECT_TRUE(form.N61->isChecked());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.ComboBox2->currentIndex(), 3);
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.pos(), QPoint(123, 45));
    EXPECT_EQ(form.ColorDocument().HistoryMaxCount(), 33);
    EXPECT_TRUE(gBalloonShown);
    EXPECT_FALSE(gMinimizeToTray);
    EXPECT_FALSE(form.N89->isChecked());
    EXPECT_TRUE(gCanRunAgain);
    EXPECT_FALSE(form.N91->isChecked());
    EXPECT_EQ(form.CustomCodeIndex(), 3);
    EXPECT_EQ(form.Panel9->Color(), 255);
    EXPECT_EQ(form.Panel10->Color(), 65280);
    EXPECT_EQ(CheckedWebPalette(form), 2);
}

// Load every key, then save into a bare file and compare bytes, then load the saved file again.
// This proves that what is written is exactly what is read.
TEST_F(SettingsTest, SaveThenLoadRoundTripsEveryKey)
{
    const QString sub = ColorsFolder() + QStringLiteral("sub/");
    ASSERT_TRUE(QDir().mkpath(sub));
    // Written and read-only keys together, so the load covers every key the form reads.
    std::vector<KeyValue> everyKey(std::begin(kWrittenKeys), std::end(kWrittenKeys));
    everyKey.insert(everyKey.end(), std::begin(kReadOnlyKeys), std::end(kReadOnlyKeys));
    WriteSettings(SettingsText(everyKey, sub));
    Restart();
    ExpectNonDefaultState(*form, sub);
    EXPECT_EQ(form->ColorDocument().CustomCode(1), QStringLiteral("{R}"));
    EXPECT_EQ(form->ColorDocument().CustomCode(2), QStringLiteral("{G}"));
    EXPECT_EQ(form->ColorDocument().CustomCode(3), QStringLiteral("{B}"));
    EXPECT_EQ(form->LastUpdateDate(), QStringLiteral("2024/5/6"));
    EXPECT_EQ(form->LastServiceMsgId(), QStringLiteral("17"));

    // Saving into the file an installation ships writes every main key, in
    // order, and nothing that belongs to other writers.
    WriteSettings(kInstalledFile);
    form->SaveConfig();
    // Exact equality means the keys come out in kWrittenKeys order and the read-only keys are not
    // added. The empty message log shows the save raised no error box.
    EXPECT_EQ(SettingsBytes(), SettingsText({std::begin(kWrittenKeys), std::end(kWrittenKeys)}, sub));
    EXPECT_TRUE(messages.Calls().isEmpty());

    Restart();
    ExpectNonDefaultState(*form, sub);
}

// The save at close, the tool windows' own keys included, is one write of
// the file, which keeps every section and key it does not write.
TEST_F(SettingsTest, TheSaveAtCloseIsOneWriteThatKeepsTheRest)
{
    // The [other] section and its bytes, plus the PlateForm keys owned by another window, must all
    // survive the save untouched.
    WriteSettings("[other]\r\nKeep=\xAA\xFF\r\n[config]\r\nTodayTip=0\r\n[note]\r\nPlateFormX=9\r\nPlateFormY=8\r\n");
    Restart();
    // The two triggers must leave both tool windows open, which the next line requires, so the
    // save has their positions to write too.
    form->N28->trigger();
    form->N58->trigger();
    ASSERT_TRUE(PageMatchForm && HistoryForm);
    // The watcher is created after the restart, so only renames made by the following save are
    // counted.
    Replacements replaced(AppFolder() + QStringLiteral("configs"));
    form->SaveConfig();
    EXPECT_TRUE(messages.Calls().isEmpty());
    // Exactly one rename of config.ini means the main keys and both tool windows' positions went
    // into a single replacement of the file.
    EXPECT_EQ(replaced.Of("config.ini"), 1);
    // After the save both tool windows go away. The wait allows for their deletion happening
    // later.
    EXPECT_EVENTUALLY(!PageMatchForm && !HistoryForm);
    // The leading sections come back byte for byte, including the non-text bytes in [other].
    EXPECT_TRUE(SettingsBytes().startsWith("[other]\r\nKeep=\xAA\xFF\r\n[config]\r\nTodayTip=0\r\n"));
    // Value is expected to return "<absent>" for a missing key, so each key named here must have
    // been written.
    for (const char *key : {"PlateFormX", "PlateFormY", "PageMatchFormX", "HistoryFormY", "MianFormX", "LastColor"})
        EXPECT_NE(Value(QStringLiteral("note"), QString::fromLatin1(key)), QStringLiteral("<absent>")) << key;
}

// A list made by hand whose name holds a line break: the settings file
// cannot remember it, which is told once, and every other key is saved.
TEST_F(SettingsTest, AListNameTheFileCannotHoldIsToldOnceAndTheRestIsSaved)
{
    // "first" is the list remembered at start. Both list files must exist before the restart so
    // the list box offers them.
    WriteSettings("[config]\r\nTodayTip=0\r\n[note]\r\nLastColorsName=first\r\n");
    QDir().mkpath(ColorsFolder());
    // The second name holds a newline, which cannot go on one line of the settings file.
    for (const QString &name : {QStringLiteral("first"), QStringLiteral("line1\nline2")}) {
        QFile list(ColorsFolder() + name + QStringLiteral(".color"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("255\r\n");
    }
    Restart();
    // The list box shows file names without the .color extension.
    const int item = form->ComboBox1->findText(QStringLiteral("line1\nline2"));
    ASSERT_GE(item, 0);
    form->ComboBox1->setCurrentIndex(item);
    // Called directly after the index is set, so the form takes up the new list as it would after
    // a user's choice.
    form->ComboBox1Change();
    form->FColor.SetColor(0x123456);
    form->SaveConfig();
    // Exactly one message, and it names the key that could not be stored.
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_TRUE(messages.Calls()[0].text.contains(QStringLiteral("LastColorsName"))) << messages.Calls()[0].text.toStdString();
    // The key that could not be written keeps its earlier value, while LastColor still gets the
    // new colour.
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastColorsName")), QStringLiteral("first"));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastColor")), QStringLiteral("1193046"));
    for (const KeyValue &kv : kWrittenKeys)
        EXPECT_NE(Value(QString::fromLatin1(kv.section), QString::fromLatin1(kv.key)), QStringLiteral("<absent>"))
            << kv.key;

    // Read and saved again without losing anything.
    Restart();
    // After the restart the form reads "first" again, so the next save has nothing it cannot
    // store.
    EXPECT_EQ(form->FColor.GetColor(), 0x123456);
    form->SaveConfig();
    // The message log carries over the restart, so the count stays at 1.
    EXPECT_EQ(messages.Calls().size(), 1) << "nothing more to tell";
}

TEST_F(SettingsTest, Cp950TemplatesWithCommasAndSpacesSurvive)
{
    // Leading and trailing spaces, ASCII and full-width commas, and a full-width colon must all
    // come back exactly as written.
    const QString templates[] = {QStringLiteral("紅{R}, 綠 {G} ,藍{B} "), QStringLiteral(" 色碼：#{hR}{hG}{hB}"),
                                 QStringLiteral("色相{h}，濃度{s}，亮度{b}")};
    WriteSettings(kInstalledFile);
    {
        // Scoped so that the IniFile is gone before Restart reads the file.
        IniFile ini(ConfigFile());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ini.WriteString(QStringLiteral("config"), QStringLiteral("CustomCode%1").arg(i + 1),
                                        templates[i]));
    }
    Restart();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->ColorDocument().CustomCode(i + 1), templates[i]);
    // The expected copies show red in the low byte. 0x0080FF gives R255, G128, B0, hex FF8000, and
    // hue 60×128/255 ≈ 30 with saturation and brightness 100.
    form->FColor.SetColor(0x0080FF);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Shift with F1, F2 or F3 copies the colour expanded through template 1, 2 or 3.
    QTest::keyClick(form.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("紅255, 綠 128 ,藍0 "));
    QTest::keyClick(form.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 色碼：#FF8000"));
    QTest::keyClick(form.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("色相30，濃度100，亮度100"));

    form->SaveConfig();
    const QByteArray bytes = SettingsBytes();
    for (int i = 0; i < 3; ++i) {
        QByteArray line;
        // The expected line is encoded in code page 950, and those exact bytes must appear in the
        // file, so the templates are not saved as UTF-8. The assertion also requires that the
        // encoding succeeded.
        ASSERT_TRUE(Cp950Encode(QStringLiteral("CustomCode%1=%2\r\n").arg(i + 1).arg(templates[i]), line));
        EXPECT_TRUE(bytes.contains(line)) << i;
    }
}

TEST_F(SettingsTest, RememberedSwatchFolderMustLieInsideColors)
{
    const QString colors = ColorsFolder();
    const QString outside = AppFolder() + QStringLiteral("elsewhere");
    // Stored paths inside colors come back normalised, with dot segments resolved and a trailing
    // slash added. A path that is empty, missing, escapes through "..", only shares the "colors"
    // prefix as colorsX does, leads out through a link, or is relative falls back to the colors
    // folder.
    const struct
    {
        QString stored;
        QString expected;
    } cases[] = {
        {colors + QStringLiteral("sub/"), colors + QStringLiteral("sub/")},
        {colors + QStringLiteral("sub"), colors + QStringLiteral("sub/")},
        {colors + QStringLiteral("sub/deeper"), colors + QStringLiteral("sub/deeper/")},
        {colors + QStringLiteral("./sub/../sub"), colors + QStringLiteral("sub/")},
        {colors, colors},
        {colors.chopped(1), colors},
        {QString(), colors},
        {colors + QStringLiteral("missing/"), colors},
        {colors + QStringLiteral("../../"), colors},
        {colors + QStringLiteral("../configs/"), colors},
        {colors + QStringLiteral("sub/../../elsewhere/"), colors},
        {outside, colors},
        {AppFolder() + QStringLiteral("colorsX/"), colors},
        {colors + QStringLiteral("link/"), colors}, // a link that leads out
        {QStringLiteral("colors/sub/"), colors},    // relative: not the program's folder
    };
    for (const auto &tc : cases) {
        // Each case starts over: the settings are removed, then the folders and the link are made
        // again. QFile::link must succeed, so the previous case's link has to be gone by then.
        RemoveSettings();
        ASSERT_TRUE(QDir().mkpath(colors + QStringLiteral("sub/deeper")));
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(QDir().mkpath(AppFolder() + QStringLiteral("colorsX")));
        ASSERT_TRUE(QFile::link(outside, colors + QStringLiteral("link")));
        WriteSettings("[note]\r\nLastColorsPath=" + tc.stored.toUtf8() + "\r\n");
        Restart();
        EXPECT_EQ(form->SwatchPath(), tc.expected) << tc.stored.toStdString();
    }
    // Folders outside colors are removed here, since the loop leaves them behind.
    QDir(outside).removeRecursively();
    QDir(AppFolder() + QStringLiteral("colorsX")).removeRecursively();
}

TEST_F(SettingsTest, NumbersOutOfRangeTakeTheDefault)
{
    using Reader = int (*)(TMainForm &);
    // Returns -99 unless the list and both style menus agree on one style, so a value applied to
    // only some of them fails the case.
    const Reader listStyle = [](TMainForm &f) {
        const int style = f.ColorList1->GetDisplayStyle();
        return style == CheckedStyle(f, "MenuStyle") && style == CheckedStyle(f, "PopCStyle") ? style : -99;
    };
    const Reader ringStyle = [](TMainForm &f) { return f.ComboBox2->currentIndex(); };
    const Reader page = [](TMainForm &f) { return f.PageControl1->currentIndex(); };
    const Reader history = [](TMainForm &f) { return f.ColorDocument().HistoryMaxCount(); };
    const Reader colour = [](TMainForm &f) { return int(f.FColor.GetColor()); };
    const Reader begin = [](TMainForm &f) { return int(f.Panel9->Color()); };
    const Reader end = [](TMainForm &f) { return int(f.Panel10->Color()); };
    const Reader palette = [](TMainForm &f) { return CheckedWebPalette(f); };
    const Reader codeIndex = [](TMainForm &f) { return f.CustomCodeIndex(); };
    // The cases mark the accepted ranges. ColorListStyle runs 0 to 8, RingStyle accepts 5 but not
    // 6, LastPalette runs 0 to 3, HistoryCount 1 to 32767, and colours 0 to 0xFFFFFF. Anything
    // else, including a non-number, gives the default, which differs per key: 0 for
    // GraduallyColorBegin but 0xFFFFFF for GraduallyColorEnd.
    const struct
    {
        const char *line;
        Reader read;
        int expected;
    } cases[] = {
        {"[config]\r\nColorListStyle=9", listStyle, 1},
        {"[config]\r\nColorListStyle=-1", listStyle, 1},
        {"[config]\r\nColorListStyle=x", listStyle, 1},
        {"[config]\r\nColorListStyle=4", listStyle, 4},
        {"[config]\r\nColorListStyle=0", listStyle, 0},
        {"[config]\r\nRingStyle=6", ringStyle, 0},
        {"[config]\r\nRingStyle=5", ringStyle, 5},
        {"[note]\r\nLastPalette=4", page, 0},
        {"[note]\r\nLastPalette=-1", page, 0},
        {"[note]\r\nLastPalette=3", page, 3},
        {"[config]\r\nHistoryCount=0", history, 20},
        {"[config]\r\nHistoryCount=32768", history, 20},
        {"[config]\r\nHistoryCount=32767", history, 32767},
        {"[config]\r\nHistoryCount=1", history, 1},
        {"[note]\r\nLastColor=16777216", colour, 0xFFFFFF},
        {"[note]\r\nLastColor=-1", colour, 0xFFFFFF},
        {"[note]\r\nLastColor=99999999999", colour, 0xFFFFFF},
        {"[note]\r\nLastColor=0", colour, 0},
        {"[config]\r\nGraduallyColorBegin=16777216", begin, 0},
        {"[config]\r\nGraduallyColorEnd=-5", end, 0xFFFFFF},
        {"[config]\r\nGraduallyColorEnd=16777215", end, 0xFFFFFF},
        {"[note]\r\nLastWebPalette=3", palette, 1},
        {"[note]\r\nLastWebPalette=0", palette, 1},
        {"[note]\r\nLastWebPalette=2", palette, 2},
        {"[note]\r\nCustomCodeIndex=4", codeIndex, 1},
        {"[note]\r\nCustomCodeIndex=2", codeIndex, 2},
    };
    for (const auto &tc : cases) {
        // Each case is a whole file holding one key, so every other value starts at its default.
        WriteSettings(QByteArray(tc.line) + "\r\n");
        Restart();
        EXPECT_EQ(tc.read(*form), tc.expected) << tc.line;
    }
}

// With no settings file the save does not create one. It only reports that it cannot write.
TEST_F(SettingsTest, ClosingWithoutTheFileOrWithAReadOnlyOneIsRefused)
{
    // Missing: the message, and no file appears.
    form->SaveConfig();
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].text, kCannotWrite);
    // The call passes an empty caption, and the message helper resolves it to the product name.
    EXPECT_EQ(messages.Calls()[0].caption, QString());
    EXPECT_EQ(messages.Calls()[0].resolvedCaption, ProductName());
    EXPECT_EQ(messages.Calls()[0].flags, MB_ICONERROR);
    EXPECT_FALSE(QFile::exists(ConfigFile()));

    // Read-only by its mode bits (the tests run as root, who could write it).
    WriteSettings(kInstalledFile);
    // Read-only by its mode bits, and the file must still be byte-identical after the refused
    // save.
    ASSERT_TRUE(QFile::setPermissions(ConfigFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ReadOther));
    form->SaveConfig();
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(messages.Calls()[1].text, kCannotWrite);
    EXPECT_EQ(SettingsBytes(), kInstalledFile);
}

// Two ways the file can exist yet be unreadable. Each must give one message at start, defaults
// instead of the remembered 30 and 255, one message at close, and no change to what is there.
TEST_F(SettingsTest, UnreadableFileIsToldOnceAtStartAndOnceAtClose)
{
    const QByteArray remembered = "[config]\r\nHistoryCount=30\r\n[note]\r\nLastColor=255\r\n";
    const struct
    {
        const char *what;
        std::function<void()> spoil;
        std::function<QByteArray()> after;
    } cases[] = {
        {"no right to read it",
         [&] {
             WriteSettings(remembered);
             // Write-only for the owner, so the content stays but cannot be read. The matching
             // after step restores read access to compare the bytes.
             QFile::setPermissions(ConfigFile(), QFileDevice::WriteOwner);
         },
         [] {
             QFile::setPermissions(ConfigFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             return SettingsBytes();
         }},
        {"a folder in its place",
         [] {
             QFile::remove(ConfigFile());
             // A folder stands where the file should be. The after step reports whether it is
             // still a folder, then removes it.
             QDir().mkpath(ConfigFile());
         },
         [] {
             const bool folder = QFileInfo(ConfigFile()).isDir();
             QDir(ConfigFile()).removeRecursively();
             return folder ? QByteArray("<a folder>") : QByteArray("<gone>");
         }},
    };
    const QByteArray expectedAfter[] = {remembered, "<a folder>"};
    for (int i = 0; i < 2; ++i) {
        const auto &c = cases[i];
        c.spoil();
        // Calls accumulate across restarts, so counts are taken relative to the total before this
        // case.
        const qsizetype before = messages.Calls().size();
        Restart();
        ASSERT_EQ(messages.Calls().size(), before + 1) << c.what;
        EXPECT_TRUE(messages.Calls().last().text.startsWith(QStringLiteral("無法讀取設定檔"))) << c.what;
        EXPECT_EQ(messages.Calls().last().flags, MB_ICONERROR) << c.what;
        EXPECT_EQ(form->ColorDocument().HistoryMaxCount(), 20) << "defaults, " << c.what;
        EXPECT_EQ(form->FColor.GetColor(), 0xFFFFFF) << "defaults, " << c.what;

        // A changed colour gives the save something to write.
        form->FColor.SetColor(0x123456);
        form->SaveConfig();
        ASSERT_EQ(messages.Calls().size(), before + 2) << c.what;
        EXPECT_TRUE(messages.Calls().last().text.startsWith(kCannotWrite)) << c.what;
        EXPECT_EQ(c.after(), expectedAfter[i]) << c.what;
    }
}

TEST_F(SettingsTest, FirstRunOfAnInstallationSavesAtClose)
{
    // Starts from an installation's folder, so the save at close has a file to write into.
    ASSERT_TRUE(PrepareAppFolder());
    Restart();
    form->FColor.SetColor(0x123456);
    form->close();
    EXPECT_TRUE(messages.Calls().isEmpty());
    for (const KeyValue &kv : kWrittenKeys)
        EXPECT_NE(Value(QString::fromLatin1(kv.section), QString::fromLatin1(kv.key)), QStringLiteral("<absent>"))
            << kv.key;
    // 1193046 is the decimal text of 0x123456. The default swatch folder is saved as the colors
    // folder itself.
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastColor")), QStringLiteral("1193046"));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastColorsPath")), ColorsFolder());
}

TEST_F(SettingsTest, WebSafeOptionAsksOnlyWhenSwitchedOff)
{
    // 0x123457 is not web-safe, so the nearest-colour indicator Panel2 is shown.
    form->FColor.SetColor(0x123457); // not web-safe
    ASSERT_TRUE(form->Panel2->isVisible());
    // Answering No to the question keeps the option on and the indicator visible.
    messages.Answer(IDNO);
    form->N46->trigger();
    ASSERT_EQ(messages.Calls().size(), 1);
    EXPECT_EQ(messages.Calls()[0].text,
              QStringLiteral("若將檢測網頁安全色勾選，當您調整顏色時\n如果不是網頁安全色，將會在目前顏色方塊上出現一個最接近的網頁安全色方塊\n"
                             "您可以按一下快速將目前顏色轉換成網頁安全色，確定取消嗎？"));
    EXPECT_EQ(messages.Calls()[0].caption, ProductName());
    EXPECT_EQ(messages.Calls()[0].flags, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_TRUE(form->N46->isChecked());
    EXPECT_TRUE(form->Panel2->isVisible());

    messages.Answer(IDYES);
    form->N46->trigger();
    EXPECT_FALSE(form->N46->isChecked());
    EXPECT_FALSE(form->Panel2->isVisible());

    // On again: no question; the indicator only for a colour that is not web-safe.
    form->FColor.SetColor(0x336699);
    form->N46->trigger();
    EXPECT_TRUE(form->N46->isChecked());
    EXPECT_FALSE(form->Panel2->isVisible());
    form->N46->trigger(); // off (the scripted default answer is Yes)
    form->FColor.SetColor(0x123457);
    form->N46->trigger();
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(form->Panel2->Color(), TColorModel::WebSafeColor(0x123457));
    // Three questions in all: two for the first switch-offs and one for the switch-off before the
    // last switch-on. Switching on never asks.
    EXPECT_EQ(messages.Calls().size(), 3);
}

TEST_F(SettingsTest, ToolTipOptionSwitchesEveryHint)
{
    // Waits for any earlier tip to vanish, sends a tool-tip help event to SpeedButton1 at (3,3),
    // notes whether a tip appeared, and hides it so the next call starts clean.
    const auto tipShows = [this] {
        // A hidden tip lingers for a moment before it is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), form->SpeedButton1->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(form->SpeedButton1, &help);
        const bool shown = QToolTip::isVisible();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_TRUE(tipShows());
    // Answering No leaves the option on and hints still shown.
    messages.Answer(IDNO);
    form->N48->trigger();
    EXPECT_TRUE(form->N48->isChecked());
    EXPECT_TRUE(ShowHint());
    messages.Answer(IDYES);
    form->N48->trigger();
    EXPECT_FALSE(form->N48->isChecked());
    EXPECT_FALSE(ShowHint());
    EXPECT_FALSE(tipShows());
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(messages.Calls()[1].text,
              QStringLiteral("若顯示工具提示勾選時，當您將滑鼠放在按鈕或物件上稍等一下\n"
                             "將顯示該工具的提示說明，當您對軟體操作尚不熟悉時，建議將它打勾，確定取消嗎？"));
    EXPECT_EQ(messages.Calls()[1].flags, 0x44);

    form->N48->trigger(); // on without a question
    EXPECT_TRUE(form->N48->isChecked());
    EXPECT_TRUE(ShowHint());
    EXPECT_TRUE(tipShows());
    // Switching on asked nothing, so the count stays at 2.
    EXPECT_EQ(messages.Calls().size(), 2);
}

TEST_F(SettingsTest, AlwaysOnTopToggles)
{
    // Changing window flags in Qt hides the widget, so the form must show it again and keep its
    // place, which the checks below require.
    const QPoint at = form->pos();
    form->N61->trigger();
    EXPECT_TRUE(form->N61->isChecked());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), at);
    form->N61->trigger();
    EXPECT_FALSE(form->N61->isChecked());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isVisible());
}

// The option is written to the file as soon as it is toggled, without SaveConfig. The checked item
// means CanRunAgain=0, and unchecked means 1.
TEST_F(SettingsTest, SingleInstanceOptionIsWrittenAtOnce)
{
    EXPECT_EQ(form->N91->text(), QStringLiteral("只開啟一個綺彩匣"));
    form->N91->trigger();
    EXPECT_FALSE(form->N91->isChecked());
    EXPECT_TRUE(gCanRunAgain);
    EXPECT_EQ(Value(QStringLiteral("config"), QStringLiteral("CanRunAgain")), QStringLiteral("1"));
    form->N91->trigger();
    EXPECT_TRUE(form->N91->isChecked());
    EXPECT_FALSE(gCanRunAgain);
    EXPECT_EQ(Value(QStringLiteral("config"), QStringLiteral("CanRunAgain")), QStringLiteral("0"));
}

TEST_F(SettingsTest, OptionsMenuAndStyleItems)
{
    QStringList options;
    for (QAction *a : form->MenuOptions->actions())
        options << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(options, (QStringList{"檢測網頁安全色", "顯示工具提示", "最上層顯示", "縮小到系統圖示", "只開啟一個綺彩匣",
                                    "-", "色票樣式"}));
    // Both menus list the same items. Each item's data is its style number, which does not follow
    // menu order: for example, the block style is 4 and comes last.
    for (QMenu *menu : {form->MenuListStyle, form->PopupMenu4}) {
        QStringList items;
        for (QAction *a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'=' + a->data().toString());
        EXPECT_EQ(items, (QStringList{"顯示 RGB 色碼=1", "顯示 HSB 色碼=2", "顯示 HTML 色碼=3", "顯示 CMYK 色碼=5", "-",
                                      "不顯示色碼=0", "-", "顯示自訂色碼 1=6", "顯示自訂色碼 2=7", "顯示自訂色碼 3=8",
                                      "-", "色塊風格=4"}));
    }
    // Radio items: choosing one unchecks the others of its menu.
    form->MenuStyle3->trigger();
    EXPECT_EQ(CheckedStyle(*form, "MenuStyle"), 3);
    form->PopCStyle8->trigger();
    EXPECT_EQ(CheckedStyle(*form, "PopCStyle"), 8);
}

// ---- the window-position helper ------------------------------------------------

TEST_F(SettingsTest, WindowPositionHelper)
{
    // A 301×201 window centres at half the screen minus 150 and 100, using integer halves of the
    // window's size.
    const QSize screen = ScreenSize();
    QWidget window;
    window.resize(301, 201);
    const int centredX = screen.width() / 2 - 150, centredY = screen.height() / 2 - 100;
    const struct
    {
        const char *keys;
        QPoint expected;
    } cases[] = {
        {"", {centredX, centredY}},
        {"HistoryFormX=100\r\nHistoryFormY=50\r\n", {100, 50}},
        {"HistoryFormX=100\r\n", {100, centredY}},
        // Left of and above the screen: the title bar comes back onto it.
        {"HistoryFormX=-40\r\nHistoryFormY=-30\r\n", {0, 0}},
        {"HistoryFormX=9999\r\nHistoryFormY=10\r\n", {screen.width() - 301, 10}},
        {"HistoryFormX=10\r\nHistoryFormY=9999\r\n", {10, screen.height() - 201}},
        {"HISTORYFORMX=7\r\nhistoryformy=8\r\n", {7, 8}},
        {"HistoryFormX=abc\r\n", {centredX, centredY}},
    };
    for (const auto &tc : cases) {
        WriteSettings(QByteArray("[note]\r\n") + tc.keys);
        // The helper reads from an IniText snapshot of the whole file, not from the file itself.
        IniText settings;
        ASSERT_TRUE(IniFile(ConfigFile()).ReadAll(settings));
        LoadWindowPosition(&window, QStringLiteral("HistoryForm"), settings);
        EXPECT_EQ(window.pos(), tc.expected) << tc.keys;
    }

    WriteSettings(kInstalledFile);
    window.move(77, 66);
    IniFile settings(ConfigFile());
    // The save helper writes the window's X and Y under [note] as PlateFormX and PlateFormY.
    ASSERT_TRUE(SaveWindowPosition(&window, QStringLiteral("PlateForm"), settings));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("PlateFormX")), QStringLiteral("77"));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("PlateFormY")), QStringLiteral("66"));
}

} // namespace

// ---- the main window's place ----------------------------------------------------

// The keys hold the corner of the client area: written at close as read at
// start, so the window comes back where it was, and a place that would hide
// the title bar comes back onto the screen and is saved there. (The same
// under a window manager: test_window_manager.cpp.)
TEST_F(SettingsTest, MainWindowOpensWhereItWasClosed)
{
    // The cases cover corners that show the whole frame, one that would put the title bar above
    // the top, and ones far off the left and bottom edges.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct
    {
        QPoint keys;
        bool onScreenAsWritten;
    } cases[] = {
        {{100, 180}, true},
        {{0, 0}, true},
        {{screen.width() - 600, screen.height() - 400}, true},
        {{screen.width() - 54, -266}, false},
        {{-300, 40}, false},
        {{30, screen.height() + 500}, false},
    };
    for (const auto &c : cases) {
        // Tags any failure in this case with the keys it started from.
        SCOPED_TRACE(testing::Message() << c.keys.x() << "," << c.keys.y());
        WriteSettings(QByteArray("[note]\r\nMianFormX=") + QByteArray::number(c.keys.x()) + "\r\nMianFormY="
                      + QByteArray::number(c.keys.y()) + "\r\n");
        Restart();
        // Uses geometry(), the client-area corner, because that is what the keys hold.
        const QPoint opened = form->geometry().topLeft();
        if (c.onScreenAsWritten) {
            EXPECT_EQ(opened, c.keys);
        }
        // frameGeometry includes the title bar, so the moved cases must bring the whole frame onto
        // the screen.
        EXPECT_TRUE(screen.contains(form->frameGeometry())) << "the whole window with its title bar shows";
        form->close();
        // Close writes back exactly where the window opened, including a place that was moved onto
        // the screen.
        EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("MianFormX")), QString::number(opened.x()));
        EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("MianFormY")), QString::number(opened.y()));
        Restart();
        EXPECT_EQ(form->geometry().topLeft(), opened) << "and opens there again";
    }
}

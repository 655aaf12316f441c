// The custom colour-code editor: its layout, working copies kept across the
// template choice, the preview for the colour it opened with, confirming
// (memory and settings file, in code page 950), cancelling, a settings file
// that cannot take the templates, and the main window given back however it
// closes.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ScriptedDialogs.h"
#include "ToolFormTesting.h"
#include "core/Unit_maincolor.h"
#include "platform/core/Cp950.h"
#include "platform/Shape.h"
#include "tools/ToolWindow.h"
#include "tools/frmCustomCode.h"

namespace {

// The three templates the editor shows when nothing is stored. Tests compare Templates() against
// them to show that nothing was stored.
const QString kDefaults[3] = {QStringLiteral("C{C} , M{M} , Y{Y} , K{K}"), QStringLiteral("R{R} , G{G} , B{B}"),
                              QStringLiteral("H{h} , S{s} , B{b}")};

// Each test opens at most one editor through CustomCodeForm and counts the colour information
// refreshes raised through the document.
class CustomCodeTest : public ToolFormTest
{
protected:
    // Runs the base SetUp first so that host.document exists before this fixture follows it.
    void SetUp() override
    {
        ToolFormTest::SetUp();
        // Where the colour information window would be refreshed.
        host.document.Follow(TFollowerKind::ColorInfo, this, [this] { ++colorInfoRefreshes; });
    }
    // Deleting a null pointer does nothing, so tests whose editor closed itself need no special
    // case.
    void TearDown() override { delete CustomCodeForm.data(); }

    TCustomCodeForm *Open() { return OpenAndWait(CustomCodeForm); }

    static void Choose(TCustomCodeForm *form, int index) { ChooseItem(form->ComboBox1, index); }

    // Replaces the text key by key, as a user types (or an input method
    // sends) it, one character or surrogate pair a key.
    static void Type(QLineEdit *edit, const QString &text)
    {
        // Focus, select-all and one Backspace clear the field first, so typing an empty text
        // leaves it empty.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // A high surrogate and the unit after it go out as one event, and i then skips the low
        // one. In the emoji case, the four characters of "{R} " and the pair take five key events,
        // and the emoji arrives whole.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    }

    QStringList Templates() const
    {
        // Reads the templates from memory, not from the settings file; numbering starts at 1.
        return {host.document.CustomCode(1), host.document.CustomCode(2), host.document.CustomCode(3)};
    }

    QString Stored(int number) const
    {
        return IniFile(host.configFile)
            .ReadString(QStringLiteral("config"), QStringLiteral("CustomCode%1").arg(number), QStringLiteral("<none>"));
    }

    // Raised by the ColorInfo follower set up in SetUp: confirming should raise it once,
    // cancelling never.
    int colorInfoRefreshes = 0;

    QByteArray FileBytes() const
    {
        QFile file(host.configFile);
        // A missing or unopenable file gives an empty array instead of failing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(CustomCodeTest, IsADialogAboveTheMainWindowWithItsParts)
{
    SetCurrentColor(TColorModel::MakeColor(255, 128, 0));
    TCustomCodeForm *form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("自訂色碼"));
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(260, 270));
    // Centred on the main window.
    EXPECT_LE((form->frameGeometry().center() - host.mainWindowFrame.center()).manhattanLength(), 2);
    QStringList items;
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        items << form->ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("自訂色碼 1"), QStringLiteral("自訂色碼 2"), QStringLiteral("自訂色碼 3")}));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->edtCode->text(), kDefaults[0]);
    // The hidden list holds one working copy per template, in combo order.
    EXPECT_FALSE(form->ListBox1->isVisible());
    ASSERT_EQ(form->ListBox1->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->ListBox1->item(i)->text(), kDefaults[i]);
    EXPECT_EQ(form->Shape1->size(), QSize(17, 17));
    EXPECT_EQ(form->Shape1->BrushColor(), TColorModel::MakeColor(255, 128, 0));
    EXPECT_EQ(form->lbl2->text(), QStringLiteral("自訂色碼格式說明"));
    const char *pairs[][2] = {{"{R}", "紅色"},         {"{R%}", "紅色百分比"},   {"{G}", "綠色"},
                              {"{G%}", "綠色百分比"},  {"{B}", "藍色"},         {"{B%}", "藍色百分比"},
                              {"{hR}", "紅色十六進位"}, {"{hG}", "綠色十六進位"}, {"{hB}", "藍色十六進位"},
                              {"{h}", "色相"},         {"{s}", "濃度"},         {"{b}", "亮度"},
                              {"{C}", "青色"},         {"{M}", "洋紅"},         {"{Y}", "黃色"},
                              {"{K}", "黑色"}};
    // Each code and its description must appear in this order. Every search starts where the
    // previous one matched, and max keeps a miss, which returns -1, from moving the start back.
    const QString explanation = form->lbl3->text();
    qsizetype at = 0;
    for (const auto &pair : pairs) {
        const QString shown = QString::fromUtf8(pair[0]) + u' ' + QString::fromUtf8(pair[1]);
        const qsizetype found = explanation.indexOf(shown, at);
        EXPECT_GE(found, at) << pair[0] << " in its place";
        at = std::max(at, found);
    }
    EXPECT_TRUE(explanation.endsWith(QStringLiteral("\n範例：Java色碼  0x{hR}{hG}{hB}")));
    EXPECT_EQ(form->btn1->text(), QStringLiteral("確定"));
    EXPECT_EQ(form->btn2->text(), QStringLiteral("取消"));
}

TEST_F(CustomCodeTest, PreviewsTheTemplateForTheColourItOpenedWith)
{
    SetCurrentColor(TColorModel::MakeColor(255, 128, 0));
    // Stored before opening, so the editor starts on this template.
    host.document.SetCustomCode(1, QStringLiteral("#{hR}{hG}{hB}"));
    TCustomCodeForm *form = Open();
    // The values 255, 128 and 0 in upper-case hex give FF8000.
    EXPECT_EQ(form->Label1->text(), QStringLiteral("預覽 : #FF8000"));

    // Later colours do not reach it.
    SetCurrentColor(0);
    // A broadcast after changing the current colour must not touch the preview, which keeps the
    // colour it opened with.
    host.Broadcast();
    // Lower-case {r} is no code and stays as typed. Markup stays literal because the label uses
    // plain text, and an empty template still shows the prefix.
    const struct
    {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"{R},{G},{B}", "預覽 : 255,128,0"},
        {"{r} and <b>{G}</b>", "預覽 : {r} and <b>128</b>"},
        {"no codes", "預覽 : no codes"},
        {"", "預覽 : "},
    };
    for (const auto &c : cases) {
        Type(form->edtCode, QString::fromUtf8(c.typed));
        EXPECT_EQ(form->Label1->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(form->Label1->textFormat(), Qt::PlainText);
    }
}

TEST_F(CustomCodeTest, EditsOfEachTemplateAreKeptAndConfirmingStoresAllThree)
{
    // Each template keeps its own edit when the combo moves on, including the emptied third one,
    // and none is stored until OK.
    TCustomCodeForm *form = Open();
    Type(form->edtCode, QStringLiteral("一{R}"));
    Choose(form, 1);
    EXPECT_EQ(form->edtCode->text(), kDefaults[1]);
    Type(form->edtCode, QStringLiteral("二{G}"));
    Choose(form, 2);
    EXPECT_EQ(form->edtCode->text(), kDefaults[2]);
    Type(form->edtCode, QString());
    Choose(form, 1);
    EXPECT_EQ(form->edtCode->text(), QStringLiteral("二{G}"));
    EXPECT_EQ(Templates(), (QStringList{kDefaults[0], kDefaults[1], kDefaults[2]})) << "nothing stored yet";

    // OK stores all three working copies at once, both in memory and in the settings file.
    QTest::mouseClick(form->btn1, Qt::LeftButton);
    const QStringList edited = {QStringLiteral("一{R}"), QStringLiteral("二{G}"), QString()};
    EXPECT_EQ(Templates(), edited);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stored(i + 1), edited[i]);
    // Code page 950 in the file.
    QByteArray big5;
    // The file holds the key and value encoded in code page 950, so the encoded bytes are what is
    // searched for.
    ASSERT_TRUE(Cp950Encode(QStringLiteral("CustomCode1=一{R}"), big5));
    EXPECT_TRUE(FileBytes().contains(big5));
    // An empty template is still written as a key with an empty value, followed by CRLF.
    EXPECT_TRUE(FileBytes().contains("CustomCode3=\r\n"));
    // Closed, the main window given back, the information window refreshed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred deletion the editor is gone, the main window is enabled, and the host saw
    // one leave-pick call and one refresh.
    EXPECT_TRUE(CustomCodeForm.isNull());
    EXPECT_TRUE(host.mainWindowEnabled);
    EXPECT_EQ(host.leavePickCalls.size(), 1);
    EXPECT_EQ(colorInfoRefreshes, 1);
}

TEST_F(CustomCodeTest, CancelOrClosingStoresNothingAndGivesTheMainWindowBack)
{
    const std::pair<const char *, void (*)(TCustomCodeForm *)> ways[] = {
        {"cancel", [](TCustomCodeForm *form) { QTest::mouseClick(form->btn2, Qt::LeftButton); }},
        {"the window's close", [](TCustomCodeForm *form) { form->close(); }},
    };
    for (const auto &[how, close] : ways) {
        // The main window is disabled anew each pass, so enabling it must come from this close and
        // not the previous one.
        host.mainWindowEnabled = false;
        TCustomCodeForm *form = Open();
        Type(form->edtCode, QStringLiteral("changed"));
        close(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(CustomCodeForm.isNull()) << how;
        EXPECT_TRUE(host.mainWindowEnabled) << how;
        EXPECT_EQ(Templates(), (QStringList{kDefaults[0], kDefaults[1], kDefaults[2]})) << how;
        // Neither way creates the settings file.
        EXPECT_FALSE(QFile::exists(host.configFile)) << how;
        EXPECT_EQ(colorInfoRefreshes, 0) << how;
    }
    // One leave-pick call per way.
    EXPECT_EQ(host.leavePickCalls.size(), 2);
}

TEST_F(CustomCodeTest, ASettingsFileThatCannotTakeThemKeepsTheEditorAndTheTemplates)
{
    // Writes one key so that the file exists and its starting bytes can be compared after each
    // failed confirm.
    IniFile(host.configFile).WriteString(QStringLiteral("config"), QStringLiteral("CustomCode1"), kDefaults[0]);
    const QByteArray before = FileBytes();
    const struct
    {
        const char *why;
        QString typed;
        bool readOnly;
    } cases[] = {
        {"a character code page 950 lacks", QStringLiteral("{R} \U0001F600"), false},
        {"a read-only settings file", QStringLiteral("{R}"), true},
    };
    // Each case edits the second template to an encodable text and the third to the failing one,
    // then confirms.
    for (const auto &c : cases) {
        // Write permission is set per case, so only the second case sees a read-only file.
        QFile::setPermissions(host.configFile, c.readOnly ? QFileDevice::ReadOwner
                                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TCustomCodeForm *form = Open();
        Choose(form, 1);
        Type(form->edtCode, QStringLiteral("fine"));
        Choose(form, 2);
        Type(form->edtCode, c.typed);
        // Message boxes are counted before the click, so each case must add exactly one, an error
        // whose text starts with the save-failure message.
        const qsizetype boxes = host.messages.Calls().size();
        QTest::mouseClick(form->btn1, Qt::LeftButton);
        ASSERT_EQ(host.messages.Calls().size(), boxes + 1) << c.why;
        EXPECT_EQ(host.messages.Calls().last().flags & MB_ICONMASK, MB_ICONERROR) << c.why;
        EXPECT_TRUE(host.messages.Calls().last().text.startsWith(QStringLiteral("無法儲存自訂色碼"))) << c.why;
        // Nothing changed, and the editor stays with the edits.
        EXPECT_EQ(FileBytes(), before) << c.why;
        EXPECT_EQ(Templates(), (QStringList{kDefaults[0], kDefaults[1], kDefaults[2]})) << c.why;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(CustomCodeForm.isNull()) << c.why;
        EXPECT_TRUE(form->isVisible());
        // The editor stays open holding both edits: the typed third template and the second's
        // working copy.
        EXPECT_EQ(form->edtCode->text(), c.typed);
        EXPECT_EQ(form->ListBox1->item(1)->text(), QStringLiteral("fine"));
        EXPECT_EQ(colorInfoRefreshes, 0);
        // The editor never closes itself here, so each case deletes it before the next case opens
        // one.
        delete form;
    }
    // Gives write permission back after the read-only case.
    QFile::setPermissions(host.configFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Esc in every dialog of the program: it does what the dialog's "取消" (or
// its "關閉") does, through the real main window's commands, and nothing the
// user began in the dialog is kept.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "Eventually.h"
#include "SettingsTesting.h"
#include "app/Colors_Form.h"
#include "app/InputBoxFrm.h"
#include "app/TodayTipForm.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/frmMsg.h"
#include "platform/core/LineFile.h"
#include "platform/WebView.h"
#include "tools/frmBatchChange.h"
#include "tools/frmContrast.h"
#include "tools/frmCustomCode.h"
#include "tools/frmExImPort.h"
#include "tools/frmGradually.h"
#include "tools/frmScrollbarCSS.h"
#include "tools/frmScrollbars.h"

namespace {

// Makes the base class's helpers public, so the lambdas in EscapeCase, which receive an
// EscapeKeyTest&, can reach them.
class EscapeKeyTest : public SettingsTest
{
public:
    using SettingsTest::ColorsFolder;
    using SettingsTest::form;
    using SettingsTest::Value;

protected:
    // These three windows are not gone once closed (see the visibility-based checks below), so
    // they are deleted here before the base teardown; deleting a null pointer does nothing.
    void TearDown() override
    {
        delete ScrollbarsForm.data();
        delete FormScrollbarCSS.data();
        delete MyInputBox.data();
        SettingsTest::TearDown();
    }

public:
    // Example: "a" gives ColorsFolder() + "a.color".
    static QString ListFile(const QString &name) { return ColorsFolder() + name + QStringLiteral(".color"); }

    // A current swatch list "a" with one red line.
    void WithAList()
    {
        QDir().mkpath(ColorsFolder());
        ASSERT_TRUE(WriteLineFile(ListFile(QStringLiteral("a")), {QStringLiteral("255")}));
        // Restart reloads the main window, so the new file "a" becomes the current list, as the
        // next line checks.
        Restart();
        ASSERT_EQ(form->ComboBox1->currentText(), QStringLiteral("a"));
    }

    static QStringList ColorFiles()
    {
        // Lists only files, sorted by name, so the checks can compare against a fixed list.
        return QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}, QDir::Files, QDir::Name);
    }

    // Starts as a marker, so a dialog that was never asked can be told apart from one that
    // returned an empty string.
    QString inputResult = QStringLiteral("<not asked>");
    // What the dialog must leave as it was.
    QString before;
};

// A single row of the parameterised test; the std::function fields let each dialog supply its own
// way of opening, finding, editing and checking.
struct EscapeCase
{
    const char *name;
    // Sets the scene and runs the command; a modal dialog runs its loop in it.
    std::function<void(EscapeKeyTest &)> open;
    // The dialog while it is up (null before it is made and once it is gone).
    std::function<QWidget *()> window;
    // Its "取消" or "關閉".
    std::function<QAbstractButton *()> cancel;
    // What the user begins in the dialog before pressing Esc.
    std::function<void(QWidget *)> edit;
    // Whether the dialog has gone.
    std::function<bool()> closed;
    // What must hold afterwards.
    std::function<void(EscapeKeyTest &)> check;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const EscapeCase &c, std::ostream *os) { *os << c.name; }

void Nothing(QWidget *) {}

template <typename Form>
std::function<QWidget *()> Pointer(QPointer<Form> &global)
{
    // Captures the global by reference, so it is read on each call rather than when the case list
    // is built; a QPointer turns null once its window is deleted.
    return [&global]() -> QWidget * { return global.data(); };
}

template <typename Form>
std::function<bool()> Gone(QPointer<Form> &global)
{
    return [&global] { return global.isNull(); };
}

class EscapeInDialogs : public EscapeKeyTest, public ::testing::WithParamInterface<EscapeCase>
{
};

// The command in open() may run a modal loop and not return until the dialog closes, so the Esc
// press is sent from a polling timer.
TEST_P(EscapeInDialogs, ActsAsTheCancelButton)
{
    const EscapeCase &c = GetParam();
    bool pressed = false;
    QString caption;
    int clicks = 0;
    // Esc goes where the user's keys go: to the dialog's focused control.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QWidget *window = c.window();
        // Waits for the dialog to exist and be shown before acting on it.
        if (!window || !window->isVisible())
            return;
        // Stopping at once makes sure only one Esc is sent, even if the dialog stays up.
        timer.stop();
        QAbstractButton *cancel = c.cancel();
        caption = cancel->text();
        // Uses the timer as context, so this counter connection is removed when the timer is
        // destroyed.
        QObject::connect(cancel, &QAbstractButton::clicked, &timer, [&clicks] { ++clicks; });
        c.edit(window);
        QWidget *focus = window->focusWidget();
        // Falls back to the window itself when no control has focus.
        QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
        pressed = true;
        // A modal dialog that ignored the key would hold the test for ever.
        QTimer::singleShot(2000, window, [window] { window->close(); });
    });
    // Polls every 10 ms; start() must come before open(), because open() may block in the dialog's
    // loop.
    timer.start(10);
    c.open(*this);
    ASSERT_EVENTUALLY(pressed);
    ASSERT_EVENTUALLY(c.closed());
    timer.stop();
    // Esc ran exactly what the button runs.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(caption == QStringLiteral("取消") || caption == QStringLiteral("關閉")) << caption.toStdString();
    c.check(*this);
    // No message box may appear; on failure the first one's text is printed.
    EXPECT_TRUE(messages.Calls().isEmpty()) << messages.Calls().constFirst().text.toStdString();
}

// The name generator reuses each case's name, which must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Windows, EscapeInDialogs,
    ::testing::Values(
        EscapeCase{"AboutBox", [](EscapeKeyTest &t) { t.form->N11->trigger(); }, Pointer(AboutBox),
                   [] { return AboutBox->SpeedButton1; },
                   // In the terms of use, a text of its own.
                   [](QWidget *) { AboutBox->Memo1->setFocus(); }, Gone(AboutBox), [](EscapeKeyTest &) {}},
        EscapeCase{"TipOfTheDay",
                   [](EscapeKeyTest &t) {
                       // The tip setting starts on, so reading it as false afterwards can only
                       // come from what was done in the dialog.
                       EXPECT_TRUE(t.form->ShowTodayTip()) << "on by default";
                       t.form->N38->trigger();
                   },
                   Pointer(TodayTip), [] { return TodayTip->SpeedButton3; },
                   // "關閉" keeps the box as it was left.
                   [](QWidget *) { TodayTip->CheckBox1->setChecked(false); }, Gone(TodayTip),
                   [](EscapeKeyTest &t) { EXPECT_FALSE(t.form->ShowTodayTip()); }},
        EscapeCase{"SwatchFolders",
                   [](EscapeKeyTest &t) {
                       // A subfolder gives the folder tree a child to select; the current swatch
                       // path is saved so the check can see it did not change.
                       QDir().mkpath(t.ColorsFolder() + QStringLiteral("other"));
                       t.before = t.form->SwatchPath();
                       t.form->ToolButton1->click();
                   },
                   Pointer(ColorsForm), [] { return ColorsForm->SpeedButton3; },
                   [](QWidget *) {
                       QTreeWidgetItem *root = ColorsForm->TreeView1->topLevelItem(0);
                       // Selects the root's first child, which is the folder made by open().
                       ColorsForm->TreeView1->setCurrentItem(root->child(0));
                   },
                   Gone(ColorsForm), [](EscapeKeyTest &t) { EXPECT_EQ(t.form->SwatchPath(), t.before); }},
        EscapeCase{"NewSwatchName", [](EscapeKeyTest &t) { t.form->N2->trigger(); }, Pointer(Form3),
                   [] { return Form3->Button2; },
                   [](QWidget *) { ReplaceText(Form3->Edit1, QStringLiteral("藍色")); }, Gone(Form3),
                   [](EscapeKeyTest &t) {
                       // Cancelling a new name must create no .color file and add nothing to the
                       // list box.
                       EXPECT_TRUE(t.ColorFiles().isEmpty()) << t.ColorFiles().join(u' ').toStdString();
                       EXPECT_EQ(t.form->ComboBox1->count(), 0);
                   }},
        EscapeCase{"InputBox",
                   [](EscapeKeyTest &t) {
                       MyInputBoxService service;
                       // Ask returns the entered text; after Esc the text must be empty and no
                       // history file may be created.
                       t.inputResult = service.Ask(QStringLiteral("加入文字"), QStringLiteral("文字 :"), QString());
                   },
                   Pointer(MyInputBox), [] { return MyInputBox->Button2; },
                   [](QWidget *) { TypeText(MyInputBox->ComboBox1->lineEdit(), QStringLiteral("標題")); },
                   [] { return !MyInputBox->isVisible(); },
                   [](EscapeKeyTest &t) {
                       EXPECT_EQ(t.inputResult, QString());
                       EXPECT_FALSE(QFileInfo::exists(TMyInputBox::HistoryPath()));
                   }},
        EscapeCase{"Gradient", [](EscapeKeyTest &t) { t.form->N18->trigger(); }, Pointer(GraduallyForm),
                   [] { return GraduallyForm->SpeedButton4; },
                   [](QWidget *) { GraduallyForm->rdoModel2->click(); }, Gone(GraduallyForm),
                   [](EscapeKeyTest &t) { EXPECT_TRUE(t.form->isEnabled()); }},
        EscapeCase{"ContrastChecker", [](EscapeKeyTest &t) { t.form->N21->trigger(); }, Pointer(ContrastForm),
                   [] { return ContrastForm->SpeedButton4; }, Nothing, Gone(ContrastForm),
                   [](EscapeKeyTest &t) { EXPECT_TRUE(t.form->isEnabled()); }},
        EscapeCase{"CustomCodeEditor",
                   [](EscapeKeyTest &t) {
                       // Saves custom code 1, so the check can show the editor's change was thrown
                       // away.
                       t.before = t.form->ColorDocument().CustomCode(1);
                       t.form->N93->trigger();
                   },
                   Pointer(CustomCodeForm), [] { return CustomCodeForm->btn2; },
                   [](QWidget *) {
                       CustomCodeForm->edtCode->setFocus();
                       ReplaceText(CustomCodeForm->edtCode, QStringLiteral("#{hR}{hG}{hB}"));
                   },
                   Gone(CustomCodeForm),
                   [](EscapeKeyTest &t) {
                       EXPECT_TRUE(t.form->isEnabled());
                       EXPECT_EQ(t.form->ColorDocument().CustomCode(1), t.before);
                       // "<absent>" is what Value gives when the key is missing, so the cancelled
                       // editor must not have written any setting.
                       EXPECT_EQ(t.Value(QStringLiteral("config"), QStringLiteral("CustomCode1")),
                                 QStringLiteral("<absent>"));
                   }},
        EscapeCase{"ExportWizard",
                   [](EscapeKeyTest &t) {
                       // Export starts from the list "a"; afterwards a.color must be the only
                       // .color file.
                       t.WithAList();
                       t.form->N14->trigger();
                   },
                   Pointer(ExImPortForm), [] { return ExImPortForm->Button3; },
                   [](QWidget *) { ExImPortForm->ListBox1->setCurrentRow(1); }, Gone(ExImPortForm),
                   [](EscapeKeyTest &t) { EXPECT_EQ(t.ColorFiles(), QStringList{QStringLiteral("a.color")}); }},
        EscapeCase{"ImportWizard", [](EscapeKeyTest &t) { t.form->N15->trigger(); }, Pointer(ExImPortForm),
                   [] { return ExImPortForm->Button3; },
                   [](QWidget *) { ExImPortForm->ListBox1->setCurrentRow(1); }, Gone(ExImPortForm),
                   [](EscapeKeyTest &t) { EXPECT_TRUE(t.ColorFiles().isEmpty()); }},
        EscapeCase{"BatchChange",
                   [](EscapeKeyTest &t) {
                       t.WithAList();
                       // Batch change runs on list "a", whose file must still hold its single line
                       // "255".
                       t.form->N66->trigger();
                   },
                   Pointer(BatchChangeForm), [] { return BatchChangeForm->BtnCancel; }, Nothing,
                   Gone(BatchChangeForm),
                   [](EscapeKeyTest &t) {
                       QStringList lines;
                       EXPECT_TRUE(ReadLineFile(t.ListFile(QStringLiteral("a")), lines));
                       EXPECT_EQ(lines, QStringList{QStringLiteral("255")});
                   }},
        EscapeCase{"ScrollbarCss",
                   [](EscapeKeyTest &t) {
                       // The CSS window is created up front and shown through the scrollbar
                       // designer's button; it is judged closed by visibility, and TearDown
                       // deletes it.
                       FormScrollbarCSS = new TFormScrollbarCSS;
                       t.form->N78->trigger();
                       ScrollbarsForm->SpeedButton2->click();
                   },
                   Pointer(FormScrollbarCSS), [] { return FormScrollbarCSS->SpeedButton2; },
                   [](QWidget *) { FormScrollbarCSS->moSource->setFocus(); },
                   [] { return !FormScrollbarCSS->isVisible(); },
                   // The designer that showed it stays.
                   [](EscapeKeyTest &) { EXPECT_TRUE(ScrollbarsForm && ScrollbarsForm->isVisible()); }},
        EscapeCase{"ServiceMessage", [](EscapeKeyTest &t) { t.form->N101->trigger(); }, Pointer(MsgForm),
                   [] { return MsgForm->SpeedButton1; },
                   [](QWidget *) { MsgForm->CppWebBrowser1->setFocus(); }, Gone(MsgForm),
                   [](EscapeKeyTest &) {}}),
    [](const ::testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

// A control that uses Esc itself keeps it: the name being typed in the
// folder tree is dropped, and the window stays.
TEST_F(EscapeKeyTest, AnItemBeingRenamedKeepsItsEsc)
{
    // The subfolder "b" gives the tree a child to rename.
    QDir().mkpath(ColorsFolder() + QStringLiteral("b"));
    bool stayed = false;
    WhenModalDialogIsUp([&](QWidget *) {
        ColorsForm->TreeView1->setCurrentItem(ColorsForm->TreeView1->topLevelItem(0)->child(0));
        Click(ColorsForm->SpeedButton1);
        QLineEdit *editor = nullptr;
        // Waits for the rename editor to appear inside the tree before sending Esc to it.
        EXPECT_TRUE(QICAIXIA_WAIT_FOR((editor = ColorsForm->TreeView1->findChild<QLineEdit *>()) != nullptr));
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        // After the editor takes the Esc, the dialog must still be up; it is then closed with its
        // cancel button, so the modal loop ends.
        stayed = ColorsForm && ColorsForm->isVisible();
        Click(ColorsForm->SpeedButton3);
    });
    form->ToolButton1->click();
    EXPECT_TRUE(stayed);
    // The folder keeps its name, so the rename was dropped.
    EXPECT_TRUE(QFileInfo(ColorsFolder() + QStringLiteral("b")).isDir());
}

} // namespace

// Keys and text in the main window's fields: the main menu's shortcuts win
// over a focused field's own editing keys, the numeric fields (the ring's
// hue field among them) and the HTML field let only their characters in,
// however they arrive, and every numeric field carries the edit pop-up.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <set>

#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorRing_Frame.h"
#include "platform/core/LineFile.h"
#include "Eventually.h"

namespace {

const QString kListName = QStringLiteral("keys");
const QString kSentinel = QStringLiteral("-");

QString Text(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    return static_cast<QComboBox *>(field)->currentText();
}

// One kind of field the caret can be in: the colour page it sits on (-1:
// any), the field, what is typed into it first, and what it shows for the
// current colour.
struct FieldCase
{
    const char *name;
    int page;
    QWidget *(*field)(TMainForm &);
    const char *typed;
    QString (*shows)(TMainForm &);
};

QString Number(int v)
{
    return QString::number(v);
}

// Readable in failure reports.
std::string S(const QString &text)
{
    return text.toStdString();
}

const FieldCase kFieldCases[] = {
    {"EditRed", 0, [](TMainForm &f) -> QWidget * { return f.EditRed; }, "90",
     [](TMainForm &f) { return Number(f.FColor.GetR()); }},
    {"EditH", 1, [](TMainForm &f) -> QWidget * { return f.EditH; }, "90",
     [](TMainForm &f) { return Number(f.FColor.GetH()); }},
    {"EditK", 2, [](TMainForm &f) -> QWidget * { return f.EditK; }, "40",
     [](TMainForm &f) { return Number(f.FColor.GetK()); }},
    {"RingHue", 3, [](TMainForm &f) -> QWidget * { return f.ColorRing->Edit1; }, "90",
     [](TMainForm &f) { return Number(f.FColor.GetH()); }},
    {"EditS2", 3, [](TMainForm &f) -> QWidget * { return f.EditS2; }, "40",
     [](TMainForm &f) { return Number(f.FColor.GetS()); }},
    {"EditHTML", 0, [](TMainForm &f) -> QWidget * { return f.EditHTML; }, "12",
     [](TMainForm &f) { return QStringLiteral("#") + f.FColor.GetHex(); }},
    {"SwatchListName", 0, [](TMainForm &f) -> QWidget * { return f.ComboBox1; }, "",
     [](TMainForm &) { return kListName; }},
};

// What a main-menu command does that the test can see.
enum class Effect { Copy, Paste, Random, Undo, Redo, AddColour, AddSeparator, AddText };

struct KeyCase
{
    QKeyCombination key;
    QAction *TMainForm::*item;
    Effect effect;
};

// Every shortcut of the main menu; undo comes before redo, which walks back
// to where undo started.
const KeyCase kKeyCases[] = {
    {Qt::Key_F1, &TMainForm::HTML1, Effect::Copy},
    {Qt::Key_F2, &TMainForm::CSS1, Effect::Copy},
    {Qt::Key_F3, &TMainForm::Cpp1, Effect::Copy},
    {Qt::Key_F4, &TMainForm::Delphi1, Effect::Copy},
    {Qt::Key_F5, &TMainForm::VB1, Effect::Copy},
    {Qt::Key_F6, &TMainForm::Java1, Effect::Copy},
    {Qt::CTRL | Qt::Key_F1, &TMainForm::HTML2, Effect::Copy},
    {Qt::CTRL | Qt::Key_F2, &TMainForm::CSS2, Effect::Copy},
    {Qt::CTRL | Qt::Key_F3, &TMainForm::CMYK1, Effect::Copy},
    {Qt::CTRL | Qt::Key_F4, &TMainForm::HSB1, Effect::Copy},
    {Qt::CTRL | Qt::Key_F5, &TMainForm::BBlue1, Effect::Copy},
    {Qt::CTRL | Qt::Key_F6, &TMainForm::Long1, Effect::Copy},
    {Qt::CTRL | Qt::Key_F7, &TMainForm::Hex1, Effect::Copy},
    {Qt::SHIFT | Qt::Key_F1, &TMainForm::N110, Effect::Copy},
    {Qt::SHIFT | Qt::Key_F2, &TMainForm::N210, Effect::Copy},
    {Qt::SHIFT | Qt::Key_F3, &TMainForm::N310, Effect::Copy},
    {Qt::Key_F12, &TMainForm::N52, Effect::Paste},
    {Qt::CTRL | Qt::Key_R, &TMainForm::N23, Effect::Random},
    {Qt::CTRL | Qt::Key_Z, &TMainForm::N102, Effect::Undo},
    {Qt::CTRL | Qt::ALT | Qt::Key_Z, &TMainForm::N103, Effect::Redo},
    {Qt::Key_Insert, &TMainForm::N3, Effect::AddColour},
    {Qt::SHIFT | Qt::Key_Insert, &TMainForm::N33, Effect::AddSeparator},
    {Qt::CTRL | Qt::Key_Insert, &TMainForm::N34, Effect::AddText},
};

void CollectShortcuts(const QList<QAction *> &items, std::set<int> &keys)
{
    for (QAction *item : items) {
        if (item->menu())
            CollectShortcuts(item->menu()->actions(), keys);
        for (const QKeySequence &key : item->shortcuts())
            keys.insert(key[0].toCombined());
    }
}

// The active main window over one swatch list, with one colour in it.
class KeysTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        QDir().mkpath(ColorsFolder());
        ASSERT_TRUE(WriteLineFile(ColorsFolder() + kListName + QStringLiteral(".color"), {QStringLiteral("255")}));
        Restart();
        ASSERT_EQ(form->ComboBox1->currentText(), kListName);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void Focus(QWidget *field)
    {
        field->setFocus();
        ASSERT_EVENTUALLY(field->hasFocus());
    }

    static QClipboard *Clipboard() { return QGuiApplication::clipboard(); }

    ScriptedNameDialog names;
};

class MenuKeysInFields : public KeysTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(MenuKeysInFields, RunTheCommandAndLeaveTheFieldAlone)
{
    const FieldCase &field = GetParam();
    TMainForm &f = *form;

    // The table holds every shortcut of the main menu.
    std::set<int> menuKeys, tableKeys;
    CollectShortcuts(f.menuBar()->actions(), menuKeys);
    for (const KeyCase &key : kKeyCases) {
        tableKeys.insert(key.key.toCombined());
        EXPECT_TRUE((f.*key.item)->shortcuts().contains(QKeySequence(key.key)));
    }
    EXPECT_EQ(menuKeys, tableKeys);

    if (field.page >= 0)
        f.PageControl1->setCurrentIndex(field.page);
    f.FColor.SetHSB(180, 50, 60);
    QWidget *widget = field.field(f);
    Focus(widget);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (edit) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(field.typed));
        ASSERT_EQ(S(Text(widget)), S(field.shows(f)));
    }
    QComboBox *history = f.ColorCmbHistory->cmbBox;
    ASSERT_GE(history->count(), 2);

    for (const KeyCase &key : kKeyCases) {
        QAction *item = f.*key.item;
        const QString caption = item->text();
        SCOPED_TRACE(QKeySequence(key.key).toString().toStdString() + " " + caption.toStdString());

        // What the command puts on the clipboard when chosen in the menu.
        QString copied;
        if (key.effect == Effect::Copy) {
            Clipboard()->setText(kSentinel);
            item->trigger();
            copied = Clipboard()->text();
            ASSERT_NE(copied, kSentinel);
        }
        Clipboard()->setText(key.effect == Effect::Paste ? QStringLiteral("#123456") : kSentinel);
        if (key.effect == Effect::AddText)
            inputs.Answer(QStringLiteral("標籤"));
        const QString textBefore = Text(widget);
        const TColor colourBefore = f.FColor.GetColor();
        const int position = history->currentIndex();
        const QStringList linesBefore = f.ColorList1->Lines();
        // Selected, so that a paste, an undo or a copy of the field's own
        // would show in its text or on the clipboard.
        if (edit)
            edit->selectAll();
        QSignalSpy ran(item, &QAction::triggered);

        QTest::keyClick(QApplication::focusWidget(), key.key.key(), key.key.keyboardModifiers());

        EXPECT_EQ(ran.count(), 1);
        EXPECT_EQ(QApplication::focusWidget(), widget);
        const TColor colour = f.FColor.GetColor();
        QString line;
        switch (key.effect) {
        case Effect::Copy:
            EXPECT_EQ(S(Clipboard()->text()), S(copied));
            break;
        case Effect::Paste:
            EXPECT_EQ(colour, 0x563412);
            break;
        case Effect::Random:
            EXPECT_NE(colour, colourBefore);
            for (int channel : {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF})
                EXPECT_GE(channel, 10);
            break;
        case Effect::Undo:
            EXPECT_EQ(S(Number(colour)), S(history->itemText(position + 1)));
            EXPECT_EQ(history->currentIndex(), position + 1);
            break;
        case Effect::Redo:
            EXPECT_EQ(S(Number(colour)), S(history->itemText(position - 1)));
            EXPECT_EQ(history->currentIndex(), position - 1);
            break;
        case Effect::AddColour: line = Number(colour); break;
        case Effect::AddSeparator: line = QStringLiteral("-"); break;
        case Effect::AddText: line = QStringLiteral(" 標籤"); break;
        }
        if (key.effect != Effect::Copy) {
            EXPECT_EQ(S(Clipboard()->text()), S(key.effect == Effect::Paste ? QStringLiteral("#123456") : kSentinel));
        }
        const QStringList lines = f.ColorList1->Lines();
        if (line.isEmpty()) {
            EXPECT_EQ(lines, linesBefore);
        } else {
            EXPECT_EQ(lines.size(), linesBefore.size() + 1);
            EXPECT_EQ(lines.count(line), linesBefore.count(line) + 1);
        }
        // The field shows the current colour, and nothing of its own editing.
        EXPECT_EQ(S(Text(widget)), S(field.shows(f)));
        if (colour == colourBefore) {
            EXPECT_EQ(S(Text(widget)), S(textBefore));
        }
    }
    EXPECT_EQ(inputs.PendingAnswers(), 0);
    EXPECT_TRUE(names.Calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fields, MenuKeysInFields, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase> &info) { return info.param.name; });

TEST_F(KeysTest, KeysNoMenuItemCanRunStayTheFields)
{
    // Behind a modal window the menu's items cannot run: an edit there keeps
    // Ctrl+Z, Shift+Ins and Ctrl+Ins for its own undo, paste and copy.
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Focus(edit);
    const int historyLength = form->ColorCmbHistory->cmbBox->count();
    const QStringList lines = form->ColorList1->Lines();

    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(S(edit->text()), "");
    Clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(S(edit->text()), "pasted");
    edit->setSelection(0, 3);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(S(Clipboard()->text()), "pas");

    EXPECT_EQ(form->ColorCmbHistory->cmbBox->count(), historyLength);
    EXPECT_EQ(form->ColorList1->Lines(), lines);
    EXPECT_TRUE(inputs.Calls().isEmpty());
}

// ---- what reaches the fields --------------------------------------------------------

// An input method's commit, as the platform's input context sends it.
void Commit(QWidget *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

void Compose(QWidget *field, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(field, &event);
}

// Text dragged from another program and dropped on the field; true when the
// field accepted it.
bool Drop(QWidget *field, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(field, &drop);
    return enter.isAccepted() || drop.isAccepted();
}

struct NumericField
{
    const char *name;
    QLineEdit *edit;
    int page;
};

// Every numeric field of the four colour pages, with its page.
QList<NumericField> NumericFields(TMainForm &f)
{
    return {{"EditRed", f.EditRed, 0}, {"EditGreen", f.EditGreen, 0}, {"EditBlue", f.EditBlue, 0},
            {"EditH", f.EditH, 1},     {"EditS", f.EditS, 1},         {"EditB", f.EditB, 1},
            {"EditC", f.EditC, 2},     {"EditM", f.EditM, 2},         {"EditY", f.EditY, 2},
            {"EditK", f.EditK, 2},     {"RingHue", f.ColorRing->Edit1, 3},
            {"EditS2", f.EditS2, 3},   {"EditB2", f.EditB2, 3}};
}

TEST_F(KeysTest, NumericFieldsTakeDigitsOnlyHoweverTheyArrive)
{
    for (const auto &[name, edit, page] : NumericFields(*form)) {
        SCOPED_TRACE(name);
        form->PageControl1->setCurrentIndex(page);
        form->FColor.SetHSB(180, 50, 60);
        const TColor colour = form->FColor.GetColor();
        Focus(edit);
        const QString shown = edit->text();
        edit->end(false);

        // Keys: characters, Alt with a letter, a formatting character.
        QTest::keyClicks(edit, QStringLiteral("a-.x "));
        QTest::keyClick(edit, 'x', Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("\u200D"),
                            Qt::ControlModifier | Qt::ShiftModifier);
        // An input method: composing shows nothing yet, committing a
        // character or a full-width digit brings nothing in.
        Compose(edit, QStringLiteral("ㄏㄨㄥ"));
        Commit(edit, QStringLiteral("紅"));
        Commit(edit, QStringLiteral("１"));
        // Dragged text is no input of the field's.
        EXPECT_FALSE(Drop(edit, QStringLiteral("紅")));
        EXPECT_FALSE(Drop(edit, QStringLiteral("12")));
        EXPECT_EQ(S(edit->text()), S(shown));
        EXPECT_EQ(form->FColor.GetColor(), colour);

        // The digits of a commit come through, the rest stays out.
        edit->selectAll();
        Commit(edit, QStringLiteral("紅1"));
        EXPECT_EQ(S(edit->text()), "1");
        QTest::keyClick(edit, Qt::Key_2);
        EXPECT_EQ(S(edit->text()), "12");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(S(edit->text()), "1");
        EXPECT_NE(form->FColor.GetColor(), colour);
    }
}

TEST_F(KeysTest, HtmlFieldTakesHexDigitsHoweverTheyArrive)
{
    form->FColor.SetColor(0);
    QLineEdit *edit = form->EditHTML;
    Focus(edit);
    edit->setCursorPosition(1);
    QTest::keyClick(edit, 'g', Qt::AltModifier);
    Compose(edit, QStringLiteral("ㄏ"));
    Commit(edit, QStringLiteral("紅"));
    EXPECT_FALSE(Drop(edit, QStringLiteral("#FF0000")));
    EXPECT_EQ(S(edit->text()), "#000000");
    EXPECT_EQ(form->FColor.GetColor(), 0);

    // A commit's hex digits are upper-cased and typed over the old code, as
    // keys are.
    Commit(edit, QStringLiteral("a紅b#"));
    EXPECT_EQ(S(edit->text()), "#AB0000");
    EXPECT_EQ(form->FColor.GetColor(), 0x0000AB);
}

// ---- the ring's hue field ------------------------------------------------------------

// Opens the field's pop-up menu as a right click would.
void RightClick(QWidget *field)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), field->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(field, &event);
}

void Choose(QMenu *menu, QAction *item)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_EVENTUALLY(!menu->isVisible());
}

TEST_F(KeysTest, RingHueFieldIsANumericField)
{
    form->PageControl1->setCurrentIndex(3);
    form->FColor.SetHSB(120, 100, 100);
    QLineEdit *edit = form->ColorRing->Edit1;
    Focus(edit);
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(S(edit->text()), "120");
    EXPECT_EQ(form->FColor.GetH(), 120);

    // Its right click opens the edit pop-up, not the toolkit's menu.
    RightClick(edit);
    Choose(form->PopupMenu1, form->N12);
    EXPECT_FALSE(form->N37->isVisible());
    EXPECT_EQ(S(Clipboard()->text()), "120");

    Clipboard()->setText(QStringLiteral("200"));
    RightClick(edit);
    EXPECT_EQ(QApplication::activePopupWidget(), form->PopupMenu1);
    Choose(form->PopupMenu1, form->N13);
    EXPECT_EQ(S(edit->text()), "200");
    EXPECT_EQ(form->FColor.GetH(), 200);
}

} // namespace

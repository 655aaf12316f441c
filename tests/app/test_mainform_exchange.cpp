// The main window's export, import and batch-change commands: which window
// each opens, modally, and the whole road through the real main window:
// the new-list dialog, the list box, the block view and the list's file.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "DialogTesting.h"
#include "ScriptedNameDialog.h"
#include "SettingsTesting.h"
#include "controls/ColorList_BlockView.h"
#include "controls/ColorList_Frame.h"
#include "core/SwatchLine.h"
#include "platform/core/LineFile.h"
#include "tools/frmBatchChange.h"
#include "tools/frmExImPort.h"

namespace {

// Swatch lines hold colours as decimal numbers. The block view shows kRed's line with the TColor
// 0x0000FF.
const QString kRed = QStringLiteral("255");
const QString kGreen = QStringLiteral("65280");

class ExchangeCommandTest : public SettingsTest
{
protected:
    static QString ListFile(const QString &name) { return ColorsFolder() + name + QStringLiteral(".color"); }

    // ASSERT_TRUE in a void helper only ends this helper, not the test that called it.
    static void WriteList(const QString &name, const QStringList &lines)
    {
        QDir().mkpath(ColorsFolder());
        ASSERT_TRUE(WriteLineFile(ListFile(name), lines));
    }

    // A failed read is recorded as a test failure and returns an empty list.
    static QStringList FileLines(const QString &name)
    {
        QStringList lines;
        EXPECT_TRUE(ReadLineFile(ListFile(name), lines)) << name.toStdString();
        return lines;
    }

    // Triggers the item; `act` runs inside the modal window it opens, which
    // it must close. False when no modal window opened.
    bool RunModal(QAction *item, const std::function<void(QWidget *)> &act)
    {
        bool opened = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                timer.stop();
                opened = true;
                act(window);
            }
        });
        timer.start(10);
        item->trigger();
        return opened;
    }

    // The wizard's steps as a user takes them.
    static void ChooseFormat(TExImPortForm *wizard, const QString &name)
    {
        // Scrolling to the item first puts its rectangle inside the viewport, so the click lands
        // on it. Only an exact name match is used.
        QListWidget *box = wizard->ListBox1;
        QListWidgetItem *item = box->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        box->scrollToItem(item);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
    }

    // The steps are: choose the format, Next, type the path, Next, choose replace (RadioButton1)
    // or append (RadioButton2), Next. Each radio button is clicked 8 pixels in from its left edge,
    // at its vertical centre.
    static void ImportSteps(TExImPortForm *wizard, const QString &format, const QString &path, bool append)
    {
        ChooseFormat(wizard, format);
        Click(wizard->Button2);
        wizard->EditPath->setFocus();
        ReplaceText(wizard->EditPath, path);
        Click(wizard->Button2);
        QRadioButton *choice = append ? wizard->RadioButton2 : wizard->RadioButton1;
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        Click(wizard->Button2);
    }

    QString Selected() const
    {
        // With nothing selected, the combo box's current text would not be a list, so an empty
        // string is returned.
        return form->ComboBox1->currentIndex() < 0 ? QString() : form->ComboBox1->currentText();
    }

    std::unique_ptr<ScriptedNameDialog> names = std::make_unique<ScriptedNameDialog>();
};

} // namespace

TEST_F(ExchangeCommandTest, ExportWithoutAListIsRefused)
{
    // With no list selected, N14 and N73 each show the error "尚未選擇色票" instead of opening a window.
    // That makes two messages in all, and the name dialog is never asked.
    for (QAction *item : {form->N14, form->N73}) {
        EXPECT_FALSE(RunModal(item, [](QWidget *window) { window->close(); }));
        ASSERT_FALSE(messages.Calls().isEmpty());
        EXPECT_EQ(messages.Calls().constLast().text, QStringLiteral("尚未選擇色票"));
        EXPECT_EQ(messages.Calls().constLast().flags, MB_ICONERROR);
    }
    EXPECT_EQ(messages.Calls().size(), 2);
    EXPECT_TRUE(names->Calls().isEmpty());
}

TEST_F(ExchangeCommandTest, EachCommandOpensItsWindowModally)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    const struct
    {
        QAction *item;
        const char16_t *title;
        // A mode of 0 marks the batch-change window, whose case has no wizard mode.
        qint16 mode;  // 0 for the batch change
    } cases[] = {
        {form->N14, u"匯出色票精靈", TExImPortForm::ModeExport}, {form->N73, u"匯出色票精靈", TExImPortForm::ModeExport},
        {form->N15, u"匯入色票精靈", TExImPortForm::ModeImport}, {form->N74, u"匯入色票精靈", TExImPortForm::ModeImport},
        {form->N66, u"批次更改色票顏色", 0},                     {form->N75, u"批次更改色票顏色", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        QString title;
        qint16 mode = 0;
        bool isBatch = false;
        // Records what the modal window is before closing it. Each window must be a top-level
        // window; after closing, both guarded pointers must be null.
        EXPECT_TRUE(RunModal(c.item, [&](QWidget *window) {
            title = window->windowTitle();
            isBatch = window == BatchChangeForm.data();
            if (window == ExImPortForm.data())
                mode = ExImPortForm->FMode;
            EXPECT_EQ(window->parentWidget(), nullptr);
            window->close();
        }));
        EXPECT_EQ(title, QString::fromUtf16(c.title));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(isBatch, c.mode == 0);
        EXPECT_TRUE(ExImPortForm.isNull());
        EXPECT_TRUE(BatchChangeForm.isNull());
    }
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(ExchangeCommandTest, ImportIntoANewListShowsAndSavesIt)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    form->MenuStyle4->trigger();
    // Five lines: green, a separator, a label, an empty line and red. Only two of them become
    // block cells, numbered from 1: green, then red.
    const QStringList source{kGreen, QStringLiteral("-"), QStringLiteral(" 匯入"), QString(), kRed};
    const QString path = AppFolder() + QStringLiteral("in.color");
    ASSERT_TRUE(WriteLineFile(path, source));
    // The name dialog answers 新的. The import then creates a list and file by that name, selects
    // it, and leaves list a as it was.
    names->Answer(QStringLiteral("新的"));

    EXPECT_TRUE(RunModal(form->N15, [&](QWidget *) { ImportSteps(ExImPortForm, QStringLiteral("COLOR"), path, false); }));

    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(Selected(), QStringLiteral("新的"));
    EXPECT_EQ(form->ColorList1->Lines(), source);
    EXPECT_EQ(FileLines(QStringLiteral("新的")), source);
    EXPECT_EQ(FileLines(QStringLiteral("a")), QStringList{kRed});
    ASSERT_EQ(form->ColorList1->Image1->CellCount(), 2);
    EXPECT_EQ(form->ColorList1->Image1->CellColor(1), 0x00FF00);
    EXPECT_EQ(form->ColorList1->Image1->CellColor(2), 0x0000FF);
    QFile::remove(path);
}

TEST_F(ExchangeCommandTest, ImportAppendedToTheCurrentList)
{
    WriteList(QStringLiteral("a"), {kRed, QStringLiteral("-")});
    Restart();
    form->MenuStyle4->trigger();
    const QString path = AppFolder() + QStringLiteral("in.act");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\xFF\x00", 3));
    }

    // Appending asks for no name. The imported colour is added after the list's existing lines and
    // saved to that list's file.
    EXPECT_TRUE(RunModal(form->N74, [&](QWidget *) { ImportSteps(ExImPortForm, QStringLiteral("ACT"), path, true); }));

    const QStringList expected{kRed, QStringLiteral("-"), kGreen};
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_TRUE(names->Calls().isEmpty());
    EXPECT_EQ(form->ColorList1->Lines(), expected);
    EXPECT_EQ(FileLines(QStringLiteral("a")), expected);
    ASSERT_EQ(form->ColorList1->Image1->CellCount(), 2);
    EXPECT_EQ(form->ColorList1->Image1->CellColor(2), 0x00FF00);
    QFile::remove(path);
}

TEST_F(ExchangeCommandTest, ImportWithTheNameDialogCancelledStaysAndMakesNoList)
{
    WriteList(QStringLiteral("a"), {kRed});
    Restart();
    const QString path = AppFolder() + QStringLiteral("in.act");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\xFF\x00", 3));
    }
    // With the name dialog cancelled, the wizard stays on page 2. No new .color file appears, and
    // list a stays selected with its lines.
    names->Cancel();
    int page = -1;
    EXPECT_TRUE(RunModal(form->N15, [&](QWidget *window) {
        ImportSteps(ExImPortForm, QStringLiteral("ACT"), path, false);
        page = ExImPortForm->PageControl1->currentIndex();
        window->close();
    }));
    EXPECT_EQ(page, 2);
    EXPECT_EQ(names->Calls().size(), 1);
    EXPECT_TRUE(messages.Calls().isEmpty());
    EXPECT_EQ(QDir(ColorsFolder()).entryList({QStringLiteral("*.color")}), QStringList{QStringLiteral("a.color")});
    EXPECT_EQ(Selected(), QStringLiteral("a"));
    EXPECT_EQ(form->ColorList1->Lines(), QStringList{kRed});
    QFile::remove(path);
}

TEST_F(ExchangeCommandTest, ExportWritesTheCurrentListUnderItsName)
{
    WriteList(QStringLiteral("Spring"), {kRed, QStringLiteral(" 春")});
    Restart();
    const QString path = AppFolder() + QStringLiteral("out.html");
    EXPECT_TRUE(RunModal(form->N14, [&](QWidget *) {
        ChooseFormat(ExImPortForm, QStringLiteral("HTML"));
        Click(ExImPortForm->Button2);
        ExImPortForm->EditPath->setFocus();
        ReplaceText(ExImPortForm->EditPath, path);
        Click(ExImPortForm->Button2);
    }));
    EXPECT_TRUE(messages.Calls().isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadLineFile(path, lines));
    ASSERT_GE(lines.size(), 2);
    // The exported HTML carries the list's name on its second line, and the label line is written
    // as a lineblock div that keeps its leading space.
    EXPECT_EQ(lines[1], QStringLiteral("Spring"));
    EXPECT_TRUE(lines.contains(QStringLiteral("<div class=\"lineblock\"> 春</div>")));
    QFile::remove(path);
}

TEST_F(ExchangeCommandTest, BatchChangeRewritesTheCurrentList)
{
    WriteList(QStringLiteral("a"), {kRed, QStringLiteral("-"), kGreen});
    Restart();
    form->MenuStyle4->trigger();
    EXPECT_TRUE(RunModal(form->N66, [&](QWidget *) {
        QComboBox *box = BatchChangeForm->ComboBox1;
        box->setFocus();
        // Home, then six presses of Down, selects the seventh entry. On a.color it turns red into
        // 0xFFFF00 and green into 0xFF00FF, and leaves the separator as it is.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        Click(BatchChangeForm->BtnOK);
    }));
    const QStringList expected{ColorLine(0xFFFF00), QStringLiteral("-"), ColorLine(0xFF00FF)};
    EXPECT_EQ(FileLines(QStringLiteral("a")), expected);
    EXPECT_EQ(form->ColorList1->Lines(), expected);
    EXPECT_EQ(form->ColorList1->Image1->CellColor(1), 0xFFFF00);
    // The batch change produces two messages. The second one names the change that was applied.
    ASSERT_EQ(messages.Calls().size(), 2);
    EXPECT_EQ(messages.Calls()[1].text, QStringLiteral("已將色票顏色更改為「反相色」"));
}

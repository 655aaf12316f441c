// Keys of a menu bar's items before a focused edit's own editing keys, and
// the edit's keys where no item can run.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Eventually.h"
#include "platform/MenuShortcuts.h"

namespace {

// A window with a menu (one item in a sub-menu) and an edit the user typed
// "ab" into, its text selected.
struct Window
{
    explicit Window(const QKeySequence &key)
    {
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("menu"));
        item = menu->addMenu(QStringLiteral("sub"))->addAction(QStringLiteral("item"));
        item->setShortcut(key);
        item->setShortcutContext(Qt::ApplicationShortcut);
        new MenuShortcutPriority(window.menuBar());
        edit = new QLineEdit(&window);
        window.setCentralWidget(edit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        EXPECT_EVENTUALLY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("ab"));
        edit->selectAll();
    }

    QMainWindow window;
    QAction *item;
    QLineEdit *edit;
};

// The edit's own reading of each key: its undo (of all the typing), paste
// over the selection and copy of the selection.
struct KeyCase
{
    const char *name;
    QKeyCombination key;
    const char *ownText;
    const char *ownClipboard;
};

const KeyCase kKeys[] = {
    {"CtrlZ", Qt::CTRL | Qt::Key_Z, "", "clip"},
    {"ShiftIns", Qt::SHIFT | Qt::Key_Insert, "clip", "clip"},
    {"CtrlIns", Qt::CTRL | Qt::Key_Insert, "ab", "ab"},
};

enum class Item { Enabled, Disabled, Hidden };

struct Case
{
    KeyCase key;
    Item item;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.key.name << "/" << static_cast<int>(c.item);
}

class MenuShortcutPriorityTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(MenuShortcutPriorityTest, TheItemRunsWhereItCanElseTheEditKeepsItsKey)
{
    const Case &c = GetParam();
    Window w(QKeySequence(c.key.key));
    w.item->setEnabled(c.item != Item::Disabled);
    w.item->setVisible(c.item != Item::Hidden);
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    QSignalSpy ran(w.item, &QAction::triggered);

    QTest::keyClick(w.edit, c.key.key.key(), c.key.key.keyboardModifiers());

    if (c.item == Item::Enabled) {
        EXPECT_EQ(ran.count(), 1);
        EXPECT_EQ(w.edit->text().toStdString(), "ab");
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "clip");
    } else {
        EXPECT_EQ(ran.count(), 0);
        EXPECT_EQ(w.edit->text().toStdString(), c.key.ownText);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.key.ownClipboard);
    }
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const KeyCase &key : kKeys)
        for (Item item : {Item::Enabled, Item::Disabled, Item::Hidden})
            cases.push_back({key, item});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    static const char *const states[] = {"Enabled", "Disabled", "Hidden"};
    return std::string(info.param.key.name) + states[static_cast<int>(info.param.item)];
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuShortcutPriorityTest, ::testing::ValuesIn(AllCases()), CaseName);

TEST(MenuShortcutPriority, ActsInEveryWindowOfTheApplication)
{
    // The key of the main window's menu, pressed in an edit of another
    // window of the program.
    Window w(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QWidget other;
    auto *edit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("xy"));
    QSignalSpy ran(w.item, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran.count(), 1);
    EXPECT_EQ(edit->text().toStdString(), "xy");

    // Keys no item carries stay the edit's.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text().toStdString(), "");
}

} // namespace

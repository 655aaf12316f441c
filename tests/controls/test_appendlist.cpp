/*
 * Tests AppendListToMainSwatch, which copies the lines of one list into a swatch list it is
 * handed. Each test builds its lists with ListOf, passes one list and a target to the function,
 * and compares the target's lines with the expected ones. The fixture hooks a fresh, empty list
 * into a FakeMainForm as its main list. That lets tests check that the function writes only to the
 * list it is given and never asks for input. None of the lists here are shown.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/ColorList_Frame.h"
#include "platform/core/LineFile.h"
#include "support/FakeMainForm.h"

namespace {

// Builds an unshown list by appending each line in order; an index of -1 makes InsertLine append.
std::unique_ptr<TColorList> ListOf(const QStringList &lines)
{
    auto list = std::make_unique<TColorList>();
    for (const QString &line : lines)
        list->InsertLine(line, -1);
    return list;
}

class AppendListToMainSwatchTest : public ::testing::Test
{
protected:
    // Every test starts with an empty main list; the fake main window holds only a raw pointer to
    // it, and the fixture owns it.
    void SetUp() override
    {
        mainList = ListOf({});
        main.mainList = mainList.get();
    }

    FakeMainForm main;
    std::unique_ptr<TColorList> mainList;
};

TEST_F(AppendListToMainSwatchTest, EachKindOfLineAddsItsKind)
{
    // Each case gives the source lines and the lines the emptied main list must hold after they
    // are appended.
    struct Case
    {
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {{}, {}},
        {{"-", "16777215", " note"}, {"-", "16777215", " note"}},
        {{"note"}, {" note"}},                          // a label the program did not make gets its space
        {{"  two spaces", " "}, {"  two spaces", " "}},  // labels stand as they are
        {{"99999999999", "16777216"}, {"99999999999", "16777216"}},  // digits but no colour: as they stand
        {{"", "0", ""}, {"0"}},                         // empty lines are skipped
        {{"0000255"}, {"255"}},                         // a colour is added as a colour
    };
    for (const Case &c : cases) {
        // ClearAll(false) empties the list without asking a question, so cases don't leak into
        // each other.
        mainList->ClearAll(false);
        const auto list = ListOf(c.lines);
        AppendListToMainSwatch(list.get(), *mainList);
        EXPECT_EQ(mainList->Lines(), c.expected) << c.lines.join(QLatin1Char('|')).toStdString();
        // The source list must come through unchanged.
        EXPECT_EQ(list->Lines(), c.lines);
    }
    // No case may prompt for a label.
    EXPECT_TRUE(main.inputs.Calls().isEmpty());
}

TEST_F(AppendListToMainSwatchTest, LinesLandWhereTheMainListPutsThem)
{
    mainList->InsertLine("1", -1);
    mainList->InsertLine("2", -1);
    mainList->SetItemIndex(0);
    const auto list = ListOf({"3", "-", " a"});
    AppendListToMainSwatch(list.get(), *mainList);
    EXPECT_EQ(mainList->Lines(), (QStringList{"1", "-", "2", "3", " a"}))
        << "separators after the selected line, the rest at the end";
}

TEST_F(AppendListToMainSwatchTest, AppendingTheMainListToItselfEnds)
{
    mainList->InsertLine("1", -1);
    mainList->InsertLine(" a", -1);
    // Appending a list to itself copies only the two lines it held at the start, so the loop ends
    // with each line twice.
    AppendListToMainSwatch(mainList.get(), *mainList);
    EXPECT_EQ(mainList->Lines(), (QStringList{"1", " a", "1", " a"}));
}

TEST_F(AppendListToMainSwatchTest, SavesThroughTheMainList)
{
    QTemporaryDir dir;
    // Naming the main list's file lets the automatic save write the appended lines, which are then
    // read back.
    mainList->SetFileName(dir.filePath(QStringLiteral("main.color")));
    const auto list = ListOf({"5", " b"});
    AppendListToMainSwatch(list.get(), *mainList);
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(mainList->FileName(), saved));
    EXPECT_EQ(saved, (QStringList{"5", " b"}));
}

TEST_F(AppendListToMainSwatchTest, WritesToTheListItIsHanded)
{
    const auto other = ListOf({"7"});
    const auto list = ListOf({"1"});
    // The target parameter is written to, not main.mainList; a null source then leaves the target
    // as it was.
    AppendListToMainSwatch(list.get(), *other);
    EXPECT_EQ(other->Lines(), (QStringList{"7", "1"}));
    EXPECT_TRUE(mainList->Lines().isEmpty()) << "the main window's list is not fetched again";
    AppendListToMainSwatch(nullptr, *other);
    EXPECT_EQ(other->Lines(), (QStringList{"7", "1"}));
}

TEST(AppendListToMainSwatchAlone, NothingIsAddedWithoutAMainList)
{
    const auto list = ListOf({"1"});
    FakeMainForm main;  // a main window without a list
    bool called = false;
    // With no list on the main window, AddToCurrentSwatch returns false and never runs the
    // callback, so nothing is copied.
    EXPECT_FALSE(main.AddToCurrentSwatch([&](TColorList &swatches) {
        called = true;
        AppendListToMainSwatch(list.get(), swatches);
    }));
    EXPECT_FALSE(called);
    EXPECT_EQ(list->Lines(), QStringList{"1"});
}

}  // namespace

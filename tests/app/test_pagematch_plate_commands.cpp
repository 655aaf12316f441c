// The page-matching and mixing-plate windows from the main window: their
// commands in "工具", the page following the real colour broadcast and the
// random-colour command, a drag from the current-colour panel to the plate,
// and the page window closed by the settings' save at shut-down.
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "ColorDrops.h"
#include "ScriptedDrags.h"
#include "SettingsTesting.h"
#include "platform/Shape.h"
#include "tools/frmPageMatch.h"
#include "tools/frmPlate.h"

namespace {

// Adds clean-up of the two tool windows to the settings fixture. The windows are held in the
// guarded pointers PageMatchForm and PlateForm, not in the fixture, so each test can leave them
// built, unbuilt or already gone.
class ToolCommandsTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        // Deleting through a guarded pointer that is null (never built, or already deleted)
        // deletes nothing. Both windows therefore go before the base tear-down in every test.
        delete PageMatchForm.data();
        delete PlateForm.data();
        SettingsTest::TearDown();
    }

    // Gives the colour the page's Shape2 is expected to show. The current colour is split into
    // RGB, converted to HSB and back, then rejoined. Any rounding from that round trip is part of
    // the expectation, instead of comparing against the raw colour.
    static TColor Header(TColor current)
    {
        int r, g, b, h, s, v;
        TColorModel::SplitColor(current, r, g, b);
        TColorModel::RgbToHsb(r, g, b, h, s, v);
        TColorModel::HsbToRgb(h, s, v, r, g, b);
        return TColorModel::MakeColor(r, g, b);
    }
};

} // namespace

// Each row pairs a "工具" command with its caption and a reader of the window's guarded pointer. The
// reader lets the test see whether a window exists before and after each trigger.
TEST_F(ToolCommandsTest, ToolsMenuOpensEachWindowOnce)
{
    const struct
    {
        QAction *command;
        const char *caption;
        std::function<QWidget *()> open;
    } commands[] = {
        {form->N28, "版面配色工具", [] { return static_cast<QWidget *>(PageMatchForm.data()); }},
        {form->N64, "調色盤工具", [] { return static_cast<QWidget *>(PlateForm.data()); }},
    };
    for (const auto &c : commands) {
        EXPECT_TRUE(form->MenuTools->actions().contains(c.command));
        EXPECT_EQ(c.command->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.open(), nullptr) << "nothing is built before its command";
        c.command->trigger();
        QWidget *window = c.open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // A second trigger must bring back the same window, not build another one.
        c.command->trigger();
        EXPECT_EQ(c.open(), window);
    }
    EXPECT_TRUE(form->isEnabled()) << "the main window stays usable";
}

TEST_F(ToolCommandsTest, ThePageFollowsTheCurrentColourWhileTicked)
{
    // The current colour starts at black, so setting blue later is a real change the page has to
    // follow.
    form->FColor.SetColor(0x000000);
    form->N28->trigger();
    TPageMatchForm *page = PageMatchForm;
    // A space on the focused check box ticks it, which switches on following the current colour.
    QTest::keyClick(page->CheckBox1, Qt::Key_Space);

    form->FColor.SetRGB(0, 0, 255);
    EXPECT_EQ(page->Shape2->BrushColor(), Header(form->FColor.GetColor()));

    // SpeedButton17 is the random-colour command. The current colour must move away from blue, and
    // the ticked page must follow the new value.
    QTest::mouseClick(page->SpeedButton17, Qt::LeftButton);
    EXPECT_NE(form->FColor.GetColor(), TColorModel::MakeColor(0, 0, 255));
    EXPECT_EQ(page->Shape2->BrushColor(), Header(form->FColor.GetColor()));

    // A second space unticks the box. After that, a change of the current colour must leave Shape2
    // as it was.
    QTest::keyClick(page->CheckBox1, Qt::Key_Space);
    const TColor kept = page->Shape2->BrushColor();
    form->FColor.SetRGB(0, 200, 0);
    EXPECT_EQ(page->Shape2->BrushColor(), kept);
}

TEST_F(ToolCommandsTest, TheCurrentColourDragsOntoThePlate)
{
    ScriptedDrags drags;
    form->FColor.SetRGB(10, 20, 30);
    form->N64->trigger();
    TPlateForm *plate = PlateForm;
    // The drop is sent from inside the drag, because the drag only lasts while PressAndMove runs.
    drags.whileDragging = [plate](const QMimeData *data) { SendDrop(plate->Shape1, data); };
    // Pressing and moving on Panel8, the current-colour panel, starts a drag whose data carries
    // RGB 10, 20, 30 to the plate.
    PressAndMove(form->Panel8, QPoint(5, 5));
    EXPECT_EQ(plate->Shape1->BrushColor(), TColorModel::MakeColor(10, 20, 30));
}

TEST_F(ToolCommandsTest, SavingTheSettingsClosesThePageWindowOnlyWhenItWrites)
{
    form->N28->trigger();
    PageMatchForm->move(150, 120);
    const QPoint placed = PageMatchForm->pos();

    // No settings file: refused, nothing written, the window stays.
    messages.Answer(IDOK);
    form->SaveConfig();
    EXPECT_EQ(messages.Calls().size(), 1);
    EXPECT_FALSE(QFile::exists(ConfigFile()));
    EXPECT_TRUE(PageMatchForm && PageMatchForm->isVisible());

    // Once a file with the [config] and [note] sections exists, the save writes without a further
    // message box.
    WriteSettings("[config]\r\n[note]\r\n");
    form->SaveConfig();
    EXPECT_EQ(messages.Calls().size(), 1);
    EXPECT_FALSE(PageMatchForm->isVisible());
    // The window is only hidden at first. Flushing the deferred deletes is what finally destroys
    // it and nulls the guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PageMatchForm.isNull());
    // The position read before the save is what gets written under [note] as PageMatchFormX and
    // PageMatchFormY.
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("PageMatchFormX")), QString::number(placed.x()));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("PageMatchFormY")), QString::number(placed.y()));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("LastWebPalette")), QStringLiteral("1"))
        << "the save goes on after the window";
}

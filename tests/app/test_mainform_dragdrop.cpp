// Colour drag and drop in the main window: what each kind of source carries,
// drops on the current-colour and gradient panels, refused drops (other
// programs' data, unknown sources, lines that are no colour), and deleting a
// line of the current swatch list by dropping it on the delete button.
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "ColorDrops.h"
#include "ScriptedDrags.h"
#include "SettingsTesting.h"
#include "controls/ColorDrag.h"
#include "controls/ColorDragSource.h"
#include "controls/ColorList_Frame.h"
#include "controls/ColorList_ListBox.h"
#include "platform/core/ColorConvert.h"
#include "platform/core/LineFile.h"
#include "platform/Shape.h"

namespace {

// Five lines: two colours (255 and 65280), a separator "-", a label line that starts with a space,
// and 16777216, which is 0x1000000, one past the largest 24-bit colour.
const QStringList kLines = {QStringLiteral("255"), QStringLiteral("-"), QStringLiteral(" 標籤"),
                            QStringLiteral("16777216"), QStringLiteral("65280")};

// A main window whose current swatch list holds kLines.
class DragDropTest : public SettingsTest
{
protected:
    // Writes the list before Restart, so the new main window loads it as its current list. The
    // test asserts that it did.
    void SetUp() override
    {
        SettingsTest::SetUp();
        QDir().mkpath(ColorsFolder());
        ASSERT_TRUE(WriteLineFile(ListFile(), kLines));
        Restart();
        ASSERT_EQ(form->ColorList1->Lines(), kLines);
    }

    static QString ListFile() { return ColorsFolder() + QStringLiteral("drag.color"); }

    // The payload of the drag that dragging `source` from `at` starts.
    std::optional<ColorDragPayload> DragFrom(QWidget *source, QPoint at)
    {
        const qsizetype before = drags.Started().size();
        PressAndMove(source, at);
        if (drags.Started().size() != before + 1)
            return std::nullopt;
        return ReadColorDragData(drags.Started().last().get());
    }

    // Starts the drag at the centre of the line's rectangle in the list box's viewport, which is
    // the widget that receives mouse events.
    std::optional<ColorDragPayload> DragLine(int line)
    {
        TColorListView *box = form->ColorList1->ListBox;
        const QRect rect = box->visualRect(box->model()->index(line, 0));
        return DragFrom(box->viewport(), rect.center());
    }

    // Records every drag that starts. Its whileDragging callback runs while a drag is in flight,
    // which is where the tests below drop the drag's data.
    ScriptedDrags drags;
};

TEST_F(DragDropTest, EachSourceCarriesItsColour)
{
    form->Panel9->SetColor(0x0000AA);
    form->PageControl1->setCurrentIndex(3);
    // HSB (120, 100, 100) is pure green, the colour that Panel8 and shpRingColor1 are expected to
    // carry.
    form->FColor.SetHSB(120, 100, 100);

    QLabel label(QStringLiteral("文字"));
    QPalette labelColours = label.palette();
    // Both labels use one palette. The Label kind carries the text colour 0x00CC00, and the
    // StaticText kind carries the background colour 0x3300DD.
    labelColours.setColor(QPalette::WindowText, ToQColor(0x00CC00));
    labelColours.setColor(QPalette::Window, ToQColor(0x3300DD));
    label.setPalette(labelColours);
    QLabel staticText(QStringLiteral("底色"));
    staticText.setPalette(labelColours);
    // A shape with no fill and a hatched shape both carry clNone, not a colour.
    TShape clear;
    clear.SetNoFill();
    clear.resize(20, 20);
    TShape hatched;
    hatched.SetHatch(0x000000);
    hatched.resize(20, 20);
    SetAutomaticColorDrag(&label, TColorDragKind::Label);
    SetAutomaticColorDrag(&staticText, TColorDragKind::StaticText);
    SetAutomaticColorDrag(&clear, TColorDragKind::Shape);
    SetAutomaticColorDrag(&hatched, TColorDragKind::Shape);

    const struct
    {
        QWidget *source;
        QString className;
        TColor color;
    } cases[] = {
        {form->Panel8, kDragPanel, TColorModel::MakeColor(0, 255, 0)},
        {form->Panel9, kDragPanel, 0x0000AA},
        {form->Panel10, kDragPanel, 0xFFFFFF},
        {form->shpRingColor1, kDragShape, TColorModel::MakeColor(0, 255, 0)},
        {&clear, kDragShape, clNone},
        {&hatched, kDragShape, clNone},
        {&label, kDragLabel, 0x00CC00},
        {&staticText, kDragStaticText, 0x3300DD},
    };
    for (const auto &tc : cases) {
        // Every source is dragged from the same point (5, 5).
        const auto payload = DragFrom(tc.source, QPoint(5, 5));
        ASSERT_TRUE(payload) << tc.source->objectName().toStdString();
        EXPECT_EQ(payload->className, tc.className) << tc.source->objectName().toStdString();
        EXPECT_EQ(payload->color, tc.color) << tc.source->objectName().toStdString();
    }
}

TEST_F(DragDropTest, ListLinesCarryTheirColourOrNone)
{
    const TColor expected[] = {255, clNone, clNone, clNone, 65280};
    for (int line = 0; line < kLines.size(); ++line) {
        const auto payload = DragLine(line);
        ASSERT_TRUE(payload) << line;
        EXPECT_EQ(payload->className, kDragListBox);
        // A line's drag carries the list's tag and the line's index as well as its class name.
        EXPECT_EQ(payload->tag, kMainListTag);
        EXPECT_EQ(payload->line, line);
        EXPECT_EQ(form->GetDragSourceColor(drags.Started().last().get()), expected[line]) << line;
    }
}

TEST_F(DragDropTest, AClickWithoutMovingIsNoDrag)
{
    form->Panel9->SetColor(0x0000AA);
    // Pressing and releasing without moving starts no drag, and the click takes the panel's colour
    // instead.
    QTest::mouseClick(form->Panel9, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(drags.Started().isEmpty());
    EXPECT_EQ(form->FColor.GetColor(), 0x0000AA) << "a click takes the panel's colour";
}

TEST_F(DragDropTest, DropsOnTheCurrentColourPanel)
{
    // Text from another program is refused even when it reads as a colour.
    auto plainText = std::make_unique<QMimeData>();
    plainText->setText(QStringLiteral("#FF0000"));
    const struct
    {
        const char *what;
        std::unique_ptr<QMimeData> data;
        bool entered;
        TColor after;
    } cases[] = {
        {"a panel", Payload(kDragPanel, 0x00FF00), true, 0x00FF00},
        {"a separator line", Payload(kDragListBox, clNone), true, 0x123456},
        {"a clear shape", Payload(kDragShape, clNone), true, 0x123456},
        {"a digit line beyond the colours", Payload(kDragListBox, 0x1000000), true, 0x123456},
        {"an unknown source", Payload(QStringLiteral("TEdit"), 0x0000FF), false, 0x123456},
        {"another program's text", std::move(plainText), false, 0x123456},
    };
    for (const auto &tc : cases) {
        // The colour is reset before every case, so each case starts from 0x123456.
        form->FColor.SetColor(0x123456);
        const DropResult result = SendDrop(form->Panel8, tc.data.get());
        EXPECT_EQ(result.entered, tc.entered) << tc.what;
        EXPECT_EQ(result.dropped, tc.entered) << tc.what;
        EXPECT_EQ(form->FColor.GetColor(), tc.after) << tc.what;
    }
}

TEST_F(DragDropTest, DropsOnTheGradientPanelsRepaintTheStrip)
{
    form->FColor.SetColor(0x123456);
    EXPECT_TRUE(SendDrop(form->Panel9, Payload(kDragPanel, 0x0000FF).get()).dropped);
    EXPECT_TRUE(SendDrop(form->Panel10, Payload(kDragShape, 0xFF0000).get()).dropped);
    EXPECT_EQ(form->Panel9->Color(), 0x0000FF);
    EXPECT_EQ(form->Panel10->Color(), 0xFF0000);
    // In this code the TColor 0x0000FF paints as qRgb(255, 0, 0). The strip starts with Panel9's
    // colour in its top row and reaches (127, 0, 127) by row 24 on its way to Panel10. Alpha is
    // masked off before comparing.
    const QImage strip = form->ImageGradually->grab().toImage();
    EXPECT_EQ(strip.pixel(5, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(strip.pixel(5, 24) & 0xFFFFFF, qRgb(127, 0, 127) & 0xFFFFFF);
    EXPECT_EQ(form->FColor.GetColor(), 0x123456) << "the current colour stays";

    // Nothing that is no colour reaches a gradient panel.
    SendDrop(form->Panel9, Payload(kDragListBox, clNone).get());
    EXPECT_EQ(form->Panel9->Color(), 0x0000FF);
}

TEST_F(DragDropTest, DraggingTheCurrentColourOntoPanels)
{
    form->FColor.SetColor(0x336699);
    // The drag's own data is dropped on Panel10 while the drag is still in flight, as a real drag
    // and drop would deliver it.
    drags.whileDragging = [this](const QMimeData *data) { SendDrop(form->Panel10, data); };
    PressAndMove(form->Panel8, QPoint(10, 10));
    EXPECT_EQ(form->Panel10->Color(), 0x336699);
    EXPECT_EQ(form->FColor.GetColor(), 0x336699);

    // Onto itself: the same colour is set again; the history drops the repeat.
    const QStringList history = HistoryBox();
    notifications = 0;
    drags.whileDragging = [this](const QMimeData *data) { SendDrop(form->Panel8, data); };
    PressAndMove(form->Panel8, QPoint(10, 10));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(HistoryBox(), history);
}

TEST_F(DragDropTest, ALineDroppedOnTheDeleteButtonIsDeletedWithoutAsking)
{
    drags.whileDragging = [this](const QMimeData *data) {
        EXPECT_TRUE(SendDrop(form->ToolButton9, data).dropped);
    };
    ASSERT_TRUE(DragLine(1));
    QStringList expected = kLines;
    expected.removeAt(1);
    EXPECT_EQ(form->ColorList1->Lines(), expected);
    QStringList file;
    ASSERT_TRUE(ReadLineFile(ListFile(), file));
    EXPECT_EQ(file, expected) << "the list saves itself";
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(DragDropTest, OnlyLinesOfTheCurrentListCanBeDeletedByDropping)
{
    const struct
    {
        const char *what;
        std::unique_ptr<QMimeData> data;
    } cases[] = {
        {"a tool window's line", Payload(kDragListBox, 255, 0, 0)},
        {"a panel tagged as the list", Payload(kDragPanel, 255, kMainListTag, 0)},
        {"another program's text", std::make_unique<QMimeData>()},
    };
    // A line is selected before the drops, so the refusals cannot come only from an empty
    // selection.
    form->ColorList1->SetItemIndex(0);
    for (const auto &tc : cases) {
        const DropResult result = SendDrop(form->ToolButton9, tc.data.get());
        EXPECT_FALSE(result.entered) << tc.what;
        EXPECT_EQ(form->ColorList1->Lines(), kLines) << tc.what;
    }
}

} // namespace

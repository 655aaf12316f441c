#pragma once
// What the tool-window tests share: a stand-in main window with a current
// swatch list in a temporary folder, and the user's ways with result lists.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "Eventually.h"
#include "ToolHostTest.h"
#include "controls/ColorList_ListBox.h"
#include "core/SwatchLine.h"
#include "platform/core/LineFile.h"

namespace tool_testing {

using ::Hsb;
using ::Rgb;

inline TColor Grey(int level)
{
    return Rgb(level, level, level);
}

// The lines of a list read as colours; a line that is none fails the test.
inline QList<TColor> Colors(const TColorList *list)
{
    QList<TColor> colors;
    for (const QString &line : list->Lines()) {
        TColor color = clNone;
        EXPECT_TRUE(SwatchLineColor(line, color)) << "not a colour: " << line.toStdString();
        colors << color;
    }
    return colors;
}

inline QStringList Lines(const QList<TColor> &colors)
{
    QStringList lines;
    for (const TColor color : colors)
        lines << ColorLine(color);
    return lines;
}

inline QPoint LineCentre(const TColorList *list, int line)
{
    return list->ListBox->visualRect(list->ListBox->model()->index(line, 0)).center();
}

// A left click on a line, as the user selects it.
inline void ClickLine(TColorList *list, int line)
{
    QTest::mouseClick(list->ListBox->viewport(), Qt::LeftButton, {}, LineCentre(list, line));
}

// A right click on the list's lines: the menu it opens, which the test
// closes when done.
inline QMenu *OpenMenu(TColorList *list)
{
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->ListBox->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->ListBox->viewport(), &event);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Replaces the text of a field at once, as a paste over a selection does.
inline void PasteOver(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// A host with a current swatch list that saves itself to a temporary folder.
class ToolWindowTest : public ToolHostTest
{
protected:

    QStringList SavedSwatches() const
    {
        QStringList lines;
        ReadLineFile(swatches.FileName(), lines);
        return lines;
    }

    // Closing deletes the window once the event loop gets to it.
    template <typename Form>
    static void CloseAndWait(Form *form)
    {
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The current swatch list, by the name these tests give it.
    TColorList &swatches = list;
};

} // namespace tool_testing

#pragma once
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>

#include "Eventually.h"
#include "ToolHostTest.h"
#include "platform/core/IniFile.h"
#include "tools/ToolWindow.h"

// A tool window's test: the stand-in main window with a settings file and a
// current swatch list of the test's own.
class ToolFormTest : public ToolHostTest
{
protected:
    // The current colour as the main window has it after a change: the
    // model and the current-colour panel.
    void SetCurrentColor(TColor color)
    {
        host.model.SetColor(color);
        host.currentPanelColor = color;
    }

    // Opens the window the way its command does and waits until it is on
    // the screen.
    template <typename Form>
    static Form *OpenAndWait(QPointer<Form> &form)
    {
        Form *shown = ShowToolWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return shown;
    }

    // Chooses an item of a drop-down list with the arrow keys, as a user
    // does (each step is the user's choice).
    static void ChooseItem(QComboBox *box, int index)
    {
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // Closing deletes the window once the event loop gets to it.
    template <typename Form>
    static void CloseAndWait(QPointer<Form> &form)
    {
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(form.isNull());
    }

    int NoteKey(const QString &key, int fallback = -12345) const
    {
        return IniFile(host.configFile).ReadInteger(QStringLiteral("note"), key, fallback);
    }
};

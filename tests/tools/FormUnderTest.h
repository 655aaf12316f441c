#pragma once
// What the tool-window tests share: a host with a current swatch list that
// has a file, the window under test opened through its global pointer and
// deleted afterwards, and a few ways of driving widgets as a user does.
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "ToolHostTest.h"
#include "platform/core/LineFile.h"
#include "tools/ToolWindow.h"

template <typename Form>
class FormUnderTest : public ToolHostTest
{
protected:
    explicit FormUnderTest(QPointer<Form> &global) : global_(global) {}

    void TearDown() override { delete global_.data(); }

    Form *Open()
    {
        Form *form = ShowToolWindow(global_);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // The current list's file holds these lines, and the list shows them.
    void SetList(const QStringList &lines)
    {
        ASSERT_TRUE(WriteLineFile(list.FileName(), lines));
        ASSERT_TRUE(list.LoadFromFile(list.FileName()));
    }

    QByteArray ListFileBytes() const
    {
        QFile file(list.FileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Closing deletes the window once the event loop gets to it.
    void CloseAndWait(QWidget *closer = nullptr)
    {
        if (closer)
            QTest::mouseClick(closer, Qt::LeftButton);
        else
            global_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QPointer<Form> &global_;
};

// Picks the item with the arrow keys, as a user does with a closed drop-down
// list; each step is a choice of the user.
inline void Choose(QComboBox *box, int index)
{
    ASSERT_TRUE(box->isEnabled());
    for (int steps = 0; box->currentIndex() != index && steps < box->count(); ++steps)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), index);
}

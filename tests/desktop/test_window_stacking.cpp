// Questions and dialogs come up above the program's on-top tool windows and
// take the focus, whichever window asked; the window manager's stacking
// order and focus are read from the X server.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "DesktopTesting.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"

namespace {

class OnTopWindows : public ToolWindowTest
{
protected:
    // Shows a question while `from` is active; it must come up above the
    // tool window and the main window and take the focus.
    void ExpectQuestionOnTop(QWidget *tool, QWidget *from)
    {
        ASSERT_TRUE(Activate(from));
        QString last;
        const bool seen = WhileWaiting(
            [] { ShowMessageBox(QStringLiteral("確定要刪除嗎？"), QString(), MB_YESNO | MB_ICONQUESTION); },
            [&](QWidget *modal) {
                last = Standing(modal, {tool, form.get()});
                if (!last.isEmpty())
                    return false;
                static_cast<QDialog *>(modal)->done(0);
                return true;
            });
        EXPECT_TRUE(seen) << "the question stood " << last.toStdString();
    }
};

TEST_P(OnTopWindows, AQuestionComesUpAboveItAndTakesTheFocus)
{
    QWidget *tool = Open();
    ASSERT_NE(tool, nullptr);
    // Over the main window, as such windows usually stand.
    ASSERT_TRUE(DragFrameTo(tool, Frame(form.get()).topLeft() + QPoint(40, 40)));
    {
        SCOPED_TRACE("asked from the tool window");
        ExpectQuestionOnTop(tool, tool);
    }
    {
        SCOPED_TRACE("asked from the main window");
        ExpectQuestionOnTop(tool, form.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OnTopWindows, ::testing::ValuesIn(kPlacedWindows), ToolWindowName);

// The colour-blind view's save dialog, and the question it asks before it
// replaces a file: both above the view, with the focus; No goes back to the
// dialog, which then still stands above the view.
TEST_F(DesktopTest, TheSaveDialogAndItsQuestionStandAboveTheColourBlindView)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("已有.bmp"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    file.close();

    form->N22->trigger();
    ASSERT_TRUE(BlindForm && WaitFramed(BlindForm));
    BlindForm->PageControl1->setCurrentIndex(1);
    form->SaveDialog().InitialDir = folder.path();

    enum Step { DialogFirst, Question, DialogAgain, Done } step = DialogFirst;
    QString last;
    WhileWaiting([&] { BlindForm->SpeedButton2->click(); },
                 [&](QWidget *modal) {
                     last = Standing(modal, {BlindForm.data(), form.get()});
                     if (!last.isEmpty())
                         return false;
                     auto *dialog = qobject_cast<QFileDialog *>(modal);
                     if (dialog && step == DialogFirst) {
                         // Typed into the name field, as a user does.
                         auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                         if (!name)
                             return false;
                         name->setText(existing);
                         step = Question;
                         static_cast<QDialog *>(dialog)->accept();
                     } else if (qobject_cast<QMessageBox *>(modal) && step == Question) {
                         EXPECT_NE(static_cast<QMessageBox *>(modal)->text().indexOf(QStringLiteral("已有.bmp")), -1);
                         step = DialogAgain;
                         static_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click();
                     } else if (dialog && step == DialogAgain) {
                         step = Done;
                         dialog->reject();
                         return true;
                     }
                     return false;
                 });
    EXPECT_EQ(step, Done) << "stopped with the waiting window " << last.toStdString();
    EXPECT_TRUE(BlindForm->Edit2->text().isEmpty());
}

} // namespace

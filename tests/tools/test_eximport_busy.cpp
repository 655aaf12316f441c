// The export/import wizard while a long export or import runs: the work
// runs off the GUI thread, the wizard shows the busy cursor and stays open,
// the list and its file stay as they are until the work is done, and then
// everything ends as it would have without the wait.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

#include "FormUnderTest.h"
#include "core/ExchangeTesting.h"
#include "platform/BusyWork.h"
#include "tools/frmExImPort.h"

using namespace exchange_testing;

namespace {

// The four lines the list starts with in each test: two colour lines, a "-" line and a text line
// with a leading space. The export's output is compared with what these produce, and the import
// checks that they stay unchanged until the read ends.
const QStringList kLines{ColourLine(255, 128, 0), QStringLiteral("-"), QStringLiteral(" Spring"), ColourLine(1, 2, 3)};

class ExImPortBusyTest : public FormUnderTest<TExImPortForm>
{
protected:
    ExImPortBusyTest() : FormUnderTest(ExImPortForm) {}

    void SetUp() override
    {
        FormUnderTest::SetUp();
        SetList(kLines);
        // The gate sets reached and then blocks on the promise, so the work stops there until
        // FinishWatching calls set_value. reached is atomic because the gate and the timer that
        // polls it may run on different threads.
        SetBusyWorkGate([this] {
            reached = true;
            release.get_future().wait();
        });
    }
    void TearDown() override
    {
        // Clearing the gate first keeps later work from blocking on a promise that nobody fulfils
        // any more.
        SetBusyWorkGate({});
        FormUnderTest::TearDown();
    }

    // Goes to the last page with the format and path chosen.
    TExImPortForm *ToLastPage(qint16 mode, const QString &format, const QString &path)
    {
        TExImPortForm *form = ShowToolWindow(ExImPortForm, mode);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        // value(0) yields nullptr when no item matches, so an unknown format leaves nothing
        // selected rather than indexing an empty list.
        form->ListBox1->setCurrentItem(form->ListBox1->findItems(format, Qt::MatchExactly).value(0));
        form->Button2Click();
        form->EditPath->setText(path);
        // An import takes one more Button2Click after the path than an export does, so in both
        // modes the next click on Button2 starts the work.
        if (mode == TExImPortForm::ModeImport)
            form->Button2Click();
        return form;
    }

    // Runs `look` once the work is held, in the loop the wizard waits in,
    // then lets the work go on; then finishes.
    void FinishWatching(TExImPortForm *form, const std::function<void()> &look)
    {
        QTimer watcher;
        watcher.setInterval(1);
        // The click below comes back only once the wizard stops waiting, so the checks cannot
        // simply follow it. The timer fires every millisecond inside the event loop the wizard
        // waits in, and acts once the gate has been reached.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!reached)
                return;
            // Stopping first keeps a later tick from calling look() and set_value() again; a
            // second set_value on the same promise would throw.
            watcher.stop();
            looked = true;
            look();
            release.set_value();
        });
        watcher.start();
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        // looked stays false if the click came back without the gate being reached, and in that
        // case none of the checks in look() ran.
        EXPECT_TRUE(looked);
    }

    bool BusyCursor() const
    {
        // overrideCursor() is null when no override is set, hence the check before shape().
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }

    std::atomic<bool> reached{false};
    std::promise<void> release;
    bool looked = false;
};

} // namespace

TEST_F(ExImPortBusyTest, ExportRunsWhileTheWizardWaitsBusy)
{
    const QString target = dir.filePath(QStringLiteral("out.css"));
    TExImPortForm *form = ToLastPage(TExImPortForm::ModeExport, QStringLiteral("CSS"), target);
    FinishWatching(form, [&] {
        EXPECT_TRUE(BusyCursor());
        // close() returns false while the work is held, and the window stays visible.
        EXPECT_FALSE(form->close()) << "not closed under the work";
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(host.messages.Calls().isEmpty());
    });
    EXPECT_FALSE(BusyCursor());
    // After a successful export the wizard is gone: either its pointer is already null or the
    // window is hidden.
    EXPECT_TRUE(!ExImPortForm || !ExImPortForm->isVisible());
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    // Only the two colour lines produce CSS, each as a class named by its hex value: 255, 128, 0
    // becomes "._FF8000" with "Color: #FF8000;". The "-" and text lines add nothing, and the lines
    // end in CR LF.
    EXPECT_EQ(FileBytes(target), CrLfText({QStringLiteral("._FF8000 {"), QStringLiteral("    Color: #FF8000;"),
                                           QStringLiteral("}\n"), QStringLiteral("._010203 {"),
                                           QStringLiteral("    Color: #010203;"), QStringLiteral("}\n")}));
}

TEST_F(ExImPortBusyTest, ImportAppendsOnlyOnceTheFileIsRead)
{
    const QString source = dir.filePath(QStringLiteral("in.act"));
    // Six bytes make two colours, 10,20,30 and 40,50,60, which the expected list at the end
    // appends after kLines.
    WriteBytes(source, Bytes({10, 20, 30, 40, 50, 60}));
    const QByteArray before = ListFileBytes();
    TExImPortForm *form = ToLastPage(TExImPortForm::ModeImport, QStringLiteral("ACT"), source);
    // RadioButton2 chooses appending to the list, as the expected result below shows.
    form->RadioButton2->setChecked(true);
    FinishWatching(form, [&] {
        EXPECT_TRUE(BusyCursor());
        // While the read is held, neither the list nor its file has changed yet.
        EXPECT_EQ(list.Lines(), kLines);
        EXPECT_EQ(ListFileBytes(), before);
    });
    EXPECT_FALSE(BusyCursor());
    EXPECT_TRUE(host.messages.Calls().isEmpty());
    const QStringList expected = kLines + QStringList{ColourLine(10, 20, 30), ColourLine(40, 50, 60)};
    EXPECT_EQ(list.Lines(), expected);
    EXPECT_EQ(ListFileBytes(), CrLfText(expected));
}

TEST_F(ExImPortBusyTest, AFailedExportTellsOnceTheWorkIsDone)
{
    const QString target = dir.filePath(QStringLiteral("out.aco"));
    TExImPortForm *form = ToLastPage(TExImPortForm::ModeExport, QStringLiteral("ACO"), target);
    QStringList many;
    // 70000 lines make this ACO export fail. The failure message has to wait for the work to end,
    // so look() must see no message yet.
    for (int i = 0; i < 70000; ++i)
        many << QStringLiteral("255");
    SetList(many);
    FinishWatching(form, [&] { EXPECT_TRUE(host.messages.Calls().isEmpty()); });
    ASSERT_EQ(host.messages.Calls().size(), 1);
    EXPECT_TRUE(host.messages.Calls()[0].text.startsWith(QStringLiteral("無法匯出檔案!!"))) << host.messages.Calls()[0].text.toStdString();
    // After the failure the wizard stays open and no file is left at the target.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The contrast checker and the colour-blind view with the real main window:
// their commands, pick mode from the checker with OK and Cancel, the main
// window given back by every way of closing the checker, the colour-blind
// view following typed colours but not a slider drag, and its step of the
// shut-down, with a conversion running or not.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>

#include "Eventually.h"
#include "ScriptedNameDialog.h"
#include "ScriptedPictureFiles.h"
#include "SettingsTesting.h"
#include "core/Unit_blind.h"
#include "platform/Shape.h"
#include "tools/frmBlind.h"
#include "tools/frmContrast.h"

namespace {

// Fixture for the contrast checker command. ContrastForm is read as a guarded pointer: it is
// tested with isNull and read with data(), and it becomes null once the checker has been deleted.
class ContrastCommandTest : public SettingsTest
{
protected:
    // Deleting through data() is harmless when the checker is already gone, because deleting a
    // null pointer does nothing. The checker is deleted before the base teardown runs.
    void TearDown() override
    {
        delete ContrastForm.data();
        SettingsTest::TearDown();
    }

    // Triggers N21 and returns whatever ContrastForm then holds. ADD_FAILURE marks the test failed
    // but lets it go on, so the caller may get null when no checker appeared or it never became
    // exposed.
    TContrastForm *OpenChecker()
    {
        form->N21->trigger();
        if (!ContrastForm || !QTest::qWaitForWindowExposed(ContrastForm.data()))
            ADD_FAILURE() << "the checker did not open";
        return ContrastForm;
    }

    // The state that both the checker's hold and pick mode must undo: the main window enabled, and
    // N18 and N21 enabled too.
    void ExpectMainWindowFree()
    {
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(form->N18->isEnabled());
        EXPECT_TRUE(form->N21->isEnabled());
    }
};

TEST_F(ContrastCommandTest, TheCommandOpensTheCheckerAndHoldsTheMainWindow)
{
    // Two different colours, so the checks below can tell which panel of the checker took which
    // source.
    form->FColor.SetColor(0x123456);
    form->Panel9->SetColor(0xABCDEF);
    TContrastForm *checker = OpenChecker();
    EXPECT_EQ(form->N21->text(), QStringLiteral("對比度工具"));
    // Panel1 starts from the current colour FColor, and Panel2 from the main window's Panel9.
    EXPECT_EQ(checker->Panel1->Color(), 0x123456);
    EXPECT_EQ(checker->Panel2->Color(), 0xABCDEF);
    // Qt disables every child of a disabled widget, so the checker being enabled shows it is not
    // parented to the main window.
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(checker->isEnabled()) << "a window of its own, not a child of the main window";
}

TEST_F(ContrastCommandTest, PickModeOkAndCancel)
{
    // The test starts from black on white.
    form->FColor.SetColor(0);
    form->Panel9->SetColor(0xFFFFFF);
    TContrastForm *checker = OpenChecker();

    // The background picked: the main window is lent, then held again.
    QTest::mouseClick(checker->Panel2, Qt::LeftButton);
    // Clicking Panel2 starts a pick: the checker hides and the main window is enabled again. N18
    // and N21 stay off, so the pick cannot open another tool window.
    EXPECT_FALSE(checker->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->N18->isEnabled());
    EXPECT_FALSE(form->N21->isEnabled());
    // Sets the colour to be picked, then clicks SpeedButton15, which acts as OK and hands the
    // colour back to the waiting Panel2.
    form->FColor.SetRGB(20, 255, 255);
    QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
    EXPECT_TRUE(checker->isVisible());
    // The contrast text is worked out again for the new background against the black foreground.
    // The main window is held again.
    EXPECT_EQ(checker->Panel2->Color(), TColorModel::MakeColor(20, 255, 255));
    EXPECT_EQ(checker->StaticText1->text(), QStringLiteral("對比度：70 %   強烈"));
    EXPECT_FALSE(form->isEnabled());

    // Cancelled: the foreground stays.
    QTest::mouseClick(checker->Panel1, Qt::LeftButton);
    // The colour is changed before clicking SpeedButton16 (Cancel). Panel1 still reading 0
    // afterwards shows the colour was thrown away and not applied.
    form->FColor.SetRGB(1, 2, 3);
    QTest::mouseClick(form->SpeedButton16, Qt::LeftButton);
    EXPECT_TRUE(checker->isVisible());
    EXPECT_EQ(checker->Panel1->Color(), 0);
    EXPECT_FALSE(form->isEnabled());

    checker->close();
    // close() only schedules the deletion; flushing the DeferredDelete events actually destroys
    // the checker, so the guarded pointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ContrastForm.isNull());
    ExpectMainWindowFree();
}

TEST_F(ContrastCommandTest, EveryWayOfClosingGivesTheMainWindowBack)
{
    // Scripts the new-list dialog: saving in the checker needs a list, and this dialog gives one.
    ScriptedNameDialog names;
    // Each lambda is one way of closing the checker: SpeedButton4, the window's own close,
    // SpeedButton2, and a close that follows a confirmed pick.
    const std::function<void(TContrastForm *)> ways[] = {
        [](TContrastForm *checker) { QTest::mouseClick(checker->SpeedButton4, Qt::LeftButton); },
        [](TContrastForm *checker) { checker->close(); },
        [](TContrastForm *checker) { QTest::mouseClick(checker->SpeedButton2, Qt::LeftButton); },
        // After a pick, as well.
        [this](TContrastForm *checker) {
            QTest::mouseClick(checker->Panel1, Qt::LeftButton);
            QTest::mouseClick(form->SpeedButton15, Qt::LeftButton);
            checker->close();
        },
    };
    int way = 0;
    for (const auto &close : ways) {
        // way++ inside the trace numbers the passes 0 to 3. The answer is built after that
        // increment, so the names run 配對1 to 配對4 and no two passes share a list name.
        SCOPED_TRACE(way++);
        // Saving needs a list: the new-list dialog gives one.
        names.Answer(QStringLiteral("配對%1").arg(way));
        close(OpenChecker());
        // Each pass must see the checker deleted and the main window fully free before the next
        // pass opens a new checker.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ContrastForm.isNull());
        ExpectMainWindowFree();
    }
}

// Fixture for the colour-blind view command. It also owns a temporary folder and the scripted
// picture reader that a conversion uses.
class BlindCommandTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        // BlindForm is deleted first, the same way ContrastForm is deleted in the checker fixture.
        delete BlindForm.data();
        SettingsTest::TearDown();
    }

    // Triggers N22 and returns BlindForm. The result may be null after a reported failure.
    TBlindForm *OpenView()
    {
        form->N22->trigger();
        if (!BlindForm || !QTest::qWaitForWindowExposed(BlindForm.data()))
            ADD_FAILURE() << "the view did not open";
        return BlindForm;
    }

    // A conversion whose source is still being read.
    void StartHeldConversion(TBlindForm *view)
    {
        // Creates an empty file, so the source path exists when the conversion starts.
        const QString source = dir.filePath(QStringLiteral("held.bmp"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Hold keeps the scripted reader from answering, so the conversion stays in progress until
        // Release is called.
        pictures.Hold();
        // The source and target fields are on TabSheet2, so that page is shown before the fields
        // are filled and SpeedButton3 starts the conversion.
        view->PageControl1->setCurrentWidget(view->TabSheet2);
        view->Edit1->setText(source);
        view->Edit2->setText(Target());
        QTest::mouseClick(view->SpeedButton3, Qt::LeftButton);
        // Waits until the reader has been asked for the source. That proves the conversion has
        // reached the read and is now blocked there, with its progress bar showing.
        ASSERT_EVENTUALLY(pictures.Paths().contains(source));
        ASSERT_TRUE(view->ProgressBar1->isVisible());
    }

    // The conversion's output path. The tests check that it is never written.
    QString Target() const { return dir.filePath(QStringLiteral("seen.bmp")); }

    QTemporaryDir dir;
    ScriptedPictureFiles pictures;
};

TEST_F(BlindCommandTest, TheCommandBesideTheChecker)
{
    // N22 must sit directly before N21 in the tools menu: its index plus one is the checker's
    // index.
    const QList<QAction *> items = form->MenuTools->actions();
    ASSERT_TRUE(items.contains(form->N22));
    EXPECT_EQ(items.indexOf(form->N22) + 1, items.indexOf(form->N21));
    EXPECT_EQ(form->N22->text(), QStringLiteral("色盲模擬工具"));
    TBlindForm *view = OpenView();
    // Unlike the checker, the view leaves the main window enabled.
    EXPECT_TRUE(form->isEnabled()) << "the main window stays usable";
    // Triggering N22 again reuses the view that is already open and does not create a second one.
    form->N22->trigger();
    EXPECT_EQ(BlindForm.data(), view) << "a second command shows the open one";
}

TEST_F(BlindCommandTest, TheViewFollowsTypedColoursButNotASliderDrag)
{
    form->FColor.SetRGB(0, 0, 0);
    TBlindForm *view = OpenView();
    EXPECT_EQ(view->Shape1->BrushColor(), 0);

    // Typing 255 into EditRed makes the current colour (255, 0, 0). Shape1 and Shape8 then each
    // show their own simulation of that red.
    Type(form->EditRed, QStringLiteral("255"));
    EXPECT_EQ(view->Shape1->BrushColor(), TColorModel::MakeColor(150, 135, 38));
    EXPECT_EQ(view->Shape8->BrushColor(), TColorModel::MakeColor(119, 68, 68));

    // While the green thumb is dragged the shapes keep the last refresh;
    // its release brings them up to date.
    form->PageControl1->setCurrentIndex(0);
    QWidget *thumb = form->ColorBarGreen->ColorPoint;
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(3, 2));
    // The move event is built by hand with LeftButton in its held buttons, so the thumb treats it
    // as a drag 100 pixels to the right of the press point.
    QMouseEvent move(QEvent::MouseMove, QPointF(3 + 100, 2), thumb->mapToGlobal(QPointF(3 + 100, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    const TColor dragged = form->FColor.GetColor();
    // The drag has already changed the current colour. Shape1 still showing the red's simulation
    // proves that the view skipped its refresh while the thumb was held.
    ASSERT_NE(dragged, TColorModel::MakeColor(255, 0, 0));
    EXPECT_EQ(view->Shape1->BrushColor(), TColorModel::MakeColor(150, 135, 38));
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(3 + 100, 2));
    TColor seen;
    // After the release, Shape1 matches SimulateColorBlind with mode 1 applied to the colour the
    // drag left. Its first argument, seen, receives a result, which is why it needs no starting
    // value.
    EXPECT_EQ(view->Shape1->BrushColor(), SimulateColorBlind(seen, form->FColor.GetColor(), 1));
}

TEST_F(BlindCommandTest, SavingTheSettingsClosesTheViewOnlyWhenTheyAreWritten)
{
    // No settings file: nothing is written, the view stays.
    TBlindForm *view = OpenView();
    view->move(70, 60);
    // The position is read back after the move and not assumed to be (70, 60), since the window
    // system may place the window elsewhere.
    const QPoint placed = view->pos();
    // There is no settings file, so SaveConfig writes nothing and leaves the view open.
    form->SaveConfig();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(BlindForm.isNull());
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(QFile::exists(ConfigFile()));

    // Written: it closes and writes its place.
    WriteSettings("[note]\r\n");
    form->SaveConfig();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(BlindForm.isNull());
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("BlindFormX")), QString::number(placed.x()));
    EXPECT_EQ(Value(QStringLiteral("note"), QStringLiteral("BlindFormY")), QString::number(placed.y()));
}

TEST_F(BlindCommandTest, ShutDownStopsAConversionInAnyCase)
{
    const struct
    {
        const char *what;
        bool settingsWritable;
    } cases[] = {{"settings written", true}, {"settings refused", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh main window for each case, so the first case's shutdown does not carry into the
        // second.
        Restart();
        if (c.settingsWritable)
            WriteSettings("[note]\r\n");
        TBlindForm *view = OpenView();
        StartHeldConversion(view);
        // Closing the main window runs the shutdown while the conversion is still blocked in its
        // read.
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.settingsWritable) {
            EXPECT_TRUE(BlindForm.isNull()) << "closed in the settings' step";
            EXPECT_NE(Value(QStringLiteral("note"), QStringLiteral("BlindFormX")), QStringLiteral("<absent>"));
        } else {
            ASSERT_FALSE(BlindForm.isNull());
            // Without settings, the view stays open, but its conversion is stopped: the progress
            // bar is hidden and SpeedButton3 is enabled again. The test then deletes the view
            // itself.
            EXPECT_FALSE(view->ProgressBar1->isVisible());
            EXPECT_TRUE(view->SpeedButton3->isEnabled());
            EXPECT_FALSE(QFile::exists(ConfigFile())) << "no position where no settings are written";
            delete view;
        }
        // The picture that arrives afterwards is dropped.
        TPictureResult late = TPictureResult::Accepted(QImage(2, 2, QImage::Format_RGB32));
        late.Format = TPictureFormat::Bmp;
        pictures.Answer(late);
        pictures.Release();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFile::exists(Target()));
        // Removes the source file and the settings, so the next case starts from no settings file.
        QFile::remove(dir.filePath(QStringLiteral("held.bmp")));
        RemoveSettings();
    }
}

} // namespace

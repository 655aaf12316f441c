// The shape every tool window has, shown on a minimal window: opened by a
// command against the host, it follows the current colour of the host's colour
// document, adds to the swatch list through the host, keeps its place in the
// settings file, a second command raises it, and closing it clears its
// pointer and its follower; its base takes the place before the first show,
// refreshes it at each show and lets it refuse a close. Tool-window tests
// copy this pattern.
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ToolFormTesting.h"
#include "controls/ColorList_Frame.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"
#include "platform/Widgets.h"
#include "tools/ToolHost.h"
#include "tools/ToolWindow.h"

namespace {

const QString kFormName = QStringLiteral("SampleForm");

class TSampleForm : public TToolWindow<QWidget>
{
public:
    explicit TSampleForm(TFormShow formShow = TFormShow::EveryShow)
        : TToolWindow({.formName = kFormName, .keepsPosition = true, .formShow = formShow})
    {
        resize(200, 100);
        Panel1 = new TColorPanel(this);
        Panel1->setGeometry(10, 10, 50, 50);
        SpeedButton1 = new QPushButton(QStringLiteral("存入色票"), this);
        SpeedButton1->setGeometry(70, 10, 100, 25);
        connect(SpeedButton1, &QPushButton::clicked, this, &TSampleForm::SpeedButton1Click);
    }

    TColorPanel *Panel1;
    QPushButton *SpeedButton1;
    // Where the window stood each time FormShow ran; whether it may close,
    // and how often FormClose ran.
    QList<QPoint> shownAt;
    bool mayClose = true;
    int closes = 0;

    void FormShow() override
    {
        shownAt.append(pos());
        Panel1->SetColor(ToolHost()->ColorDocument().Color());
    }
    void SpeedButton1Click()
    {
        ToolHost()->AddToCurrentSwatch([this](TColorList &list) { list.AddColor(Panel1->Color()); });
    }

protected:
    bool FormCloseQuery() override { return mayClose; }
    void FormClose() override
    {
        ++closes;
        TToolWindow::FormClose();
    }

private:
    TFollowing following_{ToolHost()->ColorDocument(), TFollowerKind::ColorInfo, [this] { FormShow(); }};
};

QPointer<TSampleForm> SampleForm;

// The stand-in main window, a settings file and a swatch list of the test's
// own come with ToolFormTest.
class ToolWindowPattern : public ToolFormTest
{
protected:
    void TearDown() override { delete SampleForm.data(); }
};

} // namespace

TEST_F(ToolWindowPattern, OpensFollowsAndAddsThroughTheHost)
{
    host.model.SetColor(0x0000FF);
    TSampleForm *form = ShowToolWindow(SampleForm);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->Panel1->Color(), 0x0000FF);

    // One change of the current colour reaches it.
    host.model.SetColor(0x123456);
    host.Broadcast();
    EXPECT_EQ(form->Panel1->Color(), 0x123456);

    // Its result goes to the current list, which is written once.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(list.Lines(), QStringList{QString::number(0x123456)});
    QStringList saved;
    ASSERT_TRUE(ReadLineFile(list.FileName(), saved));
    EXPECT_EQ(saved, list.Lines());
    EXPECT_TRUE(list.Document().AutoSaves());

    // Without a list, and the new-list dialog cancelled, nothing is added.
    host.swatchSelected = false;
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(host.newSwatchCalls, 1);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ToolWindowPattern, TakesItsPlaceBeforeItIsShownAndRefreshesAtEachShow)
{
    IniFile settings(host.configFile);
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("note"), kFormName + u'X', 140));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("note"), kFormName + u'Y', 90));
    TSampleForm *form = ShowToolWindow(SampleForm);
    EXPECT_EQ(form->objectName(), kFormName);
    ASSERT_EQ(form->shownAt.size(), 1);
    EXPECT_EQ(form->shownAt.at(0), QPoint(140, 90));

    // Shown again after hiding: refreshed, and still where the user left it.
    form->move(160, 100);
    form->hide();
    form->show();
    EXPECT_EQ(form->shownAt, QList<QPoint>({QPoint(140, 90), QPoint(160, 100)}));
}

TEST_F(ToolWindowPattern, AWindowClosedBeforeItWasShownKeepsTheStoredPlace)
{
    IniFile settings(host.configFile);
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("note"), kFormName + u'X', 140));
    ASSERT_TRUE(settings.WriteInteger(QStringLiteral("note"), kFormName + u'Y', 90));
    SampleForm = new TSampleForm;
    SampleForm->close();
    EXPECT_EQ(NoteKey(kFormName + u'X'), 140);
    EXPECT_EQ(NoteKey(kFormName + u'Y'), 90);
}

TEST_F(ToolWindowPattern, ARestoreFromMinimisedRefreshesOnlyAWindowThatAsksForIt)
{
    for (const auto &[formShow, refreshes] : {std::pair{TFormShow::EveryShow, 1}, {TFormShow::ProgramShows, 0}}) {
        TSampleForm *form = OpenNewToolWindow(SampleForm, formShow);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const qsizetype shown = form->shownAt.size();
        form->setWindowState(Qt::WindowMinimized);
        form->setWindowState(Qt::WindowNoState);
        EXPECT_EQ(form->shownAt.size(), shown + refreshes) << int(formShow);
        delete form;
    }
}

TEST_F(ToolWindowPattern, ACloseTheQueryRefusesLeavesTheWindowAsItIs)
{
    TSampleForm *form = ShowToolWindow(SampleForm);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->mayClose = false;
    EXPECT_FALSE(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(SampleForm.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->closes, 0);
    EXPECT_EQ(NoteKey(kFormName + u'X'), -12345);

    form->mayClose = true;
    form->move(130, 80);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(form->closes, 1);
    EXPECT_EQ(NoteKey(kFormName + u'X'), 130);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SampleForm.isNull());
}

TEST_F(ToolWindowPattern, ASecondCommandRaisesTheOpenWindow)
{
    TSampleForm *first = ShowToolWindow(SampleForm);
    TSampleForm *second = ShowToolWindow(SampleForm);
    EXPECT_EQ(first, second);
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += window->objectName() == kFormName;
    EXPECT_EQ(open, 1);
}

TEST_F(ToolWindowPattern, ClosingClearsThePointerAndTheFollowerAndKeepsThePlace)
{
    ShowToolWindow(SampleForm);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SampleForm.data()));
    EXPECT_TRUE(host.HasFollower(TFollowerKind::ColorInfo));
    SampleForm->move(123, 77);
    const QPoint placed = SampleForm->pos();
    CloseAndWait(SampleForm);
    EXPECT_FALSE(host.HasFollower(TFollowerKind::ColorInfo));
    host.Broadcast();  // reaches no window that is gone
    EXPECT_EQ(IniFile(host.configFile).ReadInteger(QStringLiteral("note"), kFormName + u'X', -1), placed.x());

    ShowToolWindow(SampleForm);
    EXPECT_EQ(SampleForm->pos(), placed);
}

namespace {

class TSampleDialog : public QDialog
{
public:
    TSampleDialog() { PrepareToolWindow(this); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
};

QPointer<TSampleDialog> SampleDialog;

} // namespace

TEST_F(ToolWindowPattern, NewEachTimeAndModalWindows)
{
    // Always a new window: the one before stays open.
    TSampleForm *first = OpenNewToolWindow(SampleForm);
    TSampleForm *second = OpenNewToolWindow(SampleForm);
    EXPECT_NE(first, second);
    EXPECT_EQ(SampleForm.data(), second);
    EXPECT_TRUE(first->isVisible());
    delete first;

    // Modal: the result comes back and the window is gone.
    EXPECT_EQ(ExecToolWindow(SampleDialog), QDialog::Accepted);
    EXPECT_TRUE(SampleDialog.isNull());
}

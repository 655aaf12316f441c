// What the window manager is told about each window of the program: its
// title is exactly its caption, and its frame is the one of its border kind
// (buttons, window type, a main window that cannot be resized).
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "Eventually.h"
#include "MainFormTesting.h"
#include "XWindows.h"
#include "app/Colors_Form.h"
#include "app/InputBoxFrm.h"
#include "app/Unit4.h"
#include "app/frmAdvise.h"
#include "app/frmBrowser.h"
#include "app/frmMsg.h"
#include "platform/core/AppFolder.h"
#include "platform/WindowBorder.h"
#include "tools/frmColorInfo.h"
#include "tools/frmCustomCode.h"
#include "tools/frmScrollbarCSS.h"
#include "tools/frmScrollbars.h"

namespace {

// The Motif hints Qt hands the window manager: which functions and which
// buttons the frame offers.
constexpr quint32 kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionClose = 32;
// Function bits are read from the second hint word and button bits from the third, so the same
// value 32 means close among functions but minimise among buttons.
constexpr quint32 kButtonMinimise = 32, kButtonMaximise = 64;

// One window to check: how to make it, the exact caption its title must carry, its border kind,
// and whether it must stay above other windows.
struct FrameCase
{
    const char *name;
    // For the main window this returns the fixture's own form, which callers must never delete.
    std::function<QWidget *()> make; // a new window, not shown
    QString caption;
    TFormBorderStyle style;
    bool stayOnTop;
};

class WindowFrameTest : public MainFormTest
{
protected:
    // The cases are built afresh on each call. Leading spaces in some captions are part of what is
    // compared, since a title must equal its caption exactly.
    std::vector<FrameCase> Windows()
    {
        // Read once and captured by value, so the swatch makers build their folder paths as app +
        // "colors/".
        const QString app = AppFolder();
        return {
            {"main window", [this] { return form.get(); }, QStringLiteral("綺彩匣"), TFormBorderStyle::bsSingle, false},
            {"tip of the day", [] { return new TTodayTip(true); }, QStringLiteral("使用小秘訣"),
             TFormBorderStyle::bsDialog, true},
            {"input box",
             [] {
                 // This window is titled by its maker, so the check covers whether that title
                 // survives showing and reaches the window manager.
                 auto *box = new TMyInputBox;
                 box->setWindowTitle(QStringLiteral("加入文字"));
                 return box;
             },
             QStringLiteral("加入文字"), TFormBorderStyle::bsDialog, false},
            {"swatch name", [app] { return new TForm3(app + QStringLiteral("colors/"), QString()); },
             QStringLiteral("新增色票"), TFormBorderStyle::bsDialog, false},
            {"swatch folders", [app] { return new TColorsForm(app, app + QStringLiteral("colors/")); },
             QStringLiteral("  色票目錄"), TFormBorderStyle::bsToolWindow, false},
            {"message window", [] { return new TMsgForm; }, QStringLiteral("綺彩匣線上服務"),
             TFormBorderStyle::bsToolWindow, true},
            {"advice window", [] { return new TAdviseForm; }, QStringLiteral("建議配色工具"),
             TFormBorderStyle::bsToolWindow, true},
            {"browser window", [] { return new TBrowserForm; }, QStringLiteral("綺彩匣 - 線上色群"),
             TFormBorderStyle::bsSizeable, false},
            {"scroll-bar CSS window",
             [] {
                 auto *window = new TFormScrollbarCSS;
                 window->setWindowTitle(QStringLiteral("網頁捲軸CSS原始碼"));
                 return window;
             },
             QStringLiteral("網頁捲軸CSS原始碼"), TFormBorderStyle::bsDialog, false},
            {"colour information", [] { return new TColorInfoForm; }, QStringLiteral("  色彩資訊"),
             TFormBorderStyle::bsToolWindow, true},
            {"scroll-bar designer", [] { return new TScrollbarsForm; }, QStringLiteral(" 網頁捲軸配色工具"),
             TFormBorderStyle::bsToolWindow, true},
            {"custom-code editor", [] { return new TCustomCodeForm; }, QStringLiteral("自訂色碼"),
             TFormBorderStyle::bsDialog, true},
        };
    }

    // Titles and window properties are read through this display as the window manager sees them.
    XDisplay x;
};

TEST_F(WindowFrameTest, EveryTitleIsExactlyTheCaption)
{
    // Without an open display every X query would come back empty, so the test stops here.
    ASSERT_TRUE(x.IsOpen());
    for (const FrameCase &c : Windows()) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.make();
        window->show();
        // Once the window is exposed, winId names a mapped X window whose properties can be read.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowTitle(), c.caption);
        // The X title can lag behind show(), so it is polled until equal rather than read once.
        EXPECT_EVENTUALLY_EQ(x.Title(quint32(window->winId())), c.caption);
        // The main window outlives the loop; only windows made by a case are freed.
        if (window != form.get())
            delete window;
    }

    // A message box too, whichever window asked: once it is up and named,
    // a timer acting as the user reads its title and closes it.
    QString boxTitle;
    // Show blocks while the modal box runs its own event loop; this timer fires inside that loop
    // and is what ends it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        // Reading before the X title is set would record an empty title, so the timer waits for
        // both the box and its title.
        if (!box || x.Title(quint32(box->winId())).isEmpty())
            return;
        poll.stop();
        boxTitle = x.Title(quint32(box->winId()));
        // Closing the box lets Show return so the recorded title can be compared.
        static_cast<QDialog *>(box)->reject();
    });
    poll.start(10);
    MessageBoxServiceScope qtBoxes(nullptr);
    ::MessageBoxes().Show(QStringLiteral("確定取消嗎？"), {}, 0x44);
    EXPECT_EQ(boxTitle, QStringLiteral("綺彩匣"));
}

TEST_F(WindowFrameTest, EachWindowHasTheFrameOfItsBorder)
{
    ASSERT_TRUE(x.IsOpen());
    for (const FrameCase &c : Windows()) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.make();
        // Flags are checked before showing because Qt turns them into the hints read below. A tool
        // window that stays on top expects BorderFlags(bsToolWindow) | WindowStaysOnTopHint;
        // Qt::Widget is 0, so it adds nothing.
        EXPECT_EQ(window->windowFlags(), BorderFlags(c.style) | (c.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const auto id = quint32(window->winId());
        // Fewer than three words would put hints[2] out of range, so the test stops unless the
        // hints arrive.
        ASSERT_EVENTUALLY(x.Values(id, "_MOTIF_WM_HINTS").size() >= 3);
        const QList<quint32> hints = x.Values(id, "_MOTIF_WM_HINTS");
        const quint32 functions = hints[1], buttons = hints[2];
        // The main window's bsSingle expects minimise but not maximise. bsDialog and bsToolWindow
        // expect neither; only bsSizeable expects both. Close is expected for every style.
        const bool minimise = c.style == TFormBorderStyle::bsSingle || c.style == TFormBorderStyle::bsSizeable;
        const bool maximise = c.style == TFormBorderStyle::bsSizeable;
        EXPECT_EQ(bool(functions & kFunctionMinimise), minimise);
        EXPECT_EQ(bool(buttons & kButtonMinimise), minimise);
        EXPECT_EQ(bool(functions & kFunctionMaximise), maximise);
        EXPECT_EQ(bool(buttons & kButtonMaximise), maximise);
        EXPECT_TRUE(functions & kFunctionClose);
        // bsSingle and bsSizeable both fall through to the normal type.
        const QByteArray type = c.style == TFormBorderStyle::bsToolWindow ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                : c.style == TFormBorderStyle::bsDialog   ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                                          : "_NET_WM_WINDOW_TYPE_NORMAL";
        // value(0) gives an empty array when the property is missing, so that case fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(x.AtomNames(id, "_NET_WM_WINDOW_TYPE").value(0), type);
        if (window != form.get())
            delete window;
    }
}

TEST_F(WindowFrameTest, TheMainWindowKeepsItsSize)
{
    // The size as made is taken as the fixed size; a minimum and maximum equal to it are what
    // refuse resizing.
    const QSize size = form->size();
    EXPECT_EQ(form->minimumSize(), size);
    EXPECT_EQ(form->maximumSize(), size);
    // A direct resize to double and maximising are both tried; processEvents lets any resize they
    // cause land before the size is read.
    form->resize(size * 2);
    form->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), size);
    // Pick mode alone makes it taller, with its bar, and back.
    form->EnterPickMode(nullptr, nullptr);
    EXPECT_GT(form->height(), size.height());
    // Even taller, the window stays fixed: its minimum follows its current size.
    EXPECT_EQ(form->minimumSize(), form->size());
    // After this handler runs, the window is expected back at its original size.
    form->SpeedButton16Click();
    EXPECT_EQ(form->size(), size);
}

} // namespace

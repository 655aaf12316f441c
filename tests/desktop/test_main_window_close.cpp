// While a window that keeps the main window to itself is open, the main
// window's close button does nothing; such windows belong to the main window
// for the window manager, so minimising one takes the main window along.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <xcb/xcb.h>

#include "DesktopTesting.h"
#include "app/Unit3.h"
#include "tools/frmContrast.h"
#include "tools/frmCustomCode.h"
#include "tools/frmGradually.h"

namespace {

struct DisablingWindow
{
    const char *name;
    QAction *TMainForm::*command;
    std::function<QWidget *()> open;
};

void PrintTo(const DisablingWindow &window, std::ostream *out) { *out << window.name; }

const DisablingWindow kDisablingWindows[] = {
    {"Gradient", &TMainForm::N18, Opened(GraduallyForm)},
    {"Contrast", &TMainForm::N21, Opened(ContrastForm)},
    {"CustomCode", &TMainForm::N93, Opened(CustomCodeForm)},
};

// Counts the window manager's requests to close one window (WM_DELETE_WINDOW
// messages), as they reach the program: the request has been dealt with once
// the count went up and the event loop ran on.
class CloseRequests final : public QAbstractNativeEventFilter
{
public:
    CloseRequests(XDisplay &x, quint32 window) : window_(window), deleteWindow_(x.AtomId("WM_DELETE_WINDOW"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CloseRequests() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            auto *client = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (client->window == window_ && client->format == 32 && client->data.data32[0] == deleteWindow_)
                ++count;
        }
        return false;
    }

    int count = 0;

private:
    quint32 window_;
    quint32 deleteWindow_;
};

class MainWindowClose : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        requests = std::make_unique<CloseRequests>(x, Id(form.get()));
    }

    void TearDown() override
    {
        requests.reset();
        DesktopTest::TearDown();
    }

    // The title bar's close button; true once the main window has been
    // asked and has answered.
    bool AskToClose()
    {
        const int before = requests->count;
        x.Close(Id(form.get()));
        return QTest::qWaitFor([&] { return requests->count > before; }, 5000);
    }

    std::unique_ptr<CloseRequests> requests;
};

class WhileDisabled : public MainWindowClose, public ::testing::WithParamInterface<DisablingWindow>
{
};

TEST_P(WhileDisabled, TheMainWindowStaysAndIsMinimisedWithTheWindow)
{
    (form.get()->*GetParam().command)->trigger();
    QWidget *window = GetParam().open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFramed(window));
    EXPECT_FALSE(form->isEnabled());

    ASSERT_TRUE(AskToClose());
    EXPECT_TRUE(form->isVisible()) << "the main window closed";
    EXPECT_TRUE(x.IsViewable(Id(form.get())));
    EXPECT_EQ(GetParam().open(), window) << "the window closed with it";

    // It belongs to the main window: minimised, it takes the main window
    // along; restored, both come back.
    EXPECT_EQ(x.TransientFor(Id(window)), Id(form.get()));
    x.Minimise(Id(window));
    EXPECT_EVENTUALLY(x.IsIconic(Id(window)) && x.IsIconic(Id(form.get())));
    x.Activate(Id(form.get()));
    EXPECT_EVENTUALLY(!x.IsIconic(Id(window)) && !x.IsIconic(Id(form.get())));

    // Once it is closed, the main window closes again.
    QPointer<QWidget> guarded(window);
    window->close();
    ASSERT_EVENTUALLY(guarded.isNull());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_TRUE(AskToClose());
    EXPECT_EVENTUALLY(!form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, WhileDisabled, ::testing::ValuesIn(kDisablingWindows),
                         [](const ::testing::TestParamInfo<DisablingWindow> &info) { return std::string(info.param.name); });

// A modal window (the about box) holds the main window the same way.
TEST_F(MainWindowClose, AModalWindowKeepsTheMainWindowOpen)
{
    bool asked = false;
    WhileWaiting([&] { form->N11->trigger(); },
                 [&](QWidget *modal) {
                     if (!x.IsViewable(Id(modal)))
                         return false;
                     if (!asked) {
                         asked = AskToClose();
                         return false;
                     }
                     static_cast<QDialog *>(modal)->done(0);
                     return true;
                 });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(form->isVisible()) << "the main window closed";
    ASSERT_TRUE(AskToClose());
    EXPECT_EVENTUALLY(!form->isVisible());
}

} // namespace

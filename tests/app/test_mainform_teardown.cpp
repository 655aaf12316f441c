// Destroying the main window: QWidget's destructor still hides it and moves
// the focus out of it, and the application tells every listener. By then the
// window's own part is gone, so none of its handlers may run (the sanitizer
// build reports any that does; the palette's position shows it in any build).
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <functional>
#include <utility>

#include "Eventually.h"
#include "MainFormTesting.h"
#include "platform/EventHook.h"

namespace {

class TearDownTest : public MainFormTest
{
protected:
    // Gives `widget` the keyboard focus in the active window.
    void Focus(QWidget *widget)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        widget->setFocus();
        ASSERT_EVENTUALLY(widget->hasFocus());
    }

    // Destroys the window; `during` runs at the first focus change that the
    // destruction reports. False when it reported none.
    bool DestroyWindow(const std::function<void()> &during)
    {
        QObject listener;
        bool reported = false;
        QObject::connect(qApp, &QApplication::focusChanged, &listener, [&] {
            if (!std::exchange(reported, true))
                during();
        });
        form.reset();
        return reported;
    }
};

TEST_F(TearDownTest, TheFocusLeavingTheOpenPaletteLeavesItWhereItIs)
{
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    QPointer<QFrame> palette = form->Panel1;
    const QPoint open = palette->pos();
    ASSERT_GE(open.x(), 0);
    Focus(palette);

    QPoint atTearDown;
    ASSERT_TRUE(DestroyWindow([&] { atTearDown = palette->pos(); }));
    EXPECT_EQ(atTearDown.x(), open.x()) << "the window's focus handler parked the palette of a window being destroyed";
}

// The window's hooks on the application (its key preview, the message
// page's right-click filter) see these kinds of event.
TEST_F(TearDownTest, KeysAndClicksReachNoHookOfTheWindow)
{
    auto *probe = new QWidget(form->centralWidget());
    probe->setGeometry(0, 0, 10, 10);
    probe->setFocusPolicy(Qt::StrongFocus);
    probe->show();
    Focus(probe);
    QSet<QEvent::Type> arrived;
    const QList<QEvent::Type> kinds = {QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                       QEvent::ContextMenu};
    for (QEvent::Type kind : kinds) {
        new EventHook(probe, kind, [&arrived](QObject *, QEvent *event) {
            arrived << event->type();
            return true;
        });
    }

    ASSERT_TRUE(DestroyWindow([&] {
        const QPointF at(5, 5);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QMouseEvent press(QEvent::MouseButtonPress, at, probe->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, probe->mapToGlobal(at), Qt::RightButton,
                                Qt::RightButton, Qt::NoModifier);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), probe->mapToGlobal(at.toPoint()));
        for (QEvent *event : std::initializer_list<QEvent *>{&key, &press, &doubleClick, &menu})
            QCoreApplication::sendEvent(probe, event);
    }));
    for (QEvent::Type kind : kinds)
        EXPECT_TRUE(arrived.contains(kind)) << "event type " << kind << " was taken before it reached the widget";
}

} // namespace

#include "platform/EscapeKey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

#include "platform/EventHook.h"

void CancelOnEscape(QWidget *window, QAbstractButton *cancel)
{
    // The window sees the key when the focused control has left it alone.
    new EventHook(window, QEvent::KeyPress, [button = QPointer<QAbstractButton>(cancel)](QObject *, QEvent *event) {
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return false;
        if (button)
            button->click();
        return true;
    });
}

#pragma once
#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

// Hands one kind of event of an object (a widget, or the application for
// every object) to a handler, which says whether the event is used up. The
// hook lives as long as its owner: the watched object unless another is
// given (a hook on the application belongs to the window whose handler it
// calls).
class EventHook : public QObject
{
public:
    using Handler = std::function<bool(QObject *watched, QEvent *event)>;

    EventHook(QObject *target, QEvent::Type type, Handler handler, QObject *owner = nullptr)
        : QObject(owner ? owner : target), type_(type), handler_(std::move(handler))
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type_ && handler_(watched, event))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    Handler handler_;
};

#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include "platform/ScreenColorPicker.h"

class QDBusPendingCall;

// Screen picking through the XDG desktop portal: the Screenshot interface's
// PickColor (version 2 on), which the GNOME, KDE and wlroots portals
// implement. The answer comes as the Response signal of a request object
// whose path follows from the handle token the call passes, so the signal is
// subscribed before the call and cannot slip past.
class PortalColorPicker final : public QObject, public ScreenColorPicker
{
    Q_OBJECT
public:
    // Talks to the portal on `bus`. A method call without a reply within
    // `replyTimeoutMs`, or a pick without an answer within `answerTimeoutMs`
    // (the user's time to click included), ends the pick as failed.
    explicit PortalColorPicker(const QDBusConnection &bus, int replyTimeoutMs = kReplyTimeoutMs,
                               int answerTimeoutMs = kAnswerTimeoutMs, QObject *parent = nullptr);
    ~PortalColorPicker() override;

    void Pick(QObject *receiver, Done done) override;
    void Abandon() override;

    static constexpr int kReplyTimeoutMs = 25000;
    static constexpr int kAnswerTimeoutMs = 120000;

private Q_SLOTS:
    void Responded(uint response, const QVariantMap &results);

private:
    void Watch(const QDBusPendingCall &call, void (PortalColorPicker::*handler)(const QDBusMessage &));
    void VersionKnown(const QDBusMessage &reply);
    void PickCalled(const QDBusMessage &reply);
    void AnswerOverdue();
    void Subscribe(const QString &requestPath);
    void Unsubscribe();
    // Ends the pick with this outcome: `later` when still inside Pick, with
    // the portal told to close its request when `closeRequest`.
    void Finish(const PickedColor &result, bool later = false, bool closeRequest = false);
    // Forgets the pick under way.
    void Reset(bool closeRequest);

    QDBusConnection bus_;
    int replyTimeoutMs_;
    QTimer answerTimer_;
    // Tells the picks apart: replies that arrive for an earlier one are
    // dropped.
    quint64 pick_ = 0;
    QPointer<QObject> receiver_;
    Done done_;
    QString requestPath_;
};

/*
 * Runs one screen colour pick at a time through the desktop portal over D-Bus. Pick first reads
 * the Screenshot interface's version property; VersionKnown then subscribes to the request path
 * the portal is expected to use and calls PickColor; PickCalled moves the subscription if the
 * portal names another path; and Responded turns the Response signal into a PickedColor. Every
 * asynchronous reply and deferred outcome carries the pick counter it was made under, so anything
 * arriving for a superseded pick is dropped. Finish clears the state before calling the receiver,
 * which may start the next pick at once. ScreenColorPickers hands out an installed replacement if
 * there is one, else a portal picker made on first use.
 */
#include "platform/PortalColorPicker.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");
// PickColor came with version 2 of the interface.
constexpr uint kFirstVersionWithPickColor = 2;

// A missing reply and a timeout both count as no answer; callers report them as a failure that may
// be retried, not as an absent service.
bool IsNoReply(const QDBusMessage &reply)
{
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

PickedColor Unavailable()
{
    return {PickedColor::Unavailable, {}, NoColorPickServiceText()};
}

PickedColor Failed(const QString &reason)
{
    return {PickedColor::Failed, {}, ColorPickFailedText(reason)};
}

QString NoAnswer()
{
    return QStringLiteral("取色服務沒有回應");
}

// A component of 0..1 as 0..255, rounded to the nearest.
int Component(double value)
{
    // Clamped first, so portal values outside 0..1 still give 0..255; 0.5 gives 127.5, which
    // rounds to 128.
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

PortalColorPicker::PortalColorPicker(const QDBusConnection &bus, int replyTimeoutMs, int answerTimeoutMs,
                                     QObject *parent)
    : QObject(parent), bus_(bus), replyTimeoutMs_(replyTimeoutMs)
{
    // One shot from the PickColor call to the Response signal; on expiry AnswerOverdue ends the
    // pick.
    answerTimer_.setSingleShot(true);
    answerTimer_.setInterval(answerTimeoutMs);
    connect(&answerTimer_, &QTimer::timeout, this, &PortalColorPicker::AnswerOverdue);
}

PortalColorPicker::~PortalColorPicker()
{
    Abandon();
}

void PortalColorPicker::Pick(QObject *receiver, Done done)
{
    // A pick still under way is closed, and its pending replies are dropped through the bumped
    // counter, before this pick's receiver and callback are stored.
    Abandon();
    receiver_ = receiver;
    done_ = std::move(done);
    if (!bus_.isConnected()) {
        // Deferred through the event loop, so the callback never runs inside Pick itself.
        Finish(Unavailable(), true);
        return;
    }
    // The interface's version first: a portal too old for PickColor has
    // none to offer.
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    Watch(bus_.asyncCall(get, replyTimeoutMs_), &PortalColorPicker::VersionKnown);
}

void PortalColorPicker::Abandon()
{
    Reset(true);
}

void PortalColorPicker::Reset(bool closeRequest)
{
    // Raising the counter makes every watcher and deferred Finish captured under the old value do
    // nothing.
    ++pick_;
    answerTimer_.stop();
    // A request is closed only while a pick is pending and its path is known. With auto-start off,
    // closing never launches a portal that is not running.
    if (closeRequest && done_ && !requestPath_.isEmpty()) {
        // The portal takes its picker away.
        QDBusMessage close = QDBusMessage::createMethodCall(kService, requestPath_, kRequest, QStringLiteral("Close"));
        close.setAutoStartService(false);
        bus_.send(close);
    }
    Unsubscribe();
    done_ = nullptr;
    receiver_ = nullptr;
}

void PortalColorPicker::Watch(const QDBusPendingCall &call, void (PortalColorPicker::*handler)(const QDBusMessage &))
{
    // Parented to the picker, so a watcher still pending when the picker goes is deleted with it.
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, handler, pick = pick_] {
        watcher->deleteLater();
        // A reply for a superseded pick still deletes its watcher but reaches no handler.
        if (pick == pick_)
            (this->*handler)(watcher->reply());
    });
}

void PortalColorPicker::VersionKnown(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // No portal, or one without the interface: nothing to pick with.
        // One that does not answer may answer another time.
        Finish(IsNoReply(reply) ? Failed(NoAnswer()) : Unavailable());
        return;
    }
    // The Get reply wraps the value in a variant. An empty reply yields an invalid QVariant, which
    // fails the conversion check and counts as unavailable.
    const QVariant version = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (!version.canConvert<uint>() || version.toUInt() < kFirstVersionWithPickColor) {
        Finish(Unavailable());
        return;
    }
    // The request's path is the portal's to give, but follows from our
    // name on the bus and the token: listening there before the call
    // catches an answer that comes before the call's reply.
    const QString token = QStringLiteral("qicaixia%1").arg(QRandomGenerator::global()->generate());
    // A unique bus name such as ":1.42" becomes "1_42", so the expected path ends in
    // /request/1_42/ followed by the token.
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    Subscribe(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
    // An empty parent-window identifier, with only the handle token as an option.
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    Watch(bus_.asyncCall(call, replyTimeoutMs_), &PortalColorPicker::PickCalled);
    // Started after the call is sent, so the limit covers the user's time to click.
    answerTimer_.start();
}

void PortalColorPicker::PickCalled(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString error = reply.errorName();
        if (error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
            || error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")
            || error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
            Finish(Unavailable());
        else
            Finish(Failed(IsNoReply(reply) ? NoAnswer() : reply.errorMessage()));
        return;
    }
    // A portal that does not follow the token names another request.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // An empty handle keeps the path already subscribed.
    if (!handle.isEmpty() && handle != requestPath_) {
        Unsubscribe();
        Subscribe(handle);
    }
}

void PortalColorPicker::Responded(uint response, const QVariantMap &results)
{
    // Once the pick has ended there is no one to tell.
    if (!done_)
        return;
    // Response 1 is the user cancelling; any other nonzero code is reported with its number.
    if (response == 1) {
        Finish({PickedColor::Cancelled, {}, {}});
        return;
    }
    if (response != 0) {
        Finish(Failed(QStringLiteral("取色服務回應代碼 %1").arg(response)));
        return;
    }
    const QVariant color = results.value(QStringLiteral("color"));
    if (color.canConvert<QDBusArgument>()) {
        const auto argument = color.value<QDBusArgument>();
        // Only a structure of three doubles is read; anything else falls through to the failure
        // below.
        if (argument.currentSignature() == QLatin1String("(ddd)")) {
            double red = 0, green = 0, blue = 0;
            argument.beginStructure();
            argument >> red >> green >> blue;
            argument.endStructure();
            Finish({PickedColor::Picked, QColor(Component(red), Component(green), Component(blue)), {}});
            return;
        }
    }
    Finish(Failed(QStringLiteral("取色服務沒有傳回顏色")));
}

void PortalColorPicker::AnswerOverdue()
{
    // The picker the portal may still show goes too.
    Finish(Failed(NoAnswer()), false, true);
}

void PortalColorPicker::Subscribe(const QString &requestPath)
{
    requestPath_ = requestPath;
    bus_.connect(kService, requestPath_, kRequest, kResponse, this, SLOT(Responded(uint, QVariantMap)));
}

void PortalColorPicker::Unsubscribe()
{
    if (requestPath_.isEmpty())
        return;
    bus_.disconnect(kService, requestPath_, kRequest, kResponse, this, SLOT(Responded(uint, QVariantMap)));
    requestPath_.clear();
}

void PortalColorPicker::Finish(const PickedColor &result, bool later, bool closeRequest)
{
    if (later) {
        // The pick is rechecked when the deferred call runs, so an Abandon or a new Pick in
        // between drops this outcome.
        QTimer::singleShot(0, this, [this, result, pick = pick_] {
            if (pick == pick_)
                Finish(result);
        });
        return;
    }
    // Copies are taken because Reset clears both fields; the guarded pointer shows whether the
    // receiver was destroyed meanwhile.
    const Done done = done_;
    const QPointer<QObject> receiver = receiver_;
    // Over before the outcome is told: the receiver may start the next pick.
    Reset(closeRequest);
    if (done && receiver)
        done(result);
}

// ---- the service ----------------------------------------------------------------

namespace {

ServiceSlot<ScreenColorPicker> installedPicker;

} // namespace

ScreenColorPicker &ScreenColorPickers()
{
    // Connected to the session bus at the first pick, not at every start.
    if (ScreenColorPicker *installed = installedPicker.Installed())
        return *installed;
    // Parented to the application object and held by a guarded pointer, so it is made again if it
    // was destroyed.
    static QPointer<PortalColorPicker> portal;
    if (!portal)
        portal = new PortalColorPicker(QDBusConnection::sessionBus(), PortalColorPicker::kReplyTimeoutMs,
                                       PortalColorPicker::kAnswerTimeoutMs, QCoreApplication::instance());
    return *portal;
}

ScreenColorPicker *SetScreenColorPicker(ScreenColorPicker *picker)
{
    return installedPicker.Install(picker);
}

QString NoColorPickServiceText()
{
    return QStringLiteral("目前的桌面環境沒有提供取色服務，無法擷取螢幕上的顏色。\n"
                          "若要從螢幕取色，請改用 X11 (Xorg) 工作階段；"
                          "在綺彩匣的視窗內取色與貼上色碼仍可照常使用。");
}

QString ColorPickFailedText(const QString &reason)
{
    return QStringLiteral("桌面的取色服務沒有完成這次取色（%1），請再試一次。").arg(reason);
}

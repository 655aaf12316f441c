/*
 * Implements the fake portal as a virtual object on its own connection to a private bus.
 * handleMessage routes by path, interface and member: the Screenshot version property, PickColor
 * and Request.Close. Each call is recorded in public lists that tests read. PickColor takes the
 * next scripted answer and may emit a Response signal before its reply. Any other message is
 * refused by returning false.
 */
#include "FakePortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Numbers connections fake-portal-1, fake-portal-2 and so on, so several portals in one process
// each get their own connection name.
int gPortals = 0;

} // namespace

FakePortal::FakePortal(PrivateBus &bus, uint version, bool offersPickColor)
    : connection_(bus.Connect(QStringLiteral("fake-portal-%1").arg(++gPortals))), version_(version),
      offersPickColor_(offersPickColor)
{
    // SubPath also delivers messages for paths below kPath, where the request objects live, so
    // Close calls on them reach handleMessage.
    connection_.registerVirtualObject(kPath, this, QDBusConnection::SubPath);
    connection_.registerService(kService);
}

FakePortal::~FakePortal()
{
    // Undoes the constructor's registrations in reverse order.
    connection_.unregisterService(kService);
    connection_.unregisterObject(kPath, QDBusConnection::UnregisterTree);
}

// No introspection data is offered; handleMessage alone answers messages.
QString FakePortal::introspect(const QString &) const
{
    return {};
}

bool FakePortal::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    const QList<QVariant> args = message.arguments();
    if (message.path() == kPath && message.interface() == QLatin1String("org.freedesktop.DBus.Properties")
        && message.member() == QLatin1String("Get")) {
        // Any other interface or property gets an UnknownProperty error; returning true marks the
        // message as handled.
        if (args.value(0).toString() != kScreenshot || args.value(1).toString() != QLatin1String("version")) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                     QStringLiteral("no such property")));
            return true;
        }
        ++versionReads;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version_))));
        return true;
    }
    if (message.path() == kPath && message.interface() == kScreenshot && message.member() == QLatin1String("PickColor")) {
        if (!offersPickColor_) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                     QStringLiteral("No such method PickColor")));
            return true;
        }
        // Argument 0 is the parent window and argument 1 is the options map holding handle_token.
        parentWindows << args.value(0).toString();
        const auto options = qdbus_cast<QVariantMap>(args.value(1));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        handleTokens << token;
        // The request path comes from the caller's unique name and the token. For example, ":1.42"
        // becomes "1_42", so token "t1" gives /org/freedesktop/portal/desktop/request/1_42/t1.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
        // An empty script answers with response 1, cancelled.
        const Answer answer = answers.isEmpty() ? Response(1) : answers.takeFirst();
        // The answer goes out before the call's reply, as a quick portal's
        // may: only a caller that listened before calling hears it.
        if (answer.respond) {
            QVariantMap results;
            if (answer.color) {
                // The colour is sent as a structure of three doubles.
                QDBusArgument color;
                color.beginStructure();
                color << (*answer.color)[0] << (*answer.color)[1] << (*answer.color)[2];
                color.endStructure();
                results.insert(QStringLiteral("color"), QVariant::fromValue(color));
            }
            // A targeted signal goes only to the calling connection, from the request object the
            // reply names.
            QDBusMessage response = QDBusMessage::createTargetedSignal(message.service(), request, kRequest,
                                                                       QStringLiteral("Response"));
            response << answer.response << results;
            connection.send(response);
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        return true;
    }
    // Close is accepted on any path and the path is recorded.
    if (message.interface() == kRequest && message.member() == QLatin1String("Close")) {
        closedRequests << message.path();
        connection.send(message.createReply());
        return true;
    }
    return false;
}

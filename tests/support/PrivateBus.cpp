/*
 * Starts a dbus-daemon of the test's own from a configuration written into the object's temporary
 * folder, reads the address the daemon prints and hands out named connections to it. The
 * constructor ends with either a non-empty address_ or a reason in error_. Connect records each
 * connection name, so the destructor can close every connection before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QFile>

PrivateBus::PrivateBus(const QStringList &serviceDirs)
{
    // Each service folder is HTML-escaped, so a path holding & or < still gives valid XML, and
    // becomes one servicedir element; with no folders the %2 placeholder gets an empty string.
    QString dirs;
    for (const QString &dir : serviceDirs)
        dirs += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(dir.toHtmlEscaped());
    // The bus listens on a Unix socket in the temporary folder, and its default policy lets any
    // client send to, own and eavesdrop on any name.
    const QString config = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "%2"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n")
        .arg(dir_.path().toHtmlEscaped(), dirs);
    const QString file = dir_.filePath(QStringLiteral("bus.conf"));
    QFile out(file);
    // A failed open or write leaves address_ empty, so IsRunning is false and the daemon is never
    // started.
    if (!out.open(QIODevice::WriteOnly) || out.write(config.toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write ") + file;
        return;
    }
    out.close();
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // With --nofork the daemon stays the child QProcess started and can stop; --print-address=1
    // sends the address to standard output, read below.
    daemon_.setArguments({QStringLiteral("--config-file=") + file, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    daemon_.start();
    if (!daemon_.waitForStarted(10000)) {
        error_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
        return;
    }
    // The daemon prints its address once it listens.
    const QDeadlineTimer deadline(10000);
    // Waits in 100 ms steps for one whole line, giving up after 10 seconds or as soon as the
    // daemon exits.
    while (!daemon_.canReadLine() && !deadline.hasExpired() && daemon_.state() == QProcess::Running)
        daemon_.waitForReadyRead(100);
    // With no line to read this gives an empty address, and the daemon's standard error becomes
    // the reason.
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
        error_ = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(daemon_.readAllStandardError());
}

PrivateBus::~PrivateBus()
{
    // Connections are closed while the daemon still runs.
    for (const QString &name : connections_)
        QDBusConnection::disconnectFromBus(name);
    // The daemon is asked to stop, and killed if it has not finished within 5 seconds.
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
}

QDBusConnection PrivateBus::Connect(const QString &name)
{
    // The name is recorded before connecting, so the destructor closes it whether or not the
    // connection succeeded.
    connections_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

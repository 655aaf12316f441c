#pragma once
#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, with a configuration of its own: the
// services on it are the ones the test puts there, never a desktop's.
class PrivateBus
{
public:
    // Starts the daemon; `serviceDirs` are where it finds services to start
    // on demand (none: nothing is started on demand).
    explicit PrivateBus(const QStringList &serviceDirs = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool IsRunning() const { return !address_.isEmpty(); }
    // Why it does not run.
    const QString &Error() const { return error_; }
    const QString &Address() const { return address_; }
    // A connection of its own to the bus, under a name unique in the
    // process; closed with the bus.
    QDBusConnection Connect(const QString &name);

private:
    // Named in ASCII: the bus address takes the folder's name as it is.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/qicaixia-bus-XXXXXX")};
    QProcess daemon_;
    QString address_;
    QString error_;
    QStringList connections_;
};

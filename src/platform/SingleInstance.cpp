#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// A live holder keeps a kernel lock on its lock file, so age never breaks it;
// age only lets a later start take over a file whose dead owner's process id
// has since been given to another program.
constexpr std::chrono::seconds kStaleLockTime{30};

// How long a later start waits for the lock between attempts to reach the
// holder's socket: the holder may be about to listen, or about to let go.
constexpr std::chrono::milliseconds kRetryPause{25};

QString RuntimeFile(const QString &name, const char *suffix)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(name.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    return folder + QStringLiteral("/qicaixia-") + QString::fromLatin1(hash.result().toHex().left(16)) + QLatin1String(suffix);
}

int Remaining(const QDeadlineTimer &deadline)
{
    return int(deadline.remainingTime());
}

} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent),
      serverName_(RuntimeFile(name, ".sock")),
      lock_(RuntimeFile(name, ".lock"))
{
    lock_.setStaleLockTime(kStaleLockTime);
}

SingleInstance::~SingleInstance()
{
    Release();
}

void SingleInstance::StartTryLock()
{
    if (!locking_.valid() && !lock_.isLocked())
        locking_ = std::async(std::launch::async, [this] { return lock_.tryLock(0); });
}

SingleInstance::Result SingleInstance::TryAcquire()
{
    // The attempt begun in the background, if any, is the first try.
    bool locked;
    if (locking_.valid()) {
        locked = locking_.get();
    } else {
        if (IsFirst())
            return Result::First;
        locked = lock_.tryLock(0);
    }
    if (locked) {
        StartServer();
        return Result::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Result::Unguarded;
    return HandOver();
}

void SingleInstance::Release()
{
    if (!IsFirst())
        return;
    // Closing the server removes its socket file; it goes before the lock so
    // that the next holder never meets a socket nobody answers.
    delete server_;
    server_ = nullptr;
    lock_.unlock();
}

bool SingleInstance::IsFirst() const
{
    if (locking_.valid())
        locking_.wait();
    return lock_.isLocked();
}

QString SingleInstance::LockFileName() const
{
    return lock_.fileName();
}

QString SingleInstance::ServerName() const
{
    return serverName_;
}

void SingleInstance::StartServer()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    // A holder that crashed left its socket file; only the lock holder may clear it.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_))
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(serverName_),
                 qPrintable(server_->errorString()));
}

void SingleInstance::AcceptConnections()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { AnswerWhenComplete(socket); });
        // A caller that never completes its request does not hold the connection.
        QTimer::singleShot(HandOverTimeoutMs, socket, &QLocalSocket::abort);
    }
}

SingleInstance::Request SingleInstance::ReadRequest(QByteArrayView received)
{
    const qsizetype lineEnd = received.indexOf('\n');
    if (lineEnd < 0)
        return received.size() > kRequest.size() ? Request::Refused : Request::Incomplete;
    return received.first(lineEnd + 1) == kRequest ? Request::Raise : Request::Refused;
}

void SingleInstance::AnswerWhenComplete(QLocalSocket *socket)
{
    // One byte more than the request line decides as well as all of them.
    switch (ReadRequest(socket->peek(kRequest.size() + 1))) {
    case Request::Incomplete:
        return;
    case Request::Refused:
        socket->abort();
        return;
    case Request::Raise:
        socket->skip(kRequest.size());
        socket->write(kAnswer);
        socket->disconnectFromServer();
        Q_EMIT raiseRequested();
        return;
    }
}

SingleInstance::Result SingleInstance::HandOver()
{
    const QDeadlineTimer deadline(HandOverTimeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(Remaining(deadline)))
            break;
        socket.abort();
        if (lock_.tryLock(kRetryPause)) {
            StartServer();
            return Result::First;
        }
        if (deadline.hasExpired())
            return Result::NoAnswer;
    }
    socket.write(kRequest);
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(Remaining(deadline)))
            return Result::NoAnswer;
    }
    return socket.readLine(kAnswer.size() + 1) == kAnswer ? Result::HandedOver : Result::NoAnswer;
}

void RestoreAndRaise(QWidget *window)
{
    if (window->isMinimized()) {
        window->showNormal();
        return;
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

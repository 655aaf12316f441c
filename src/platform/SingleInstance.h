#pragma once
#include <QByteArrayView>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <future>

class QLocalServer;
class QLocalSocket;
class QWidget;

// Keeps one running instance per name and user. The first start takes a lock
// file in the per-user runtime folder and listens on a local socket; a later
// start finds the lock held, asks the running instance through that socket to
// come to the front, and then ends without showing anything.
//
// The lock and socket names are derived from a hash of the name and the user
// id, so any title is safe in a file name and two users never exclude each
// other. A program that may run several times ("CanRunAgain") simply does not
// create this object.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        First,      // this process holds the lock and answers later starts
        HandedOver, // another instance runs and has been asked to come to the front
        NoAnswer,   // another instance holds the lock but did not answer in time
        Unguarded,  // no lock could be made (runtime folder unusable): run anyway
    };

    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Starts the first attempt at the lock on a thread of its own, for the
    // caller to go on with other work; TryAcquire finishes it.
    void StartTryLock();
    // Takes the lock or hands over to its holder. Blocks at most about
    // HandOverTimeoutMs when another instance runs; needs no event loop.
    Result TryAcquire();

    // Stops answering and gives the lock up; does nothing unless this process
    // is the first. Also done by the destructor.
    void Release();

    bool IsFirst() const;
    QString LockFileName() const;
    QString ServerName() const;

    static constexpr int HandOverTimeoutMs = 2000;

    // What the bytes a later start has sent so far ask for. Anything but the
    // one request line is refused; up to its length without a line end, more
    // may still come.
    enum class Request {
        Incomplete, // wait for more
        Raise,      // restore and raise this instance
        Refused,    // end the connection
    };
    static Request ReadRequest(QByteArrayView received);

Q_SIGNALS:
    // Another start asked this (first) instance to restore and raise itself.
    void raiseRequested();

private:
    void StartServer();
    void AcceptConnections();
    void AnswerWhenComplete(QLocalSocket *socket);
    Result HandOver();

    QString serverName_;
    QLockFile lock_;
    mutable std::future<bool> locking_;
    QLocalServer *server_ = nullptr;
};

// True when the result means another instance runs: the process must not
// show its window and ends as soon as its event loop starts.
inline bool IsSecondInstance(SingleInstance::Result result)
{
    return result == SingleInstance::Result::HandedOver || result == SingleInstance::Result::NoAnswer;
}

// Brings a window back the way a second start asks for it: a minimised window
// is only restored; any other is restored, raised and activated.
void RestoreAndRaise(QWidget *window);

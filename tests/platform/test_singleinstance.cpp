// Exclusion needs more than one process: these tests start this same test
// binary again, filtered to SingleInstanceChild.Run, which plays a later
// start of the program under the name passed in the environment. The child
// reports on stdout and takes its orders on stdin: a line "go" makes it try,
// and when it became the first it holds on until its stdin ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/SingleInstance.h"

namespace {

using Result = SingleInstance::Result;

const char kChildNameVariable[] = "QICAIXIA_SINGLE_INSTANCE_CHILD";
const QByteArray kReportMark = QByteArrayLiteral("single-instance: ");
constexpr int kWaitMs = 30000;

QByteArray ResultText(Result result)
{
    switch (result) {
    case Result::First:
        return "First";
    case Result::HandedOver:
        return "HandedOver";
    case Result::NoAnswer:
        return "NoAnswer";
    case Result::Unguarded:
        return "Unguarded";
    }
    return "?";
}

// A name no other test, process or parallel run uses.
QString UniqueName()
{
    static int counter = 0;
    return QStringLiteral("綺彩匣 %1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// --- the child's side -----------------------------------------------------

void Report(const QByteArray &what)
{
    std::fputs((kReportMark + what + '\n').constData(), stdout);
    std::fflush(stdout);
}

bool ReadStdinLine(QByteArray *line)
{
    char c;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n')
            return true;
        *line += c;
    }
    return false;
}

void ServeUntilStdinEnds()
{
    QEventLoop loop;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&loop] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            loop.quit();
    });
    loop.exec();
}

TEST(SingleInstanceChild, Run)
{
    const QString name = qEnvironmentVariable(kChildNameVariable);
    if (name.isEmpty())
        GTEST_SKIP() << "runs only as a later start in the SingleInstance tests";
    SingleInstance instance(name);
    QObject::connect(&instance, &SingleInstance::raiseRequested, [] { Report("raised"); });
    Report("ready");
    QByteArray order;
    ASSERT_TRUE(ReadStdinLine(&order));
    ASSERT_TRUE(order == "go" || order == "go early");
    // Early: the attempt at the lock begins in the background first, as the
    // program's start does.
    if (order == "go early")
        instance.StartTryLock();
    const Result result = instance.TryAcquire();
    Report("result " + ResultText(result));
    if (result == Result::First)
        ServeUntilStdinEnds();
}

// --- the parent's side ----------------------------------------------------

class Child
{
public:
    explicit Child(const QString &name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildNameVariable), name);
        // The child must neither overwrite our test report nor be sharded away.
        for (const char *variable : {"GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_FILTER"})
            environment.remove(QString::fromLatin1(variable));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=SingleInstanceChild.Run")});
    }

    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }

    bool WaitReady() { return WaitFor([this] { return reports_.contains("ready"); }); }

    // Lets it try to become the first (with the attempt begun early or not).
    void Go(bool early = false) { process_.write(early ? "go early\n" : "go\n"); }

    // What its try gave, or empty when it said nothing in time.
    QByteArray WaitResult()
    {
        QByteArray result;
        WaitFor([&] {
            for (const QByteArray &report : std::as_const(reports_)) {
                if (report.startsWith("result "))
                    result = report.mid(7);
            }
            return !result.isEmpty();
        });
        return result;
    }

    bool WaitRaised(int times)
    {
        return WaitFor([&] { return reports_.count("raised") == times; });
    }

    // Ends a first instance's hold (a later one ends by itself) and tells
    // whether it exited cleanly.
    bool Quit()
    {
        process_.closeWriteChannel();
        return WaitFor([this] { return process_.state() == QProcess::NotRunning; })
               && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    void Kill()
    {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }

    qint64 Pid() const { return process_.processId(); }

private:
    // Keeps the event loop running meanwhile: this process may be the first
    // and have to answer the child.
    template <class Condition>
    bool WaitFor(Condition condition)
    {
        return QTest::qWaitFor(
            [&] {
                ReadReports();
                return condition();
            },
            kWaitMs);
    }

    void ReadReports()
    {
        output_ += process_.readAllStandardOutput();
        qsizetype end;
        while ((end = output_.indexOf('\n')) >= 0) {
            const QByteArray line = output_.left(end);
            output_.remove(0, end + 1);
            if (line.startsWith(kReportMark))
                reports_ << line.mid(kReportMark.size());
        }
    }

    QProcess process_;
    QByteArray output_;
    QByteArrayList reports_;
};

// A later start, run to its end.
QByteArray StartLater(const QString &name)
{
    Child child(name);
    if (!child.WaitReady())
        return "not started";
    child.Go();
    const QByteArray result = child.WaitResult();
    return child.Quit() ? result : result + " (unclean exit)";
}

TEST(SingleInstance, FirstStartHoldsTheLockAndListensUntilReleased)
{
    SingleInstance instance(UniqueName());
    const QFileInfo lock(instance.LockFileName());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^qicaixia-[0-9a-f]{16}\\.lock$")).match(lock.fileName()).hasMatch())
        << lock.fileName().toStdString();
    ASSERT_EQ(instance.TryAcquire(), Result::First);
    EXPECT_TRUE(instance.IsFirst());
    EXPECT_EQ(instance.TryAcquire(), Result::First);
    EXPECT_TRUE(QFileInfo::exists(instance.LockFileName()));
    EXPECT_TRUE(QFileInfo::exists(instance.ServerName()));

    instance.Release();
    EXPECT_FALSE(instance.IsFirst());
    EXPECT_FALSE(QFileInfo::exists(instance.LockFileName()));
    EXPECT_FALSE(QFileInfo::exists(instance.ServerName()));
}

TEST(SingleInstance, EachLaterStartHandsOverAndRaisesTheFirstOnce)
{
    const QString name = UniqueName();
    SingleInstance first(name);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.TryAcquire(), Result::First);
    // The second start's own clean-up must not disturb the first, so a third
    // one is handed over just the same.
    for (int start = 1; start <= 2; ++start) {
        EXPECT_EQ(StartLater(name), "HandedOver");
        EXPECT_EQ(raised.count(), start);
        EXPECT_TRUE(first.IsFirst());
    }
}

TEST(SingleInstance, StartsAtTheSameMomentLetExactlyOneRun)
{
    constexpr int kRounds = 4;
    constexpr int kStarts = 3;
    for (int round = 0; round < kRounds; ++round) {
        const QString name = UniqueName();
        std::vector<std::unique_ptr<Child>> children;
        for (int i = 0; i < kStarts; ++i)
            children.push_back(std::make_unique<Child>(name));
        for (auto &child : children)
            ASSERT_TRUE(child->WaitReady());
        // Half the rounds begin their attempts in the background.
        for (auto &child : children)
            child->Go(round % 2 == 1);

        Child *holder = nullptr;
        for (auto &child : children) {
            const QByteArray result = child->WaitResult();
            if (result == "First") {
                EXPECT_EQ(holder, nullptr) << "two firsts in round " << round;
                holder = child.get();
            } else {
                EXPECT_EQ(result, "HandedOver") << "round " << round;
            }
        }
        ASSERT_NE(holder, nullptr) << "no first in round " << round;
        EXPECT_TRUE(holder->WaitRaised(kStarts - 1));
        for (auto &child : children)
            EXPECT_TRUE(child->Quit());
    }
}

// The attempt begun in the background ends as the direct one: the lock
// taken and the socket listening, or a later start handed over.
TEST(SingleInstance, AnAttemptBegunEarlyEndsAsTheDirectOne)
{
    const QString name = UniqueName();
    SingleInstance first(name);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    first.StartTryLock();
    EXPECT_TRUE(first.IsFirst());
    ASSERT_EQ(first.TryAcquire(), Result::First);
    EXPECT_TRUE(QFileInfo::exists(first.ServerName()));

    Child later(name);
    ASSERT_TRUE(later.WaitReady());
    later.Go(true);
    EXPECT_EQ(later.WaitResult(), "HandedOver");
    EXPECT_EQ(raised.count(), 1);
    EXPECT_TRUE(later.Quit());

    // An object gone before its attempt was finished leaves no lock behind.
    QString abandonedLock;
    {
        SingleInstance abandoned(UniqueName());
        abandonedLock = abandoned.LockFileName();
        abandoned.StartTryLock();
    }
    EXPECT_FALSE(QFileInfo::exists(abandonedLock));
    first.Release();
    Child next(name);
    ASSERT_TRUE(next.WaitReady());
    next.Go(true);
    EXPECT_EQ(next.WaitResult(), "First");
    EXPECT_TRUE(next.Quit());
}

TEST(SingleInstance, ReleasedLockLetsTheNextStartRun)
{
    const QString name = UniqueName();
    SingleInstance here(name);
    ASSERT_EQ(here.TryAcquire(), Result::First);
    here.Release();

    Child other(name);
    ASSERT_TRUE(other.WaitReady());
    other.Go();
    ASSERT_EQ(other.WaitResult(), "First");
    EXPECT_EQ(here.TryAcquire(), Result::HandedOver);
    EXPECT_FALSE(here.IsFirst());
    EXPECT_TRUE(other.WaitRaised(1));
    ASSERT_TRUE(other.Quit());

    EXPECT_EQ(here.TryAcquire(), Result::First);
}

TEST(SingleInstance, LockOfAKilledInstanceDoesNotBlockTheNextStart)
{
    const QString name = UniqueName();
    SingleInstance next(name);
    {
        Child crashed(name);
        ASSERT_TRUE(crashed.WaitReady());
        crashed.Go();
        ASSERT_EQ(crashed.WaitResult(), "First");
        crashed.Kill();
    }
    ASSERT_TRUE(QFileInfo::exists(next.LockFileName()));
    ASSERT_TRUE(QFileInfo::exists(next.ServerName()));

    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    ASSERT_EQ(next.TryAcquire(), Result::First);
    EXPECT_EQ(StartLater(name), "HandedOver");
    EXPECT_EQ(raised.count(), 1);
}

TEST(SingleInstance, LiveHolderKeepsItsLockHoweverOld)
{
    const QString name = UniqueName();
    SingleInstance later(name);
    Child holder(name);
    ASSERT_TRUE(holder.WaitReady());
    holder.Go();
    ASSERT_EQ(holder.WaitResult(), "First");
    {
        QFile lock(later.LockFileName());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }

    EXPECT_EQ(later.TryAcquire(), Result::HandedOver);
    EXPECT_TRUE(holder.WaitRaised(1));
    qint64 owner = 0;
    QString host, application;
    ASSERT_TRUE(QLockFile(later.LockFileName()).getLockInfo(&owner, &host, &application));
    EXPECT_EQ(owner, holder.Pid());
    EXPECT_TRUE(holder.Quit());
}

TEST(SingleInstance, HungHolderStillKeepsALaterStartOutWithinTheTimeout)
{
    const QString name = UniqueName();
    SingleInstance later(name);
    Child holder(name);
    ASSERT_TRUE(holder.WaitReady());
    holder.Go();
    ASSERT_EQ(holder.WaitResult(), "First");

    // The later start gives up (rather than wait for ever) and counts as a
    // second instance; how long it waits is HandOverTimeoutMs.
    ASSERT_EQ(::kill(pid_t(holder.Pid()), SIGSTOP), 0);
    const Result result = later.TryAcquire();
    ASSERT_EQ(::kill(pid_t(holder.Pid()), SIGCONT), 0);

    EXPECT_EQ(result, Result::NoAnswer);
    EXPECT_TRUE(IsSecondInstance(result));
    // Answering a start that gave up must not bring the holder down.
    EXPECT_TRUE(holder.WaitRaised(1));
    EXPECT_TRUE(holder.Quit());
}

TEST(SingleInstance, DifferentNamesDoNotExcludeEachOther)
{
    SingleInstance here(UniqueName());
    ASSERT_EQ(here.TryAcquire(), Result::First);
    EXPECT_EQ(StartLater(UniqueName()), "First");
    EXPECT_TRUE(here.IsFirst());
}

TEST(SingleInstance, OnlyALaterStartIsASecondInstance)
{
    const struct {
        Result result;
        bool second;
    } cases[] = {
        {Result::First, false},
        {Result::HandedOver, true},
        {Result::NoAnswer, true},
        {Result::Unguarded, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSecondInstance(c.result), c.second) << ResultText(c.result).constData();
}

TEST(SingleInstanceRequest, OnlyTheRequestLineRaises)
{
    using Request = SingleInstance::Request;
    const struct {
        QByteArray received;
        Request request;
    } cases[] = {
        {"", Request::Incomplete},
        {"rai", Request::Incomplete},
        {"raise", Request::Incomplete},
        {"raiseX", Request::Incomplete},
        {"raise\n", Request::Raise},
        {"raise\nmore", Request::Raise},
        {"raise\r\n", Request::Refused},
        {"RAISE\n", Request::Refused},
        {"\n", Request::Refused},
        {"raiseXY", Request::Refused},
        {"hello\nraise\n", Request::Refused},
        {QByteArray(100000, 'r'), Request::Refused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SingleInstance::ReadRequest(c.received), c.request) << c.received.left(20).toHex().constData();
}

// Whatever else a caller sends ends its connection without raising anything.
TEST(SingleInstance, AnyOtherRequestIsRefused)
{
    const QString name = UniqueName();
    SingleInstance first(name);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.TryAcquire(), Result::First);
    for (const QByteArray &request : {QByteArray("hello\n"), QByteArray("raise!!"), QByteArray(5000, '\n')}) {
        QLocalSocket socket;
        socket.connectToServer(first.ServerName());
        ASSERT_TRUE(socket.waitForConnected(kWaitMs));
        QSignalSpy disconnected(&socket, &QLocalSocket::disconnected);
        socket.write(request);
        EXPECT_TRUE(disconnected.wait(kWaitMs)) << request.left(10).constData();
        EXPECT_TRUE(socket.readAll().isEmpty());
    }
    EXPECT_EQ(raised.count(), 0);
    // The refusals leave the first instance answering later starts.
    EXPECT_EQ(StartLater(name), "HandedOver");
    EXPECT_EQ(raised.count(), 1);
}

TEST(RestoreAndRaise, BringsBackAMinimisedWindow)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());

    RestoreAndRaise(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST(RestoreAndRaise, ActivatesAWindowBehindAnother)
{
    QWidget window, other;
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    RestoreAndRaise(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.isMinimized());
}

} // namespace

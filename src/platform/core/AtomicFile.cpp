#include "platform/core/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/LineFile.h"
#include "platform/core/SystemErrors.h"

namespace {

struct InjectedFault
{
    std::atomic<FileFault> step{FileFault::None};
    std::atomic<int> errorNumber{0};
    std::atomic<qint64> afterBytes{0};
};

InjectedFault &Fault()
{
    static InjectedFault fault;
    return fault;
}

bool Injected(FileFault step)
{
    return Fault().step.load() == step;
}

constexpr int kMaxLinkHops = 40;

// Where a write to `path` lands: links of the file and of the folders on its
// way followed. Empty, with the reason, when a link leads outside
// `linkRoot` or the links go round in a circle.
QString ResolveTarget(const QString &path, const QString &linkRoot, QString &reason)
{
    const QString plain = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString current = plain;
    for (int hops = 0; QFileInfo(current).isSymLink(); ++hops) {
        if (hops == kMaxLinkHops) {
            reason = QStringLiteral("連結的層次太多。");
            return {};
        }
        current = QDir::cleanPath(QFileInfo(current).symLinkTarget());
    }
    const QFileInfo file(current);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    // A missing folder is reported when the file is opened.
    if (folder.isEmpty())
        return current;
    const QString target = QDir(folder).filePath(file.fileName());
    if (target == plain || linkRoot.isEmpty())
        return target;
    const QString root = QFileInfo(linkRoot).canonicalFilePath();
    if (root.isEmpty() || !target.startsWith(root + u'/')) {
        reason = QStringLiteral("這是連到資料夾「%1」以外的連結。").arg(QDir::toNativeSeparators(QDir::cleanPath(linkRoot)));
        return {};
    }
    return target;
}

// The program's own temporary files: ".qicaixia-<pid>-<random>.tmp". The
// process number tells a later start whether the writer is still running.
const QString kTemporaryPrefix = QStringLiteral(".qicaixia-");
const QString kTemporarySuffix = QStringLiteral(".tmp");

QString TemporaryName(const QString &folder, const QString &target, const QString &label, int attempt)
{
    if (!label.isEmpty()) {
        // Beside a file of the user's: named for what it is.
        const QString stem = QFileInfo(target).fileName() + u'.' + label;
        return QDir(folder).filePath(attempt == 0 ? stem + kTemporarySuffix
                                                  : QStringLiteral("%1-%2%3").arg(stem).arg(attempt).arg(kTemporarySuffix));
    }
    return QDir(folder).filePath(QStringLiteral("%1%2-%3%4")
                                     .arg(kTemporaryPrefix)
                                     .arg(::getpid())
                                     .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                                     .arg(kTemporarySuffix));
}

// Whether a process of that number runs (one we may not signal runs too).
bool ProcessRuns(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Whether a temporary file of ours may go: its writer is gone. A name
// without a process number comes from an older version: it goes once it
// is an hour old, long past any save.
bool LeftBehind(const QFileInfo &file)
{
    const QString name = file.fileName();
    if (!name.startsWith(kTemporaryPrefix) || !name.endsWith(kTemporarySuffix))
        return false;
    const QStringView middle = QStringView(name).sliced(kTemporaryPrefix.size(),
                                                         name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
    const qsizetype dash = middle.indexOf(u'-');
    if (dash < 0)
        return middle.size() == 16 && file.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
    bool isNumber = false;
    const qint64 pid = middle.first(dash).toLongLong(&isNumber);
    return isNumber && !ProcessRuns(pid);
}

} // namespace

bool LinkLeadsOutside(const QString &path, const QString &root)
{
    QString reason;
    return ResolveTarget(path, root, reason).isEmpty();
}

int RemoveLeftTemporaryFiles(const QString &folder, bool withSubfolders)
{
    int removed = 0;
    // Links are not followed: what a link leads to is not ours to clean.
    QDirIterator files(folder, {kTemporaryPrefix + u'*' + kTemporarySuffix},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       withSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (files.hasNext()) {
        files.next();
        const QFileInfo file = files.fileInfo();
        if (LeftBehind(file) && ::unlink(QFile::encodeName(file.filePath()).constData()) == 0)
            ++removed;
    }
    return removed;
}

QString FileWriteFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("無法寫入檔案「%1」：%2").arg(QDir::toNativeSeparators(path), reason);
}

void InjectFileFault(FileFault step, int errorNumber, qint64 afterBytes)
{
    Fault().errorNumber = errorNumber;
    Fault().afterBytes = afterBytes;
    Fault().step = step;
}

AtomicFileWriter::AtomicFileWriter(const QString &path, const QString &linkRoot)
    : path_(path)
    , linkRoot_(linkRoot)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Fail(const QString &reason)
{
    Discard();
    error_ = FileWriteFailure(path_, reason);
    return false;
}

bool AtomicFileWriter::FailWithErrno(int errorNumber)
{
    return Fail(SystemErrorText(errorNumber));
}

bool AtomicFileWriter::Open()
{
    Discard();
    error_.clear();
    written_ = 0;
    QString reason;
    target_ = ResolveTarget(path_, linkRoot_, reason);
    if (target_.isEmpty())
        return Fail(reason);
    const QFileInfo target(target_);
    if (target.isDir())
        return Fail(QStringLiteral("這是資料夾，不是檔案。"));
    if (target.exists() && !IsWritableLocation(target_))
        return Fail(QStringLiteral("檔案為唯讀。"));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("資料夾不存在。"));
    if (!IsWritableLocation(folder))
        return Fail(QStringLiteral("資料夾為唯讀。"));

    // 0666 less the umask, as a new file gets; a replaced file keeps its mode.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(folder, target_, temporaryLabel_, attempt);
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int failure = errno;
            temporary_.clear();
            return FailWithErrno(failure);
        }
    }
    struct stat existing{};
    if (::stat(QFile::encodeName(target_).constData(), &existing) == 0)
        ::fchmod(fd_, existing.st_mode & 07777);
    return true;
}

bool AtomicFileWriter::Write(QByteArrayView bytes)
{
    if (fd_ < 0)
        return error_.isEmpty() ? Fail(QStringLiteral("檔案沒有開啟。")) : false;
    const char *data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        qint64 chunk = left;
        const bool faulty = Injected(FileFault::Write);
        if (faulty)
            chunk = std::min(chunk, std::max<qint64>(0, Fault().afterBytes - written_));
        if (faulty && chunk == 0)
            return FailWithErrno(Fault().errorNumber);
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailWithErrno(errno);
        // A regular file that takes nothing is full.
        if (n == 0)
            return FailWithErrno(ENOSPC);
        data += n;
        left -= n;
        written_ += n;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return error_.isEmpty() ? Fail(QStringLiteral("檔案沒有開啟。")) : false;
    // Some file systems report a full disk or an I/O error only here.
    if (Injected(FileFault::Sync))
        return FailWithErrno(Fault().errorNumber);
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return FailWithErrno(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || Injected(FileFault::Close)) {
        const int failure = Injected(FileFault::Close) ? Fault().errorNumber.load() : errno;
        return FailWithErrno(failure);
    }
    if (Injected(FileFault::Rename))
        return FailWithErrno(Fault().errorNumber);
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        return FailWithErrno(errno);
    temporary_.clear();
    // The rename itself reaches the disk with the folder; the new bytes are
    // in place either way, so a folder that cannot be flushed is no failure.
    const int folder = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

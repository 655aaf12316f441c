/*
 * Splits byte buffers into lines at CR LF, LF or CR and joins them back with CR LF. Whole-file
 * reads and writes are built on top of that. ReadLineFile and WriteLineFile convert between lines
 * and code page 950 bytes, ReadFileBytes turns the error numbers of ReadFileBytesWithin into user
 * messages, and WriteFileAtomically hands bytes to AtomicFileWriter. ReadFileBytesWithin checks
 * the file type both before and after opening and grows its buffer as it reads.
 */
#include "platform/core/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Cp950.h"
#include "platform/core/SystemErrors.h"

namespace {

// Stores the message only where the caller gave a place for it, and returns false so that callers
// can return its result directly.
bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString ReadFailure(const QString &path, const QString &reason)
{
    // Shows the path with the platform's own separators.
    return QStringLiteral("無法讀取檔案「%1」：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

void ForEachLine(QByteArrayView bytes, const std::function<void(qsizetype, qsizetype)> &line)
{
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    // The next LF and CR at or after `start`: -1 when there is none, -2
    // before the first search. Each is searched for again only once passed,
    // so a file with one kind of line end is scanned once for the other.
    // Both bytes are below every byte of a double-byte character, so a byte
    // search finds only line ends.
    qsizetype lf = -2, cr = -2;
    const auto next = [&](qsizetype &found, char c, qsizetype start) {
        if (found != -1 && found < start) {
            const void *at = std::memchr(data + start, c, size_t(size - start));
            found = at ? static_cast<const char *>(at) - data : -1;
        }
    };
    qsizetype start = 0;
    // When the bytes end with a line break, start reaches size and no empty last line is reported;
    // empty input reports no lines at all.
    while (start < size) {
        next(lf, '\n', start);
        next(cr, '\r', start);
        // The nearer of the two ends wins, or the one that exists. Example "a\r\nb\nc": LF is at 4
        // and CR at 1, so the line is (0,1) and the CR LF skip moves start to 3. CR is then
        // searched again and found nowhere, so the line is (3,1) up to the LF. No end remains, so
        // the last line is (5,1).
        const qsizetype end = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
        if (end < 0) {
            line(start, size - start);
            return;
        }
        line(start, end - start);
        start = end + 1;
        if (end == cr && start < size && data[start] == '\n')
            ++start;
    }
}

QList<QByteArray> SplitLineBytes(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    // Copies each line, so the list does not depend on how long `bytes` lives.
    ForEachLine(bytes, [&](qsizetype start, qsizetype length) { lines.append(bytes.sliced(start, length).toByteArray()); });
    return lines;
}

QByteArray JoinLineBytes(const QList<QByteArray> &lines)
{
    // The exact total is computed first, so the result is allocated once.
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray &line : lines) {
        bytes.append(line);
        bytes.append("\r\n", 2);
    }
    return bytes;
}

bool ReadLineFile(const QString &path, QStringList &lines, QString *error)
{
    QByteArray bytes;
    // On failure `lines` is left as it was; it is cleared only after a successful read.
    if (!ReadFileBytes(path, bytes, error))
        return false;
    lines.clear();
    const QList<QByteArray> byteLines = SplitLineBytes(bytes);
    lines.reserve(byteLines.size());
    for (const QByteArray &line : byteLines)
        lines.append(Cp950Decode(line));
    return true;
}

bool WriteLineFile(const QString &path, const QStringList &lines, QString *error, const QString &linkRoot)
{
    QList<QByteArray> byteLines;
    byteLines.reserve(lines.size());
    // Every line is checked and encoded before anything is written, so a refused line leaves the
    // file untouched.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const auto lineFailure = [&](const QString &reason) {
            // The message counts lines from 1.
            return Fail(error, FileWriteFailure(path, QStringLiteral("第 %1 行%2").arg(i + 1).arg(reason)));
        };
        if (line.contains(u'\r') || line.contains(u'\n'))
            return lineFailure(QStringLiteral("含有換行字元。"));
        QByteArray bytes;
        QString reason;
        if (!Cp950Encode(line, bytes, &reason))
            return lineFailure(reason);
        byteLines.append(bytes);
    }
    return WriteFileAtomically(path, JoinLineBytes(byteLines), error, linkRoot);
}

bool ReadFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // These checks give specific messages; ReadFileBytesWithin checks the file type again itself.
    if (!info.exists())
        return Fail(error, ReadFailure(path, QStringLiteral("檔案不存在。")));
    if (info.isDir())
        return Fail(error, ReadFailure(path, QStringLiteral("這是資料夾，不是檔案。")));
    if (!IsReadableLocation(path))
        return Fail(error, ReadFailure(path, QStringLiteral("沒有讀取的權限。")));
    // The limit is one below the maximum so that the limit + 1 computed in ReadFileBytesWithin
    // cannot overflow.
    const int failure = ReadFileBytesWithin(path, std::numeric_limits<qint64>::max() - 1, bytes);
    if (failure == ENOMEM)
        return Fail(error, ReadFailure(path, QStringLiteral("檔案太大，記憶體不足。")));
    if (failure == kNotARegularFile)
        return Fail(error, ReadFailure(path, QStringLiteral("這不是一般的檔案（例如管線或裝置），無法讀取。")));
    if (failure != 0)
        return Fail(error, ReadFailure(path, SystemErrorText(failure)));
    return true;
}

int ReadFileBytesWithin(const QString &path, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    // The program's own resources are read as the toolkit keeps them.
    if (path.startsWith(u':')) {
        QFile resource(path);
        // Any open failure of a resource is reported as ENOENT.
        if (!resource.open(QIODevice::ReadOnly))
            return ENOENT;
        if (resource.size() > limit)
            return EFBIG;
        bytes = resource.readAll();
        return 0;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    // Checked before opening, so that a pipe or device is refused without being opened. When stat
    // fails, as for a missing file, open below reports the error number.
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
    int fd = -1;
    // Without waiting, should it have become a pipe meanwhile.
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    // Closes the descriptor on every return below.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // Judges the file actually opened, which may differ from the one stat saw.
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return kNotARegularFile;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (info.st_size > limit)
        return EFBIG;
    // A regular file fits its first buffer, one byte to spare to meet the
    // end at once; what grows meanwhile, or has no size, doubles it.
    const qint64 first = qint64(info.st_size) + 1;
    qint64 size = 0;
    try {
        // Room to grow by an eighth, which costs no memory until it is
        // used: a swatch list read whole takes lines added at its end
        // without a copy of its bytes.
        bytes.reserve(std::min(limit + 1, first + first / 8));
        for (;;) {
            if (size == bytes.size()) {
                // Capped at limit + 1: once that many bytes are read, grown equals size, the loop
                // ends and the check below gives EFBIG. A file that reports size 0 grows 1, 2, 4
                // and so on.
                const qint64 grown = std::min(limit + 1, std::max(2 * size, first));
                if (grown <= size)
                    break;
                bytes.resize(grown);
            }
            const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int failure = errno;
                bytes.clear();
                return failure;
            }
            if (n == 0)
                break;
            size += n;
        }
    } catch (const std::bad_alloc &) {
        bytes = QByteArray();
        return ENOMEM;
    }
    if (size > limit) {
        bytes.clear();
        return EFBIG;
    }
    // Drops the unused tail of the last buffer.
    bytes.truncate(size);
    return 0;
}

bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error, const QString &linkRoot)
{
    AtomicFileWriter file(path, linkRoot);
    // The steps stop at the first failure, and the message comes from the writer.
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    return Fail(error, file.Error());
}

bool IsReadableLocation(const QString &path)
{
    const QFileInfo info(path);
    return info.isReadable()
        && info.permissions().testAnyFlags(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

bool IsWritableLocation(const QString &path)
{
    const QFileInfo info(path);
    // As for reading: any one of the three write bits is enough.
    return info.isWritable()
        && info.permissions().testAnyFlags(QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther);
}

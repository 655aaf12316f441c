// WMF and EMF pictures. The header is read here (platform/metafile/
// MetafileFrame.h): it gives the picture's size at 96 dots per inch, which
// is judged against the limits before anything else happens, and the
// records are walked to see that the file holds together. The drawing
// happens in the metafile helper, a process of its own
// (platform/MetafileProtocol.h), because a file is outside input: whatever
// it does to the player does not reach the program. The helper gets a
// deadline and a memory cap sized to the picture, and is stopped as soon as
// the one who asked for the picture no longer waits for it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <csignal>

#include "platform/MetafileProtocol.h"
#include "platform/PictureDecoders.h"
#include "platform/metafile/MetafileFrame.h"

namespace {

// The helper's processor time: enough for large drawings, short for a file
// that only makes it spin. The clock may run twice as long, and a little.
constexpr qint64 kBaseSeconds = 2;
constexpr qint64 kPixelsPerSecond = 5'000'000;
constexpr qint64 kBytesPerSecond = 1 << 20;
// How often a wait looks whether the picture is still wanted.
constexpr int kPollMs = 25;
constexpr qint64 kWriteChunk = 1 << 20;

// The helper's run, ended early when the picture is no longer wanted or the
// deadline has passed.
class THelperRun
{
public:
    THelperRun(const std::atomic<bool> *stop, qint64 deadlineMs) : stop_(stop), deadline_(deadlineMs) {}
    ~THelperRun()
    {
        if (helper_.state() != QProcess::NotRunning) {
            helper_.kill();
            helper_.waitForFinished(-1);
        }
    }

    QProcess &Helper() { return helper_; }
    bool GoOn() const { return !(stop_ && stop_->load(std::memory_order_relaxed)) && !deadline_.hasExpired(); }
    bool TimedOut() const { return deadline_.hasExpired(); }

    bool Write(QByteArrayView bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype chunk = std::min<qsizetype>(kWriteChunk, bytes.size() - at);
            if (helper_.write(bytes.data() + at, chunk) != chunk)
                return false;
            at += chunk;
            while (helper_.bytesToWrite() > 0) {
                if (!GoOn() || helper_.state() == QProcess::NotRunning)
                    return false;
                helper_.waitForBytesWritten(kPollMs);
            }
        }
        helper_.closeWriteChannel();
        return true;
    }

    // Reads exactly `size` bytes of the answer.
    bool Read(char *into, qint64 size)
    {
        while (size > 0) {
            if (!GoOn())
                return false;
            if (helper_.bytesAvailable() == 0 && !helper_.waitForReadyRead(kPollMs)) {
                if (helper_.state() == QProcess::NotRunning && helper_.bytesAvailable() == 0)
                    return false;
                continue;
            }
            const qint64 read = helper_.read(into, size);
            if (read < 0)
                return false;
            into += read;
            size -= read;
        }
        return true;
    }

    bool Finish()
    {
        while (helper_.state() != QProcess::NotRunning) {
            if (!GoOn())
                return false;
            helper_.waitForFinished(kPollMs);
        }
        return true;
    }

private:
    QProcess helper_;
    const std::atomic<bool> *stop_;
    QDeadlineTimer deadline_;
};

// Why the helper gave no picture: its own answer, or the limits it ran into.
TPictureRefusal RefusalOf(const QProcess &helper, bool timedOut)
{
    if (timedOut)
        return TPictureRefusal::TooLarge;
    if (helper.state() != QProcess::NotRunning)
        return TPictureRefusal::Unreadable;
    if (helper.exitStatus() == QProcess::NormalExit)
        return helper.exitCode() == kMetafileTooLarge ? TPictureRefusal::TooLarge : TPictureRefusal::Damaged;
    // Killed at the end of its processor time, its clock or its memory.
    const int signal = helper.exitCode();
    return signal == SIGXCPU || signal == SIGALRM || signal == SIGKILL ? TPictureRefusal::TooLarge
                                                                     : TPictureRefusal::Damaged;
}

TPictureResult RunHelper(const TMetafileFrame &frame, QByteArrayView bytes, qint64 pixelLimit,
                         const std::atomic<bool> *stop)
{
    const qint64 pixels = qint64(frame.Width) * frame.Height;
    const qint64 seconds = kBaseSeconds + pixels / kPixelsPerSecond + bytes.size() / kBytesPerSecond;
    const QStringList arguments{QString::number(pixelLimit), QString::number(seconds),
                                QString::number(MetafileHelperMegabytes(frame.Width, frame.Height, bytes.size())),
                                QString::number(QCoreApplication::applicationPid())};
    THelperRun run(stop, 2 * seconds * 1000 + 2000);
    QProcess &helper = run.Helper();
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(MetafileHelperPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString()),
                 arguments);
    if (!helper.waitForStarted())
        return TPictureResult::Refused(TPictureRefusal::Unreadable);

    QImage picture(frame.Width, frame.Height, QImage::Format_RGB32);
    if (picture.isNull())
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    quint32 head[3] = {0, 0, 0};
    const bool answered = run.Write(bytes) && run.Read(reinterpret_cast<char *>(head), sizeof head)
                       && head[0] == kMetafileAnswerMagic && head[1] == quint32(frame.Width)
                       && head[2] == quint32(frame.Height)
                       && run.Read(reinterpret_cast<char *>(picture.bits()), picture.sizeInBytes()) && run.Finish()
                       && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    if (answered)
        return TPictureResult::Accepted(std::move(picture));
    // An answer that is not the one asked for.
    if (run.GoOn() && helper.state() != QProcess::NotRunning)
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    return TPictureResult::Refused(RefusalOf(helper, run.TimedOut()));
}

} // namespace

TPictureResult DecodeMetafile(QByteArrayView bytes, TPictureFormat format, qint64 pixelLimit,
                              const std::atomic<bool> *stop)
{
    if (PictureFormatOf(bytes) != format || (format != TPictureFormat::Wmf && format != TPictureFormat::Emf))
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    TMetafileFrame frame;
    const TPictureRefusal refusal = ReadMetafileFrame(bytes, pixelLimit, frame);
    if (refusal != TPictureRefusal::None)
        return TPictureResult::Refused(refusal);
    return RunHelper(frame, bytes.first(frame.Length), pixelLimit, stop);
}

QString MetafileHelperPath(const QString &programFolder)
{
    if (!programFolder.isEmpty()) {
        const QString name = QString::fromLatin1(kMetafileHelperName);
        const QString installed = QStringLiteral(QICAIXIA_METAFILE_HELPER_FROM_PROGRAM) + u'/' + name;
        for (const QString &candidate : {name, installed}) {
            const QFileInfo helper(QDir::cleanPath(QDir(programFolder).filePath(candidate)));
            if (helper.isFile() && helper.isExecutable())
                return helper.filePath();
        }
    }
    // Tests, benchmarks and fuzz targets run from the build tree.
    return QStringLiteral(QICAIXIA_METAFILE_HELPER);
}

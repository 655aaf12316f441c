// WMF and EMF pictures. The header is read here: it gives the frame, and
// with it the picture's size at 96 dots per inch, which is judged against
// the limits before anything else happens; the records are walked to see
// that each lies inside the file and that the file ends with its end
// record. The drawing itself happens in the metafile helper, a process of
// its own (platform/MetafileProtocol.h), because the libraries it uses can
// be crashed by a damaged file.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <cmath>

#include "platform/MetafileProtocol.h"
#include "platform/PictureDecoders.h"

namespace {

constexpr int kScreenDpi = 96;

// Placeable WMF: a 22-byte header with the frame in logical units and the
// units an inch, then the metafile header of 9 words, then records of
// (size in words, function, parameters) up to the end record (function 0).
constexpr qint64 kPlaceableSize = 22;
constexpr qint64 kWmfHeaderSize = 18;
constexpr quint16 kWmfHeaderWords = 9;
constexpr qint64 kWmfMinRecordWords = 3;
constexpr quint16 kWmfEndFunction = 0;
constexpr double kPointsPerInch = 72.0;

// EMF: records of (type, size in bytes); the first is the header with the
// bounds in device pixels, the frame in 0.01 mm, and the reference device's
// size in pixels and millimetres; the last is the end record (type 14).
constexpr qint64 kEmfMinHeaderSize = 88;
constexpr qint64 kEmfMinRecordSize = 8;
constexpr quint32 kEmfEndRecord = 14;
constexpr qint64 kHundredthMmPerInch = 2540;

// The helper's processor time: enough for large drawings, short for a file
// that only makes it spin.
constexpr int kBaseSeconds = 2;
constexpr qint64 kPixelsPerSecond = 5'000'000;
constexpr qint64 kBytesPerSecond = 1 << 20;

// What the header says the helper is to draw.
struct TMetafileJob
{
    const char *kind = "";
    qint64 width = 0, height = 0;
    double frame[4] = {0, 0, 0, 0};
    qsizetype length = 0;  // the bytes up to the end record
};

// value x numerator / denominator, rounded half away from zero, as
// Windows' MulDiv does.
qint64 MulDiv(qint64 value, qint64 numerator, qint64 denominator)
{
    const qint64 product = value * numerator;
    const qint64 half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

TPictureRefusal CheckSize(TMetafileJob &job, qint64 width, qint64 height, qint64 pixelLimit)
{
    if (width <= 0 || height <= 0)
        return TPictureRefusal::Damaged;
    if (!PictureSizeAllowed(width, height, pixelLimit))
        return TPictureRefusal::TooLarge;
    job.width = width;
    job.height = height;
    return TPictureRefusal::None;
}

TPictureRefusal CheckWmf(const TLittleEndian &in, qint64 pixelLimit, TMetafileJob &job)
{
    if (!in.Has(0, kPlaceableSize + kWmfHeaderSize))
        return TPictureRefusal::Damaged;
    quint16 checksum = 0;
    for (qsizetype at = 0; at < kPlaceableSize - 2; at += 2)
        checksum ^= in.U16(at);
    const qint64 left = in.S16(6), top = in.S16(8), right = in.S16(10), bottom = in.S16(12);
    const qint64 inch = in.U16(14);
    if (checksum != in.U16(20) || inch == 0)
        return TPictureRefusal::Damaged;
    const qint64 header = kPlaceableSize;
    if (in.U16(header + 2) != kWmfHeaderWords)
        return TPictureRefusal::Damaged;
    const TPictureRefusal size =
        CheckSize(job, MulDiv(right - left, kScreenDpi, inch), MulDiv(bottom - top, kScreenDpi, inch), pixelLimit);
    if (size != TPictureRefusal::None)
        return size;

    // libwmf sets aside a buffer of the largest record the header announces.
    const qint64 largest = in.U32(header + 12);
    qint64 at = header + kWmfHeaderSize;
    for (;;) {
        if (!in.Has(at, 6))
            return TPictureRefusal::Damaged;
        const qint64 words = in.U32(at);
        if (words < kWmfMinRecordWords || !in.Has(at, 2 * words))
            return TPictureRefusal::Damaged;
        const quint16 function = in.U16(at + 4);
        at += 2 * words;
        if (function == kWmfEndFunction)
            break;
    }
    if (largest > (at - header) / 2)
        return TPictureRefusal::Damaged;

    job.kind = "wmf";
    job.length = at;
    job.frame[2] = double(right - left) / inch * kPointsPerInch;
    job.frame[3] = double(bottom - top) / inch * kPointsPerInch;
    return TPictureRefusal::None;
}

TPictureRefusal CheckEmf(const TLittleEndian &in, qint64 pixelLimit, TMetafileJob &job)
{
    if (!in.Has(0, kEmfMinHeaderSize))
        return TPictureRefusal::Damaged;
    const qint64 boundsLeft = in.S32(8), boundsTop = in.S32(12);
    const qint64 left = in.S32(24), top = in.S32(28), right = in.S32(32), bottom = in.S32(36);
    const qint64 devicePixelsX = in.S32(72), devicePixelsY = in.S32(76);
    const qint64 deviceMmX = in.S32(80), deviceMmY = in.S32(84);
    if (in.U32(4) < kEmfMinHeaderSize || devicePixelsX <= 0 || devicePixelsY <= 0 || deviceMmX <= 0 || deviceMmY <= 0)
        return TPictureRefusal::Damaged;
    const TPictureRefusal size = CheckSize(job, MulDiv(right - left, kScreenDpi, kHundredthMmPerInch),
                                           MulDiv(bottom - top, kScreenDpi, kHundredthMmPerInch), pixelLimit);
    if (size != TPictureRefusal::None)
        return size;

    qint64 at = 0;
    for (;;) {
        if (!in.Has(at, kEmfMinRecordSize))
            return TPictureRefusal::Damaged;
        const quint32 type = in.U32(at);
        const qint64 bytes = in.U32(at + 4);
        if (bytes < kEmfMinRecordSize || bytes % 4 != 0 || !in.Has(at, bytes))
            return TPictureRefusal::Damaged;
        at += bytes;
        if (type == kEmfEndRecord)
            break;
    }

    // The converted drawing is in the reference device's pixels, moved so
    // that the bounds' corner is at the origin; the picture shows the frame.
    const double scaleX = double(devicePixelsX) / double(deviceMmX * 100);
    const double scaleY = double(devicePixelsY) / double(deviceMmY * 100);
    job.kind = "emf";
    job.length = at;
    job.frame[0] = left * scaleX - boundsLeft;
    job.frame[1] = top * scaleY - boundsTop;
    job.frame[2] = (right - left) * scaleX;
    job.frame[3] = (bottom - top) * scaleY;
    return TPictureRefusal::None;
}

// Reads exactly `size` bytes of the helper's answer before the deadline.
bool ReadAnswer(QProcess &helper, char *into, qint64 size, const QElapsedTimer &clock, qint64 deadline)
{
    while (size > 0) {
        if (helper.bytesAvailable() == 0 && !helper.waitForReadyRead(int(std::max<qint64>(deadline - clock.elapsed(), 1))))
            return false;
        const qint64 read = helper.read(into, size);
        if (read < 0)
            return false;
        into += read;
        size -= read;
    }
    return true;
}

TPictureResult RunHelper(const TMetafileJob &job, QByteArrayView bytes)
{
    const qint64 seconds = kBaseSeconds + job.width * job.height / kPixelsPerSecond + bytes.size() / kBytesPerSecond;
    QStringList arguments{QString::fromLatin1(job.kind), QString::number(job.width), QString::number(job.height)};
    for (double value : job.frame)
        arguments << QString::number(value, 'g', 17);
    arguments << QString::number(seconds);

    QProcess helper;
    helper.setStandardErrorFile(QProcess::nullDevice());
    const QString programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    helper.start(MetafileHelperPath(programFolder), arguments);
    // The wall-clock deadline leaves the helper its processor time and
    // some waiting besides.
    const qint64 deadline = 2 * seconds * 1000 + 2000;
    QElapsedTimer clock;
    clock.start();
    if (!helper.waitForStarted(int(deadline)))
        return TPictureResult::Refused(TPictureRefusal::Unreadable);
    helper.write(bytes.data(), bytes.size());
    helper.closeWriteChannel();

    TPictureResult result = TPictureResult::Refused(TPictureRefusal::Damaged);
    quint32 head[3] = {0, 0, 0};
    QImage picture(int(job.width), int(job.height), QImage::Format_RGB32);
    if (picture.isNull())
        result = TPictureResult::Refused(TPictureRefusal::TooLarge);
    else if (ReadAnswer(helper, reinterpret_cast<char *>(head), sizeof head, clock, deadline)
             && head[0] == kMetafileAnswerMagic && head[1] == quint64(job.width) && head[2] == quint64(job.height)
             && ReadAnswer(helper, reinterpret_cast<char *>(picture.bits()), picture.sizeInBytes(), clock, deadline)
             && helper.waitForFinished(int(std::max<qint64>(deadline - clock.elapsed(), 1)))
             && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0)
        result = TPictureResult::Accepted(std::move(picture));
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished();
    }
    return result;
}

} // namespace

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
    return QStringLiteral(QICAIXIA_METAFILE_HELPER);
}

TPictureResult DecodeMetafile(QByteArrayView bytes, TPictureFormat format, qint64 pixelLimit)
{
    if (PictureFormatOf(bytes) != format || (format != TPictureFormat::Wmf && format != TPictureFormat::Emf))
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    const TLittleEndian in(bytes);
    TMetafileJob job;
    const TPictureRefusal refusal =
        format == TPictureFormat::Wmf ? CheckWmf(in, pixelLimit, job) : CheckEmf(in, pixelLimit, job);
    if (refusal != TPictureRefusal::None)
        return TPictureResult::Refused(refusal);
    return RunHelper(job, bytes.first(job.length));
}

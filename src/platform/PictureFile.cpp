/*
 * Picture files are loaded by reading their bytes up to a size derived from the pixel limit,
 * turning read failures into refusals, and dispatching on the signature to the format's decoder.
 * LoadPictureInBackground runs the current PictureFileService's Load on the global thread pool and
 * posts the result back to the receiver's thread through a short-lived courier object.
 * loadsRunning counts the workers still inside Load, and a shared stop flag tells a running load
 * that nobody waits for it any more.
 */
#include "platform/PictureFile.h"

#include <QCoreApplication>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <cerrno>
#include <memory>

#include "platform/core/LineFile.h"
#include "platform/PictureDecoders.h"

namespace {

// The most bytes a picture file within the limit can need: four bytes a
// pixel and room for headers, palettes and metadata. Anything longer is
// refused before it is read.
qint64 FileSizeLimit(qint64 pixelLimit)
{
    // For a limit of 1,000,000 pixels this is 4,000,000 + 67,108,864 bytes; a negative limit
    // counts as zero, leaving 64 MiB.
    return 4 * std::max<qint64>(pixelLimit, 0) + (qint64(64) << 20);
}

class RealPictureFiles final : public PictureFileService
{
public:
    TPictureResult Load(const QString &path, qint64 pixelLimit, const std::atomic<bool> &stop) override
    {
        // The stop flag is passed on so a metafile drawing can be given up.
        return LoadPictureFile(path, pixelLimit, &stop);
    }
};

// Raised just before a worker is queued and lowered as soon as its Load returns, before the result
// is delivered.
std::atomic<int> loadsRunning{0};

ServiceSlot<PictureFileService> &Slot()
{
    static ServiceSlot<PictureFileService> slot;
    return slot;
}

} // namespace

TPictureResult LoadPictureFile(const QString &path, qint64 pixelLimit, const std::atomic<bool> *stop)
{
    QByteArray bytes;
    // A non-zero result is an errno-style code: EFBIG means over the size limit, and any other
    // code is kept in ErrorNumber.
    const int failure = ReadFileBytesWithin(path, FileSizeLimit(pixelLimit), bytes);
    if (failure == EFBIG)
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    if (failure == kNotARegularFile)
        return TPictureResult::Refused(TPictureRefusal::NotAFile);
    if (failure != 0) {
        TPictureResult result = TPictureResult::Refused(TPictureRefusal::Unreadable);
        result.ErrorNumber = failure;
        return result;
    }
    return DecodePicture(bytes, pixelLimit, stop);
}

TPictureResult DecodePicture(QByteArrayView bytes, qint64 pixelLimit, const std::atomic<bool> *stop)
{
    const TPictureFormat format = PictureFormatOf(bytes);
    // An unknown signature keeps this refusal as Damaged.
    TPictureResult result = TPictureResult::Refused(TPictureRefusal::Damaged);
    switch (format) {
    case TPictureFormat::Bmp:
        result = DecodeBmp(bytes, pixelLimit);
        break;
    case TPictureFormat::Jpeg:
        result = DecodeJpeg(bytes, pixelLimit);
        break;
    case TPictureFormat::Wmf:
    case TPictureFormat::Emf:
        result = DecodeMetafile(bytes, format, pixelLimit, stop);
        break;
    case TPictureFormat::Unknown:
        break;
    }
    // Set even on a refusal, so the caller learns which format was detected.
    result.Format = format;
    return result;
}

TPictureResult AcceptPicture(const QImage &image, qint64 pixelLimit)
{
    if (image.isNull())
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    if (!PictureSizeAllowed(image.width(), image.height(), pixelLimit))
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    // Pictures with alpha are composited onto white instead, so transparent pixels come out white.
    if (!image.hasAlphaChannel())
        return TPictureResult::Accepted(image.convertToFormat(QImage::Format_RGB32));
    QImage picture(image.size(), QImage::Format_RGB32);
    // A null image here means the pixel buffer could not be allocated, counted as too large.
    if (picture.isNull())
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, image);
    painter.end();
    return TPictureResult::Accepted(std::move(picture));
}

PictureFileService &PictureFiles()
{
    static RealPictureFiles real;
    return Slot().Or(real);
}

PictureFileService *SetPictureFileService(PictureFileService *service)
{
    return Slot().Install(service);
}

bool PictureLoadsRunning()
{
    // True while any background worker is still inside Load.
    return loadsRunning.load() > 0;
}

void LoadPictureInBackground(const QString &path, qint64 pixelLimit, QObject *receiver,
                             std::function<void(const TPictureResult &)> done)
{
    // The courier lives in the receiver's thread and is deleted only by the
    // one call the worker posts to it, so it is there whenever the worker
    // posts; the guard tells whether the receiver still is. When the event
    // loop has ended before that call, the application takes the courier
    // along.
    auto *courier = new QObject;
    // The queued call posted to the courier then runs in the receiver's thread, where `done` is
    // meant to run.
    courier->moveToThread(receiver->thread());
    QCoreApplication *app = QCoreApplication::instance();
    // A parent must live in the same thread, so only a courier in the application's thread is
    // parented to it.
    if (app && receiver->thread() == app->thread())
        courier->setParent(app);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // Direct connections set the flag at once in the emitting thread; the worker reads the same
    // atomic through the shared pointer.
    QObject::connect(receiver, &QObject::destroyed, courier, [stop] { *stop = true; }, Qt::DirectConnection);
    if (app)
        QObject::connect(app, &QCoreApplication::aboutToQuit, courier, [stop] { *stop = true; }, Qt::DirectConnection);
    ++loadsRunning;
    QThreadPool::globalInstance()->start(
        [path, pixelLimit, courier, stop, guard = QPointer<QObject>(receiver), done = std::move(done)]() mutable {
            TPictureResult result = PictureFiles().Load(path, pixelLimit, *stop);
            // Lowered before posting, so PictureLoadsRunning can already be false while a result
            // is still queued.
            --loadsRunning;
            QMetaObject::invokeMethod(
                courier,
                [courier, guard = std::move(guard), done = std::move(done), result = std::move(result)] {
                    // A destroyed receiver leaves the guard null: `done` is skipped, but the
                    // courier is still deleted.
                    if (guard)
                        done(result);
                    courier->deleteLater();
                },
                Qt::QueuedConnection);
        });
}

#include "platform/PictureFile.h"

#include <QLocale>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <cerrno>

#include "platform/LineFile.h"
#include "platform/PictureDecoders.h"
#include "platform/SystemErrors.h"

namespace {

constexpr quint32 kWmfPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfHeaderRecord = 1;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr qint64 kEmfSignatureOffset = 40;

// The most bytes a picture file within the limit can need: four bytes a
// pixel and room for headers, palettes and metadata. Anything longer is
// refused before it is read.
qint64 FileSizeLimit(qint64 pixelLimit)
{
    return 4 * std::max<qint64>(pixelLimit, 0) + (qint64(64) << 20);
}

class RealPictureFiles final : public PictureFileService
{
public:
    TPictureResult Load(const QString &path, qint64 pixelLimit) override { return LoadPictureFile(path, pixelLimit); }
};

ServiceSlot<PictureFileService> &Slot()
{
    static ServiceSlot<PictureFileService> slot;
    return slot;
}

std::atomic<int> loadsRunning{0};

} // namespace

QString TPictureResult::Reason(qint64 pixelLimit) const
{
    switch (Refusal) {
    case TPictureRefusal::None:
        return {};
    case TPictureRefusal::Unreadable:
        if (ErrorNumber != 0)
            return QStringLiteral("無法開啟或讀取這個檔案：") + SystemErrorText(ErrorNumber);
        return QStringLiteral("無法開啟或讀取這個檔案。");
    case TPictureRefusal::NotAFile:
        return QStringLiteral("這不是一般的檔案（例如管線、裝置或資料夾），無法當作圖檔開啟。");
    case TPictureRefusal::Damaged:
        return QStringLiteral("檔案已損壞，或不是可讀取的圖檔格式。");
    case TPictureRefusal::TooLarge:
        return QStringLiteral("圖片太大：寬與高最多 %1 像素，總數最多 %2 像素。")
            .arg(kMaxPictureSide)
            .arg(QLocale(QLocale::English).toString(pixelLimit));
    }
    return {};
}

TPictureResult TPictureResult::Refused(TPictureRefusal refusal)
{
    TPictureResult result;
    result.Refusal = refusal;
    return result;
}

TPictureResult TPictureResult::Accepted(QImage picture)
{
    TPictureResult result;
    result.Picture = std::move(picture);
    return result;
}

TPictureFormat PictureFormatOf(QByteArrayView head)
{
    const TLittleEndian in(head);
    if (in.Has(0, 2) && in.U8(0) == 'B' && in.U8(1) == 'M')
        return TPictureFormat::Bmp;
    if (in.Has(0, 3) && in.U8(0) == 0xFF && in.U8(1) == 0xD8 && in.U8(2) == 0xFF)
        return TPictureFormat::Jpeg;
    if (in.Has(0, 4) && in.U32(0) == kWmfPlaceableKey)
        return TPictureFormat::Wmf;
    if (in.Has(0, kEmfSignatureOffset + 4) && in.U32(0) == kEmfHeaderRecord
        && in.U32(kEmfSignatureOffset) == kEmfSignature)
        return TPictureFormat::Emf;
    return TPictureFormat::Unknown;
}

bool PictureSizeAllowed(qint64 width, qint64 height, qint64 pixelLimit)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= pixelLimit;
}

TPictureResult LoadPictureFile(const QString &path, qint64 pixelLimit)
{
    QByteArray bytes;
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
    return DecodePicture(bytes, pixelLimit);
}

TPictureResult DecodePicture(QByteArrayView bytes, qint64 pixelLimit)
{
    const TPictureFormat format = PictureFormatOf(bytes);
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
        result = DecodeMetafile(bytes, format, pixelLimit);
        break;
    case TPictureFormat::Unknown:
        break;
    }
    result.Format = format;
    return result;
}

TPictureResult AcceptPicture(const QImage &image, qint64 pixelLimit)
{
    if (image.isNull())
        return TPictureResult::Refused(TPictureRefusal::Damaged);
    if (!PictureSizeAllowed(image.width(), image.height(), pixelLimit))
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    if (!image.hasAlphaChannel())
        return TPictureResult::Accepted(image.convertToFormat(QImage::Format_RGB32));
    QImage picture(image.size(), QImage::Format_RGB32);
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
    return loadsRunning.load() > 0;
}

void LoadPictureInBackground(const QString &path, qint64 pixelLimit, QObject *receiver,
                             std::function<void(const TPictureResult &)> done)
{
    // The courier lives in the receiver's thread and is deleted only by the
    // one call the worker posts to it, so it is there whenever the worker
    // posts; the guard tells whether the receiver still is.
    auto *courier = new QObject;
    courier->moveToThread(receiver->thread());
    ++loadsRunning;
    QThreadPool::globalInstance()->start(
        [path, pixelLimit, courier, guard = QPointer<QObject>(receiver), done = std::move(done)]() mutable {
            TPictureResult result = PictureFiles().Load(path, pixelLimit);
            --loadsRunning;
            QMetaObject::invokeMethod(
                courier,
                [courier, guard = std::move(guard), done = std::move(done), result = std::move(result)] {
                    if (guard)
                        done(result);
                    courier->deleteLater();
                },
                Qt::QueuedConnection);
        });
}

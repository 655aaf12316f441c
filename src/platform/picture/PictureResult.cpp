// What every picture decoder shares: the result and its reason for the
// user, the formats told by their first bytes, the size limits. Built into
// the metafile helper too, with the BMP reader.
#include <QLocale>

#include "platform/PictureDecoders.h"
#include "platform/PictureFile.h"
#include "platform/core/SystemErrors.h"

namespace {

constexpr quint32 kWmfPlaceableKey = 0x9AC6CDD7;
// A WMF without the placeable header starts with its own: the type (in
// memory 1, on disk 2), its size in words (9) and the version.
constexpr quint16 kWmfHeaderWords = 9;
constexpr quint16 kWmfVersion1 = 0x0100, kWmfVersion3 = 0x0300;
constexpr quint32 kEmfHeaderRecord = 1;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr qint64 kEmfSignatureOffset = 40;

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
    if (in.Has(0, 6) && (in.U16(0) == 1 || in.U16(0) == 2) && in.U16(2) == kWmfHeaderWords
        && (in.U16(4) == kWmfVersion1 || in.U16(4) == kWmfVersion3))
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

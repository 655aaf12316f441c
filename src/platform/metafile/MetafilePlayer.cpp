#include "platform/metafile/MetafilePlayer.h"

#include <QImage>
#include <QTransform>
#include <new>

#include "platform/PictureDecoders.h"
#include "platform/metafile/GdiContext.h"
#include "platform/metafile/MetafileFrame.h"
#include "platform/metafile/MetafileText.h"
#include "platform/metafile/RecordPlayers.h"

namespace {

// 96 dots per inch.
constexpr int kDotsPerMetre = 3780;

} // namespace

qint64 MetafileDrawingBudget(qint64 width, qint64 height)
{
    // Three pictures' worth (a bitmap operation's result, a bitmap, a
    // pattern) and room for the bitmaps of a small picture.
    return 3 * width * height * 4 + (qint64(64) << 20);
}

TPictureResult PlayMetafile(QByteArrayView bytes, qint64 pixelLimit)
{
    TMetafileFrame frame;
    const TPictureRefusal refusal = ReadMetafileFrame(bytes, pixelLimit, frame);
    if (refusal != TPictureRefusal::None)
        return TPictureResult::Refused(refusal);
    QImage picture(frame.Width, frame.Height, QImage::Format_RGB32);
    if (picture.isNull())
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    picture.setDotsPerMeterX(kDotsPerMetre);
    picture.setDotsPerMeterY(kDotsPerMetre);
    picture.fill(Qt::white);
    const TLittleEndian in(bytes);
    try {
        // WMF is drawn in the picture's pixels (its frame is set as the
        // window); EMF in its reference device's, of which the frame is
        // shown.
        QTransform deviceToPicture;
        if (frame.Format == TPictureFormat::Emf)
            deviceToPicture = QTransform::fromTranslate(-frame.Left, -frame.Top)
                            * QTransform::fromScale(frame.Width / frame.FrameWidth, frame.Height / frame.FrameHeight);
        gdi::TGdiContext dc(picture, deviceToPicture, frame.DotsPerMmX, frame.DotsPerMmY);
        dc.SetMemoryBudget(MetafileDrawingBudget(frame.Width, frame.Height));
        gdi::TTextDecoder text;
        if (frame.Format == TPictureFormat::Wmf)
            gdi::PlayWmfRecords(in, frame, dc, text);
        else
            gdi::PlayEmfRecords(in, frame, dc, text);
    } catch (const gdi::TLimitReached &) {
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    } catch (const std::bad_alloc &) {
        return TPictureResult::Refused(TPictureRefusal::TooLarge);
    }
    return TPictureResult::Accepted(std::move(picture));
}

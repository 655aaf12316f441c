#pragma once
// The records of each format, played on the device context.
#include <QByteArrayView>
#include <QPointF>
#include <QRectF>

#include "platform/PictureDecoders.h"
#include "platform/metafile/GdiContext.h"
#include "platform/metafile/MetafileFrame.h"
#include "platform/metafile/MetafileText.h"

namespace gdi {

// The fields of one record, read only where they lie inside it: a field
// beyond its end throws TDamagedRecord, and the record is skipped.
class TRecord
{
public:
    TRecord(const TLittleEndian &file, qsizetype at, qsizetype size) : file_(file), at_(at), size_(size) {}

    qsizetype Size() const { return size_; }
    bool Has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    void Need(qint64 offset, qint64 length) const
    {
        if (!Has(offset, length))
            throw TDamagedRecord();
    }
    quint8 U8(qint64 offset) const
    {
        Need(offset, 1);
        return file_.U8(qsizetype(at_ + offset));
    }
    quint16 U16(qint64 offset) const
    {
        Need(offset, 2);
        return file_.U16(qsizetype(at_ + offset));
    }
    qint16 S16(qint64 offset) const { return qint16(U16(offset)); }
    quint32 U32(qint64 offset) const
    {
        Need(offset, 4);
        return file_.U32(qsizetype(at_ + offset));
    }
    qint32 S32(qint64 offset) const { return qint32(U32(offset)); }
    float F32(qint64 offset) const;
    QByteArrayView Bytes(qint64 offset, qint64 length) const
    {
        Need(offset, length);
        return QByteArrayView(reinterpret_cast<const char *>(file_.Data(qsizetype(at_ + offset))), qsizetype(length));
    }

private:
    const TLittleEndian &file_;
    qsizetype at_, size_;
};

void PlayWmfRecords(const TLittleEndian &file, const TMetafileFrame &frame, TGdiContext &dc, TTextDecoder &text);
void PlayEmfRecords(const TLittleEndian &file, const TMetafileFrame &frame, TGdiContext &dc, TTextDecoder &text);

} // namespace gdi

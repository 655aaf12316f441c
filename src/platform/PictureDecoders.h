#pragma once
// The decoders behind DecodePicture (platform/PictureFile.h), one a format.
// Each checks its own signature first, so any bytes may be handed to any of
// them; the fuzz targets and the tests of one format call them directly.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdint>

#include "platform/PictureFile.h"

TPictureResult DecodeBmp(QByteArrayView bytes, qint64 pixelLimit);
TPictureResult DecodeJpeg(QByteArrayView bytes, qint64 pixelLimit);
// `format` is TPictureFormat::Wmf or TPictureFormat::Emf. The drawing is
// given up (the result then does not matter) as soon as `stop` is true.
TPictureResult DecodeMetafile(QByteArrayView bytes, TPictureFormat format, qint64 pixelLimit,
                              const std::atomic<bool> *stop = nullptr);

// The metafile helper (platform/MetafileProtocol.h) of a program in
// `programFolder` (empty: none): beside the program, as built; else where
// an installation puts it; else the one of the build tree, for the tests,
// benchmarks and fuzz targets.
QString MetafileHelperPath(const QString &programFolder);

// Little-endian fields of the headers, read only where they lie inside the
// bytes.
class TLittleEndian
{
public:
    explicit TLittleEndian(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype Size() const { return bytes_.size(); }
    bool Has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    quint8 U8(qsizetype offset) const { return quint8(bytes_[offset]); }
    quint16 U16(qsizetype offset) const { return quint16(U8(offset) | U8(offset + 1) << 8); }
    quint32 U32(qsizetype offset) const { return quint32(U16(offset)) | quint32(U16(offset + 2)) << 16; }
    qint16 S16(qsizetype offset) const { return qint16(U16(offset)); }
    qint32 S32(qsizetype offset) const { return qint32(U32(offset)); }
    const quint8 *Data(qsizetype offset) const { return reinterpret_cast<const quint8 *>(bytes_.data()) + offset; }

private:
    QByteArrayView bytes_;
};

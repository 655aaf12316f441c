#pragma once
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/Services.h"

class QObject;

// The pictures the program opens (BMP, JPEG, WMF, EMF) and the BMP files it
// writes; every window that opens or writes pictures goes through here.
//
// A picture comes back as a QImage in Format_RGB32 (metafiles drawn on white
// at their frame size, 96 dots per inch), or as a refusal with its reason in
// the user's words; nothing here shows a message. The format is told by the
// first bytes, never by the file's name. Width and height may not exceed
// kMaxPictureSide and their product not the caller's pixel limit; both are
// checked from the header before any pixel buffer is made, so a header that
// promises a huge picture costs nothing.
//
// Decoding a large photo takes a while: windows load through
// LoadPictureInBackground, which keeps the work off the GUI thread.

inline constexpr int kMaxPictureSide = 32767;
inline constexpr qint64 kDefaultPixelLimit = 100'000'000;

enum class TPictureFormat
{
    Unknown,
    Bmp,
    Jpeg,
    Wmf,
    Emf,
};

enum class TPictureRefusal
{
    None,
    Unreadable,  // the file could not be opened or read
    NotAFile,    // a pipe, a device or a folder: never opened
    Damaged,     // damaged, cut short, or not a picture format we read
    TooLarge,    // beyond the side or pixel limit
};

struct TPictureResult
{
    QImage Picture;  // Format_RGB32; null when refused
    TPictureRefusal Refusal = TPictureRefusal::None;
    // What a decoded file's first bytes announced.
    TPictureFormat Format = TPictureFormat::Unknown;
    // Why an unreadable file could not be read: the system's error number
    // (SystemErrors.h), 0 when none was given.
    int ErrorNumber = 0;

    bool Ok() const { return Refusal == TPictureRefusal::None; }
    // One line for the user saying why the picture was refused; empty when
    // it was not.
    QString Reason(qint64 pixelLimit = kDefaultPixelLimit) const;

    static TPictureResult Refused(TPictureRefusal refusal);
    static TPictureResult Accepted(QImage picture);
};

// The format the first bytes announce (a dozen bytes are enough; EMF needs
// 44).
TPictureFormat PictureFormatOf(QByteArrayView head);

// Whether a picture of that size may be made under the limits.
bool PictureSizeAllowed(qint64 width, qint64 height, qint64 pixelLimit);

// Reads and decodes a picture file. Files beyond what a picture within the
// pixel limit can need are refused as too large before they are read. A
// `stop` that becomes true gives up the drawing of a metafile; the result
// then does not matter.
TPictureResult LoadPictureFile(const QString &path, qint64 pixelLimit = kDefaultPixelLimit,
                               const std::atomic<bool> *stop = nullptr);

// Decodes the bytes of a picture file.
TPictureResult DecodePicture(QByteArrayView bytes, qint64 pixelLimit = kDefaultPixelLimit,
                             const std::atomic<bool> *stop = nullptr);

// A picture that came from elsewhere (the clipboard) under the same limits,
// as Format_RGB32; transparent parts are shown on white.
TPictureResult AcceptPicture(const QImage &image, qint64 pixelLimit = kDefaultPixelLimit);

// Windows read picture files through a replaceable service (the real one
// calls LoadPictureFile), so that tests can answer with a picture or a
// refusal of their choosing, or hold a load half-way. It is called on worker
// threads; `stop` becomes true when the picture is no longer wanted.
class PictureFileService
{
public:
    virtual ~PictureFileService() = default;
    virtual TPictureResult Load(const QString &path, qint64 pixelLimit, const std::atomic<bool> &stop) = 0;
};

PictureFileService &PictureFiles();
PictureFileService *SetPictureFileService(PictureFileService *service);
using PictureFileServiceScope = ServiceScope<PictureFileService, SetPictureFileService>;

// Loads a picture file through the service on a worker thread; `done` then
// runs on `receiver`'s thread with the result. Nothing runs when the
// receiver is gone by then, so a window may close while its picture loads:
// the load is given up when the receiver goes, or the application's event
// loop ends, so that no drawing outlives its window or keeps the program's
// process waiting.
void LoadPictureInBackground(const QString &path, qint64 pixelLimit, QObject *receiver,
                             std::function<void(const TPictureResult &)> done);
// Whether such a load is still under way (a slow disk, a large photo): at
// quit the program does not wait for it.
bool PictureLoadsRunning();

// Writes the picture as a 24-bit BMP file (bottom-up, rows padded to four
// bytes, 96 dots per inch) through the atomic writer, so a failure leaves any
// old file as it was. False with the message for the user in `error` when
// the picture is null, larger than kMaxPictureSide either way, or the file
// cannot be written. A `stop` that becomes true ends the writing between two
// rows: false with an empty message, and any old file as it was.
bool SaveBmp24(const QImage &picture, const QString &path, QString *error, const std::atomic<bool> *stop = nullptr);

// The pixel rows of a 24-bit BMP file as the file holds them: blue, green,
// red, each row padded to four bytes, the bottom row first. Rows are filled
// one by one, from any thread, each row by one thread.
class TBmp24Rows
{
public:
    // Empty (Width() 0) when a side is not 1..kMaxPictureSide or the memory
    // cannot be had.
    TBmp24Rows(int width, int height);
    TBmp24Rows(const TBmp24Rows &) = delete;
    TBmp24Rows &operator=(const TBmp24Rows &) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Row y, counted from the top as in a picture, from `width` pixels.
    void SetRow(int y, const QRgb *pixels);
    QByteArrayView Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
    quint8 *FData = nullptr;
    int FWidth = 0, FHeight = 0;
    qsizetype FStride = 0;
};

// Writes the rows with their headers, as SaveBmp24 above does a picture.
bool SaveBmp24(const TBmp24Rows &rows, const QString &path, QString *error, const std::atomic<bool> *stop = nullptr);

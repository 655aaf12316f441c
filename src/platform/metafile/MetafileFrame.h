#pragma once
// What a WMF or EMF file's header says about its picture: the size at 96
// dots per inch, and the part of the drawing the picture shows. The program
// reads it before it hands the file to the metafile helper (so that a file
// beyond the limits costs nothing), and the player reads it again in the
// helper. The records are walked to see that each lies inside the file and
// that the file ends with its end record (or, without one, where its header
// says it ends).
#include <QByteArrayView>

#include "platform/PictureFile.h"

// More records than any drawing needs; a file with more is refused as too
// large before it is drawn.
inline constexpr qint64 kMetafileMaxRecords = qint64(1) << 24;

struct TMetafileFrame
{
    TPictureFormat Format = TPictureFormat::Unknown;
    int Width = 0, Height = 0;  // the picture, in pixels
    qsizetype FirstRecord = 0;  // where the records after the header begin
    qsizetype Length = 0;       // the bytes up to the end of the end record
    // WMF: the rectangle of logical units the picture shows (a placeable
    // file's frame; for a plain file the window it sets, or what it draws).
    // EMF: the frame in the reference device's pixels.
    double Left = 0, Top = 0, FrameWidth = 1, FrameHeight = 1;
    // The device's pixels a millimetre: the picture's own at 96 dots per
    // inch for WMF, the reference device's for EMF.
    double DotsPerMmX = 96 / 25.4, DotsPerMmY = 96 / 25.4;
};

// Reads the header of a WMF (placeable or plain) or EMF file and walks its
// records. A refusal when it is damaged, or when its picture or its number of
// records is beyond the limits.
TPictureRefusal ReadMetafileFrame(QByteArrayView bytes, qint64 pixelLimit, TMetafileFrame &frame);

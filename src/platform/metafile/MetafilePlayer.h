#pragma once
// The metafile player: draws the records of a WMF (placeable or plain) or
// EMF file with QPainter on a white picture of the header's frame at 96
// dots per inch. EMF+ files are drawn through the GDI records they carry
// beside their own. Runs in the metafile helper process
// (src/platform/metafile/MetafileHelper.cpp); the fuzz targets and the
// tests run it in their own.
//
// A record the player does not know is skipped, and so is one whose fields
// point outside it; a file whose header or record chain does not hold
// together is refused as damaged. Records, objects, path points and the
// memory the drawing takes besides the picture are capped; a file beyond
// a cap is refused as too large.
#include <QByteArrayView>

#include "platform/PictureFile.h"

// The memory the drawing may take besides the picture and the file: sized
// to the picture, with room for the patterns and bitmaps a drawing holds.
qint64 MetafileDrawingBudget(qint64 width, qint64 height);

TPictureResult PlayMetafile(QByteArrayView bytes, qint64 pixelLimit);

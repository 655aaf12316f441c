#pragma once
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QString>

// The program's button glyphs (`ImageList1`), addressed by the index the
// windows use (named in platform/Glyphs.h). One SVG per index under
// ":/glyphs/NN.svg"; an index without a file is simply absent.
class TImageList
{
public:
    TImageList();

    bool Has(int index) const;
    int Count() const;
    // 16 x 16; a null pixmap for an index without a glyph.
    QPixmap GetBitmap(int index) const;
    // The glyph at 16 x 16 and 32 x 32 (high-density screens); empty for an
    // index without a glyph.
    QIcon Icon(int index) const;

private:
    QMap<int, QString> FPaths;
    mutable QHash<int, QPixmap> FBitmaps;
    mutable QHash<int, QIcon> FIcons;
};

// The main window's image list, shared by every window.
TImageList &ImageList1();

#pragma once
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QString>

// The program's button glyphs (`ImageList1`), addressed by the index the
// windows use. One SVG per index under ":/glyphs/NN.svg"; an index without a
// file is simply absent.
//
// index  meaning                                  used by
// -----  ---------------------------------------  ---------------------------------------------
//   5    cancel a running job (stop sign)         colour-blind view: cancel the conversion
//   6    clipboard                                image picker "從剪貼簿貼上"; scroll-bar CSS "複製"
//   8    note beside a prompt (information)       colour folders, related colours, page matching,
//                                                 colour-blind view, mixing plate, colour
//                                                 information, batch change, scroll-bar tool and
//                                                 its CSS window (shown as an image, not a button)
//   9    add the current colour to the swatch     main window btnAddColor1..4 "加入目前調色到色票中";
//        list (swatch card with a plus)           mixing plate "加入色票"
//  17    random (die)                             main window SpeedButton17 "隨機"; page matching
//                                                 "隨機"; colour-blind view "開始轉換"
//  20    open a file (folder)                     image picker "開啟圖檔"; colour-blind view source
//                                                 and target browse buttons
//  21    save into the swatch list (disk)         main window btnSaveRingColor; screen pick, image
//                                                 picker, gradient, related colours, history, page
//                                                 matching, contrast, mixing plate, scroll-bar tool
//  22    close                                    online service, about box, tip of the day,
//                                                 gradient, related colours, history, page matching,
//                                                 contrast, colour-blind view, mixing plate, colour
//                                                 information, scroll-bar tool and its CSS window
//  25    mix again (circular arrow)               mixing plate "重新調配"
//  29    swap foreground and background           contrast "前景色與背景色對調"
//  39    import a swatch list                     main menu and swatch pop-up "匯入色票"
//  40    export a swatch list                     main menu and swatch pop-up "匯出色票"
//  43    next / store (arrow right)               main window SpeedButton11/12 "存入暫存色 1/2";
//                                                 tip of the day: next
//  44    previous (arrow left)                    tip of the day: previous
//  45    swap two colours (arrows both ways)      gradient: swap the start with end one / end two
//  46    CSS source (braces on a page)            scroll-bar tool: show the CSS
//  53    undo                                     main window sbtnUndo "復原歷史紀錄"
//  54    redo                                     main window sbtnRedo "重做歷史紀錄"
//  60    choose the swatch folder                 swatch tool bar "選擇色票目錄"
//  61    swatch display styles                    swatch tool bar "色票樣式"
//  62    swatch list functions                    swatch tool bar "色票功能"
//  63    move up                                  swatch tool bar "往上移"
//  64    move down                                swatch tool bar "往下移"
//  65    delete the selected line                 swatch tool bar "刪除選取"
//  66    clear the whole list                     swatch tool bar "清除目前色票全部內容"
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

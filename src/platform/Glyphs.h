#pragma once

// The glyphs of the program's image list (ImageList1()), by the index the
// windows use, named for what they show, with the places that show them.

// No glyph (a button with its caption only).
inline constexpr int kNoGlyph = -1;

// Cancel a running job (stop sign): colour-blind view, cancel the conversion.
inline constexpr int kCancelGlyph = 5;
// Clipboard: image picker "從剪貼簿貼上"; scroll-bar CSS "複製".
inline constexpr int kClipboardGlyph = 6;
// Note beside a prompt (information), shown as an image, not on a button:
// colour folders, related colours, page matching, colour-blind view, mixing
// plate, colour information, batch change, scroll-bar tool and its CSS window.
inline constexpr int kNoteGlyph = 8;
// Add the current colour to the swatch list (swatch card with a plus): main
// window btnAddColor1..4 "加入目前調色到色票中" and the swatch tool bar's
// "增加"; mixing plate "加入色票".
inline constexpr int kAddColorGlyph = 9;
// Random (die): main window SpeedButton17 "隨機"; page matching "隨機";
// colour-blind view "開始轉換".
inline constexpr int kRandomGlyph = 17;
// Open a file (folder): image picker "開啟圖檔"; colour-blind view source and
// target browse buttons.
inline constexpr int kOpenFileGlyph = 20;
// Save into the swatch list (disk): main window btnSaveRingColor; screen
// pick, image picker, gradient, related colours, history, page matching,
// contrast, mixing plate, scroll-bar tool.
inline constexpr int kSaveGlyph = 21;
// Close: online service, about box, tip of the day, gradient, related
// colours, history, page matching, contrast, colour-blind view, mixing plate,
// colour information, scroll-bar tool and its CSS window.
inline constexpr int kCloseGlyph = 22;
// Mix again (circular arrow): mixing plate "重新調配".
inline constexpr int kMixAgainGlyph = 25;
// Swap foreground and background: contrast "前景色與背景色對調".
inline constexpr int kSwapForegroundGlyph = 29;
// Import, export a swatch list: main menu and swatch pop-up "匯入色票",
// "匯出色票".
inline constexpr int kImportGlyph = 39;
inline constexpr int kExportGlyph = 40;
// Next / store (arrow right): main window SpeedButton11/12 "存入暫存色 1/2";
// tip of the day, next.
inline constexpr int kNextGlyph = 43;
// Previous (arrow left): tip of the day, previous.
inline constexpr int kPreviousGlyph = 44;
// Swap two colours (arrows both ways): gradient, swap the start with end one
// or end two.
inline constexpr int kSwapColoursGlyph = 45;
// CSS source (braces on a page): scroll-bar tool, show the CSS.
inline constexpr int kCssGlyph = 46;
// Main window sbtnUndo "復原歷史紀錄", sbtnRedo "重做歷史紀錄".
inline constexpr int kUndoGlyph = 53;
inline constexpr int kRedoGlyph = 54;
// The swatch tool bar: "選擇色票目錄", "色票樣式", "色票功能", "往上移",
// "往下移", "刪除選取", "清除目前色票全部內容".
inline constexpr int kSwatchFolderGlyph = 60;
inline constexpr int kSwatchStylesGlyph = 61;
inline constexpr int kSwatchFunctionsGlyph = 62;
inline constexpr int kMoveUpGlyph = 63;
inline constexpr int kMoveDownGlyph = 64;
inline constexpr int kDeleteLineGlyph = 65;
inline constexpr int kClearListGlyph = 66;

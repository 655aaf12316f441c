#pragma once
// What the program and its metafile helper (src/platform/metafile) agree on.
// The helper draws one WMF or EMF picture in a process of its own, with the
// program's metafile player:
//
//     qicaixia-metafile PIXELLIMIT SECONDS MEGABYTES PARENT < metafile > answer
//
// PIXELLIMIT is the loader's pixel limit. SECONDS is the processor time the
// helper may use; it ends itself after twice that on the clock. MEGABYTES
// caps its address space. PARENT is the program's process id: the helper
// ends when the program does.
//
// The answer is kMetafileAnswerMagic, the width and the height as 32-bit
// numbers, then the rows of 32-bit pixels (QImage::Format_RGB32), top row
// first, all in the machine's byte order: the helper is built with the
// program and runs beside it. Exit status 0 only with a complete answer;
// kMetafileDamaged or kMetafileTooLarge for a refusal.
#include <QtGlobal>

inline constexpr char kMetafileHelperName[] = "qicaixia-metafile";
inline constexpr quint32 kMetafileAnswerMagic = 0x4D584351;  // "QCXM"
inline constexpr int kMetafileHelperArguments = 4;
inline constexpr int kMetafileDamaged = 1;
inline constexpr int kMetafileUsage = 2;
inline constexpr int kMetafileTooLarge = 3;

// The helper's address space for a picture of width x height from a file of
// `bytes`: the libraries it runs on, the file (read into memory once), the
// picture, and what the drawing may take besides (MetafileDrawingBudget).
inline qint64 MetafileHelperMegabytes(qint64 width, qint64 height, qint64 bytes)
{
    constexpr qint64 kLibraries = 384;
    constexpr qint64 kMegabyte = qint64(1) << 20;
    const qint64 picture = width * height * 4;
    return kLibraries + (2 * bytes + 4 * picture) / kMegabyte + 64 + 1;
}

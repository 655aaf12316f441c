#pragma once
// What the program and its metafile helper (src/platform/metafile) agree on.
// The helper draws one WMF or EMF picture in a process of its own:
//
//     qicaixia-metafile wmf|emf WIDTH HEIGHT A B C D SECONDS < metafile > answer
//
// WIDTH x HEIGHT is the picture's size in pixels. For WMF, A B C D is the
// frame in libwmf's device units (points): A B the top left, C D the bottom
// right corner. For EMF it is the part of the converted drawing the picture
// shows: left, top, width and height in the SVG's own units. SECONDS is the
// processor time the helper may use before the system stops it.
//
// The answer is kMetafileAnswerMagic, the width and the height as 32-bit
// numbers, then the rows of 32-bit pixels (QImage::Format_RGB32), top row
// first, all in the machine's byte order: the helper is built with the
// program and runs beside it. Exit status 0 only with a complete answer.
#include <QtGlobal>

inline constexpr char kMetafileHelperName[] = "qicaixia-metafile";
inline constexpr quint32 kMetafileAnswerMagic = 0x4D584351;  // "QCXM"
inline constexpr int kMetafileHelperArguments = 8;

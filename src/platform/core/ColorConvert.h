#pragma once
#include <QColor>

#include "core/ColorTypes.h"

// TColor is 0x00BBGGRR; QColor and QRgb carry red in the high byte. These are
// the only places where the two meet, so red and blue swap exactly once.

inline QColor ToQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QRgb ToQRgb(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline TColor FromQColor(const QColor &color)
{
    return (color.blue() << 16) | (color.green() << 8) | color.red();
}

inline TColor FromQRgb(QRgb rgb)
{
    return (qBlue(rgb) << 16) | (qGreen(rgb) << 8) | qRed(rgb);
}

#pragma once
// Pictures the colour-blind view's tests convert.
#include <QImage>

// Colours that reach every part of the table: near and far grid levels,
// the half-way channels 25 and 26, black and white.
inline QImage SamplePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11 + 25) & 255, (x * 91 + y * 53) & 255,
                                        (x * 13 + y * 197 + 26) & 255));
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(width - 1, height - 1, qRgb(255, 255, 255));
    return picture;
}

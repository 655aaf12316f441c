#pragma once
#include <QString>
#include <QStringList>

#include "core/ColorTypes.h"

// floor(x * 10^d + 0.5) / 10^d with float intermediates: halves round up.
float RoundTo(float x, int d);

// Contrast of two colours, 0..100; also hands back the brightness and
// colour differences it is built from.
float ContrastScore(TColor c1, TColor c2, int &brightnessDiff, int &colourDiff);

// Red, green and blue equal (greys, black, white).
bool IsNeutralColor(TColor c);

int AbsInt(int v);
int NegInt(int v);

// Splits at every whole occurrence of the delimiter, left to right; empty
// pieces are kept, so the result always has (occurrences + 1) pieces.
QStringList SplitText(const QString &text, const QString &delimiter);

// Upper-cases the letters a to z only; code text never changes otherwise.
QString AsciiUpperCase(const QString &text);

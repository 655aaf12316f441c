#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/ColorTypes.h"

// floor(x * 10^d + 0.5) / 10^d with float intermediates: halves round up.
float RoundTo(float x, int d);

// Contrast of two colours, 0..100; also hands back the brightness and
// colour differences it is built from.
float ContrastScore(TColor c1, TColor c2, int &brightnessDiff, int &colourDiff);
// The score is a function of the two differences' sum (0..1020) alone:
// that function, for callers that judge many colours against one.
float ContrastPercent(int differenceSum);

// Red, green and blue equal (greys, black, white).
bool IsNeutralColor(TColor c);

int AbsInt(int v);
int NegInt(int v);

// Splits at every whole occurrence of the delimiter, left to right; empty
// pieces are kept, so the result always has (occurrences + 1) pieces.
QStringList SplitText(const QString &text, const QString &delimiter);

// The value of a non-empty string of the digits 0..9 when it is at most
// `limit`; false otherwise. Stops as soon as the value passes the limit, so
// any number of digits is safe.
bool DecimalDigitsValue(QStringView digits, qint64 limit, int &value);
// The same for the bytes of a line as it is stored.
bool DecimalDigitsValue(QByteArrayView digits, qint64 limit, int &value);

// Step i of n on a straight line from one value to another: the difference
// divided by n, times i, plus the start, in extended precision and truncated
// toward zero; so step n - 1 still stops one step short of the end.
int LineStep(int from, int to, int i, int n);
// The same, channel by channel, between two colours (0..0xFFFFFF).
TColor ColorLineStep(TColor from, TColor to, int i, int n);

// Upper-cases the letters a to z only; code text never changes otherwise.
QString AsciiUpperCase(const QString &text);

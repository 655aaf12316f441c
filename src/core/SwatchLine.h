#pragma once
#include <QString>

#include "core/ColorTypes.h"

// The kinds of line in a swatch list (".color" file). A line's kind is decided
// whenever it is drawn or used; the file keeps every line as it was read.

enum class SwatchLineKind
{
    Colour,     // a decimal colour value, digits only, at most 0xFFFFFF
    Separator,  // exactly "-"
    Label       // anything else, shown as text as it stands
};

// Non-empty and only the digits 0..9.
bool IsDigitsOnly(const QString &text);

bool IsSeparatorLine(const QString &line);

// True for a colour line, with its value in `color`. A digit line whose value
// is beyond 0xFFFFFF (or beyond 32 bits) is not a colour: it is a label.
bool SwatchLineColor(const QString &line, TColor &color);

SwatchLineKind SwatchLineKindOf(const QString &line);

// The line that stores a colour: its decimal value.
QString ColorLine(TColor color);

// The line the program makes for a label: one space before the text.
QString LabelLine(const QString &label);

// A line that already reads as a label the program made (leading space).
bool IsLabelLine(const QString &line);

// The separator line.
QString SeparatorLine();

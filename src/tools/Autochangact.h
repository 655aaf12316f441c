#pragma once
#include <QString>

#include "core/ColorTypes.h"

// The batch-change actions: each takes a swatch line's text and returns the
// new colour for it. The actions on hue, saturation and brightness work on
// the working values below, which keep the last colour processed.

// The working colour: hue 0..360, saturation and brightness 0..100, and the
// channels 0..255.
extern int WorkH, WorkS, WorkB;
extern int WorkRed, WorkGreen, WorkBlue;

// The line's colour into the working values: channels, then hue, saturation
// and brightness. False, with everything 0, for a line that is no colour.
bool LoadWorkColor(const QString &line);
// The working hue, saturation and brightness as a colour value.
TColor StoreWorkColor();

// One action: the line's text in, the new colour out.
using TBatchAction = TColor (*)(const QString &line);

// The actions in the order the batch-change window lists them.
inline constexpr int kBatchActionCount = 17;
extern const TBatchAction BatchActions[kBatchActionCount];

// The colour action `index` makes of the line. An index outside the table
// leaves the line's colour as it is; a line that is no colour gives clNone.
TColor ApplyBatchAction(int index, const QString &line);

// The same work on colours, with working values of the caller's own, so
// that the colours of a long list can be changed side by side. The working
// values above are not touched.
struct TWorkColor
{
    int H = 0, S = 0, B = 0;
    int Red = 0, Green = 0, Blue = 0;
};
// What action `index` makes of `color`, `work` holding the values it leaves
// (as the working values after the text action on the colour's line).
TColor ApplyBatchActionToColor(int index, TColor color, TWorkColor &work);

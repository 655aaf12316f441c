#pragma once
#include <QCursor>

// The colour-picking cursor ("NEWCURSOR"): the web palette, the gradient
// strip, the swatch block view and every colour slider's bar use it.
// Drawn once from its resource; the cross cursor when that is missing.
QCursor PickCursor();

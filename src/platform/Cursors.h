#pragma once
#include <QCursor>

// The colour-picking cursor ("NEWCURSOR"): the web palette, the gradient
// strip, the swatch block view and every colour slider's bar use it.
// Drawn once from its resource; the cross cursor when that is missing.
QCursor PickCursor();

// Starts drawing the cursor on a thread of its own, for a PickCursor() to
// come (the main window's colour sliders ask for it as they are made);
// FinishPickCursor waits for that drawing, if it is still under way.
void PreparePickCursor();
void FinishPickCursor();

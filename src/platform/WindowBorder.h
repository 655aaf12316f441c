#pragma once
#include <Qt>

class QWidget;

// The border kinds the windows are laid out with. What the frame offers
// follows from the kind alone, so every window of a kind looks and behaves
// alike whatever window manager draws it.
enum class TFormBorderStyle
{
    bsNone,       // no frame at all
    bsSingle,     // a main window of fixed size: title, minimise and close, no maximise
    bsSizeable,   // an ordinary window that can be resized and maximised
    bsDialog,     // title and close button only
    bsToolWindow, // the small tool frame where the window manager has one; close button only
};

// The window flags of a border kind.
Qt::WindowFlags BorderFlags(TFormBorderStyle style);

// Gives a top-level window the border of its kind; the always-on-top hint it
// has stays. Sizes are the window's own business.
void SetBorderStyle(QWidget *window, TFormBorderStyle style);

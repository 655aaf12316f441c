#pragma once

class QWidget;

// Message boxes, questions, input boxes, file dialogs and modal windows wait
// for the user, so they must never open behind another window of the
// program: some tool windows stay on top of everything, and a question
// hidden under one leaves the program looking frozen.

// The window a question belongs to when its caller names none: the modal
// window in charge, else the active window (nullptr when the program has no
// active window).
QWidget *DialogOwner();

// Call before a waiting window is shown: it is kept above the program's
// on-top windows while any of them shows, and it is raised and given the
// focus when it shows.
void RaiseAboveProgram(QWidget *window);

// Ties a window to its owner for the window manager (a transient window):
// it stays above its owner and is minimised and restored with it. For the
// tool windows that disable the main window while they are open.
void KeepWithOwner(QWidget *window, QWidget *owner);

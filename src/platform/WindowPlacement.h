#pragma once
#include <QMargins>
#include <QPoint>
#include <QString>

class IniFile;
class IniText;
class TSettingsWrites;
class QWidget;

// Windows that remember where they stood keep two keys in section "note" of
// the settings file: their form name followed by "X" and by "Y" (as
// "HistoryFormX", "HistoryFormY").
//
// On a Wayland desktop the compositor places every window: there the keys
// are neither applied nor written, and the places stored under X11 stay.
//
// The keys hold the top-left corner of the window's client area, inside the
// frame the window manager draws, and the window is placed by that corner
// whether or not it has been framed yet, so reading and writing the same
// corner brings the window back exactly where it was closed.

// The position the keys give in settings text already read (the centred one
// for a missing key).
QPoint StoredWindowPosition(const QWidget *window, const QString &formName, const IniText &settings);
// Puts the window there, with its whole frame on the screen (see
// KeepWindowOnScreen).
void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings);
// Writes the window's position; false (with the file's LastError()) when the
// file could not be written.
bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings);
// The same as one write of a group (a failure is kept in the group).
void SaveWindowPosition(const QWidget *window, const QString &formName, TSettingsWrites &settings);

// Where the window stands by the convention above, and how it is put there
// (where windows may place themselves).
QPoint WindowPosition(const QWidget *window);
void MoveWindowTo(QWidget *window, QPoint position);
// Whether the program may place its windows: not on a Wayland desktop.
bool ProgramPlacesWindows();

// The frame the window manager puts around the window: the true one once it
// has framed it, before that the one it gave the last window of the program
// it framed (none before any was framed).
QMargins ExpectedFrameMargins(const QWidget *window);

// Screen width / 2 - window width / 2 and the same for the height, each half
// truncated toward zero.
QPoint CentredPosition(const QWidget *window);
// The position that puts the window's frame on the screen: its right and
// bottom edges pulled back to the screen's, then its left and top edges, so
// that the title bar is always reachable.
QPoint PulledOntoScreen(const QWidget *window, QPoint position);

// How much of a window must be on the screen: all of its frame (the tool
// windows), or its title bar, so that it can be dragged back (the main
// window, which otherwise stands where it was left).
enum class TOnScreen
{
    WholeFrame,
    TitleBar,
};

// Brings the window onto the screen by that rule: now, by the frame it is
// expected to get, and again once the window manager has framed it, by the
// frame's true size (unless the user moved it meanwhile). A window pulled
// back comes to stand with its whole frame on the screen.
void KeepWindowOnScreen(QWidget *window, TOnScreen rule = TOnScreen::WholeFrame);

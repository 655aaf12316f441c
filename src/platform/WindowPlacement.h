#pragma once
#include <QPoint>
#include <QString>

class IniFile;
class IniText;
class QWidget;

// Windows that remember where they stood keep two keys in section "note" of
// the settings file: their form name followed by "X" and by "Y" (as
// "HistoryFormX", "HistoryFormY").
//
// The keys hold the top-left corner of the window's client area, inside the
// frame the window manager draws. A window that is not yet on the screen is
// placed by that corner (the toolkit learns the frame only once the window
// manager has put one around the window), so reading and writing the same
// corner brings the window back exactly where it was closed.

// The position the keys give in settings text already read (the centred one
// for a missing key).
QPoint StoredWindowPosition(const QWidget *window, const QString &formName, const IniText &settings);
// Puts the window there, pulled back onto the screen when its right or
// bottom edge would lie beyond it (negative positions stay as they are).
void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings);
// Writes the window's position; false (with the file's LastError()) when the
// file could not be written.
bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings);

// Where the window stands by the convention above, and how it is put there.
QPoint WindowPosition(const QWidget *window);
void MoveWindowTo(QWidget *window, QPoint position);

// Screen width / 2 - window width / 2 and the same for the height, each half
// truncated toward zero.
QPoint CentredPosition(const QWidget *window);
// The position with the window's right and bottom edges kept on the screen.
QPoint PulledOntoScreen(const QWidget *window, QPoint position);

// Brings the whole window with its title bar onto the screen: now, as far as
// its size is known, and again once the window manager has framed it, by the
// frame's true size. For the main window, which has no other way back.
void KeepWindowOnScreen(QWidget *window);

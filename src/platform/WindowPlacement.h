#pragma once
#include <QPoint>
#include <QString>

class IniFile;
class IniText;
class QWidget;

// Where a window stands on the screen, for the windows that remember their
// place in the settings file.

// Screen width / 2 - window width / 2 and the same for the height, each half
// truncated toward zero.
QPoint CentredPosition(const QWidget *window);
// The position with the window's right and bottom edges kept on the screen
// (a negative position stays as it is).
QPoint PulledOntoScreen(const QWidget *window, QPoint position);

// A window that remembers its place keeps two keys in section "note" of the
// settings file: its form name followed by "X" and by "Y" (as
// "HistoryFormX", "HistoryFormY").

// Reads the keys from settings text already read: a missing key gives the
// centred position; the window is then pulled onto the screen.
void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings);
// Writes the window's left and top edges; false (with the file's
// LastError()) when the file could not be written.
bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings);

#pragma once
#include <QPoint>
#include <QString>

class IniFile;
class IniText;
class QWidget;

// Windows that remember where they stood keep two keys in section "note" of
// the settings file: their form name followed by "X" and by "Y" (as
// "HistoryFormX", "HistoryFormY").

// Reads the keys as the window is created: a missing key gives the centred
// position; a window whose right or bottom edge would lie beyond the screen
// is pulled back onto it (negative positions stay as they are).
void LoadWindowPosition(QWidget *window, const QString &formName);
// Writes the window's left and top edges as it closes.
void SaveWindowPosition(const QWidget *window, const QString &formName);

// The same with the settings file named, for the main window itself while it
// is still being built: read from the settings text it has read already, and
// written through its settings file, false (with the file's LastError())
// when the file could not be written.
void LoadWindowPosition(QWidget *window, const QString &formName, const IniText &settings);
bool SaveWindowPosition(const QWidget *window, const QString &formName, IniFile &settings);

// Screen width / 2 - window width / 2 and the same for the height, each half
// truncated toward zero.
QPoint CentredPosition(const QWidget *window);
// The position with the window's right and bottom edges kept on the screen.
QPoint PulledOntoScreen(const QWidget *window, QPoint position);

#pragma once
#include <QString>

// The folder "beside the program", with a trailing '/': the folder named by
// QICAIXIA_HOME when set, else the executable's folder when it is writable,
// else the per-user data folder. Files the program keeps (swatches, settings,
// history) live here.
QString AppFolder();

// The program's swatch folder, AppFolder() + "colors/": every swatch list
// lives in it or in a folder inside it.
QString SwatchRootFolder();

// Gives a first start what an installation ships: the colors/ folder and
// configs/config.ini with its empty sections. Existing files are kept.
bool PrepareAppFolder(QString *error = nullptr);

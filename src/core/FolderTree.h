#pragma once
#include <QString>
#include <QStringList>

// Removes the folder `path` with every file and sub-folder in it, whatever
// their attributes (hidden, read-only). Only folders strictly inside the
// swatch folder `swatchRoot` are touched, judged on the paths with links
// resolved, so neither a typo, "..", nor a link can reach elsewhere; an empty
// path and the swatch folder itself are refused. Symbolic links inside the
// tree are removed as links, never followed; when `path` itself is a link,
// only the link goes. Single failures are not reported (a folder that stays
// non-empty simply stays); the result says whether `path` is gone.
bool DeleteFolderTree(const QString &path, const QString &swatchRoot);

// The folders directly in `folder` (a path ending in '/'), by name. Links are
// left out: a link to a folder elsewhere must not turn the tree (and a
// delete in it) into a way out of the swatch folder.
QStringList SubFolders(const QString &folder);

// Whether an entry of that name exists, whatever it is (a dangling link too).
bool NameTaken(const QString &path);

// The name a new folder in `parent` (ending in '/') is offered: "新目錄 " and
// the first number from 1 with no entry of that name; the search stops at
// 100, which is offered untested.
QString FreeNewFolderName(const QString &parent);

// Creates the folder `name` in `parent`; false when an entry of that name
// is there already or the folder cannot be made.
bool CreateFolder(const QString &parent, const QString &name);

// Renames the folder `from` in `parent` to `to`; false when that fails.
bool RenameFolder(const QString &parent, const QString &from, const QString &to);

#pragma once
#include <QString>

// Removes the folder `path` with every file and sub-folder in it, whatever
// their attributes (hidden, read-only). Only folders strictly inside the
// swatch folder `swatchRoot` are touched, judged on the paths with links
// resolved, so neither a typo, "..", nor a link can reach elsewhere; an empty
// path and the swatch folder itself are refused. Symbolic links inside the
// tree are removed as links, never followed; when `path` itself is a link,
// only the link goes. Single failures are not reported (a folder that stays
// non-empty simply stays); the result says whether `path` is gone.
bool DeleteFolderTree(const QString &path, const QString &swatchRoot);

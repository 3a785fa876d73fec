#pragma once

#include <QString>

// A file of the source tree (golden files, scripts), found at run time: sources compiled once may serve
// clones of the tree in other folders, so no test keeps the tree's place from its compilation.
// CTest gives the place in TOVREL_SOURCE_DIR; a test executable started by hand finds it in the build
// folder's cache beside it.
QString SourceTreePath(const QString &relative);

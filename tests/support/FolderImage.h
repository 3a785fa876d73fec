#pragma once

#include <QString>

#include <functional>

// Tables a fixture makes alike in every case, made once (MadeOnce.h) and copied into the case's folder:
// Make fills an empty folder as the fixture would fill its own. On local files only, where a copy of
// the files is the copy of the tables; on the server every folder's tables live in the case's own
// database, so nothing is copied and the fixture makes them there itself. Answers whether it copied.
bool CopyFolderImage(const QString &key, const QString &folder, const std::function<void(const QString &)> &make);

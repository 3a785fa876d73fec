#pragma once

#include <QString>

// Copies the data of an image made once into the folder of a case: its data folders only. Not the
// settings files at the image's top (they name the image's own folder), nor the lock tables and session
// lists of the process that made it (a copy starts with nobody in its data), nor the index files SQLite
// builds again from the log.
void CopyImageFiles(const QString &from, const QString &to);

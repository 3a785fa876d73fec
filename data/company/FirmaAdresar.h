#pragma once

#include <QString>

// A company's folder is one folder name inside the data folder: never empty, "." or "..", never a path
// (no "/" or "\", no root, no drive), without NUL or other control characters.
bool IsValidFirmaAdresar(const QString &adresar);
// Throws Exception with the Czech message when the name is not one folder name.
void CheckFirmaAdresar(const QString &adresar);
// The company folder inside a data folder; throws as CheckFirmaAdresar.
QString FirmaFolderIn(const QString &dataFolder, const QString &adresar);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The description of prepared program modules that the installer of the program reads at a restart.
// cabinets: full paths of the modules' cabinet files, in the order they are offered.
QByteArray WebUpdateInfoText(const QString &programVersion, const QString &programFileName,
                             const QStringList &cabinets);
// Writes webupd.inf; true when it lists at least one module. A failed write throws.
bool WriteWebUpdateInfo(const QString &fileName, const QString &programVersion, const QString &programFileName,
                        const QStringList &cabinets);

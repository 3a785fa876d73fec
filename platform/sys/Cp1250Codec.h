#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1250, the code page of the settings and exchange files. Characters the code page
// cannot hold are written as "?".
QString FromCp1250(const QByteArray &bytes);
QByteArray ToCp1250(const QString &text);

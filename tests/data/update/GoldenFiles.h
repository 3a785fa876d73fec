#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a golden file kept beside these tests.
QByteArray GoldenFile(const QString &name);

#pragma once

#include <QByteArray>
#include <QString>

// The golden copy of a file the program writes, kept in the source tree (path relative to its root).
// With TOVREL_UPDATE_GOLDEN set, ExpectGolden writes the copy from what the program wrote instead of
// comparing, and GoldenFile reads what it wrote.

// Compares what the program wrote with the golden copy; a missing copy fails.
void ExpectGolden(const QString &path, const QByteArray &written);
// The golden copy's bytes; a missing copy fails the test and gives none.
QByteArray GoldenFile(const QString &path);

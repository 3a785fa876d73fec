#pragma once

#include <QString>

class TDatabase;

// Writes a consistent copy of the file that holds Schema into File (a new file), as it stands between
// transactions, however much another connection writes at the time. Not inside a transaction.
void CopyDatabaseFile(TDatabase &db, const QString &file, const QString &schema = QStringLiteral("main"));

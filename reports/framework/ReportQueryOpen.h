#pragma once

#include <QString>

class TQuery;

// Bounds of a report definition's own statement: it may take at most this long and no value of its result
// may be longer than this (a definition is the user's text; it must not take the machine).
constexpr int kReportSqlMaxMinutes = 10;
constexpr int kReportSqlMaxValueBytes = 16 * 1024 * 1024;

// Opens the query of the definition (named in the messages) within those bounds. A statement that runs
// longer than a second shows the program's progress window, whose stop button interrupts it; so do the time bound and a
// signal that ends the program. Each ends with an Exception in Czech: interrupted, too long, or a value
// too large; the query stays closed then.
void OpenReportQuery(TQuery &query, const QString &definition);

#pragma once

#include <QString>

class TQuery;

// Bounds of a report definition's own statement: how long it may take, how long a value of its result may
// be (on local files; a server sends its values whole), and how many rows and bytes its result may keep (a
// definition is the user's text; it must not take the machine).
struct TReportSqlLimits
{
    int MaxMinutes = 10;
    int MaxValueBytes = 16 * 1024 * 1024;
    qint64 MaxRows = 1000000;
    qint64 MaxResultBytes = qint64(512) * 1024 * 1024;
};

// Opens the query of the definition (named in the messages) within those bounds. A statement that runs
// longer than a second shows the program's progress window, whose stop button interrupts it; so do the
// time bound and a signal that ends the program. Each ends with an Exception in Czech: interrupted, too
// long, a value or a result too large; the query stays closed then.
void OpenReportQuery(TQuery &query, const QString &definition, const TReportSqlLimits &limits = {});

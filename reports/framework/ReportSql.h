#pragma once

#include "lib/util/SqlText.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// The SQL section of a report definition, read as a small SELECT-only dialect and written for our
// engines: one SELECT statement; tables named as the definitions name them ("CDENIK", "CDENIK.DB",
// ":CDATA:CDENIK") become the open company's or the program's tables; every literal and parameter is
// bound; date literals month/day/year become dates; TRUE and FALSE become 1 and 0; SUBSTRING(x FROM a
// FOR b) and EXTRACT(YEAR|MONTH|DAY FROM d) become their portable forms; the placeholders %%Rozsah and
// %%WhereRozsah take the range condition as "and" + condition and "WHERE" + condition. Anything else (a
// write, a second statement, an unknown table) refuses the definition with a Czech message naming it.
struct TReportSqlInput
{
    QString Sql;           // the section's text
    QString DefinitionName; // the definition file, named in the refusal
    TSqlText Range;         // the condition the placeholders take; empty: they vanish
    QHash<QString, QVariant> Params; // :Name parameters by upper-case name; a missing one binds null
    // The SQL reference of a table by its bare name (no folder, alias or extension); empty: not allowed.
    std::function<QString(const QString &table)> ResolveTable;
};

// EReportSqlRefused (an Exception) when the statement is not allowed.
TSqlText TranslateReportSql(const TReportSqlInput &input);

#pragma once

#include "lib/util/SqlText.h"

#include <QChar>
#include <QString>
#include <QVariant>

class TDatabase;
class TQuery;
class TTable;

// The small queries and look-ups the data providers and report functions run again and again. Every
// value is bound; a condition is a fragment whose values are bound too. None catches a database error.

// SUM of `field` over the table's rows that meet `condition` (empty: all); no rows give 0.
double QuerySumField(const QString &field, TTable &table, const TSqlText &condition = {});
// The number of the table's rows that meet `condition` (empty: all).
int QueryRecordCount(TTable &table, const TSqlText &condition = {});
// The first column of the first row: no row gives the integer 0, a null value gives `defaultValue`.
QVariant QueryScalar(TDatabase &database, const TSqlText &sql, const QVariant &defaultValue);
// The first column of the first row as a whole number (StrToInt64Safe of its text); no row gives 0.
qint64 QueryInt64(TDatabase &database, const TSqlText &sql);
// Replaces the query's statement by `sql`, binds its values and runs it without a result set.
void ExecSqlText(TQuery &query, const TSqlText &sql);

// The text as a whole number; a text that is no number gives 0.
qint64 StrToInt64Safe(const QString &text);

// One column of the row whose `keyField` equals `key` in the table `tableRef` (an SQL table reference);
// an empty text when there is no such row or the value is null.
QString LookupText(TDatabase &database, const QString &tableRef, const QString &keyField, const QVariant &key,
                   const QString &resultField);
// The key of a synthetic account's row in the chart: its first three characters and three blanks.
QString SyntheticAccountKey(const QString &account);

// "R" for balance-sheet account types (A, P), "V" for profit and loss (N, V), "Z" for any other.
QString TypUctuToRVZ(QChar typUctu);
// "A, B" when both are given, the given one alone otherwise.
QString JoinCommaSep(const QString &a, const QString &b);
// N with the Czech noun: "1 den", "3 dny", "5 dnů" (0 and negatives take "dnů").
QString FormatPocetDnu(int n);

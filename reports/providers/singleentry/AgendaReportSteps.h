#pragma once

#include "lib/util/SqlText.h"
#include "platform/db/TFieldDefs.h"

#include <QString>

class TDataSet;
class TdmC;
class TFTable;
class TQuery;
struct TrppInfo;

// The way every report of the single-entry agendas reads its data: one statement of the agenda's rows
// (its joins made inside, so that every condition names the columns of one relation), restricted by the
// report's record range or period, by the series chosen in the agenda window's navigator and by the
// provider's own condition, ordered, opened with its values bound and handed to the report.
struct TAgendaQuery
{
    TSqlText Rows;                   // the SELECT of the rows
    const char *Form = nullptr;      // the agenda window whose navigator chooses the series; null: none
    QString SeriesField = QStringLiteral("DoklRada");
    TSqlText Own;                    // the provider's own condition; empty: none
    QString OrderBy;                 // the fields of the order; empty: none
    QString Name;                    // the query's name; empty: the report's data source
};

// The condition of the agenda's report: the series chosen in the navigator of `form` on `seriesField`
// (none without one), and the report's record range or period; the range's record filter is set on
// `query`.
TSqlText AgendaCondition(TrppInfo &info, const char *form, const QString &seriesField, TDataSet *query);

// The rows of the query as the report's data set "dsAux". False when a run still holds a query of that
// name or when the data do not take the condition (both told the user).
bool OpenAgendaQuery(TrppInfo &info, const TAgendaQuery &query);

// A new report query under `name` (empty: the report's data source); none while a run still holds a
// query of that name (told the user).
TQuery *CreateAgendaQuery(TrppInfo &info, const QString &name = {});

// The SQL reference of a table of the run's company.
QString AgendaTable(const TrppInfo &info, const QString &name);

// The fields of the index the agenda window shows `table` by, joined by ","; empty without one.
QString WindowIndexOrder(TFTable &table);


// The two conditions of a book with carried-forward balances: the rows of the period and the rows
// before its first day, both within the series chosen in the agenda window. With a first day the
// selection text becomes "Všechny záznamy" and the period's line; the series adds its line.
struct TBookConditions
{
    TSqlText Period;
    TSqlText Before; // empty without a first day: no carried-forward rows
};
TBookConditions BookConditions(TrppInfo &info, const char *form, const QString &dateField);

// A book: `columns` of the rows of the period, then (with a first day) `carried` of the rows before it
// grouped by `groupBy`, a group whose totals `having` finds zero dropped, both ordered by `order`;
// gathered in a work table of the run. Without a first day the rows of the period alone, unordered.
struct TBookStatement
{
    TFieldDefs Fields; // the book's columns, in the order of both selects
    QString Columns, Carried, GroupBy, Having, Order;
};
TSqlText BookSql(TrppInfo &info, const TSqlText &rows, const TBookConditions &book, const TBookStatement &statement);

// The rows not of the company's opening-balance kind (rows without a kind are none); the rows name
// their kind Druh.
TSqlText NotOpeningBalance(TdmC &dm);

// What the developments of income and expenses count: not the rows of the run's company's
// opening-balance kind (rows without a kind count) and, in a single-entry company, not those of a
// cash-book column of type X. The rows name their column's type SloupecTyp.
TSqlText CountedInDevelopment(const TrppInfo &info);

// A fixed piece of SQL without values.
TSqlText Sql(const QString &text);

// Runs `sql` with its values bound on `query` (closed first) and stands on its first row.
void OpenSqlText(TQuery &query, const TSqlText &sql);

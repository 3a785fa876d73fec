#pragma once

#include "lib/util/SqlText.h"
#include "platform/db/TFieldDefs.h"

#include <QDate>
#include <QString>

class TdmC;
class TFTable;
class TQuery;
struct TReportEnvironment;
struct TrppInfo;

// The steps the providers of the double-entry reports share.

// The accounting data module of the run's company; without one the report stops with the Czech error.
TdmC &AccountingReportModule(const TrppInfo &info);

// Which journal lines the balances of the period are computed from.
enum class TBalancesRange
{
    Whole,          // every line
    RangeOfJournal, // the lines of the record range when the report's records come from the journal
    Range,          // the lines of the record range, wherever the report's records come from
    OpeningPostings // the lines of the company's opening-balance kind
};

// The balances of the period the user confirms in the balances dialog: each account's opening balance
// and turnover, an analytic account's also on its synthetic account. The dialog's dates become the
// run's and, when the user changed them, the period line of the selection text. The table belongs to the
// run; none when the user cancelled.
TFTable *PeriodBalances(TrppInfo &info, TdmC &dm, TBalancesRange range);

// The period the balances dialog confirmed, as the selection text names it ("Období 01.03.2026 až
// 31.03.2026"); empty without dates.
QString BalancesPeriodText(const QDate &from, const QDate &to);

// The report's period over the date of the accounting event, joined to its condition; the selection text
// names the period alone, by the journal's label of that date.
void JournalPeriod(TrppInfo &info);

// (KdyUcPripad>=from) and (KdyUcPripad<=to) with bound values; an invalid bound is left out.
TSqlText KdyUcPripadBounds(const QDate &from, const QDate &to);

// The series chosen in the navigator of the run's open agenda window `formClass`: the condition on
// `field` (none without the window or at the navigator's root), and the line "Dokladová řada …" naming
// it added to the selection text.
TSqlText SeriesCondition(TrppInfo &info, const char *formClass, const QString &field);
// The series chosen in the journal window's navigator.
TSqlText JournalSeriesCondition(TrppInfo &info);

// Sets the statement with its values on the report query and opens it; a condition the data do not take
// is told the user and gives false. An opened query is handed over as the report's data set.
bool OpenReportQuery(TrppInfo &info, TQuery &query, const TSqlText &sql);

// " WHERE " and the condition, or nothing for an empty condition.
TSqlText WhereClause(const TSqlText &condition);

// The posting kind of the company's opening-balance lines.
QString OpeningBalanceKind(TdmC &dm);

// A synthetic account row of the balances with an opening balance or a turnover: a figure whose
// magnitude exceeds 0.0000001.
QString SyntheticWithFigures();

// A column of a work table typed as the field `name` of a company table, under `as` when given; it takes
// none of the field's rules (required, default, bounds). A missing field stops the report with the Czech
// error.
TFieldDef ColumnLike(TFTable &table, const QString &name, const QString &as = {});

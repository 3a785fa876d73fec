#pragma once

#include "lib/util/SqlText.h"

#include <QHash>
#include <QString>

#include <functional>

class TDatabase;
class TdmM;
class TFTable;
class TQuery;
struct TrppInfo;

// What the payroll reports that gather their data wage by wage share.

// An aggregate of a wage item table (MNAHR, MPRIPL, MNEODPR …) per wage, read in one statement: `aggregate`
// ("SUM(Dny)", "COUNT(*)") over the rows that meet `condition` (empty: all), by their KlicMzdy. A wage
// without such rows has 0.
class TWageItemSums
{
public:
    TWageItemSums(const TrppInfo &info, TDatabase &db, const QString &table, const QString &aggregate,
                  const TSqlText &condition = {});
    double Of(int klicMzdy) const { return m_values.value(klicMzdy, 0.0); }

private:
    QHash<int, double> m_values;
};

// Opens on `wages` the monthly wages the report's record range or period selects, all their columns,
// ordered by `orderBy`; the range's record filter is set on the query as well.
void OpenSelectedWages(TrppInfo &info, TQuery &wages, const QString &orderBy);

// Walks the rows of `rows` from the first under the progress window "Příprava dat" with the action text
// `action`, `step` handling the current row; the walk moves on by itself. Storno tells the user
// "Byla přerušena příprava dat" and keeps what the steps wrote so far.
void WalkReportRows(TQuery &rows, const std::function<void()> &step,
                    const QString &action = QStringLiteral("Probíhá příprava dat pro sestavu"));

// Which side of a wage item joined to its wage keeps the names both tables have.
enum class TWageJoinNames
{
    Wage, // the wage's columns (Stredisko, Poznamka …) under their names, the item's only where the wage lacks them
    Item  // the item's columns under their names, the wage's only where the item lacks them
};

// The rows of the wage item table `items` (stored as `itemsTable`, e.g. "MVYKAZ") each with its wage as one
// relation: the wage's key stays Klic, so that the report's selection (its period on MzOb, its records by
// Klic) names the wage, and the item's own key is named `itemKey`. A SELECT to be wrapped as a derived table.
QString WageItemsWithWages(const TrppInfo &info, TdmM &dm, TFTable &items, const QString &itemsTable,
                           const QString &itemKey, TWageJoinNames names);

/*
 * Gathers what wage-by-wage payroll reports need: a total of item rows per wage, the selected
 * wages, a walk over them with progress, and a relation joining items to wages. The SQL built here
 * names the item table tP and the wage table tM, and conditions passed in have to use the same
 * aliases. A caller opens the wages first, then walks them, looking up prepared totals by the
 * wage's key in each step.
 */
#include "reports/providers/payroll/PayrollReportSteps.h"

#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "platform/db/TField.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

TWageItemSums::TWageItemSums(const TrppInfo &info, TDatabase &db, const QString &table, const QString &aggregate,
                             const TSqlText &condition)
{
    TQuery q(&db);
    TSqlText sql = Sql(QStringLiteral("SELECT KlicMzdy, ") + aggregate + QStringLiteral(" AS Hodnota FROM ") +
                       AgendaTable(info, table) + QStringLiteral(" tP"));
    // Grouping gives one row per wage that has matching items, so each insert meets a new key.
    sql.append(WhereClause(condition)).append(QStringLiteral(" GROUP BY KlicMzdy"));
    OpenSqlText(q, sql);
    for (q.First(); !q.Eof(); q.Next())
        m_values.insert(q.FieldByName(QStringLiteral("KlicMzdy"))->AsInteger(),
                        q.FieldByName(QStringLiteral("Hodnota"))->AsFloat());
    q.Close();
}

void OpenSelectedWages(TrppInfo &info, TQuery &wages, const QString &orderBy)
{
    TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    sql.append(WhereClause(ApplyReportParamFilter(info, &wages)));
    if (!orderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + orderBy);
    OpenSqlText(wages, sql);
}

void WalkReportRows(TQuery &rows, const std::function<void()> &step, const QString &action)
{
    rows.First();
    TReportPreparation preparation;
    preparation.Action = action;
    preparation.Total = rows.RecordCount();
    // The end of the rows is tested before the step, so an empty set, or a call after the last
    // row, does not run the step on no row.
    RunReportPreparation(preparation, [&](int &, int &) {
        if (rows.Eof())
            return true;
        step();
        rows.Next();
        return true;
    });
}

QString WageItemsWithWages(const TrppInfo &info, TdmM &dm, TFTable &items, const QString &itemsTable,
                           const QString &itemKey, TWageJoinNames names)
{
    TFTable &wages = *dm.taMzdy;
    const auto dataFields = [](TFTable &table) {
        QStringList fields;
        // Calculated and lookup fields are left out, because the SELECT can name stored columns
        // only.
        for (int i = 0; i < table.FieldCount(); ++i)
            if (const TField *field = table.Fields(i); field->FieldKind() == fkData)
                fields << field->FieldName();
        return fields;
    };
    const QStringList itemFields = dataFields(items), wageFields = dataFields(wages);
    QStringList columns;
    // A name found in both tables is taken from one side, so the derived table has no doubled
    // column. With Stredisko in both, Wage gives tM.Stredisko alone and Item gives tP.Stredisko
    // alone. Klic is outside this choice and comes from the wage.
    for (const QString &name : wageFields)
        if (name == u"Klic" || names == TWageJoinNames::Wage || !itemFields.contains(name))
            columns << QStringLiteral("tM.") + name;
    for (const QString &name : itemFields) {
        if (name == u"Klic")
            columns << QStringLiteral("tP.Klic AS ") + itemKey;
        else if (names == TWageJoinNames::Item || !wageFields.contains(name))
            columns << QStringLiteral("tP.") + name;
    }
    // The outer join keeps an item whose wage is not found; its wage columns are then NULL.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           AgendaTable(info, itemsTable) + QStringLiteral(" tP LEFT OUTER JOIN ") +
           AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM ON (tP.KlicMzdy=tM.Klic)");
}

#include "reports/providers/payroll/WageItemLists.h"

#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/payroll/PayrollReportSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

struct TWageItems
{
    int Type;
    TFTable *TdmM::*Table;
};

constexpr TWageItems kWageItems[] = {
    {4211, &TdmM::taMz2Vykaz},  {4212, &TdmM::taMz2Pripl},  {4213, &TdmM::taMz2Nahr},
    {4214, &TdmM::taMz2Slozky}, {4215, &TdmM::taMz2NezdC},  {4216, &TdmM::taMz2Srazky},
    {4217, &TdmM::taMz2Neodpr}, {4218, &TdmM::taMz2Davky},  {4300, &TdmM::taMz2Vykaz},
};

// The fields an item list is ordered by, after the wage's key that links it: 4300 by day, the others as
// the wage window shows the items; items alike in them in the order they were written (their key).
QString itemOrder(TdmM &dm, const TWageItems &items)
{
    if (items.Type == 4300)
        return QStringLiteral("KlicMzdy;Datum;Klic");
    QStringList fields{QStringLiteral("KlicMzdy")};
    for (const QString &field : GetActiveIndexFields(*(dm.*items.Table)).split(u';', Qt::SkipEmptyParts))
        if (!fields.contains(field.trimmed()))
            fields << field.trimmed();
    if (!fields.contains(QStringLiteral("Klic")))
        fields << QStringLiteral("Klic");
    return fields.join(u';');
}

struct TItemList
{
    int Type;
    TFTable *TdmM::*Items;
    const char *Table; // the items' stored table
    const char *Key; // the item's own key in the list
    const char *Order;
    bool Loaded;
};

constexpr TItemList kItemLists[] = {
    {4255, &TdmM::taMz2NezdC, "MNEZDC", "KlicNezdC", "Prac, Typ, Rok, Mesic", true},
    {4301, &TdmM::taMz2Vykaz, "MVYKAZ", "KlicVykaz", "Datum, Rok, Mesic", false},
    {4302, &TdmM::taMz2Vykaz, "MVYKAZ", "KlicVykaz", "Prace, Datum, Rok, Mesic", false},
    {4303, &TdmM::taMz2Vykaz, "MVYKAZ", "KlicVykaz", "Stredisko, Datum, Rok, Mesic", false},
    {4304, &TdmM::taMz2Vykaz, "MVYKAZ", "KlicVykaz", "Vykon, Datum, Rok, Mesic", false},
    {4305, &TdmM::taMz2Vykaz, "MVYKAZ", "KlicVykaz", "Zakazka, Datum, Rok, Mesic", false},
};

// The row of `rows` for the report type; none for a type the table lacks.
template <typename Row, std::size_t N>
const Row *rowOfType(const Row (&rows)[N], int reportType)
{
    for (const Row &row : rows)
        if (row.Type == reportType)
            return &row;
    return nullptr;
}

} // namespace

bool PrepareWagesWithItems(TrppInfo &info, int reportType)
{
    const TWageItems *items = rowOfType(kWageItems, reportType);
    if (!items)
        return false;
    TdmM &dm = PayrollReportModule();
    TQuery *wages = CreateAgendaQuery(info);
    if (!wages)
        return false;
    const QString order = reportType == 4300 ? QStringLiteral("Rok, Mesic, Prac") : WindowIndexOrder(*dm.taMzdy);
    TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM"));
    sql.append(WhereClause(ApplyReportParamFilter(info, wages)));
    if (!order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    if (!OpenReportQuery(info, *wages, sql))
        return false;
    AddDetailTable(info, *wages, *(dm.*items->Table), QStringLiteral("dsAuxDetail"), QStringLiteral("Klic"),
                   itemOrder(dm, *items));
    SetStdReportLoaded(info);
    return true;
}

bool PrepareWageItemList(TrppInfo &info, int reportType)
{
    const TItemList *list = rowOfType(kItemLists, reportType);
    if (!list)
        return false;
    TdmM &dm = PayrollReportModule();
    if (list->Loaded)
        SetStdReportLoaded(info);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    // The item's own columns keep their names: a piece-work record is listed by its own cost centre,
    // activity and job, not by its wage's.
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM (") +
                       WageItemsWithWages(info, dm, *(dm.*list->Items), QLatin1String(list->Table),
                                          QLatin1String(list->Key), TWageJoinNames::Item) +
                       QStringLiteral(") tV"));
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    // Items alike in every field of the order keep the order they were written in, on every engine.
    sql.append(QStringLiteral(" ORDER BY ") + QLatin1String(list->Order) + QStringLiteral(", ") + QLatin1String(list->Key));
    return OpenReportQuery(info, *query, sql);
}

/*
 * Opens the data behind the employee-card lists. PrepareEmployeeList asks what the report type
 * needs, builds one SELECT over the cards from the window's filter and index order, and for the
 * types found in kCardRecords adds a detail table to that query. A declined question or a query
 * that does not open ends the run with false, before the report is marked as loaded.
 */
#include "reports/providers/payroll/EmployeeLists.h"

#include "lib/datasets/FDBTable.h"
#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

// The card's records a list prints below each card, in their order; records alike in it follow their key,
// so that the order is the same on every engine.
struct TCardRecords
{
    int Type;
    // A pointer to the member rather than to a table, so the constexpr map needs no module;
    // PrepareEmployeeList binds it to the live module with dm.*.
    TFTable *TdmM::*Table;
    const char *Order;
};

constexpr TCardRecords kCardRecords[] = {
    {4100, &TdmM::taZa2OpSloz, "DruhSkladby;Klic"}, {4101, &TdmM::taZa2OpSr, "Nazev;Klic"},
    {4102, &TdmM::taZa2OpNezdC, "Rok;Klic"},        {4103, &TdmM::taZa2Dovol, "Rok"},
    {4104, &TdmM::taZa2Deti, "Jmeno"},              {4105, &TdmM::taZa2Prijm, "DatumOd;Prijmeni"},
};

// Null means a type without detail records; isEmployeeList uses that as a test,
// PrepareEmployeeList to skip the detail table.
const TCardRecords *cardRecords(int reportType)
{
    for (const TCardRecords &records : kCardRecords)
        if (records.Type == reportType)
            return &records;
    return nullptr;
}

bool isEmployeeList(int reportType)
{
    return cardRecords(reportType) || (reportType >= 4120 && reportType <= 4122) || reportType == 4106;
}

// A card whose employee changes the health insurer: a change code or a day of the change. A code never
// written is no code.
TSqlText insurerChanged()
{
    return Sql(QStringLiteral("((COALESCE(ZPKodZmeny,'')<>'') OR (ZPDatumZmeny IS NOT NULL))"));
}

} // namespace

bool PrepareEmployeeList(TrppInfo &info, int reportType)
{
    if (!isEmployeeList(reportType))
        return false;
    if (reportType == 4121 && !AskReportDatumToIni(QStringLiteral("Dne")))
        return false;
    if (reportType == 4122 && !AskReportPrihlaskaParams())
        return false;
    TdmM &dm = PayrollReportModule();
    TQuery *cards = CreateAgendaQuery(info);
    if (!cards)
        return false;
    TSqlText condition = ApplyReportParamFilter(info, cards);
    QString order = WindowIndexOrder(*dm.taZamest);
    // The added condition narrows the user's filter instead of replacing it, while the window's
    // order is given up so that the cards group by insurer and then by the day of the change.
    if (reportType == 4106) {
        condition = JoinCondition(condition, QStringLiteral("and"), insurerChanged());
        order = QStringLiteral("Pojistovna, ZPDatumZmeny, Prijmeni");
        if (!AskReportOznameniMzOb())
            return false;
    }
    TSqlText sql =
        Sql(QStringLiteral("SELECT * FROM ") + AgendaTable(info, QStringLiteral("MZAMEST")) + QStringLiteral(" tZ"));
    sql.append(WhereClause(condition));
    if (!order.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + order);
    if (!OpenReportQuery(info, *cards, sql))
        return false;
    // Prac ties the records to their card and also leads the sort, so type 4103 is ordered by
    // "Prac;Rok".
    if (const TCardRecords *records = cardRecords(reportType))
        AddDetailTable(info, *cards, *(dm.*records->Table), QStringLiteral("dsAuxDetail"), QStringLiteral("Prac"),
                       QStringLiteral("Prac;") + QLatin1String(records->Order));
    SetStdReportLoaded(info);
    return true;
}

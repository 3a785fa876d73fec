/*
 * Moves payroll form data in two directions: from the report's query into a list in memory, and
 * from such a list back into a work table that the report can print. A master list is inserted
 * into its table and read by a query opened as the report's data. A detail list goes through the
 * same helper, but is opened as a table linked to the master's data source. The master therefore
 * has to be opened before the detail, which needs info.DataSet.
 */
#include "reports/providers/payroll/PayrollFormQueries.h"

#include "payroll/DataModM.h"
#include "payroll/reports/PayrollReportSources.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

std::optional<TTskpList> ReadPayrollFormList(TrppInfo &info, const TSqlText &select, const QString &orderBy,
                                             const QString &name)
{
    TQuery *query = CreateAgendaQuery(info, name);
    if (!query)
        return std::nullopt;
    TSqlText sql = select;
    // The filter call gives the condition and is handed the query as well, so it has to run after
    // the query is made and before it is opened.
    sql.append(WhereClause(ApplyReportParamFilter(info, query)));
    if (!orderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + orderBy);
    const bool opened = OpenReportQuery(info, *query, sql);
    // Set before the outcome is looked at, so a query that fails to open leaves the report marked
    // as loaded too.
    SetStdReportLoaded(info);
    if (!opened)
        return TTskpList{};
    return ReadTskpList(*query);
}

namespace {

// The list as a work table of the report's run: texts, numbers, flags and dates as their values are.
TTable &tskpWorkTable(TrppInfo &info, const TTskpList &list, const QString &baseName)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    TFieldDefs fields;
    // Column types come from the first row alone. With an empty list, value(c) gives an invalid
    // variant and each column becomes a text of 60 characters.
    const QVariantList first = list.Rows.isEmpty() ? QVariantList() : list.Rows.first().Values();
    for (qsizetype c = 0; c < list.Columns.size(); ++c) {
        const int type = first.value(c).typeId();
        if (type == QMetaType::Bool)
            fields.Add(list.Columns.at(c), ftBoolean);
        else if (type == QMetaType::Double || type == QMetaType::Int)
            fields.Add(list.Columns.at(c), ftFloat);
        else if (type == QMetaType::QDate)
            fields.Add(list.Columns.at(c), ftDate);
        else
            fields.Add(list.Columns.at(c), ftString, 60);
    }
    TTable &table = tables.Create(baseName, fields);
    const QString target = tables.SqlName(table);
    TDatabase &db = tables.Database();
    // The rows go in as one unit of work, committed once after the last insert.
    TUnitOfWork unit(db);
    for (const TTskpRecord &row : list.Rows) {
        TSqlPairs pairs;
        for (qsizetype c = 0; c < list.Columns.size(); ++c)
            pairs << qMakePair(list.Columns.at(c), row.Values().value(c));
        const TSqlText insert = BuildInsertSql(target, pairs);
        db.ExecSQL(insert.Sql, insert.Params);
    }
    unit.Commit();
    return table;
}

} // namespace

bool OpenTskpListReport(TrppInfo &info, const TTskpList &list, const QString &baseName)
{
    TTable &table = tskpWorkTable(info, list, baseName);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const bool opened =
        OpenReportQuery(info, *query, Sql(QStringLiteral("SELECT * FROM ") + info.Report->WorkTables().SqlName(table)));
    SetStdReportLoaded(info);
    return opened;
}

bool OpenTskpDetailReport(TrppInfo &info, const TTskpList &list, const QString &baseName, const QString &linkField,
                          const QString &order)
{
    // The link to the master dereferences this pointer further down, so the check comes before a
    // work table is made.
    if (!info.DataSet)
        return false;
    TTable &rows = tskpWorkTable(info, list, baseName);
    auto detail = std::make_unique<TTable>(&info.Report->WorkTables().Database());
    detail->Name = QStringLiteral("dsAuxDetail");
    detail->SetDatabaseName(rows.DatabaseName());
    detail->SetTableName(rows.TableName());
    detail->SetReadOnly(true);
    detail->SetIndexFieldNames(order);
    detail->SetMasterSource(&info.Report->AddDataSource(*info.DataSet));
    detail->SetMasterFields(linkField);
    // The reference is taken before the move: AddQuery takes over the pointer, and detail is empty
    // from then on.
    TTable &opened = *detail;
    info.Report->AddQuery(std::move(detail), QStringLiteral("dsAuxDetail"));
    opened.Open();
    info.Report->ApplyFieldFormats(opened);
    info.DataSetNames->append(QStringLiteral("dsAuxDetail"));
    return true;
}

TdmM &PayrollFormModule()
{
    return PayrollReportModule();
}

QString PayrollFormTable(const TrppInfo &info, const QString &name)
{
    return AgendaTable(info, name);
}

QString ZamestWindowOrder(TdmM &dm)
{
    return WindowIndexOrder(*dm.taZamest);
}

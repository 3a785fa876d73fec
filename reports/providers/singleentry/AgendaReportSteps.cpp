#include "reports/providers/singleentry/AgendaReportSteps.h"

#include "data/CompanyContext.h"
#include "ledger/DataModC.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

TQuery *CreateAgendaQuery(TrppInfo &info, const QString &name)
{
    const TReportEnvironment &env = RunEnvironment(info);
    return CreateAuxQuery(name.isEmpty() ? info.Report->Zdroj() : name, *info.Report,
                          env.Database ? env.Database() : nullptr);
}

TSqlText AgendaCondition(TrppInfo &info, const char *form, const QString &seriesField, TDataSet *query)
{
    const TSqlText range = ApplyReportParamFilter(info, query);
    const TSqlText series = form ? SeriesCondition(info, form, seriesField) : TSqlText{};
    return JoinCondition(series, QStringLiteral("and"), range);
}

bool OpenAgendaQuery(TrppInfo &info, const TAgendaQuery &agenda)
{
    TQuery *query = CreateAgendaQuery(info, agenda.Name);
    if (!query)
        return false;
    const TSqlText condition = JoinCondition(AgendaCondition(info, agenda.Form, agenda.SeriesField, query),
                                             QStringLiteral("and"), agenda.Own);
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM ("));
    sql.append(agenda.Rows).append(QStringLiteral(") t1")).append(WhereClause(condition));
    if (!agenda.OrderBy.isEmpty())
        sql.append(QStringLiteral(" ORDER BY ") + agenda.OrderBy);
    return OpenReportQuery(info, *query, sql);
}

QString AgendaTable(const TrppInfo &info, const QString &name)
{
    return CompanyTableRef(RunEnvironment(info), name);
}

QString WindowIndexOrder(TFTable &table)
{
    QStringList fields;
    for (const QString &field : GetActiveIndexFields(table).split(u';', Qt::SkipEmptyParts))
        fields << field.trimmed();
    return fields.join(u',');
}

TBookConditions BookConditions(TrppInfo &info, const char *form, const QString &dateField)
{
    TSqlText before;
    if (info.DatumOd.isValid()) {
        before = Sql(QStringLiteral("(") + dateField + u'<');
        before.append(SqlParam(info.DatumOd)).append(QStringLiteral(")"));
        info.PodminkaVyberu = QStringLiteral("Všechny záznamy\r\nObdobí od %1")
                                  .arg(info.DatumOd.toString(QStringLiteral("dd.MM.yyyy")));
    }
    const TSqlText series = SeriesCondition(info, form, QStringLiteral("DoklRada"));
    TBookConditions book;
    book.Period = JoinCondition(series, QStringLiteral("and"), info.Where);
    if (!before.isEmpty())
        book.Before = JoinCondition(series, QStringLiteral("and"), before);
    return book;
}

TSqlText Sql(const QString &text)
{
    return {text, {}};
}

void OpenSqlText(TQuery &query, const TSqlText &sql)
{
    query.Close();
    query.SetSQL(sql.Sql);
    for (int i = 0; i < sql.Params.size(); ++i)
        query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    query.Open();
    query.First();
}

TSqlText BookSql(TrppInfo &info, const TSqlText &rows, const TBookConditions &book, const TBookStatement &statement)
{
    // The book is gathered in a work table of the run with its columns' own types, which a union of the
    // two selects would not keep on every engine.
    TReportWorkTables &tables = info.Report->WorkTables();
    const QString workRef = tables.SqlName(tables.Create(QStringLiteral("Kniha"), statement.Fields));
    TQuery writer(&tables.Database());
    TSqlText period = Sql(QStringLiteral("INSERT INTO ") + workRef + QStringLiteral(" SELECT ") + statement.Columns +
                          QStringLiteral(" FROM ("));
    period.append(rows).append(QStringLiteral(") t1")).append(WhereClause(book.Period));
    ExecSqlText(writer, period);
    if (book.Before.isEmpty())
        return Sql(QStringLiteral("SELECT * FROM ") + workRef);
    TSqlText carried = Sql(QStringLiteral("INSERT INTO ") + workRef + QStringLiteral(" SELECT ") + statement.Carried +
                           QStringLiteral(" FROM ("));
    carried.append(rows).append(QStringLiteral(") t1")).append(WhereClause(book.Before));
    carried.append(QStringLiteral(" GROUP BY ") + statement.GroupBy + QStringLiteral(" HAVING ") + statement.Having);
    ExecSqlText(writer, carried);
    return Sql(QStringLiteral("SELECT * FROM ") + workRef + QStringLiteral(" ORDER BY ") + statement.Order);
}

TSqlText NotOpeningBalance(TdmC &dm)
{
    // Without an opening-balance kind every line counts; an empty text is bound as a missing value, which
    // no comparison would let through.
    const QString kind = OpeningBalanceKind(dm).trimmed();
    if (kind.isEmpty())
        return {};
    TSqlText condition = Sql(QStringLiteral("((COALESCE(Druh,'')<>"));
    return condition.append(SqlParam(kind)).append(QStringLiteral(")OR(COALESCE(Druh,'')=''))"));
}

TSqlText CountedInDevelopment(const TrppInfo &info)
{
    TSqlText condition = NotOpeningBalance(AccountingReportModule(info));
    if (!RunCompany(info).IsPU())
        condition = JoinCondition(Sql(QStringLiteral("(COALESCE(SloupecTyp,'')<>'X')")), QStringLiteral("and"), condition);
    return condition;
}

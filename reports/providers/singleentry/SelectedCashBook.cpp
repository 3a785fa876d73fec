#include "reports/providers/singleentry/SelectedCashBook.h"

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

bool PrepareSelectedCashBook(TrppInfo &info)
{
    TReportWorkTables &tables = info.Report->WorkTables();
    // The selection is copied by its condition alone: the report query must not keep the selection's
    // record filter, which would drop the carried-forward rows.
    TSqlText selection =
        Sql(QStringLiteral("SELECT t1.* FROM ") + AgendaTable(info, QStringLiteral("CPOKL")) + QStringLiteral(" t1"));
    selection.append(WhereClause(ApplyReportParamFilter(info, nullptr)));
    TTable &selected = tables.CreateFromQuery(QStringLiteral("VyberPokladny"), selection);
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const QDate from = info.OdZadano ? info.DatumOd : QDate();
    const QDate to = info.DoZadano ? info.DatumDo : QDate();
    TBookConditions book;
    book.Period = JoinCondition(info.Where, QStringLiteral("and"), KdyUcPripadBounds(from, to));
    if (from.isValid())
        book.Before = KdyUcPripadBounds({}, from.addDays(-1));
    info.PodminkaVyberu = BalancesPeriodText(from, to);
    TBookStatement statement;
    statement.Fields.Add(QStringLiteral("KdyUcPripad"), ftDate, 0);
    statement.Fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    statement.Fields.Add(QStringLiteral("DoklCislo"), ftString, 11);
    statement.Fields.Add(QStringLiteral("Doklad"), ftString, 12);
    statement.Fields.Add(QStringLiteral("Druh"), ftString, 5);
    statement.Fields.Add(QStringLiteral("Text"), ftString, 40);
    statement.Fields.Add(QStringLiteral("Firma"), ftString, 10);
    statement.Fields.Add(QStringLiteral("FirmaNazev"), ftString, 50);
    statement.Fields.Add(QStringLiteral("FirmaJmeno"), ftString, 30);
    statement.Fields.Add(QStringLiteral("SmerPlatby"), ftString, 1);
    statement.Fields.Add(QStringLiteral("Prevod"), ftString, 10);
    statement.Fields.Add(QStringLiteral("CastkaVlastni"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("Castka"), ftFloat, 0);
    statement.Columns = QStringLiteral("KdyUcPripad, DoklRada, DoklCislo, Doklad, Druh, Text, Firma, FirmaNazev, "
                                       "FirmaJmeno, SmerPlatby, CAST('' AS TEXT(10)) AS Prevod, CastkaVlastni, Castka");
    statement.Carried = QStringLiteral("CAST(NULL AS DATE TEXT), CAST('' AS TEXT(5)), CAST('' AS TEXT(11)), "
                                       "CAST('' AS TEXT(12)), CAST('' AS TEXT(5)), CAST('' AS TEXT(40)), "
                                       "CAST('' AS TEXT(10)), CAST('' AS TEXT(50)), CAST('' AS TEXT(30)), SmerPlatby, "
                                       "CAST('převod' AS TEXT(10)), SUM(CastkaVlastni), SUM(Castka)");
    statement.GroupBy = QStringLiteral("SmerPlatby");
    statement.Having = QStringLiteral("(SUM(CastkaVlastni)<>0)");
    statement.Order = QStringLiteral("KdyUcPripad, DoklRada, DoklCislo");
    const TSqlText rows = Sql(QStringLiteral("SELECT * FROM ") + tables.SqlName(selected));
    if (!OpenReportQuery(info, *query, BookSql(info, rows, book, statement)))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterSelectedCashBook()
{
    ReportTypes().Register(2006, PrepareSelectedCashBook);
}

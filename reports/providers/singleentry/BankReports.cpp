#include "reports/providers/singleentry/BankReports.h"

#include "ledger/DataModC.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "reports/providers/singleentry/ReceivablesReports.h"

namespace {

const char *const kBankForm = "TfmCBanka";

TSqlText statements(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev, t2.Mena AS Mena FROM ") +
               AgendaTable(info, QStringLiteral("CBANKA")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada)"));
}

// The statement lines with their statement's date and designation, the partner and a series: the
// statement's or, with `sourceSeries`, that of the paid document.
TSqlText statementLines(const TrppInfo &info, bool sourceSeries)
{
    return Sql(QStringLiteral("SELECT t1.*, tB.KdyVystaveno AS KdyVystaveno, tB.Doklad AS Doklad, "
                              "tB.Poznamka AS VypisPoznamka, tA.Nazev AS AdrNazev, t2.Nazev AS RadaNazev, "
                              "t2.Mena AS Mena FROM ") +
               AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LADRESY")) +
               QStringLiteral(" tA ON (t1.Firma=tA.Firma) LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("CBANKA")) +
               QStringLiteral(" tB ON ((t1.DoklRada=tB.DoklRada) AND (t1.DoklCislo=tB.DoklCislo)) LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) +
               (sourceSeries ? QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)")
                             : QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada)")));
}

} // namespace

bool PrepareBankStatementList(TrppInfo &info)
{
    TAgendaQuery list;
    list.Rows = statements(info);
    list.Form = kBankForm;
    list.OrderBy = QStringLiteral("DoklRada, KdyVystaveno");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetPZReportLoaded(info);
    return true;
}

bool PrepareBankBook(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TBookConditions book = BookConditions(info, kBankForm, QStringLiteral("KdyVystaveno"));
    TBookStatement statement;
    statement.Fields.Add(QStringLiteral("KdyVystaveno"), ftDate, 0);
    statement.Fields.Add(QStringLiteral("Doklad"), ftString, 12);
    statement.Fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    statement.Fields.Add(QStringLiteral("RadaNazev"), ftString, 30);
    statement.Fields.Add(QStringLiteral("Prevod"), ftString, 10);
    statement.Fields.Add(QStringLiteral("CelkemKredit"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("CelkemDebet"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("PocetPolozek"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("Poznamka"), ftString, 30);
    statement.Fields.Add(QStringLiteral("Mena"), ftString, 3);
    statement.Columns = QStringLiteral("KdyVystaveno, Doklad, DoklRada, RadaNazev, CAST('' AS TEXT(10)) AS Prevod, "
                                       "CelkemKredit, CelkemDebet, PocetPolozek, Poznamka, Mena");
    statement.Carried = QStringLiteral("CAST(NULL AS DATE TEXT), CAST('' AS TEXT(12)), DoklRada, RadaNazev, "
                                       "CAST('převod' AS TEXT(10)), SUM(CelkemKredit), SUM(CelkemDebet), "
                                       "AVG(PocetPolozek), CAST('' AS TEXT(30)), Mena");
    statement.GroupBy = QStringLiteral("DoklRada, RadaNazev, Mena");
    statement.Having = QStringLiteral("((SUM(CelkemKredit)<>0)OR(SUM(CelkemDebet)<>0))");
    statement.Order = QStringLiteral("DoklRada, KdyVystaveno, Mena");
    if (!OpenReportQuery(info, *query, BookSql(info, statements(info), book, statement)))
        return false;
    SetPZReportLoaded(info);
    return true;
}

bool PrepareBankStatementLines(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    list.Rows = statementLines(info, false);
    list.Form = kBankForm;
    list.OrderBy = WindowIndexOrder(*dm.taBankaP);
    if (!OpenAgendaQuery(info, list))
        return false;
    AddDetailTable(info, *info.DataSet, *dm.taDenik, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklRada;DoklCislo;Klic"),
                      QStringLiteral("DoklRada;DoklCislo;Klic;Poradi;Doklad"));
    return true;
}

bool PrepareBankLinesBySourceSeries(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    list.Rows = statementLines(info, true);
    list.Form = kBankForm;
    list.OrderBy = WindowIndexOrder(*dm.taBankaP);
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareBankDevelopment(TrppInfo &info)
{
    TQuery *receipts = CreateAgendaQuery(info, QStringLiteral("BankaVyvojPG"));
    TQuery *payments = receipts ? CreateAgendaQuery(info, QStringLiteral("BankaVyvojVG")) : nullptr;
    if (!payments)
        return false;
    const TSqlText range = ApplyReportParamFilter(info, receipts);
    ApplyReportParamFilter(info, payments);
    TSqlText condition =
        JoinCondition(SeriesCondition(info, kBankForm, QStringLiteral("DoklRada")), QStringLiteral("and"), range);
    condition = JoinCondition(condition, QStringLiteral("and"), CountedInDevelopment(info));
    const auto byDay = [&](const char *direction) {
        TSqlText sql =
            Sql(QStringLiteral("SELECT KdyVystaveno, SUM(CastkaVlastni) AS CastkaVlastni FROM (SELECT t1.*, "
                               "tB.KdyVystaveno AS KdyVystaveno, t3.Typ AS SloupecTyp FROM ") +
                AgendaTable(info, QStringLiteral("CBANKAP")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                AgendaTable(info, QStringLiteral("CBANKA")) +
                QStringLiteral(" tB ON (t1.DoklRada=tB.DoklRada) AND (t1.DoklCislo=tB.DoklCislo) LEFT OUTER JOIN ") +
                AgendaTable(info, QStringLiteral("LSLOUPCE")) + QStringLiteral(" t3 ON (t1.Sloupec=t3.Sloupec)) t1"));
        TSqlText own = Sql(QStringLiteral("(SmerPlatby='") + QLatin1String(direction) + QStringLiteral("')"));
        sql.append(WhereClause(JoinCondition(condition, QStringLiteral("and"), own)));
        return sql.append(QStringLiteral(" GROUP BY KdyVystaveno ORDER BY KdyVystaveno"));
    };
    if (!OpenReportQuery(info, *receipts, byDay("P")) || !OpenReportQuery(info, *payments, byDay("V")))
        return false;
    SetPZReportLoaded(info);
    return true;
}

void RegisterBankReports()
{
    ReportTypes().Register(2100, PrepareBankStatementList);
    ReportTypes().Register(2102, PrepareBankStatementList);
    ReportTypes().Register(2103, PrepareBankBook);
    ReportTypes().Register(2101, PrepareBankDevelopment);
    for (int type : {2104, 2105, 2106})
        ReportTypes().Register(type, [type](TrppInfo &info) {
            SetZauctReportLoaded(info, type);
            return PrepareBankStatementLines(info);
        });
    ReportTypes().Register(2140, PrepareBankLinesBySourceSeries);
}

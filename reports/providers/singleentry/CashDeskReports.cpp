#include "reports/providers/singleentry/CashDeskReports.h"

#include "ledger/DataModC.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

namespace {

const char *const kCashForm = "TfmCPokladna";

// The vouchers with the name and the currency of their series.
TSqlText cashVouchers(const TrppInfo &info)
{
    return Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev, t2.Mena AS Mena FROM ") +
               AgendaTable(info, QStringLiteral("CPOKL")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
               AgendaTable(info, QStringLiteral("LDOKLADY")) + QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada)"));
}

} // namespace

bool PrepareCashBook(TrppInfo &info, bool byNumber)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TBookConditions book = BookConditions(info, kCashForm, QStringLiteral("KdyUcPripad"));
    TBookStatement statement;
    statement.Fields.Add(QStringLiteral("KdyUcPripad"), ftDate, 0);
    statement.Fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    statement.Fields.Add(QStringLiteral("RadaNazev"), ftString, 30);
    statement.Fields.Add(QStringLiteral("DoklCislo"), ftString, 11);
    statement.Fields.Add(QStringLiteral("Doklad"), ftString, 12);
    statement.Fields.Add(QStringLiteral("DokladS"), ftString, 12);
    statement.Fields.Add(QStringLiteral("Druh"), ftString, 5);
    statement.Fields.Add(QStringLiteral("Text"), ftString, 40);
    statement.Fields.Add(QStringLiteral("Firma"), ftString, 10);
    statement.Fields.Add(QStringLiteral("FirmaNazev"), ftString, 50);
    statement.Fields.Add(QStringLiteral("FirmaJmeno"), ftString, 30);
    statement.Fields.Add(QStringLiteral("SmerPlatby"), ftString, 1);
    statement.Fields.Add(QStringLiteral("Prevod"), ftString, 10);
    statement.Fields.Add(QStringLiteral("CastkaVlastni"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("Castka"), ftFloat, 0);
    statement.Fields.Add(QStringLiteral("Mena"), ftString, 3);
    statement.Columns = QStringLiteral("KdyUcPripad, DoklRada, RadaNazev, DoklCislo, Doklad, DokladS, Druh, Text, Firma, "
                                       "FirmaNazev, FirmaJmeno, SmerPlatby, CAST('' AS TEXT(10)) AS Prevod, "
                                       "CastkaVlastni, Castka, Mena");
    statement.Carried = QStringLiteral("CAST(NULL AS DATE TEXT), DoklRada, RadaNazev, CAST('' AS TEXT(11)), CAST('' AS TEXT(12)), "
                                       "CAST('' AS TEXT(12)), CAST('' AS TEXT(5)), CAST('' AS TEXT(40)), "
                                       "CAST('' AS TEXT(10)), CAST('' AS TEXT(50)), CAST('' AS TEXT(30)), SmerPlatby, "
                                       "CAST('převod' AS TEXT(10)), SUM(CastkaVlastni), SUM(Castka), Mena");
    statement.GroupBy = QStringLiteral("DoklRada, Mena, SmerPlatby, RadaNazev");
    statement.Having = QStringLiteral("(SUM(CastkaVlastni)<>0)");
    statement.Order = byNumber ? QStringLiteral("DoklRada, DoklCislo, KdyUcPripad")
                               : QStringLiteral("DoklRada, KdyUcPripad, DoklCislo");
    if (!OpenReportQuery(info, *query, BookSql(info, cashVouchers(info), book, statement)))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareCashSeriesSummary(TrppInfo &info)
{
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    const TBookConditions book = BookConditions(info, kCashForm, QStringLiteral("KdyUcPripad"));
    TBookStatement statement;
    statement.Fields.Add(QStringLiteral("KdyUcPripad"), ftDate, 0);
    statement.Fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    statement.Fields.Add(QStringLiteral("RadaNazev"), ftString, 30);
    statement.Fields.Add(QStringLiteral("SmerPlatby"), ftString, 1);
    statement.Fields.Add(QStringLiteral("Prevod"), ftString, 10);
    statement.Fields.Add(QStringLiteral("CastkaVlastni"), ftFloat, 0);
    statement.Columns = QStringLiteral("KdyUcPripad, DoklRada, RadaNazev, SmerPlatby, CAST('' AS TEXT(10)) AS Prevod, "
                                       "CastkaVlastni");
    statement.Carried = QStringLiteral("CAST(NULL AS DATE TEXT), DoklRada, RadaNazev, SmerPlatby, CAST('převod' AS TEXT(10)), "
                                       "SUM(CastkaVlastni)");
    statement.GroupBy = QStringLiteral("DoklRada, SmerPlatby, RadaNazev");
    statement.Having = QStringLiteral("(SUM(CastkaVlastni)<>0)");
    statement.Order = QStringLiteral("DoklRada, KdyUcPripad, SmerPlatby");
    if (!OpenReportQuery(info, *query, BookSql(info, cashVouchers(info), book, statement)))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareCashVoucherList(TrppInfo &info)
{
    TAgendaQuery list;
    list.Rows = cashVouchers(info);
    list.Form = kCashForm;
    list.OrderBy = QStringLiteral("DoklRada, KdyUcPripad, DoklCislo");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareCashVouchers(TrppInfo &info, bool items)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    list.Rows = cashVouchers(info);
    list.Form = kCashForm;
    list.OrderBy = WindowIndexOrder(*dm.taPokladna);
    if (!OpenAgendaQuery(info, list))
        return false;
    if (items)
        AddDetailTable(info, *info.DataSet, *dm.taPokladnaSD, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklRada;DoklCislo"),
                          QStringLiteral("DoklRada;DoklCislo;Klic"));
    else
        AddDetailTable(info, *info.DataSet, *dm.taDenik, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklRada;DoklCislo"),
                          QStringLiteral("DoklRada;DoklCislo;Poradi;Doklad;Klic"));
    return true;
}

bool PrepareCashDevelopment(TrppInfo &info)
{
    TQuery *income = CreateAgendaQuery(info, QStringLiteral("PokladnaPrijmyVyvojPV"));
    TQuery *expenses = income ? CreateAgendaQuery(info, QStringLiteral("PokladnaVydajeVyvojPV")) : nullptr;
    if (!expenses)
        return false;
    const TSqlText range = ApplyReportParamFilter(info, income);
    ApplyReportParamFilter(info, expenses);
    TSqlText condition =
        JoinCondition(SeriesCondition(info, kCashForm, QStringLiteral("DoklRada")), QStringLiteral("and"), range);
    condition = JoinCondition(condition, QStringLiteral("and"), CountedInDevelopment(info));
    const auto byDay = [&](const char *direction) {
        TSqlText sql =
            Sql(QStringLiteral("SELECT KdyUcPripad, SUM(CastkaVlastni) AS CastkaVlastni FROM (SELECT t1.*, "
                               "t2.Typ AS SloupecTyp FROM ") +
                AgendaTable(info, QStringLiteral("CPOKL")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                AgendaTable(info, QStringLiteral("LSLOUPCE")) + QStringLiteral(" t2 ON (t1.Sloupec=t2.Sloupec)) t1"));
        TSqlText own = Sql(QStringLiteral("(SmerPlatby='") + QLatin1String(direction) + QStringLiteral("')"));
        sql.append(WhereClause(JoinCondition(condition, QStringLiteral("and"), own)));
        return sql.append(QStringLiteral(" GROUP BY KdyUcPripad ORDER BY KdyUcPripad"));
    };
    if (!OpenReportQuery(info, *income, byDay("P")) || !OpenReportQuery(info, *expenses, byDay("V")))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterCashDeskReports()
{
    ReportTypes().Register(2000, [](TrppInfo &info) { return PrepareCashBook(info, false); });
    ReportTypes().Register(2009, [](TrppInfo &info) { return PrepareCashBook(info, true); });
    ReportTypes().Register(2001, PrepareCashSeriesSummary);
    ReportTypes().Register(2002, PrepareCashVoucherList);
    ReportTypes().Register(2003, PrepareCashDevelopment);
    for (int type : {2004, 2007, 2008})
        ReportTypes().Register(type, [type](TrppInfo &info) {
            SetZauctReportLoaded(info, type);
            return PrepareCashVouchers(info, false);
        });
    ReportTypes().Register(2005, [](TrppInfo &info) {
        SetStdReportLoaded(info);
        return PrepareCashVouchers(info, true);
    });
}

#include "reports/providers/accounting/AccountReports.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

#include <QHash>
#include <array>

namespace {

const QString kWithFigures = QStringLiteral("(PSMD<>0 or PSD<>0 or ObratMD<>0 or ObratD<>0)");

TQuery *reportQuery(TrppInfo &info)
{
    const TReportEnvironment &env = RunEnvironment(info);
    return CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
}

// The balances of the profit and loss reports: of the whole journal for the source "RozvrhVysl", else of
// the record range.
TFTable *profitAndLossBalances(TrppInfo &info, TdmC &dm)
{
    return PeriodBalances(info, dm,
                          info.Report->Zdroj() == u"RozvrhVysl" ? TBalancesRange::Whole : TBalancesRange::Range);
}

bool openProfitAndLoss(TrppInfo &info, TQuery &query, TFTable &balances)
{
    const TSqlText sql{QStringLiteral("SELECT * FROM %1 t1 WHERE (TypUctu in ('N','V')) and%2 ORDER BY TypUctu, Ucet")
                           .arg(GetSqlTableName(balances), kWithFigures),
                       {}};
    if (!OpenReportQuery(info, query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

// The amounts of a balances row that the tax-kind reports clear and sum.
const std::array<const char *, 9> kAmounts = {"CaZustatek", "CaZustatekMD", "CaZustatekD", "CaPS",  "CaObrat",
                                              "PSMD",       "PSD",          "ObratMD",     "ObratD"};
using TAmounts = std::array<double, 9>;

QString syntheticOf(TFTable &balances)
{
    const QString su = balances.FieldByName(QStringLiteral("SU"))->AsString().trimmed();
    return su.isEmpty() ? balances.FieldByName(QStringLiteral("Ucet"))->AsString().trimmed().left(3) : su;
}

void writeAmounts(TFTable &balances, const TAmounts &amounts)
{
    balances.Edit();
    for (size_t i = 0; i < kAmounts.size(); ++i)
        balances.FieldByName(QLatin1String(kAmounts[i]))->SetAsFloat(amounts[i]);
    balances.Post();
}

// Leaves in the balances only the accounts of the kind: an analytic account of the other kind and every
// synthetic account with analytic accounts are cleared, then each such synthetic account takes the sums
// of its analytic accounts of the kind.
void keepTaxKind(TFTable &balances, bool taxRelevant)
{
    // Hundreds of row writes go to disk once.
    TUnitOfWork unit(*balances.Database());
    QHash<QString, TAmounts> sums;
    for (balances.First(); !balances.Eof(); balances.Next()) {
        const bool ofKind = balances.FieldByName(QStringLiteral("Danovy"))->AsBoolean() == taxRelevant;
        if (balances.FieldByName(QStringLiteral("PocetAU"))->AsInteger() > 0 || !ofKind) {
            writeAmounts(balances, TAmounts{});
            continue;
        }
        TAmounts &sum = sums[syntheticOf(balances)];
        for (size_t i = 0; i < kAmounts.size(); ++i)
            sum[i] += balances.FieldByName(QLatin1String(kAmounts[i]))->AsFloat();
    }
    for (balances.First(); !balances.Eof(); balances.Next()) {
        const QString ucet = balances.FieldByName(QStringLiteral("Ucet"))->AsString().trimmed();
        if (ucet.size() <= 3 && balances.FieldByName(QStringLiteral("PocetAU"))->AsInteger() > 0 && sums.contains(ucet))
            writeAmounts(balances, sums.value(ucet));
    }
    unit.Commit();
}

} // namespace

bool PrepareBalanceSheetByAccounts(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = reportQuery(info);
    if (!query)
        return false;
    const bool opening = info.Report->Zdroj() == u"RozvrhRozvahaPS";
    TFTable *balances = PeriodBalances(info, dm, opening ? TBalancesRange::OpeningPostings : TBalancesRange::Range);
    if (!balances)
        return false;
    if (opening)
        info.PodminkaVyberu = QStringLiteral("Všechny záznamy\r\nk %1").arg(info.DatumOd.toString(QStringLiteral("dd.MM.yyyy")));
    // Each account is listed under the type of its synthetic account; one without it is not listed.
    const QString ref = GetSqlTableName(*balances);
    const TSqlText sql{
        QStringLiteral("SELECT tR.Ucet, tR.SU, tR.AU, t1.TypUctu, tR.PSMD, tR.PSD, tR.Nazev, tR.ObratMD, tR.ObratD, "
                       "tR.CaTrida, tR.CaPrevStr, tR.PocetAU, tR.Saldokontni, tR.Danovy, tR.Vyber FROM %1 tR "
                       "INNER JOIN %1 t1 ON (t1.Ucet=substr(tR.Ucet,1,3) COLLATE BINARY) "
                       "WHERE (t1.TypUctu in ('A','P')) and (tR.PSMD<>0 or tR.PSD<>0 or tR.ObratMD<>0 or tR.ObratD<>0) "
                       "ORDER BY t1.TypUctu, tR.Ucet")
            .arg(ref),
        {}};
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareProfitAndLossByAccounts(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = reportQuery(info);
    if (!query)
        return false;
    TFTable *balances = profitAndLossBalances(info, dm);
    return balances && openProfitAndLoss(info, *query, *balances);
}

bool PrepareProfitAndLossByTaxKind(TrppInfo &info, bool taxRelevant)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = reportQuery(info);
    if (!query)
        return false;
    TFTable *balances = profitAndLossBalances(info, dm);
    if (!balances)
        return false;
    keepTaxKind(*balances, taxRelevant);
    return openProfitAndLoss(info, *query, *balances);
}

bool PrepareClosingEntries(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    TQuery *query = reportQuery(info);
    if (!query)
        return false;
    TFTable &firma = *dm.dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    QStringList accounts;
    if (info.Report->Zdroj() == u"UZZavU")
        accounts << firma.FieldByName(QStringLiteral("UcetKonecnyRozvazny"))->AsString()
                 << firma.FieldByName(QStringLiteral("UcetZiskuAZtrat"))->AsString();
    else if (info.Report->Zdroj() == u"UZOtevU")
        accounts << firma.FieldByName(QStringLiteral("UcetPocatecniRozvazny"))->AsString();
    TSqlText onAccounts;
    for (const QString &account : accounts)
        for (const char *side : {"UcetMD", "UcetD"}) {
            TSqlText test{QStringLiteral("(%1=").arg(QLatin1String(side)), {}};
            test.append(SqlParam(account)).append(QStringLiteral(")"));
            if (!onAccounts.isEmpty())
                onAccounts.append(QStringLiteral(" OR "));
            onAccounts.append(test);
        }
    const TSqlText filter = ApplyReportParamFilter(info, query);
    TSqlText sql{QStringLiteral("SELECT * FROM ") + CompanyTableRef(RunEnvironment(info), QStringLiteral("CDENIKZO")),
                 {}};
    sql.append(WhereClause(JoinCondition(onAccounts, QStringLiteral("and"), filter)));
    sql.append(QStringLiteral(" ORDER BY Poradi"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterAccountReports()
{
    ReportTypes().Register(10200, PrepareBalanceSheetByAccounts);
    ReportTypes().Register(10201, PrepareProfitAndLossByAccounts);
    ReportTypes().Register(10202, PrepareProfitAndLossByAccounts);
    ReportTypes().Register(10204, [](TrppInfo &info) { return PrepareProfitAndLossByTaxKind(info, true); });
    ReportTypes().Register(10205, [](TrppInfo &info) { return PrepareProfitAndLossByTaxKind(info, false); });
    ReportTypes().Register(2437, PrepareClosingEntries);
}

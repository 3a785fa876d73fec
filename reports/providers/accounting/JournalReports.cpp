/*
 * Builds the three journal printouts of accounting. The public functions only pick a kind; one
 * shared routine gets the balances of the confirmed period, copies the journal into a work table
 * of the report and opens the report query on that table with the conditions and the sort order.
 * Two kinds split a journal line into a debit row and a credit row, the third keeps it whole and
 * carries the types of both accounts. The period in the run's info is read after the balances
 * step, because the dialog confirms it there.
 */
#include "reports/providers/accounting/JournalReports.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

namespace {

// The numeric values pick the row of the name table in groupingColumn, so the order here and the
// order of the rows there must change together.
enum class TJournalKind
{
    Sides,     // 2430
    TwoSided,  // 2433
    ByAccounts // 2434
};

// One side of every journal line with that account filled: the account, the other side's account and
// the amount in the side's column. The journal by accounts takes the document label instead of the
// pairing mark and the variable symbol, and a column for the line's month (filled afterwards).
QString journalSide(TJournalKind kind, const QString &denik, const QString &adresy, const QString &balances,
                    const QString &condition, bool debit)
{
    // The two account columns swap roles with the side. A line of 100 with UcetMD 501001 and UcetD
    // 321001 gives Ucet 501001, CelkemMD 100, CelkemD 0.0 on the debit call, and Ucet 321001,
    // CelkemMD 0.0, CelkemD 100 on the credit call.
    const QString account = debit ? QStringLiteral("UcetMD") : QStringLiteral("UcetD");
    const QString other = debit ? QStringLiteral("UcetD") : QStringLiteral("UcetMD");
    // MesRok starts as a copy of the line's date, which gives the new column a date to take its
    // type from; fillMonths then overwrites it with the first day of the month.
    const QString own = kind == TJournalKind::ByAccounts
                            ? QStringLiteral("t1.KdyUcPripad AS MesRok, t1.DoklRada, t1.DoklCislo, t1.Klic, t1.Poradi, "
                                             "t1.Doklad, t1.DokladS")
                            : QStringLiteral("t1.DoklRada, t1.DoklCislo, t1.Klic, t1.Poradi, t1.Doklad, t1.ParZnak, t1.VarSym");
    // The outer joins keep lines whose firm or account is not found; such rows have no name or no
    // account type. All texts go into one arg call, so a percent sign inside one of them is not
    // taken for a placeholder, and the condition is added after it for the same reason. The
    // brackets around the condition keep an OR in it from loosening the test for a filled account.
    return QStringLiteral("SELECT t1.KdyUcPripad, %8, tR.TypUctu, t1.%1 AS Ucet, t1.%2 AS ProtiUcet, t1.Druh, t1.Text, "
                          "t1.Firma, tA.Nazev, tA.KrestniJmeno, tA.Prijmeni, t1.Stredisko, t1.Vykon, t1.Zakazka, "
                          "%3 AS CelkemMD, %4 AS CelkemD FROM %5 t1 LEFT OUTER JOIN %6 tA ON (t1.Firma=tA.Firma) "
                          "LEFT OUTER JOIN %7 tR ON (t1.%1=tR.Ucet COLLATE BINARY) WHERE (t1.%1 IS NOT NULL) AND (t1.%1<>'')")
               .arg(account, other, debit ? QStringLiteral("t1.Celkem") : QStringLiteral("0.0"),
                    debit ? QStringLiteral("0.0") : QStringLiteral("t1.Celkem"), denik, adresy, balances, own) +
           (condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition + u')');
}

// Every journal line once with the types of both its accounts.
QString twoSidedLines(const QString &denik, const QString &adresy, const QString &balances)
{
    // The balances are joined twice, once for each account of the line. Nothing is filtered here,
    // so a line with only one account filled stays, with an empty type on the other side.
    return QStringLiteral("SELECT t1.KdyUcPripad, t1.DoklRada, t1.DoklCislo, t1.Klic, t1.Poradi, t1.Doklad, "
                          "tRMD.TypUctu AS TypUctuMD, tRD.TypUctu AS TypUctuD, t1.UcetMD, t1.UcetD, t1.Druh, t1.Text, "
                          "t1.Firma, tA.Nazev, tA.KrestniJmeno, tA.Prijmeni, t1.Stredisko, t1.Vykon, t1.Zakazka, t1.Celkem "
                          "FROM %1 t1 LEFT OUTER JOIN %2 tA ON (t1.Firma=tA.Firma) "
                          "LEFT OUTER JOIN %3 tRMD ON (t1.UcetMD=tRMD.Ucet COLLATE BINARY) "
                          "LEFT OUTER JOIN %3 tRD ON (t1.UcetD=tRD.Ucet COLLATE BINARY)")
        .arg(denik, adresy, balances);
}

// The first day of each side's month into MesRok: one statement per month of the table's dates.
void fillMonths(TDatabase &db, const QString &work)
{
    const QVariant first = QueryScalar(db, {QStringLiteral("SELECT MIN(KdyUcPripad) FROM ") + work, {}}, QVariant());
    const QVariant last = QueryScalar(db, {QStringLiteral("SELECT MAX(KdyUcPripad) FROM ") + work, {}}, QVariant());
    // An empty table, or one without dates, has no minimum and maximum; there is then no month to
    // write.
    if (!first.toDate().isValid() || !last.toDate().isValid())
        return;
    // Dates from 15 January to 10 March give the steps 1 January, 1 February and 1 March; 1 April
    // is past the last date and ends the loop. Rows without a date match no step and keep their
    // empty month.
    for (QDate month(first.toDate().year(), first.toDate().month(), 1); month <= last.toDate(); month = month.addMonths(1)) {
        TSqlText update{QStringLiteral("UPDATE ") + work + QStringLiteral(" SET MesRok="), {}};
        update.append(SqlParam(month)).append(QStringLiteral(" WHERE KdyUcPripad>="));
        update.append(SqlParam(month)).append(QStringLiteral(" AND KdyUcPripad<="));
        // The day before the next month's first day is the month's last day, so 1 February 2024
        // leads to 29 February without a special case for leap years.
        update.append(SqlParam(month.addMonths(1).addDays(-1)));
        TQuery writer(&db);
        ExecSqlText(writer, update);
    }
}

QString groupingColumn(TJournalKind kind, const QString &source)
{
    // Only the names of the given kind are compared: "UcDenUS" yields Stredisko for the two-sided
    // journal and nothing for the other kinds. An empty result means that the report is not
    // grouped.
    const char *names[3][3] = {{"UcDenS", "UcDenV", "UcDenZ"},
                               {"UcDenUS", "UcDenUV", "UcDenUZ"},
                               {"UDSDleUc", "UDVDleUc", "UDZDleUc"}};
    const char *columns[3] = {"Stredisko", "Vykon", "Zakazka"};
    for (int i = 0; i < 3; ++i)
        if (source == QLatin1String(names[int(kind)][i]))
            return QLatin1String(columns[i]);
    return {};
}

bool prepareJournal(TrppInfo &info, TJournalKind kind)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    // The account types come from the balances of the period the user confirms.
    TFTable *balances = PeriodBalances(info, dm,
                                       kind == TJournalKind::ByAccounts ? TBalancesRange::RangeOfJournal : TBalancesRange::Range);
    if (!balances)
        return false;
    const QString balancesRef = GetSqlTableName(*balances);
    const TSqlText filter = ApplyReportParamFilter(info, query);
    // The journal window's series and the period the balances dialog confirmed, and the record range.
    const TSqlText seriesAndPeriod = JoinCondition(JournalSeriesCondition(info), QStringLiteral("and"),
                                                   KdyUcPripadBounds(info.DatumOd, info.DatumDo));
    // This condition is applied when the work table is read, not when it is filled, so the table
    // may hold more lines than are printed.
    const TSqlText condition = JoinCondition(seriesAndPeriod, QStringLiteral("and"), filter);

    // The whole journal (for one account of the chart only its lines), restricted by the report query
    // below; account codes compare as they are written, whatever collation the balances' copy of the
    // chart has.
    const QString denik = CompanyTableRef(env, QStringLiteral("CDENIK"));
    const QString adresy = CompanyTableRef(env, QStringLiteral("LADRESY"));
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable *work = nullptr;
    if (kind == TJournalKind::TwoSided) {
        work = &tables.CreateFromQuery(QStringLiteral("DenikMDD"), {twoSidedLines(denik, adresy, balancesRef), {}});
    } else {
        TSqlText source;
        // A filter from the chart names the column Ucet, which the journal has only as UcetMD and
        // UcetD. It is therefore written twice, so (Ucet='501001') becomes a test of UcetMD or of
        // UcetD. The replacement works on the text and changes each occurrence of Ucet.
        if (kind == TJournalKind::ByAccounts && info.Rozsah == 1 &&
            info.Report->ReadPrintSettings(env).SourceTable == dm.dmL().taRozvrh && !filter.isEmpty()) {
            TSqlText md = filter, d = filter;
            md.Sql.replace(QStringLiteral("Ucet"), QStringLiteral("UcetMD"));
            d.Sql.replace(QStringLiteral("Ucet"), QStringLiteral("UcetD"));
            TSqlText either{QStringLiteral("(("), {}};
            either.append(md).append(QStringLiteral(")OR(")).append(d).append(QStringLiteral("))"));
            // A line found through one account still puts both its sides into the table; the final
            // read applies the filter to Ucet again and drops the side of the other account.
            source = JoinCondition(seriesAndPeriod, QStringLiteral("and"), either);
        }
        // The debit sides make the table (its columns typed as the journal's), the credit sides follow.
        const auto side = [&](bool debit) {
            // The condition is the only part with parameters, so its list can be taken over
            // unchanged for each side.
            TSqlText sql{journalSide(kind, denik, adresy, balancesRef, source.Sql, debit), {}};
            sql.Params = source.Params;
            return sql;
        };
        work = &tables.CreateFromQuery(kind == TJournalKind::ByAccounts ? QStringLiteral("DenikDleUctu")
                                                                         : QStringLiteral("Denik"),
                                       side(true));
        // The insert names no columns and matches them by position. Both sides must therefore keep
        // the same column list, which journalSide ensures by building them from one template.
        TSqlText credit{QStringLiteral("INSERT INTO ") + GetSqlTableName(*work) + u' ', {}};
        credit.append(side(false));
        TQuery writer(&tables.Database());
        ExecSqlText(writer, credit);
        // The months follow the credit insert because their range and the updates must cover the
        // rows of both sides.
        if (kind == TJournalKind::ByAccounts)
            fillMonths(tables.Database(), GetSqlTableName(*work));
    }

    // The account's name joined inside, so that the conditions name the work table's columns alone.
    TSqlText sql{QStringLiteral("SELECT * FROM ") + GetSqlTableName(*work) + QStringLiteral(" t1"), {}};
    // A two-sided row has two accounts and so no single name to join; the other kinds get the name
    // of the row's own account, empty when the balances lack it.
    if (kind != TJournalKind::TwoSided)
        sql = {QStringLiteral("SELECT * FROM (SELECT w.*, tR.Nazev AS UcetNazev FROM ") + GetSqlTableName(*work) +
                   QStringLiteral(" w LEFT OUTER JOIN ") + balancesRef +
                   QStringLiteral(" tR ON (w.Ucet=tR.Ucet COLLATE BINARY)) t1"),
               {}};
    sql.append(WhereClause(condition));
    QStringList order;
    if (const QString group = groupingColumn(kind, info.Report->Zdroj()); !group.isEmpty())
        order << QStringLiteral("t1.") + group;
    if (kind == TJournalKind::ByAccounts)
        order << QStringLiteral("t1.Ucet");
    order << QStringLiteral("t1.KdyUcPripad") << QStringLiteral("t1.DoklRada") << QStringLiteral("t1.DoklCislo")
          << QStringLiteral("t1.Klic");
    // A debit row has 0.0 in CelkemD, so with positive amounts the debit rows of a document come
    // before its credit rows.
    if (kind != TJournalKind::TwoSided)
        order << QStringLiteral("t1.CelkemD");
    sql.append(QStringLiteral(" ORDER BY ") + order.join(u','));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

} // namespace

bool PrepareJournal(TrppInfo &info)
{
    return prepareJournal(info, TJournalKind::Sides);
}

bool PrepareTwoSidedJournal(TrppInfo &info)
{
    return prepareJournal(info, TJournalKind::TwoSided);
}

bool PrepareJournalByAccounts(TrppInfo &info)
{
    return prepareJournal(info, TJournalKind::ByAccounts);
}

void RegisterJournalReports()
{
    ReportTypes().Register(2430, PrepareJournal);
    ReportTypes().Register(2433, PrepareTwoSidedJournal);
    ReportTypes().Register(2434, PrepareJournalByAccounts);
}

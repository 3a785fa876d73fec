/*
 * Prepares the general ledger, the account balances and the control totals of the journal. All
 * three need the balances table of the confirmed period and give up when it or the report query is
 * not available. The ledger copies the journal's sides into a work table, filters them into a
 * second one and links that as detail to a master query over the synthetic accounts. The balances
 * are read straight from the balances table, while the totals are summed by queries and stored as
 * a single row. The period's dates are used only after the balances step, which lets the user
 * confirm them.
 */
#include "reports/providers/accounting/LedgerReports.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

#include <QHash>

namespace {

// One row per posting side of the general ledger. The document's key, label and text go with each side
// so that a record range of the journal and the printed list can name the document.
TFieldDefs ledgerSideColumns(TdmC &dm)
{
    TFTable &denik = *dm.taDenik;
    TFTable &rozvrh = *dm.dmL().taRozvrh;
    TFieldDefs defs;
    // Columns taken over from the journal or the chart follow the definition there, so copied
    // values fit without a second list of types and sizes.
    defs.Add(ColumnLike(denik, QStringLiteral("KdyUcPripad")));
    defs.Add(QStringLiteral("MesRok"), ftDate);
    for (const char *name : {"DoklRada", "DoklCislo", "Klic", "Poradi", "Doklad", "Text"})
        defs.Add(ColumnLike(denik, QLatin1String(name)));
    defs.Add(QStringLiteral("Trida"), ftString, 1);
    // Receives the three-character synthetic account, by which the detail is linked to the master,
    // although the column has room for six characters.
    defs.Add(QStringLiteral("Ucet"), ftString, 6);
    defs.Add(ColumnLike(rozvrh, QStringLiteral("Nazev")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("TypUctu")));
    defs.Add(QStringLiteral("TypUctuRV"), ftString, 1);
    defs.Add(QStringLiteral("CelkemMD"), ftFloat);
    defs.Add(QStringLiteral("CelkemD"), ftFloat);
    return defs;
}

// The names of the synthetic accounts of the balances.
QHash<QString, QString> syntheticNames(TDatabase &db, const QString &balancesRef)
{
    TQuery names(&db);
    names.SetSQL(QStringLiteral("SELECT Ucet, Nazev FROM %1 WHERE COALESCE(AU,'')=''").arg(balancesRef));
    names.Open();
    QHash<QString, QString> byAccount;
    // The keys are trimmed because the lookup uses the first three characters of a trimmed
    // account. If an account occurred twice, the name read later would win.
    for (names.First(); !names.Eof(); names.Next())
        byAccount.insert(names.Fields(0)->AsString().trimmed(), names.Fields(1)->AsString());
    return byAccount;
}

// Copies the posting sides of the journal lines from `from` on that are no opening-balance postings;
// false when the user stopped it (the sides written stay).
bool copyLedgerSides(TDatabase &db, TTable &work, const QString &denikRef, const QString &balancesRef,
                     const QDate &from, const QString &druhPS)
{
    TQuery source(&db);
    // The query has no condition, so the whole journal passes through the loop below, which does
    // the skipping. Types are found by the full account, and the outer joins keep lines whose
    // account is not in the balances.
    source.SetSQL(QStringLiteral("SELECT t1.KdyUcPripad, t1.DoklRada, t1.DoklCislo, t1.Klic, t1.Poradi, t1.Doklad, "
                                 "t1.Text, t1.Druh, t1.UcetMD, tRMD.TypUctu AS TypUctuMD, t1.UcetD, "
                                 "tRD.TypUctu AS TypUctuD, t1.Celkem FROM %1 t1 "
                                 "LEFT OUTER JOIN %2 tRMD ON (t1.UcetMD=tRMD.Ucet COLLATE BINARY) "
                                 "LEFT OUTER JOIN %2 tRD ON (t1.UcetD=tRD.Ucet COLLATE BINARY)")
                      .arg(denikRef, balancesRef));
    source.Open();
    // The joins above match the full account, while the ledger shows the name of the synthetic
    // one. Reading these names once into memory avoids a query for each side.
    const QHash<QString, QString> names = syntheticNames(db, balancesRef);
    work.Open();
    // One unit of work spans all the rows appended below.
    TUnitOfWork unit(db);
    // Writes one row from the source's current record, so it must run before the source moves on.
    // Account 501001 with 100 on the debit side gives Trida 5, Ucet 501, the name of 501, CelkemMD
    // 100 and CelkemD 0.
    const auto side = [&](const QString &ucet, const QString &typ, double md, double d) {
        const QDate date = source.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date();
        work.Append();
        work.FieldByName(QStringLiteral("KdyUcPripad"))->SetValue(date);
        // A posting of 15 March gets 1 March; a line without a valid date gets an invalid date
        // here as well.
        work.FieldByName(QStringLiteral("MesRok"))->SetValue(date.isValid() ? QDate(date.year(), date.month(), 1) : QDate());
        for (const char *name : {"DoklRada", "DoklCislo", "Klic", "Poradi", "Doklad", "Text"})
            work.FieldByName(QLatin1String(name))->SetValue(source.FieldByName(QLatin1String(name))->Value());
        work.FieldByName(QStringLiteral("Trida"))->SetAsString(ucet.left(1));
        work.FieldByName(QStringLiteral("Ucet"))->SetAsString(ucet.left(3));
        work.FieldByName(QStringLiteral("Nazev"))->SetAsString(names.value(ucet.left(3)));
        work.FieldByName(QStringLiteral("TypUctu"))->SetAsString(typ);
        // The type is empty when the account was not found in the balances. A blank stands in for
        // it, as an empty string has no first character to read.
        work.FieldByName(QStringLiteral("TypUctuRV"))->SetAsString(TypUctuToRVZ(typ.isEmpty() ? QChar(u' ') : typ.at(0)));
        work.FieldByName(QStringLiteral("CelkemMD"))->SetAsFloat(md);
        work.FieldByName(QStringLiteral("CelkemD"))->SetAsFloat(d);
        work.Post();
    };
    TReportPreparation preparation;
    // The total counts journal lines, not sides, because one step of the preparation handles one
    // line and may write two rows, one or none.
    preparation.Total = source.RecordCount();
    source.First();
    const bool whole = RunReportPreparation(preparation, [&](int &, int &) {
        const QDate date = source.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date();
        // With a period from 1 April, a line of 31 March is skipped and one of 1 April is copied.
        // A line without a date, or a period without a start, passes the date test. The kind is
        // compared only when the line has one, so an empty kind never counts as an opening
        // balance.
        const QString druh = source.FieldByName(QStringLiteral("Druh"))->AsString();
        // Postings before the period are its opening balance, opening-balance postings are never listed.
        if (!(from.isValid() && date.isValid() && date < from) && !(!druh.isEmpty() && druh == druhPS)) {
            const double celkem = source.FieldByName(QStringLiteral("Celkem"))->AsFloat();
            // Trimming makes an account of blanks count as empty, and such a side gets no row.
            const QString md = source.FieldByName(QStringLiteral("UcetMD"))->AsString().trimmed();
            const QString d = source.FieldByName(QStringLiteral("UcetD"))->AsString().trimmed();
            if (!md.isEmpty())
                side(md, source.FieldByName(QStringLiteral("TypUctuMD"))->AsString(), celkem, 0);
            if (!d.isEmpty())
                side(d, source.FieldByName(QStringLiteral("TypUctuD"))->AsString(), 0, celkem);
        }
        // The source moves on for skipped lines too; otherwise the loop would stay on the same
        // record.
        source.Next();
        return true;
    });
    // The commit is reached after a stop as well, which is why the sides written until then
    // remain.
    unit.Commit();
    work.Close();
    return whole;
}

// The COALESCE keeps rows without a type: a plain comparison with NULL is not true and would drop
// them. The column has no table prefix, so the text fits only queries in which TypUctu is
// unambiguous.
const QString kNotOther = QStringLiteral("(COALESCE(TypUctu,'')<>'O')");

} // namespace

bool PrepareGeneralLedger(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    TDatabase *database = env.Database ? env.Database() : nullptr;
    // The master takes the report's source name with H added, while the detail has the fixed name
    // dsAuxDetail.
    TQuery *master = CreateAuxQuery(info.Report->Zdroj() + u'H', *info.Report, database);
    if (!master)
        return false;
    TFTable *balances = PeriodBalances(info, dm, TBalancesRange::RangeOfJournal);
    if (!balances)
        return false;
    const QString balancesRef = GetSqlTableName(*balances);
    TReportWorkTables &tables = info.Report->WorkTables();

    TTable &sides = tables.Create(QStringLiteral("HlKniha"), ledgerSideColumns(dm));
    copyLedgerSides(tables.Database(), sides, CompanyTableRef(env, QStringLiteral("CDENIK")), balancesRef, info.DatumOd,
                    OpeningBalanceKind(dm));

    // The later bound of the period and the record range restrict the listed sides.
    auto detail = std::make_unique<TTable>(&tables.Database());
    // The table belongs to this function until it is handed to the report below. If the master
    // query does not open, it is destroyed on return and the report never gets it.
    detail->Name = QStringLiteral("dsAuxDetail");
    const TSqlText filter = ApplyReportParamFilter(info, detail.get());
    // The type tested here is that of the side's own account, while the master query tests the
    // type of the synthetic account.
    const TSqlText condition = JoinCondition(
        JoinCondition(filter, QStringLiteral("and"), KdyUcPripadBounds(info.DatumOd, info.DatumDo)),
        QStringLiteral("and"), TSqlText{kNotOther, {}});
    // The class's name joined inside, so that the conditions name the sides' columns alone.
    TSqlText listed{QStringLiteral("SELECT * FROM (SELECT s.*, tT.Nazev AS NazevTridy FROM ") + GetSqlTableName(sides) +
                        QStringLiteral(" s LEFT OUTER JOIN ") + CompanyTableRef(env, QStringLiteral("LTRIDY")) +
                        QStringLiteral(" tT ON (s.Trida=tT.Trida)) t1"),
                    {}};
    listed.append(WhereClause(condition));
    // The detail is opened by table name, with an index and a master link, so the filtered sides
    // must exist as a real table and not just as a query.
    TTable &lines = tables.CreateFromQuery(QStringLiteral("HlKnihaP"), listed);

    // The master does not look at the listed sides, so an account with figures appears even when
    // no side of it passed the conditions.
    const TSqlText masterSql{QStringLiteral("SELECT * FROM %1 t1 WHERE (%2 )and%3 ORDER BY Ucet")
                                 .arg(balancesRef, SyntheticWithFigures(), kNotOther),
                             {}};
    if (!OpenReportQuery(info, *master, masterSql))
        return false;

    detail->SetDatabaseName(lines.DatabaseName());
    detail->SetTableName(lines.TableName());
    detail->SetReadOnly(true);
    // Ucet must come first because the master link searches by the leading index field. The rest
    // sorts the sides by date and document; CelkemD comes last, so for a positive amount the debit
    // side, with 0, precedes the credit side of the same line.
    detail->SetIndexFieldNames(QStringLiteral("Ucet;KdyUcPripad;DoklRada;DoklCislo;Klic;Poradi;CelkemD"));
    detail->SetMasterSource(&info.Report->AddDataSource(*master));
    detail->SetMasterFields(QStringLiteral("Ucet"));
    // The reference is taken before the move, as the pointer is empty afterwards while the table
    // itself lives on with the report.
    TTable &opened = *detail;
    info.Report->AddQuery(std::move(detail), QStringLiteral("dsAuxDetail"));
    opened.Open();
    info.Report->ApplyFieldFormats(opened);
    info.DataSetNames->append(QStringLiteral("dsAuxDetail"));
    SetStdReportLoaded(info);
    return true;
}

bool PrepareAccountBalances(TrppInfo &info, bool otherAccounts)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    TFTable *balances = PeriodBalances(info, dm, TBalancesRange::RangeOfJournal);
    if (!balances)
        return false;
    // The two conditions complement each other: an account of type O goes to one report and all
    // others, including those without a type, to the other, so no synthetic account with figures
    // is printed in both or missed.
    const QString kind = otherAccounts ? QStringLiteral("(TypUctu='O')") : kNotOther;
    const TSqlText sql{QStringLiteral("SELECT * FROM %1 WHERE (%2)AND%3 ORDER BY Ucet")
                           .arg(GetSqlTableName(*balances), SyntheticWithFigures(), kind),
                       {}};
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

bool PrepareJournalTotals(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    TFTable *balances = PeriodBalances(info, dm, TBalancesRange::RangeOfJournal);
    if (!balances)
        return false;
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();
    const TSqlText filter = ApplyReportParamFilter(info, query);
    const QString denik = CompanyTableRef(env, QStringLiteral("CDENIK"));
    const QString balancesRef = GetSqlTableName(*balances);
    // Each total is a query of its own, with the record range added to its condition. When no line
    // matches, the sum is NULL and the total becomes 0.
    const auto sum = [&](const QString &from, const QString &condition) {
        TSqlText sql{QStringLiteral("SELECT SUM(Celkem) FROM ") + from, {}};
        sql.append(WhereClause(JoinCondition(TSqlText{condition, {}}, QStringLiteral("and"), filter)));
        return QueryScalar(db, sql, 0.0).toDouble();
    };
    // The account types of a side come from the balances; the amounts are not limited by the dialog's dates.
    const auto joined = [&](const QString &side) -> QString {
        // Joins the type of one side only, so the debit and credit totals judge a line by
        // different accounts. A line of 100 with UcetMD of type N and UcetD of type P adds 100 to
        // ObrMD, ObrD, VyslMD and RozvD, and nothing to VyslD and RozvMD.
        return denik + QStringLiteral(" tD LEFT OUTER JOIN ") + balancesRef + QStringLiteral(" tR ON (tD.") + side +
               QStringLiteral("=tR.Ucet COLLATE BINARY)");
    };
    const QString balanceSheet = QStringLiteral("(tR.TypUctu='A')or(tR.TypUctu='P')");
    const QString profitAndLoss = QStringLiteral("(tR.TypUctu='N')or(tR.TypUctu='V')");
    // The names serve both as the columns of the work table and as the keys of the inserted row. A
    // further total needs just one more entry here, and the report finds it under that name.
    const QList<QPair<QString, double>> totals = {
        {QStringLiteral("ObrMD"), sum(denik + QStringLiteral(" t1"), QStringLiteral("(COALESCE(UcetMD,'')<>'')"))},
        {QStringLiteral("ObrD"), sum(denik + QStringLiteral(" t1"), QStringLiteral("(COALESCE(UcetD,'')<>'')"))},
        {QStringLiteral("VyslMD"), sum(joined(QStringLiteral("UcetMD")), profitAndLoss)},
        {QStringLiteral("VyslD"), sum(joined(QStringLiteral("UcetD")), profitAndLoss)},
        {QStringLiteral("RozvMD"), sum(joined(QStringLiteral("UcetMD")), balanceSheet)},
        {QStringLiteral("RozvD"), sum(joined(QStringLiteral("UcetD")), balanceSheet)},
    };
    TFieldDefs columns;
    for (const auto &total : totals)
        columns.Add(total.first, ftFloat);
    TTable &work = tables.Create(QStringLiteral("KontrolniSoucty"), columns);
    TSqlPairs row;
    for (const auto &total : totals)
        row << qMakePair(total.first, QVariant(total.second));
    const TSqlText insert = BuildInsertSql(GetSqlTableName(work), row);
    TQuery writer(&db);
    ExecSqlText(writer, insert);
    if (!OpenReportQuery(info, *query, {QStringLiteral("SELECT * FROM ") + GetSqlTableName(work), {}}))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterLedgerReports()
{
    ReportTypes().Register(2431, PrepareGeneralLedger);
    // The registered function receives only the run's info, so the two lambdas fix the choice of
    // accounts for each report number.
    ReportTypes().Register(2435, [](TrppInfo &info) { return PrepareAccountBalances(info, false); });
    ReportTypes().Register(2438, [](TrppInfo &info) { return PrepareAccountBalances(info, true); });
    ReportTypes().Register(2436, PrepareJournalTotals);
}

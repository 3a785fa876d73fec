/*
 * Prints a ledger by account from two work tables: one row per account with figures and one row
 * per side of each journal line. PrepareAnalyticLedger first has the balances computed for the
 * period confirmed in the dialog, because both copies read that balances table and the dates the
 * dialog leaves in the run. The journal is copied whole, and the record range and period are
 * applied afterwards by a query that writes a third table, AnEvidL. The account rows then become
 * the master data set and AnEvidL its detail, linked by Ucet.
 */
#include "reports/providers/accounting/AnalyticLedger.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"

namespace {

// One row per side of a journal line: the side's own account cut into class, synthetic and analytic
// part, the amount in the opening-balance or the ordinary column of the side.
TFieldDefs analyticLineColumns(TdmC &dm)
{
    TFTable &denik = *dm.taDenik;
    TFTable &rozvrh = *dm.dmL().taRozvrh;
    TFieldDefs defs;
    defs.Add(ColumnLike(denik, QStringLiteral("KdyUcPripad")));
    // Holds the first day of the line's month, so lines of one month share a value and sort by
    // date.
    defs.Add(QStringLiteral("MesRok"), ftDate);
    for (const char *name : {"Doklad", "Text", "Firma"})
        defs.Add(ColumnLike(denik, QLatin1String(name)));
    defs.Add(QStringLiteral("Trida"), ftString, 1);
    defs.Add(ColumnLike(rozvrh, QStringLiteral("SU")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("AU")));
    // Ucet and ProtiUcet both take the type of UcetMD, because either side of a line can land in
    // either column.
    defs.Add(ColumnLike(denik, QStringLiteral("UcetMD"), QStringLiteral("Ucet")));
    defs.Add(ColumnLike(denik, QStringLiteral("UcetMD"), QStringLiteral("ProtiUcet")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("Nazev")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("TypUctu")));
    defs.Add(QStringLiteral("TypUctuRV"), ftString, 1);
    // Of these four amounts a row fills one and sets the others to 0, so sums over a column need
    // no further condition.
    for (const char *name : {"PSUctuMD", "PSUctuD", "CelkemMD", "CelkemD"})
        defs.Add(QLatin1String(name), ftFloat);
    return defs;
}

// One row per account of the balances with a figure.
TFieldDefs analyticAccountColumns(TdmC &dm)
{
    TFTable &rozvrh = *dm.dmL().taRozvrh;
    TFieldDefs defs;
    defs.Add(ColumnLike(rozvrh, QStringLiteral("Ucet")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("Nazev")));
    defs.Add(QStringLiteral("Trida"), ftString, 1);
    defs.Add(ColumnLike(rozvrh, QStringLiteral("SU")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("AU")));
    defs.Add(ColumnLike(rozvrh, QStringLiteral("TypUctu")));
    defs.Add(QStringLiteral("TypUctuRV"), ftString, 1);
    // Typed after the chart of accounts, since copyAnalyticAccounts moves these values across
    // unchanged from the balances.
    for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD", "PocetAU"})
        defs.Add(ColumnLike(rozvrh, QLatin1String(name)));
    return defs;
}

// Class, synthetic and analytic part, and the statement class of an account and its type.
void writeAccountParts(TTable &work, const QString &ucet, const QString &typ)
{
    // The cut is by position: "311100" gives class "3", synthetic part "311" and analytic part
    // "100", while a bare "311" leaves the analytic part empty. Callers pass the account trimmed,
    // as a leading blank would shift all three parts.
    work.FieldByName(QStringLiteral("Trida"))->SetAsString(ucet.left(1));
    work.FieldByName(QStringLiteral("SU"))->SetAsString(ucet.left(3));
    work.FieldByName(QStringLiteral("AU"))->SetAsString(ucet.mid(3, 3));
    work.FieldByName(QStringLiteral("TypUctu"))->SetAsString(typ);
    // An account without a type, such as one the balances do not hold, is passed on as a blank,
    // because at(0) on an empty string is out of range.
    work.FieldByName(QStringLiteral("TypUctuRV"))->SetAsString(TypUctuToRVZ(typ.isEmpty() ? QChar(u' ') : typ.at(0)));
}

// Copies both sides of every journal line; a line of the opening-balance kind (with no such kind: a line
// without a kind) goes to the opening-balance columns. False when the user stopped it.
bool copyAnalyticLines(TDatabase &db, TTable &work, const QString &denikRef, const QString &balancesRef,
                       const QString &druhPS)
{
    TQuery source(&db);
    // The balances are joined twice, once for the debit and once for the credit account, to fetch
    // name and type for each. The outer joins keep a line whose account is not in the balances;
    // its name and type then stay empty. COLLATE BINARY makes the account numbers match exactly.
    // No period is applied here, as PrepareAnalyticLedger does that on the copied rows.
    source.SetSQL(QStringLiteral("SELECT t1.KdyUcPripad, t1.Doklad, t1.Druh, t1.Text, t1.Firma, t1.UcetMD, "
                                 "tRMD.Nazev AS NazevUctuMD, tRMD.TypUctu AS TypUctuMD, t1.UcetD, "
                                 "tRD.Nazev AS NazevUctuD, tRD.TypUctu AS TypUctuD, t1.Celkem FROM %1 t1 "
                                 "LEFT OUTER JOIN %2 tRMD ON (t1.UcetMD=tRMD.Ucet COLLATE BINARY) "
                                 "LEFT OUTER JOIN %2 tRD ON (t1.UcetD=tRD.Ucet COLLATE BINARY)")
                      .arg(denikRef, balancesRef));
    source.Open();
    work.Open();
    // The posts of the whole copy belong to one unit of work, closed by the Commit after the loop.
    TUnitOfWork unit(db);
    // Writes one side of the journal line the source stands on. A line with UcetMD 311100, UcetD
    // 602100 and Celkem 1000 becomes two rows: 311100 against 602100 with CelkemMD 1000, and
    // 602100 against 311100 with CelkemD 1000. If the line is an opening posting, the same amounts
    // go to PSUctuMD and PSUctuD instead.
    const auto side = [&](const QString &ucet, const QString &protiUcet, const char *nazev, const char *typ,
                          bool debit, bool opening) {
        const QDate date = source.FieldByName(QStringLiteral("KdyUcPripad"))->AsDateTime().date();
        const double celkem = source.FieldByName(QStringLiteral("Celkem"))->AsFloat();
        work.Append();
        work.FieldByName(QStringLiteral("KdyUcPripad"))->SetValue(date);
        // 17.03.2026 becomes 01.03.2026; a line without a valid date gets an empty month.
        work.FieldByName(QStringLiteral("MesRok"))->SetValue(date.isValid() ? QDate(date.year(), date.month(), 1) : QDate());
        for (const char *name : {"Doklad", "Text", "Firma"})
            work.FieldByName(QLatin1String(name))->SetValue(source.FieldByName(QLatin1String(name))->Value());
        writeAccountParts(work, ucet, source.FieldByName(QLatin1String(typ))->AsString());
        work.FieldByName(QStringLiteral("Ucet"))->SetAsString(ucet);
        work.FieldByName(QStringLiteral("ProtiUcet"))->SetAsString(protiUcet);
        work.FieldByName(QStringLiteral("Nazev"))->SetAsString(source.FieldByName(QLatin1String(nazev))->AsString());
        // The two flags pick exactly one of the four columns, and the other three are written as 0
        // rather than left null.
        work.FieldByName(QStringLiteral("PSUctuMD"))->SetAsFloat(opening && debit ? celkem : 0);
        work.FieldByName(QStringLiteral("PSUctuD"))->SetAsFloat(opening && !debit ? celkem : 0);
        work.FieldByName(QStringLiteral("CelkemMD"))->SetAsFloat(!opening && debit ? celkem : 0);
        work.FieldByName(QStringLiteral("CelkemD"))->SetAsFloat(!opening && !debit ? celkem : 0);
        work.Post();
    };
    TReportPreparation preparation;
    preparation.Action = QStringLiteral("Příprava z %1 ").arg(QStringLiteral("deníku"));
    preparation.Total = source.RecordCount();
    source.First();
    // The callback handles one source row per call and must move the source on itself. The two
    // counters it is offered are not used.
    const bool whole = RunReportPreparation(preparation, [&](int &, int &) {
        // Both kinds are trimmed, so padding in the journal or in the company's setting does not
        // turn an opening line into an ordinary one.
        const bool opening = source.FieldByName(QStringLiteral("Druh"))->AsString().trimmed() == druhPS.trimmed();
        const QString md = source.FieldByName(QStringLiteral("UcetMD"))->AsString().trimmed();
        const QString d = source.FieldByName(QStringLiteral("UcetD"))->AsString().trimmed();
        // A side without an account gives no row, so a one-sided line yields a single row with an
        // empty ProtiUcet.
        if (!md.isEmpty())
            side(md, d, "NazevUctuMD", "TypUctuMD", true, opening);
        if (!d.isEmpty())
            side(d, md, "NazevUctuD", "TypUctuD", false, opening);
        // Moves on only after both sides are written, because the side lambda reads the date,
        // texts and amount from the current source row.
        source.Next();
        return true;
    });
    // Also reached after a stop, so the rows copied up to then remain in the table; the caller
    // learns of the stop from the result.
    unit.Commit();
    work.Close();
    return whole;
}

// Every account of the balances (within the record range) with an opening balance or a turnover.
bool copyAnalyticAccounts(TDatabase &db, TTable &work, const QString &balancesRef, const TSqlText &range)
{
    TQuery source(&db);
    TSqlText sql{QStringLiteral("SELECT Ucet, Nazev, TypUctu, PSMD, PSD, ObratMD, ObratD, PocetAU FROM ") + balancesRef, {}};
    sql.append(WhereClause(range)).append(QStringLiteral(" ORDER BY Ucet"));
    source.SetSQL(sql.Sql);
    // The parameters in the text are named from p1, while the list of values counts from 0.
    for (int i = 0; i < sql.Params.size(); ++i)
        source.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    source.Open();
    work.Open();
    TUnitOfWork unit(db);
    TReportPreparation preparation;
    preparation.Action = QStringLiteral("Příprava z %1 ").arg(QStringLiteral("rozvrhu"));
    preparation.Total = source.RecordCount();
    source.First();
    const bool whole = RunReportPreparation(preparation, [&](int &, int &) {
        const QString ucet = source.FieldByName(QStringLiteral("Ucet"))->AsString().trimmed();
        // Each figure is tested by itself and not their sum or difference: an account with
        // turnovers of 500 on both sides balances to 0 but still belongs in the ledger.
        bool figures = false;
        for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD"})
            figures = figures || source.FieldByName(QLatin1String(name))->AsFloat() != 0;
        if (!ucet.isEmpty() && figures) {
            work.Append();
            work.FieldByName(QStringLiteral("Ucet"))->SetAsString(ucet);
            work.FieldByName(QStringLiteral("Nazev"))->SetAsString(source.FieldByName(QStringLiteral("Nazev"))->AsString());
            writeAccountParts(work, ucet, source.FieldByName(QStringLiteral("TypUctu"))->AsString());
            for (const char *name : {"PSMD", "PSD", "ObratMD", "ObratD", "PocetAU"})
                work.FieldByName(QLatin1String(name))->SetValue(source.FieldByName(QLatin1String(name))->Value());
            work.Post();
        }
        source.Next();
        return true;
    });
    unit.Commit();
    work.Close();
    return whole;
}

} // namespace

bool PrepareAnalyticLedger(TrppInfo &info)
{
    TdmC &dm = AccountingReportModule(info);
    const TReportEnvironment &env = RunEnvironment(info);
    // Created before the dialog opens, so a report whose query cannot be made ends without asking
    // the user anything.
    TQuery *master = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!master)
        return false;
    // Shows the balances dialog and gives no table when the user cancels, which ends the report.
    // It also sets DatumOd and DatumDo, so whatever uses the period has to come after it.
    TFTable *balances = PeriodBalances(info, dm, TBalancesRange::RangeOfJournal);
    if (!balances)
        return false;
    // The report has no period of its own: its lines are those of the period the dialog confirmed.
    info.PodminkaVyberu = info.PodminkaVyberu.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n") +
                          BalancesPeriodText(info.DatumOd, info.DatumDo);
    const QString balancesRef = GetSqlTableName(*balances);
    // The same condition serves the account copy, the journal rows and the master query, so its
    // columns have to exist in the balances as well as in both work tables.
    const TSqlText filter = ApplyReportParamFilter(info, master);
    TReportWorkTables &tables = info.Report->WorkTables();
    TDatabase &db = tables.Database();

    TTable &lines = tables.Create(QStringLiteral("AnEvidP"), analyticLineColumns(dm));
    TTable &accounts = tables.Create(QStringLiteral("AnEvid"), analyticAccountColumns(dm));
    // A stopped copy of the journal leaves the accounts out: the report shows nothing half made.
    if (copyAnalyticLines(db, lines, CompanyTableRef(env, QStringLiteral("CDENIK")), balancesRef, OpeningBalanceKind(dm)))
        copyAnalyticAccounts(db, accounts, balancesRef, filter);

    // The lines of the period within the record range; the class's name joined inside, so that the
    // conditions name the lines' columns alone.
    TSqlText listed{QStringLiteral("SELECT * FROM (SELECT s.*, tT.Nazev AS NazevTridy FROM ") + GetSqlTableName(lines) +
                        QStringLiteral(" s LEFT OUTER JOIN ") + CompanyTableRef(env, QStringLiteral("LTRIDY")) +
                        QStringLiteral(" tT ON (s.Trida=tT.Trida)) t1"),
                    {}};
    // Here the journal rows are narrowed to the record range and the confirmed period. The opening
    // postings pass the same date bounds as the ordinary lines.
    listed.append(WhereClause(JoinCondition(filter, QStringLiteral("and"), KdyUcPripadBounds(info.DatumOd, info.DatumDo))));
    TTable &listedLines = tables.CreateFromQuery(QStringLiteral("AnEvidL"), listed);

    // Both orders begin with TypUctuRV, Trida and SU, so the accounts of one synthetic account
    // stay next to each other, as group headings and totals need; only the order inside that group
    // differs.
    const QString order = info.Report->Zdroj() == QLatin1String("AnEvid") ? QStringLiteral("TypUctuRV, Trida, SU, Ucet")
                                                                          : QStringLiteral("TypUctuRV, Trida, SU, AU");
    TSqlText masterSql{QStringLiteral("SELECT * FROM ") + GetSqlTableName(accounts) + QStringLiteral(" tR"), {}};
    // COALESCE keeps accounts without a type: comparing NULL with 'O' would give no true result
    // and drop them.
    masterSql.append(WhereClause(JoinCondition(filter, QStringLiteral("and"),
                                               TSqlText{QStringLiteral("(COALESCE(TypUctu,'')<>'O')"), {}})));
    masterSql.append(QStringLiteral(" ORDER BY ") + order);
    if (!OpenReportQuery(info, *master, masterSql))
        return false;

    // The detail follows the master's current Ucet, and its order starts with that link field,
    // then goes by date and document. An account whose only figure is an opening balance may have
    // no detail rows.
    AddDetailTable(info, *master, listedLines, QStringLiteral("dsAuxDetail"), QStringLiteral("Ucet"),
                   QStringLiteral("Ucet;KdyUcPripad;Doklad"));
    SetStdReportLoaded(info);
    return true;
}

void RegisterAnalyticLedger()
{
    ReportTypes().Register(2432, PrepareAnalyticLedger);
}

/*
 * Closes an accounting year in separate operations, one for each kind of record. An operation
 * typically reads its documents into memory, moves their payments to the "paid earlier" columns of
 * the receivables and payables, queues the old documents and their journal lines for deletion, and
 * finally writes opening documents dated the day after the closing day. The series table serves
 * cash and bank in turn as the place where balances are summed. Each operation commits its own
 * unit of work, so a failure leaves the operations committed before it in force.
 */
#include "ledger/yearend/YearEndAccounting.h"

#include "data/ProgramFolders.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/OpenItems.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/yearend/AccountBalance.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/KeyedDeletes.h"
#include "lib/util/NumberText.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "lib/util/SqlText.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportWorkTables.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// Rounds to hundredths: 12.346 becomes 12.35.
double round2(double value)
{
    return double(RoundEx(-2, value));
}

// One operation as one unit of work.
void inUnit(TDatabase &db, const std::function<void()> &body)
{
    // Commit is reached only when body returns; an exception passes it by. A plain return inside a
    // body ends just that body, and what it has done so far is committed.
    TUnitOfWork unit(db);
    body();
    unit.Commit();
}

// One account of the chart with its balance at the closing day. YearEndIntDokl reads the list once
// and uses it twice, for the closing entries and for the opening documents.
struct TAccountRow
{
    QString Ucet, TypUctu, AU;
    int PocetAU = 0;
    TZustatekUctu Balance;
};

} // namespace

// The members must be set before the body runs, because rows and table already use m_db and m_dm
// there.
TYearEndAccounting::TYearEndAccounting(TdmC &dm, const QDate &closingDate)
    : m_dm(dm)
    , m_db(*dm.dbS())
    , m_d(closingDate)
    , m_settings(LoadPostingSettings(dm.Company(), *dm.dbS()))
{
    // Loads the opening-balance kind of document, whose name, payment direction, credit account
    // and column go into the opening documents. If the kind is not found, m_kindPS stays as it was
    // constructed.
    const auto kind = rows(QStringLiteral("SELECT Nazev, SmerPlatby, UcetD, Sloupec FROM %1 WHERE Druh = ?")
                               .arg(table("LDRUHY")),
                           {m_settings.DruhPS});
    if (!kind.empty())
        m_kindPS = {kind[0][0].toString(), kind[0][1].toString(), kind[0][2].toString(), kind[0][3].toString()};
}

// Translates a fixed table name into the SQL name of the matching dataset in one of the two data
// modules. A name in neither map comes back unchanged, so a mistyped one shows only when the SQL
// runs.
QString TYearEndAccounting::table(const char *name) const
{
    static const std::map<QString, TFTable *TdmC::*> accounting{
        {QStringLiteral("CPOKL"), &TdmC::taPokladna},     {QStringLiteral("CPOKLSD"), &TdmC::taPokladnaSD},
        {QStringLiteral("CBANKA"), &TdmC::taBanka},       {QStringLiteral("CBANKAP"), &TdmC::taBankaP},
        {QStringLiteral("CPREPR"), &TdmC::taPrevPrik},    {QStringLiteral("CPREPRP"), &TdmC::taPrevPrikP},
        {QStringLiteral("CINTDOKL"), &TdmC::taIntDokl},   {QStringLiteral("CINTDOKLSD"), &TdmC::taIntDoklSD},
        {QStringLiteral("CPZ"), &TdmC::taPZ},             {QStringLiteral("CDENIK"), &TdmC::taDenik},
        {QStringLiteral("CUZAVOP"), &TdmC::taUzavOp},     {QStringLiteral("CPSSALDO"), &TdmC::taPSSaldo},
        {QStringLiteral("CDENIKZO"), &TdmC::taDenikZO}};
    static const std::map<QString, TFTable *TdmL::*> ledger{
        {QStringLiteral("LDOKLADY"), &TdmL::taDoklRady}, {QStringLiteral("LDRUHY"), &TdmL::taDruhy},
        {QStringLiteral("LFIRMA"), &TdmL::taFirma},      {QStringLiteral("LROZVRH"), &TdmL::taRozvrh},
        {QStringLiteral("LMENY"), &TdmL::taMeny}};
    const QString key = QString::fromLatin1(name);
    // The map holds pointers to members, so the lookup gives a dataset of this very data module;
    // the dataset pointer must be set by then.
    if (const auto a = accounting.find(key); a != accounting.end())
        return GetSqlTableName(*(m_dm.*(a->second)));
    if (const auto l = ledger.find(key); l != ledger.end())
        return GetSqlTableName(*(m_dm.dmL().*(l->second)));
    return key; // the invoice tables of the stock module, named as the journal rules name them
}

// Reads the whole result into memory before returning. That lets the callers update or delete in
// the same tables while they loop over the rows.
std::vector<QVariantList> TYearEndAccounting::rows(const QString &sql, const QVariantList &params)
{
    TSqlStatement st(m_db, sql);
    st.bindAll(params);
    std::vector<QVariantList> result;
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
        result.push_back(row);
    }
    return result;
}

// An empty date is older than any day, as the documents' order by date has it.
bool TYearEndAccounting::isOld(const QVariant &date) const
{
    const QDate day = date.toDate();
    return !day.isValid() || day <= m_d;
}

// Finds a free number for an opening document in the series. If "0000" is free, it is used. If it
// is taken, the search with letters starts again from "0000a", and without letters from "0000"
// itself, going on by IncNumberText until no row has the number.
QString TYearEndAccounting::GetPSDoklCislo(TDatabase &db, const QString &sqlTable, const QString &rada, bool letters)
{
    const QStringList key{QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
    QString cislo = QStringLiteral("0000");
    if (letters && RowExists(db, sqlTable, key, {rada, cislo}))
        cislo = QStringLiteral("0000a");
    while (RowExists(db, sqlTable, key, {rada, cislo}))
        cislo = IncNumberText(cislo);
    return cislo;
}

// Moves one payment of a receivable or payable from the paid amount to the amount paid earlier.
// With Uhrazeno 1000 and UhrazenoDrive 0, a payment of 400 leaves 600 and 400. The sum stays the
// same, so the remainder that YearEndPZ works out does not change.
void TYearEndAccounting::carryUhradaDrive(const QString &doklSRada, const QString &doklSCislo, const QString &mena,
                                          double castka, double castkaVlastni, const QString &menaCizi,
                                          double castkaCizi)
{
    // A document that is not a payment names no record.
    if (doklSRada.isEmpty() && doklSCislo.isEmpty())
        return;
    const auto pz = rows(QStringLiteral("SELECT Mena FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(table("CPZ")),
                         {doklSRada, doklSCislo});
    // The record may no longer exist; then there is nothing to carry.
    if (pz.empty())
        return;
    const QString pzMena = pz[0][0].toString();
    // The amount must be in the record's currency. The document's currency is tried first, then
    // the foreign one of a bank line; if neither matches, this stays 0 and only the own-currency
    // columns move.
    double inCurrency = 0;
    if (pzMena == mena)
        inCurrency = castka;
    else if (!menaCizi.isEmpty() && pzMena == menaCizi)
        inCurrency = castkaCizi;
    m_db.ExecSQL(QStringLiteral("UPDATE %1 SET UhrazenoDrive = COALESCE(UhrazenoDrive, 0) + ?, "
                                "Uhrazeno = COALESCE(Uhrazeno, 0) - ?, "
                                "UhrazenoDriveVlastni = COALESCE(UhrazenoDriveVlastni, 0) + ?, "
                                "UhrazVlastni = COALESCE(UhrazVlastni, 0) - ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                     .arg(table("CPZ")),
                 {inCurrency, inCurrency, castkaVlastni, castkaVlastni, doklSRada, doklSCislo});
}

// The journal lines of the old documents, deleted together at the end of their operation's loop: of a
// whole document, or of its one line Klic.
struct TYearEndAccounting::TJournalDeletes
{
    // Two queues, because a cash voucher or internal document loses its lines by series and
    // number, while a bank line or an invoice loses only those with its Klic.
    TJournalDeletes(TDatabase &db, const QString &journal)
        : Documents(db, journal, {QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")})
        , Lines(db, journal, {QStringLiteral("Klic"), QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")})
    {}
    TKeyedDeletes Documents;
    TKeyedDeletes Lines;
};

// Every journal line of the document (or of its one line Klic) goes with it: the items' lines too, which
// the document's own key would leave behind. A journal being edited keeps them, and the operation stops
// naming the document.
void TYearEndAccounting::deleteJournalLines(TJournalDeletes &journal, const QString &doklad, const QString &rada,
                                            const QString &cislo, const QVariant &klic)
{
    // Checked before anything is queued. The exception leaves the operation's body, so its unit of
    // work is not committed.
    if (m_dm.taDenik->Active() && (m_dm.taDenik->State() == dsEdit || m_dm.taDenik->State() == dsInsert))
        throw Exception(QStringLiteral("Zaúčtování dokladu %1 nelze odstranit: v účetním deníku je neuložená změna.")
                            .arg(doklad));
    // Only a null Klic means the whole document. The invoices pass 0, which is not null and
    // therefore picks just the lines with Klic 0.
    if (klic.isNull())
        journal.Documents.Add({rada, cislo});
    else
        journal.Lines.Add({klic, rada, cislo});
}

void TYearEndAccounting::runJournalDeletes(TJournalDeletes &journal)
{
    // Rethrows with a message that says which step failed, keeping the database's own text at its
    // end.
    try {
        journal.Documents.Run();
        journal.Lines.Run();
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Zaúčtování starých dokladů nelze odstranit: %1").arg(e.Message()));
    }
}

void TYearEndAccounting::resetSeriesTotals()
{
    // Clears the series of every agenda, not just the one being closed, so the sums hold only
    // until the next operation that calls this.
    m_db.ExecSQL(QStringLiteral("UPDATE %1 SET PS = 0, Prijem = 0, Vydej = 0").arg(table("LDOKLADY")));
}

void TYearEndAccounting::addToSeries(const QString &rada, const QString &smer, double castka, double castkaVlastni)
{
    // Prijem and Vydej do not hold receipts and payments here. Prijem gathers the balance in the
    // series' currency, Vydej the same balance in the company's own. A receipt "P" of 1000 and a
    // payment "V" of 300 leave 700 in Prijem. Another direction counts for nothing.
    double sign = 0;
    if (smer == u"P")
        sign = 1;
    else if (smer == u"V")
        sign = -1;
    if (sign == 0)
        return;
    m_db.ExecSQL(QStringLiteral("UPDATE %1 SET Prijem = COALESCE(Prijem, 0) + ?, Vydej = COALESCE(Vydej, 0) + ? "
                                "WHERE Rada = ?")
                     .arg(table("LDOKLADY")),
                 {sign * castka, sign * castkaVlastni, rada});
}

// Gives an empty text when the series does not exist.
QString TYearEndAccounting::seriesMena(const QString &rada)
{
    const auto r = rows(QStringLiteral("SELECT Mena FROM %1 WHERE Rada = ?").arg(table("LDOKLADY")), {rada});
    return r.empty() ? QString() : r[0][0].toString();
}

// Sums the old vouchers into their series, removes them with their items and journal lines, and
// opens each cash series with one voucher for the sum.
void TYearEndAccounting::YearEndPokladna()
{
    inUnit(m_db, [this] {
        resetSeriesTotals();
        const auto vouchers = rows(QStringLiteral("SELECT DoklRada, DoklCislo, Doklad, KdyUcPripad, Druh, SmerPlatby, "
                                                  "Castka, CastkaVlastni, DoklSRada, DoklSCislo FROM %1 "
                                                  "ORDER BY DoklRada, DoklCislo")
                                       .arg(table("CPOKL")));
        const QStringList key{QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
        TKeyedDeletes items(m_db, table("CPOKLSD"), key);
        TKeyedDeletes old(m_db, table("CPOKL"), key);
        TJournalDeletes journal(m_db, table("CDENIK"));
        for (const QVariantList &v : vouchers) {
            const QString rada = v[0].toString(), cislo = v[1].toString();
            // A voucher stays only if it is dated after the closing day and is not of the opening
            // kind. An opening voucher from an earlier run is therefore taken up again: with
            // direction "P" and 1000 it adds 1000 to the sum and is then written anew, not
            // doubled.
            if (!isOld(v[3]) && !m_settings.IsDruhPS(v[4].toString()))
                continue;
            addToSeries(rada, v[5].toString(), v[6].toDouble(), v[7].toDouble());
            const QString mena = seriesMena(rada);
            // Both the items and the voucher itself can name a paid record, so both are carried,
            // in the currency of the voucher's series.
            for (const QVariantList &item :
                 rows(QStringLiteral("SELECT DoklSRada, DoklSCislo, Castka, CastkaVlastni FROM %1 "
                                     "WHERE DoklRada = ? AND DoklCislo = ?")
                          .arg(table("CPOKLSD")),
                      {rada, cislo}))
                carryUhradaDrive(item[0].toString(), item[1].toString(), mena, item[2].toDouble(), item[3].toDouble());
            // Only queued here; the rows are deleted after the loop.
            items.Add({rada, cislo});
            deleteJournalLines(journal, v[2].toString(), rada, cislo);
            carryUhradaDrive(v[8].toString(), v[9].toString(), mena, v[6].toDouble(), v[7].toDouble());
            old.Add({rada, cislo});
        }
        // The deletes must run before the opening vouchers are added: they free the numbers of
        // removed opening vouchers, and they could otherwise catch a new voucher that reuses a
        // queued number.
        items.Run();
        runJournalDeletes(journal);
        old.Run();
        appendOpeningCashDocuments(QStringLiteral("P"));
    });
}

// One opening document per series of the agenda, whatever its balance: a voucher, or a statement with
// its one line.
void TYearEndAccounting::appendOpeningCashDocuments(const QString &agenda)
{
    const bool cash = agenda == u"P";
    // Opening documents bear the first day after the closing day, so closing at 31 December opens
    // at 1 January.
    const QDate opening = m_d.addDays(1);
    const auto series = rows(QStringLiteral("SELECT Rada, Ucet, Prijem, Vydej FROM %1 WHERE Agenda = ? ORDER BY Rada")
                                 .arg(table("LDOKLADY")),
                             {agenda});
    for (const QVariantList &s : series) {
        const QString rada = s[0].toString();
        const QString headerTable = cash ? table("CPOKL") : table("CBANKA");
        // The number is sought in the header table, as documents kept from the new year may
        // already use "0000".
        const QString cislo = GetPSDoklCislo(m_db, headerTable, rada, true);
        // These columns are common to a voucher and a bank statement's line; the branches below
        // add what differs.
        TSqlPairs line{{QStringLiteral("DoklRada"), rada},
                       {QStringLiteral("DoklCislo"), cislo},
                       {QStringLiteral("KdyUcPripad"), opening},
                       {QStringLiteral("Druh"), m_settings.DruhPS},
                       {QStringLiteral("Text"), m_kindPS.Nazev},
                       {QStringLiteral("SmerPlatby"), m_kindPS.SmerPlatby},
                       {QStringLiteral("ZpracovatDPH"), false},
                       {QStringLiteral("ZalohaUct"), false},
                       {QStringLiteral("Castka"), round2(s[2].toDouble())},
                       {QStringLiteral("CastkaVlastni"), round2(s[3].toDouble())}};
        // With IsPU the series' account is debited and the kind's credit account credited. The
        // document is marked "A" only when both accounts are filled in, otherwise "N". In the
        // other case the column of the kind takes the place of the accounts and the mark is "A"
        // throughout.
        if (m_settings.FirmaOpen && m_settings.IsPU) {
            const QString md = s[1].toString(), d = m_kindPS.UcetD;
            line << qMakePair(QStringLiteral("UcetMD"), QVariant(md)) << qMakePair(QStringLiteral("UcetD"), QVariant(d))
                 << qMakePair(QStringLiteral("ZpusobUctovani"),
                              QVariant(!md.isEmpty() && !d.isEmpty() ? QStringLiteral("A") : QStringLiteral("N")));
        } else {
            line << qMakePair(QStringLiteral("Sloupec"), QVariant(m_kindPS.Sloupec))
                 << qMakePair(QStringLiteral("ZpusobUctovani"), QVariant(QStringLiteral("A")));
        }
        if (cash) {
            line << qMakePair(QStringLiteral("Doklad"), QVariant(rada + cislo))
                 << qMakePair(QStringLiteral("KdyVystaveno"), QVariant(opening))
                 << qMakePair(QStringLiteral("SlozenyDokl"), QVariant(false))
                 << qMakePair(QStringLiteral("Kurz"), QVariant(1)) << qMakePair(QStringLiteral("KurzMn"), QVariant(1));
            const TSqlText sql = BuildInsertSql(headerTable, line);
            m_db.ExecSQL(sql.Sql, sql.Params);
        } else {
            // The statement's header carries no amount; it goes into the line, which is joined to
            // the header by series and number and is the statement's first, with Klic 1.
            const TSqlText header = BuildInsertSql(headerTable, {{QStringLiteral("DoklRada"), rada},
                                                                 {QStringLiteral("DoklCislo"), cislo},
                                                                 {QStringLiteral("Doklad"), QString(rada + cislo)},
                                                                 {QStringLiteral("KdyVystaveno"), opening},
                                                                 {QStringLiteral("Kurz"), 1},
                                                                 {QStringLiteral("KurzMn"), 1}});
            m_db.ExecSQL(header.Sql, header.Params);
            line << qMakePair(QStringLiteral("Klic"), QVariant(1));
            const TSqlText sql = BuildInsertSql(table("CBANKAP"), line);
            m_db.ExecSQL(sql.Sql, sql.Params);
        }
    }
}

// Works like YearEndPokladna, but line by line: amounts, payments and journal entries belong to a
// statement's lines, while the date is the header's.
void TYearEndAccounting::YearEndBanka()
{
    inUnit(m_db, [this] {
        resetSeriesTotals();
        // The outer join keeps lines that have no header. The joined H.DoklRada is NULL exactly
        // for those, because a NULL could not have met the join condition.
        const auto lines = rows(QStringLiteral("SELECT P.DoklRada, P.DoklCislo, P.Klic, P.Druh, P.SmerPlatby, P.Castka, "
                                               "P.CastkaVlastni, P.DoklSRada, P.DoklSCislo, P.MenaCizi, P.CastkaCizi, "
                                               "H.DoklRada, H.KdyVystaveno, H.Doklad FROM %1 P LEFT JOIN %2 H ON "
                                               "H.DoklRada = P.DoklRada AND H.DoklCislo = P.DoklCislo "
                                               "ORDER BY P.DoklRada, P.DoklCislo, P.Klic")
                                    .arg(table("CBANKAP"), table("CBANKA")));
        TKeyedDeletes oldLines(m_db, table("CBANKAP"),
                               {QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("Klic")});
        TJournalDeletes journal(m_db, table("CDENIK"));
        for (const QVariantList &l : lines) {
            const QString rada = l[0].toString(), cislo = l[1].toString();
            if (l[11].isNull()) { // a line without its statement carries nothing
                oldLines.Add({rada, cislo, l[2]});
                continue;
            }
            // The header's date decides together with the line's own kind, so lines of one
            // statement can fare differently.
            if (!isOld(l[12]) && !m_settings.IsDruhPS(l[3].toString()))
                continue;
            addToSeries(rada, l[4].toString(), l[5].toDouble(), l[6].toDouble());
            // Passing the line's Klic keeps the journal entries of the statement's other lines.
            deleteJournalLines(journal, l[13].toString(), rada, cislo, l[2]);
            // A bank line may have been paid in a foreign currency, so its second currency and
            // amount go along for a record kept in that one.
            carryUhradaDrive(l[7].toString(), l[8].toString(), seriesMena(rada), l[5].toDouble(), l[6].toDouble(),
                             l[9].toString(), l[10].toDouble());
            oldLines.Add({rada, cislo, l[2]});
        }
        runJournalDeletes(journal);
        oldLines.Run();
        // Statements without a date count as old, in line with isOld. The opening statements are
        // added only after this.
        m_db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE KdyVystaveno IS NULL OR KdyVystaveno <= ?").arg(table("CBANKA")),
                     {m_d});
        appendOpeningCashDocuments(QStringLiteral("B"));
    });
}

void TYearEndAccounting::YearEndPrevPrik()
{
    inUnit(m_db, [this] {
        // The test asks for a header dated after the closing day, so it catches the items of old
        // headers, of undated ones and of headers that do not exist.
        m_db.ExecSQL(QStringLiteral("DELETE FROM %1 AS P WHERE NOT EXISTS (SELECT 1 FROM %2 H WHERE H.DoklRada = "
                                    "P.DoklRada AND H.DoklCislo = P.DoklCislo AND H.Datum > ?)")
                         .arg(table("CPREPRP"), table("CPREPR")),
                     {m_d});
        m_db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Datum IS NULL OR Datum <= ?").arg(table("CPREPR")), {m_d});
    });
}

void TYearEndAccounting::YearEndUzavOp()
{
    inUnit(m_db, [this] {
        // Undated records go too, as isOld treats a missing date.
        m_db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE KdyUcPripad IS NULL OR KdyUcPripad <= ?").arg(table("CUZAVOP")),
                     {m_d});
    });
}

// Does three things in one unit: rewrites the closing entries, removes the old internal documents,
// and opens the new year's accounts with documents in the series rada. The first and last apply
// only with IsPU.
void TYearEndAccounting::YearEndIntDokl(const QString &rada)
{
    if (!m_settings.FirmaOpen)
        return;
    inUnit(m_db, [&] {
        std::vector<TAccountRow> accounts;
        double result = 0; // the result of the period, L
        if (m_settings.IsPU) {
            // The balances at D: the opening-balance kind opens, every other line up to D turns over.
            TPostingSettings atD = m_settings;
            // The date limits are changed in a copy, so m_settings keeps its own for the steps
            // that follow.
            atD.SledovaneOd = QDate();
            atD.SledovaneDo = m_d;
            TUdrzbaTotals totals(m_db, atD);
            // The recalculation needs the tables to itself. If it cannot start, the exception ends
            // the operation before anything has been closed.
            if (!totals.BeginUdrzba())
                throw Exception(QStringLiteral("Účtový rozvrh nelze přepočítat: tabulky používá jiný program."));
            totals.PrepocetObratu();
            totals.EndUdrzba();
        }
        // Carries the payments recorded in the journal itself. Celkem is passed for both amounts
        // in the settings' currency, so a record in another currency has only its own-currency
        // columns moved.
        if (!m_settings.IsDomacnost)
            for (const QVariantList &line :
                 rows(QStringLiteral("SELECT DoklSRada, DoklSCislo, Celkem FROM %1 WHERE Uhrada = 1 AND KdyUcPripad <= ?")
                          .arg(table("CDENIK")),
                      {m_d}))
                carryUhradaDrive(line[0].toString(), line[1].toString(), m_settings.Mena, line[2].toDouble(),
                                 line[2].toDouble());
        if (m_settings.IsPU) {
            // Has to come after PrepocetObratu, whose totals these columns hold, and before the
            // old documents and their journal lines are removed.
            for (const QVariantList &r :
                 rows(QStringLiteral("SELECT Ucet, TypUctu, AU, PocetAU, PSMD, PSD, ObratMD, ObratD FROM %1 ORDER BY Ucet")
                          .arg(table("LROZVRH")))) {
                TAccountRow a{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt(), {}};
                // Type "R" is settled here: Balance.Typ becomes "A" or "P" by the larger side,
                // while TypUctu keeps the "R" for the test further down.
                a.Balance = GetZustatekUctuRozvrhu(a.TypUctu, r[4].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                                   r[7].toDouble());
                accounts.push_back(a);
            }
            // Without a company row the four accounts are empty texts and the entries are written
            // with them.
            const auto firma = rows(QStringLiteral("SELECT UcetKonecnyRozvazny, UcetPocatecniRozvazny, UcetZiskuAZtrat, "
                                                   "UcetHV FROM %1")
                                        .arg(table("LFIRMA")));
            const QString konecny = firma.empty() ? QString() : firma[0][0].toString();
            const QString pocatecni = firma.empty() ? QString() : firma[0][1].toString();
            const QString zisk = firma.empty() ? QString() : firma[0][2].toString();
            const QString hv = firma.empty() ? QString() : firma[0][3].toString();
            // The closing entries are rebuilt from nothing, so repeating the operation does not
            // pile them up; poradi numbers them from 1.
            m_db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table("CDENIKZO")));
            int poradi = 1;
            const auto addRow = [&](const QString &md, const QString &d, double celkem, const QString &text) {
                const TSqlText sql = BuildInsertSql(table("CDENIKZO"), {{QStringLiteral("Poradi"), poradi++},
                                                                        {QStringLiteral("KdyUcPripad"), m_d},
                                                                        {QStringLiteral("Text"), text},
                                                                        {QStringLiteral("UcetMD"), md},
                                                                        {QStringLiteral("UcetD"), d},
                                                                        {QStringLiteral("Celkem"), celkem}});
                m_db.ExecSQL(sql.Sql, sql.Params);
            };
            // Each balance-sheet account gets a pair of entries. An asset of 500 is credited
            // against the closing account and debited against the opening one; a liability has the
            // sides swapped. Other types pass through without an entry.
            for (const TAccountRow &a : accounts) {
                // Rows with AU filled in get no closing entries.
                if (!a.AU.isEmpty())
                    continue;
                const double balance = round2(a.Balance.Zustatek);
                if (balance == 0)
                    continue;
                const QString uzavreni = QStringLiteral("Uzavření rozvahového účtu ") + a.Ucet;
                const QString otevreni = QStringLiteral("Otevření rozvahového účtu ") + a.Ucet;
                if (a.Balance.Typ == u"A") {
                    addRow(konecny, a.Ucet, balance, uzavreni);
                    addRow(a.Ucet, pocatecni, balance, otevreni);
                } else if (a.Balance.Typ == u"P") {
                    addRow(a.Ucet, konecny, balance, uzavreni);
                    addRow(pocatecni, a.Ucet, balance, otevreni);
                }
            }
            // Transfers the income accounts to the profit and loss account and sums the result on
            // the way. An expense of 300 lowers it and a revenue of 500 raises it, giving 200.
            for (const TAccountRow &a : accounts) {
                if (!a.AU.isEmpty() || a.Balance.Zustatek == 0)
                    continue;
                const QString text = QStringLiteral("Uzavření výsledkového účtu ") + a.Ucet;
                if (a.Balance.Typ == u"N") {
                    addRow(zisk, a.Ucet, a.Balance.Zustatek, text);
                    result -= a.Balance.Zustatek;
                } else if (a.Balance.Typ == u"V") {
                    addRow(a.Ucet, zisk, a.Balance.Zustatek, text);
                    result += a.Balance.Zustatek;
                }
            }
            result = round2(result);
            const QString prevod = QStringLiteral("Převod výsledku hospodaření");
            // A profit of 200 debits the profit and loss account and credits the closing one, then
            // passes from the opening account to the result account. A loss of 200 swaps the sides
            // and changes the sign, so the amount written is never negative.
            if (result >= 0) {
                addRow(zisk, konecny, result, prevod);
                addRow(pocatecni, hv, result, prevod);
            } else {
                addRow(konecny, zisk, -result, prevod);
                addRow(hv, pocatecni, -result, prevod);
            }
        }

        // The old internal documents, with the payments of their items and their own.
        const QStringList key{QStringLiteral("DoklRada"), QStringLiteral("DoklCislo")};
        TKeyedDeletes items(m_db, table("CINTDOKLSD"), key);
        TKeyedDeletes old(m_db, table("CINTDOKL"), key);
        TJournalDeletes journal(m_db, table("CDENIK"));
        for (const QVariantList &doc :
             rows(QStringLiteral("SELECT DoklRada, DoklCislo, Doklad, KdyUcPripad, Druh, DoklSRada, DoklSCislo, Castka, "
                                 "CastkaVlastni, Mena FROM %1 ORDER BY DoklRada, DoklCislo")
                      .arg(table("CINTDOKL")))) {
            // Opening documents of any date are removed along with the old ones, which clears
            // those of an earlier run before new ones are written.
            if (!isOld(doc[3]) && !m_settings.IsDruhPS(doc[4].toString()))
                continue;
            const QString docRada = doc[0].toString(), cislo = doc[1].toString();
            // Unlike cash, an internal document and each of its items carry a currency of their
            // own, so the series' currency is not used.
            for (const QVariantList &item :
                 rows(QStringLiteral("SELECT DoklSRada, DoklSCislo, Castka, CastkaVlastni, Mena FROM %1 "
                                     "WHERE DoklRada = ? AND DoklCislo = ?")
                          .arg(table("CINTDOKLSD")),
                      {docRada, cislo}))
                carryUhradaDrive(item[0].toString(), item[1].toString(), item[4].toString(), item[2].toDouble(),
                                 item[3].toDouble());
            items.Add({docRada, cislo});
            deleteJournalLines(journal, doc[2].toString(), docRada, cislo);
            carryUhradaDrive(doc[5].toString(), doc[6].toString(), doc[9].toString(), doc[7].toDouble(),
                             doc[8].toDouble());
            old.Add({docRada, cislo});
        }
        // The deletes run before the opening documents are added, so the numbers they free can be
        // used again.
        items.Run();
        runJournalDeletes(journal);
        old.Run();

        // Leaves only the body passed to inUnit; the deletions above are still committed.
        if (!m_settings.IsPU)
            return;
        // The opening balances, one internal document per balance-sheet account.
        const QString mena = seriesMena(rada);
        // If the series' currency has no row in the currency table, the rate stays 1 for a
        // quantity of 1.
        double kurz = 1, kurzMn = 1;
        if (const auto rate = rows(QStringLiteral("SELECT Kurz, Mnozstvi FROM %1 WHERE Mena = ?").arg(table("LMENY")),
                                   {mena});
            !rate.empty()) {
            kurz = rate[0][0].toDouble();
            kurzMn = rate[0][1].toDouble();
        }
        // When two series share an account, emplace keeps the agenda that was read first.
        std::map<QString, QString> seriesAccounts; // account → agenda of the series that owns it
        for (const QVariantList &s : rows(QStringLiteral("SELECT Ucet, Agenda FROM %1 WHERE Ucet IS NOT NULL")
                                              .arg(table("LDOKLADY"))))
            seriesAccounts.emplace(s[0].toString(), s[1].toString());
        const auto firma = rows(QStringLiteral("SELECT UcetPocatecniRozvazny, UcetHV FROM %1").arg(table("LFIRMA")));
        const QString pocatecni = firma.empty() ? QString() : firma[0][0].toString();
        const QString hv = firma.empty() ? QString() : firma[0][1].toString();
        const QDate opening = m_d.addDays(1);
        // Writes one opening document in rada. It is marked "A" only when both accounts are filled
        // in, and the same amount goes into Castka and CastkaVlastni.
        const auto append = [&](const QString &md, const QString &d, double castka, const QString &text,
                                const QString &smer) {
            // Looked up again for each document: the one inserted just before has taken its
            // number, so the search moves on to the next free one.
            const QString cislo = GetPSDoklCislo(m_db, table("CINTDOKL"), rada, false);
            const TSqlText sql = BuildInsertSql(
                table("CINTDOKL"),
                {{QStringLiteral("DoklRada"), rada},
                 {QStringLiteral("DoklCislo"), cislo},
                 {QStringLiteral("Doklad"), QString(rada + cislo)},
                 {QStringLiteral("KdyUcPripad"), opening},
                 {QStringLiteral("KdyVystaveno"), opening},
                 {QStringLiteral("Druh"), m_settings.DruhPS},
                 {QStringLiteral("Text"), text},
                 {QStringLiteral("SmerPlatby"), smer},
                 {QStringLiteral("UcetMD"), md},
                 {QStringLiteral("UcetD"), d},
                 {QStringLiteral("ZpusobUctovani"),
                  !md.isEmpty() && !d.isEmpty() ? QStringLiteral("A") : QStringLiteral("N")},
                 {QStringLiteral("ZpracovatDPH"), false},
                 {QStringLiteral("ZalohaUct"), false},
                 {QStringLiteral("Mena"), mena},
                 {QStringLiteral("Kurz"), kurz},
                 {QStringLiteral("KurzMn"), kurzMn},
                 {QStringLiteral("Castka"), castka},
                 {QStringLiteral("CastkaVlastni"), castka}});
            m_db.ExecSQL(sql.Sql, sql.Params);
        };
        for (const TAccountRow &a : accounts) {
            // Rounded to the haléř: a balance of float noise opens nothing.
            const double balance = round2(a.Balance.Zustatek);
            // Tests the type from the chart, so "R" has to be named besides "A" and "P". Income
            // accounts get no document of their own; their sum is opened as the result below.
            if (balance == 0 || (a.TypUctu != u"A" && a.TypUctu != u"P" && a.TypUctu != u"R"))
                continue;
            // Accounts of cash and bank series are opened by YearEndPokladna and YearEndBanka
            // through appendOpeningCashDocuments; a document here would open them a second time.
            if (const auto s = seriesAccounts.find(a.Ucet);
                s != seriesAccounts.end() && (s->second == u"B" || s->second == u"P"))
                continue;
            // An account of up to three characters is opened only when its PocetAU is 0: "211"
            // with PocetAU 2 is passed over, with 0 it gets its document.
            if (a.Ucet.size() <= 3 && a.PocetAU != 0)
                continue;
            const QString text = QStringLiteral("Počáteční zůstatek účtu ") + a.Ucet;
            // An asset is debited against the opening account, a liability credited. For "R" the
            // settled type decides.
            if (a.Balance.Typ == u"A")
                append(a.Ucet, pocatecni, balance, text, m_kindPS.SmerPlatby);
            else
                append(pocatecni, a.Ucet, balance, text, m_kindPS.SmerPlatby);
        }
        // Uses the result summed for the closing entries, so both sides of the year's turn agree.
        // A loss swaps the accounts and is written as a positive amount; the document has no
        // payment direction.
        if (result >= 0)
            append(pocatecni, hv, result, QStringLiteral("Převod výsledku hospodaření"), QString());
        else
            append(hv, pocatecni, -result, QStringLiteral("Převod výsledku hospodaření"), QString());
    });
}

// The old receivables and payables and their invoices, deleted together at the end of the loop.
struct TYearEndAccounting::TOldInvoices
{
    // Takes the name lookup as a function, because table is a method of the owning object and this
    // struct holds no reference to one.
    TOldInvoices(TDatabase &db, const std::function<QString(const char *)> &table)
        : Records(db, table("CPZ"), Key())
        , IssuedItems(db, table("SVFP"), Key())
        , Issued(db, table("SVFH"), Key())
        , ReceivedItems(db, table("SPFP"), Key())
        , Received(db, table("SPFH"), Key())
    {}
    static QStringList Key() { return {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")}; }
    TKeyedDeletes Records, IssuedItems, Issued, ReceivedItems, Received;
};

void TYearEndAccounting::deleteOldFaktura(TOldInvoices &old, TJournalDeletes &journal, const QString &agenda,
                                          const QString &doklSRada, const QString &doklSCislo)
{
    // Only the agendas "VF" and "PF" have invoice tables. For others nothing is queued here, and
    // YearEndPZ removes just the record itself.
    const char *header = agenda == u"VF" ? "SVFH" : agenda == u"PF" ? "SPFH" : nullptr;
    if (!header)
        return;
    // A record may have no invoice behind it; its journal lines are then left alone.
    if (!RowExists(m_db, table(header), {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")},
                   {doklSRada, doklSCislo}))
        return;
    // The 0 limits the deletion to the journal lines with Klic 0 under this number.
    deleteJournalLines(journal, doklSRada + doklSCislo, doklSRada, doklSCislo, 0);
    const bool issued = agenda == u"VF";
    (issued ? old.IssuedItems : old.ReceivedItems).Add({doklSRada, doklSCislo});
    (issued ? old.Issued : old.Received).Add({doklSRada, doklSCislo});
}

// Sorts the receivables and payables into three: old and settled ones are deleted with their
// invoices, other posted ones whose journal entry is old are marked "M", and the rest stay as they
// are.
void TYearEndAccounting::YearEndPZ()
{
    if (!m_settings.FirmaOpen)
        return;
    inUnit(m_db, [this] {
        const auto records = rows(
            QStringLiteral("SELECT DoklSRada, DoklSCislo, Agenda, KdyUcPripad, DatumPoslUhrady, TypDokladu, "
                           "ZpusobUctovani, Uctovano, Celkem, Uhrazeno, UhrazenoDrive, Zalohy, CelkemVlastni, "
                           "UhrazVlastni, UhrazenoDriveVlastni, ZalohyVlastni, UhrazenoVse, Stornovano FROM %1 "
                           "ORDER BY DoklSRada, DoklSCislo")
                .arg(table("CPZ")));
        TOldInvoices old(m_db, [this](const char *name) { return table(name); });
        TJournalDeletes journal(m_db, table("CDENIK"));
        for (const QVariantList &r : records) {
            const QString rada = r[0].toString(), cislo = r[1].toString(), agenda = r[2].toString();
            // Both the accounting date and the date of the last payment must be old or empty. An
            // invoice of November paid on 5 January is therefore kept when closing at 31 December.
            bool candidate = isOld(r[3]) && isOld(r[4]);
            // With IsPU a record still marked "N" in Uctovano, though its ZpusobUctovani is not
            // "N", is kept even when paid. Document types beginning with P or Z are exempt from
            // this.
            if (candidate && m_settings.IsPU && r[7].toString() == u"N" && r[6].toString() != u"N" &&
                !r[5].toString().startsWith(u'P') && !r[5].toString().startsWith(u'Z'))
                candidate = false;
            // Earlier payments count beside this year's, so what carryUhradaDrive moved does not
            // matter here: 1210 less 210 paid, 1000 paid earlier and no advances leaves 0.
            const double zbyva = r[8].toDouble() - r[9].toDouble() - r[10].toDouble() - r[11].toDouble();
            const double zbyvaVlastni = r[12].toDouble() - r[13].toDouble() - r[14].toDouble() - r[15].toDouble();
            // The tolerance of 0.01 absorbs the rounding noise of doubles. Both currencies must
            // come out settled, unless the record is flagged as fully paid or cancelled, which
            // counts whatever remains.
            const bool settled =
                (std::abs(zbyva) < 0.01 && std::abs(zbyvaVlastni) < 0.01) || r[16].toBool() || r[17].toBool();
            if (candidate && settled) {
                deleteOldFaktura(old, journal, agenda, rada, cislo);
                old.Records.Add({rada, cislo});
                continue;
            }
            // The marking concerns only records that are posted, and only with IsPU.
            if (!m_settings.IsPU || r[7].toString() == u"N")
                continue;
            // The journal is still complete at this point, since the queued deletions run after
            // the loop. The first line by Klic and Poradi gives the date that decides; a record
            // without journal lines is left alone.
            const auto first = rows(QStringLiteral("SELECT KdyUcPripad FROM %1 WHERE DoklRada = ? AND DoklCislo = ? "
                                                   "ORDER BY DoklRada, DoklCislo, Klic, Poradi")
                                        .arg(table("CDENIK")),
                                    {rada, cislo});
            if (first.empty() || !isOld(first[0][0]))
                continue;
            const char *header = agenda == u"PF" ? "SPFH" : agenda == u"VF" ? "SVFH" : nullptr;
            // An invoice that stays loses its old journal lines with Klic 0, and its header gets
            // the same mark as the record below, so the two agree.
            if (header && RowExists(m_db, table(header), {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")},
                                    {rada, cislo})) {
                deleteJournalLines(journal, rada + cislo, rada, cislo, 0);
                m_db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'M' WHERE DoklSRada = ? AND DoklSCislo = ?")
                                 .arg(table(header)),
                             {rada, cislo});
            }
            m_db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'M' WHERE DoklSRada = ? AND DoklSCislo = ?")
                             .arg(table("CPZ")),
                         {rada, cislo});
        }
        // Items go before their headers, and the records of receivables and payables go last.
        runJournalDeletes(journal);
        for (TKeyedDeletes *deletes : {&old.IssuedItems, &old.Issued, &old.ReceivedItems, &old.Received, &old.Records})
            deletes->Run();
    });
}

void TYearEndAccounting::YearEndPSSaldo()
{
    // The open items of the subledger at D, as the open-items report lists them: the subledger sides of
    // the journal lines not of the opening-balance kind and the opening subledger balances, the groups of
    // account and pairing symbol that do not balance. Gathered in the run's work folder before the unit of
    // work, which then only rewrites the opening balances.
    TReportWorkTables tables(m_db, GetRunWorkDir());
    TOpenItemsSelection selection;
    // Only the upper date is set; the lower one keeps its default.
    selection.To = m_d;
    TTable &open = PrepareSaldoByUcet(m_dm, tables, selection, false);
    // Copies the result into memory in its final order, so the unit of work below no longer reads
    // the work table.
    const auto items = rows(QStringLiteral("SELECT Ucet, ParZnak, KdyUcPripad, Doklad, DoklRada, DoklCislo, Text, "
                                           "Firma, CelkemMD, CelkemD FROM %1 ORDER BY Ucet, ParZnak, KdyUcPripad, "
                                           "Doklad, Klic")
                                .arg(tables.SqlName(open)));
    inUnit(m_db, [this, &items] {
        m_db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table("CPSSALDO")));
        // Numbers the new rows from 1 in the order of account, pairing symbol and date.
        int klic = 1;
        for (const QVariantList &item : items) {
            const double md = item[8].toDouble(), d = item[9].toDouble();
            // Stores the difference on the heavier side, so the amount is never negative: debit
            // 500 against credit 300 gives "M" with 200, debit 100 against credit 300 gives "D"
            // with 200.
            const bool credit = d > md;
            const TSqlText sql = BuildInsertSql(
                table("CPSSALDO"), {{QStringLiteral("Ucet"), item[0]},
                                    {QStringLiteral("ParZnak"), item[1]},
                                    {QStringLiteral("KdyUcPripad"), item[2]},
                                    {QStringLiteral("Doklad"), item[3]},
                                    {QStringLiteral("DoklRada"), item[4]},
                                    {QStringLiteral("DoklCislo"), item[5]},
                                    {QStringLiteral("Text"), item[6]},
                                    {QStringLiteral("Firma"), item[7]},
                                    {QStringLiteral("Klic"), klic++},
                                    {QStringLiteral("Strana"), credit ? QStringLiteral("D") : QStringLiteral("M")},
                                    {QStringLiteral("Castka"), credit ? d - md : md - d}});
            m_db.ExecSQL(sql.Sql, sql.Params);
        }
    });
    // Comes after the commit, when the work tables have served their purpose.
    tables.DropAll();
}

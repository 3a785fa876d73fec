/*
 * Posts the asset events of a period to accounting, one document and one unit of work per event.
 * RunZauctovaniMajetku checks the three document series, resets the counters and then handles
 * long-term assets, small assets and leasing in turn. The first two are driven by tables of pass
 * definitions through apPass, leasing has its own loops, and all of them end in apPost, which
 * writes the protocol line and counts the result. A refused event is reported and the run goes on.
 * Rows are selected by their missing mark, so a repeated run takes up the events that were refused
 * before.
 */
#include "assets/posting/AssetPosting.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetTotals.h"
#include "assets/posting/AssetMarkedDocument.h"
#include "assets/posting/AssetPostingDocuments.h"

#include "ledger/DataModC.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <vector>

namespace {

// An event read by its pass with its row's key (the inventory number and, for a detail, its second key
// column).
struct TApReadEvent
{
    TAssetEventRow Row;
    // Set only by a pass that selects an integer key as its eleventh column; otherwise it stays an
    // invalid QVariant.
    QVariant Key2;
};

// A NULL date becomes an invalid QDate, so the caller can tell it from a real one.
QDate apDate(TQuery &q, int column)
{
    const TField *field = q.Fields(column);
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The period's rows of a pass, read at once: Sql names the table %1 and the long-term assets %2 and
// gives the inventory number, the date, the amount, kind, debit and credit account, partner, cost
// centre, activity, job and, when the pass has one, its integer second key column or a small asset's quantity.
std::vector<TApReadEvent> apRead(TdmJ &dm, TFTable &table, const QString &sql, const TAssetPostingRun &run,
                               bool smallAsset)
{
    TQuery q(dm.dbS());
    // The %2 is replaced by hand because some passes have none; arg() then fills the remaining %1.
    q.SetSQL(QString(sql).replace(QLatin1String("%2"), GetSqlTableName(*dm.taMajetek)).arg(GetSqlTableName(table)));
    // Both bounds belong to the period, as the passes compare with >= and <=.
    q.ParamByName(QStringLiteral("od")) = run.From;
    q.ParamByName(QStringLiteral("do")) = run.To;
    // Everything is read before the first document is made, since posting updates the very tables
    // the query reads.
    std::vector<TApReadEvent> events;
    for (q.Open(); !q.Eof(); q.Next()) {
        const auto text = [&q](int i) { return q.Fields(i)->AsString(); };
        TApReadEvent e;
        // Filled by position, so the SELECT of each pass must keep this column order.
        e.Row = {text(0), apDate(q, 1), q.Fields(2)->AsFloat(), text(3), text(4), text(5),
                 text(6), text(7), text(8), text(9)};
        if (q.FieldCount() > 10) {
            // The eleventh column has two meanings. For a small asset it is the quantity, so a
            // unit price of 1500 and a quantity of 3 give 4500; otherwise it is the second key.
            if (smallAsset)
                e.Row.Castka = SmallAssetAmount(e.Row.Castka, q.Fields(10)->AsFloat());
            else
                e.Key2 = q.Fields(10)->AsInteger();
        }
        events.push_back(e);
    }
    return events;
}

void apStep(TAssetPostingRun &run)
{
    if (run.Step)
        run.Step();
}

// One document with its mark: the protocol line and the counters. False when it failed.
bool apPost(TdmJ &dm, const TAssetDocument &document, const TAssetMark &mark, const std::function<void()> &recount,
            TAssetPostingRun &run)
{
    // A document that could not be put together never reaches the database. Its row stays unmarked
    // and is found again by the next run.
    if (!document.Chyba.isEmpty()) {
        run.Protocol << AssetProtocolFailed(document.Popis, document.Chyba);
        ++run.Errors;
        return false;
    }
    TdmC &accounting = AssetAccounting(dm);
    // The creation is handed over as a function so that it runs inside the unit, after the row has
    // been locked.
    const TAssetMarkedDocument made =
        MakeMarkedDocument(dm, mark, [&] { return CreateIntDokl(accounting, document.Zadani); }, recount);
    switch (made.State) {
    case TAssetMarkedDocument::Made:
        run.Protocol << AssetProtocolPosted(document.Popis, made.Doklad);
        ++run.Posted;
        return true;
    // Another station has done the work, so this is no failure, but it adds no protocol line and
    // no count. Total can therefore be higher than Posted and Errors together.
    case TAssetMarkedDocument::Gone:
        return true;
    case TAssetMarkedDocument::Refused:
        break;
    }
    // The reason goes through AssetRefusalText with the document at hand, and the row remains open
    // for a later run.
    run.Protocol << AssetProtocolFailed(document.Popis, AssetRefusalText(document, made.Zprava));
    ++run.Errors;
    return false;
}

// A pass over the period's rows of one event kind.
struct TApPassDef
{
    TAssetPass Pass;
    // A pointer to member, so that the definitions can be constants and the table is taken from
    // the module given at the call.
    TFTable *TdmJ::*Table;
    const char *Sql;
    // Must express the same test as the filter in Sql, but without the alias t or u, because it
    // goes into statements over the one table.
    const char *Unposted;
    const char *DokladColumn;
    const char *Key2Column = nullptr;   // the row's second key column
    const char *DateColumn = nullptr;   // written with the designation: the event's date
    bool RecountAsset = false;          // the asset's accounting depreciation follows
};

// The passes run in this order, so an asset placed and disposed of in the same period gets its
// placement document before its disposal document. Improvements and depreciation take their
// accounts, partner and cost centre from the asset through the join, but their date and amount
// from their own row. A depreciation row counts as posted by DatumUplatneni and not by its
// document, which is why that pass writes the date along with the designation.
const TApPassDef kApMajetekPasses[] = {
    {TAssetPass::Zarazeni, &TdmJ::taMajetek,
     "SELECT InvCislo, DatumZarazeni, UcetniVstupniCena, DruhZarazeni, UcetMDZarazeni, UcetDalZarazeni, Firma, "
     "Stredisko, Vykon, Zakazka FROM %1 WHERE DatumZarazeni >= :od AND DatumZarazeni <= :do "
     "AND COALESCE(DokladZarazeni, '') = '' ORDER BY InvCislo",
     "COALESCE(DokladZarazeni, '') = ''", "DokladZarazeni"},
    {TAssetPass::TechZhod, &TdmJ::taTechZhod,
     "SELECT t.InvCislo, t.DatumUplatneni, t.Castka, m.DruhZarazeni, m.UcetMDZarazeni, m.UcetDalZarazeni, m.Firma, "
     "m.Stredisko, m.Vykon, m.Zakazka, t.Klic FROM %1 t JOIN %2 m ON m.InvCislo = t.InvCislo "
     "WHERE t.DatumUplatneni >= :od AND t.DatumUplatneni <= :do AND COALESCE(t.DokladUc, '') = '' "
     "ORDER BY t.InvCislo, t.Klic",
     "COALESCE(DokladUc, '') = ''", "DokladUc", "Klic"},
    {TAssetPass::UcOdpis, &TdmJ::taUcOdpisy,
     "SELECT u.InvCislo, u.Datum, u.Castka, m.DruhUctovaniOdpisu, m.UcetMDOdpisu, m.UcetDalOdpisu, m.Firma, "
     "m.Stredisko, m.Vykon, m.Zakazka FROM %1 u JOIN %2 m ON m.InvCislo = u.InvCislo "
     "WHERE u.Datum >= :od AND u.Datum <= :do AND u.DatumUplatneni IS NULL ORDER BY u.InvCislo, u.Datum",
     "DatumUplatneni IS NULL", "DokladUc", "Datum", "DatumUplatneni", true},
    {TAssetPass::Vyrazeni, &TdmJ::taMajetek,
     "SELECT InvCislo, DatumVyrazeni, UcetniVstupniCena, DruhVyrazeni, UcetMDVyrazeni, UcetDalVyrazeni, Firma, "
     "Stredisko, Vykon, Zakazka FROM %1 WHERE DatumVyrazeni >= :od AND DatumVyrazeni <= :do "
     "AND COALESCE(DokladVyrazeni, '') = '' ORDER BY InvCislo",
     "COALESCE(DokladVyrazeni, '') = ''", "DokladVyrazeni"},
};

// A small asset's pass takes only rows with both accounts of its event; its amount is the unit price
// times the quantity.
const TApPassDef kApDrobMajPasses[] = {
    {TAssetPass::DrobZarazeni, &TdmJ::taDrobMaj,
     "SELECT InvCislo, DatumZarazeni, JednCena, DruhZarazeni, UcetMDZarazeni, UcetDalZarazeni, Firma, Stredisko, "
     "Vykon, Zakazka, Mnozstvi FROM %1 WHERE COALESCE(UcetMDZarazeni, '') <> '' AND COALESCE(UcetDalZarazeni, '') <> '' "
     "AND DatumZarazeni >= :od AND DatumZarazeni <= :do AND COALESCE(DokladZarazeni, '') = '' ORDER BY InvCislo",
     "COALESCE(DokladZarazeni, '') = ''", "DokladZarazeni"},
    {TAssetPass::DrobOdpis, &TdmJ::taDrobMaj,
     "SELECT InvCislo, DatumZarazeni, JednCena, DruhUctovaniOdpisu, UcetMDOdpisu, UcetDalOdpisu, Firma, Stredisko, "
     "Vykon, Zakazka, Mnozstvi FROM %1 WHERE COALESCE(UcetMDOdpisu, '') <> '' AND COALESCE(UcetDalOdpisu, '') <> '' "
     "AND DatumZarazeni >= :od AND DatumZarazeni <= :do AND COALESCE(DokladUctOdpisu, '') = '' ORDER BY InvCislo",
     "COALESCE(DokladUctOdpisu, '') = ''", "DokladUctOdpisu", nullptr, "DatumUctOdpisu"},
    {TAssetPass::DrobVyrazeni, &TdmJ::taDrobMaj,
     "SELECT InvCislo, DatumVyrazeni, JednCena, DruhVyrazeni, UcetMDVyrazeni, UcetDalVyrazeni, Firma, Stredisko, "
     "Vykon, Zakazka, Mnozstvi FROM %1 WHERE COALESCE(UcetMDVyrazeni, '') <> '' AND COALESCE(UcetDalVyrazeni, '') <> '' "
     "AND DatumVyrazeni >= :od AND DatumVyrazeni <= :do AND COALESCE(DokladVyrazeni, '') = '' ORDER BY InvCislo",
     "COALESCE(DokladVyrazeni, '') = ''", "DokladVyrazeni"},
};

// Handles one event kind from reading to marking. True means that no event was refused; a pass
// without rows is true as well.
bool apPass(TdmJ &dm, const TApPassDef &def, const QString &rada, TAssetPostingRun &run, bool smallAsset)
{
    TFTable &table = *(dm.*def.Table);
    bool ok = true;
    for (const TApReadEvent &e : apRead(dm, table, QString::fromLatin1(def.Sql), run, smallAsset)) {
        ++run.Total;
        TAssetMark mark;
        mark.Table = &table;
        // InvCislo comes first and the second key after it, as the lock key is joined in this
        // order.
        mark.Key = {{"InvCislo", e.Row.InvCislo}};
        // a depreciation row is keyed by its date, an improvement by its number
        if (def.Key2Column)
            mark.Key.emplace_back(def.Key2Column, def.Pass == TAssetPass::UcOdpis ? QVariant(e.Row.Datum) : e.Key2);
        mark.Unposted = def.Unposted;
        mark.DokladColumn = def.DokladColumn;
        if (def.DateColumn)
            mark.Values.emplace_back(def.DateColumn, e.Row.Datum);
        const QString invCislo = e.Row.InvCislo;
        // Stays empty for a pass that changes no totals; MakeMarkedDocument skips an empty
        // function.
        std::function<void()> recount;
        if (def.RecountAsset)
            recount = [&dm, invCislo] { RecalcMajetekTotals(dm, invCislo); };
        // The call stands to the left of && so that it still runs once ok is false. The other way
        // round, the first failure would skip all later events.
        ok = apPost(dm, AssetEventDocument(def.Pass, e.Row, rada), mark, recount, run) && ok;
        apStep(run);
    }
    return ok;
}

// --- leasing

const char *const kApSplatkaColumns =
    "s.InvCislo, s.PorCislo, s.Datum, s.Text, s.Druh, s.UcetMD, s.UcetDal, s.Castka, s.DPH, s.CastkaFinCin, "
    "s.DPHFinCin, s.CastkaZaloha, s.SazbaDPH, s.SazbaDPHFinCin, s.TypDPH, s.ZpracovatDPH, s.DruhZaloha, "
    "s.UcetMDZaloha, s.UcetDalZaloha, s.DokladUctZaloha, l.Firma, l.SmlouvaVarSym, l.Stredisko, l.Vykon, l.Zakazka";

} // namespace

// An instalment is open while the column named by markerColumn is NULL or empty, so the caller
// chooses which posting it asks about. The inner join leaves out an instalment without its leasing
// row.
std::vector<std::pair<TSplatkaRow, TLeasingRow>> ReadLeasingInstalments(TdmJ &dm, const QDate &from, const QDate &to,
                                                                        const char *markerColumn)
{
    TQuery q(dm.dbS());
    // The column name becomes part of the SQL text, since a name cannot be bound as a parameter;
    // it must be a column of the instalment table.
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 s JOIN %3 l ON l.InvCislo = s.InvCislo WHERE s.Datum >= :od "
                            "AND s.Datum <= :do AND COALESCE(s.%4, '') = '' ORDER BY s.InvCislo, s.PorCislo")
                 .arg(QLatin1String(kApSplatkaColumns), GetSqlTableName(*dm.taSplatKal), GetSqlTableName(*dm.taLeasing),
                      QLatin1String(markerColumn)));
    q.ParamByName(QStringLiteral("od")) = from;
    q.ParamByName(QStringLiteral("do")) = to;
    std::vector<std::pair<TSplatkaRow, TLeasingRow>> rows;
    for (q.Open(); !q.Eof(); q.Next()) {
        const auto text = [&q](int i) { return q.Fields(i)->AsString(); };
        const auto num = [&q](int i) { return q.Fields(i)->AsFloat(); };
        // The indexes follow kApSplatkaColumns: 0 to 19 belong to the instalment, 20 to 24 to the
        // leased asset. A column added in the middle shifts all that follow.
        TSplatkaRow s;
        s.InvCislo = text(0);
        s.PorCislo = q.Fields(1)->AsInteger();
        s.Datum = apDate(q, 2);
        s.Text = text(3);
        s.Druh = text(4);
        s.UcetMD = text(5);
        s.UcetDal = text(6);
        s.Castka = num(7);
        s.DPH = num(8);
        s.CastkaFinCin = num(9);
        s.DPHFinCin = num(10);
        s.CastkaZaloha = num(11);
        s.SazbaDPH = text(12);
        s.SazbaDPHFinCin = text(13);
        s.TypDPH = text(14);
        s.ZpracovatDPH = q.Fields(15)->AsBoolean();
        s.DruhZaloha = text(16);
        s.UcetMDZaloha = text(17);
        s.UcetDalZaloha = text(18);
        s.DokladUctZaloha = text(19);
        rows.emplace_back(s, TLeasingRow{s.InvCislo, text(20), text(21), text(22), text(23), text(24)});
    }
    return rows;
}

// Returns the first reason found, or an empty string when the run may start. A missing accounting
// module is not returned as a reason but thrown by AssetAccounting or AssetLedger.
QString AssetPostingRefusal(TdmJ &dm, const QString &rada, const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Období pro zaúčtování není zadáno platnými daty.");
    // With IsJU the series is not checked at all. Otherwise an empty one is caught first, so that
    // it gets its own message and is not looked up.
    if (!dm.Company().IsJU() && rada.isEmpty())
        return QStringLiteral("Chybná dokladová řada pro zaúčtování majetku: řada není zadána. Zadejte řadu agendy "
                              "Interní doklady v parametrech pro zpracování majetku v Nastavení firmy, část Majetek.");
    if (!dm.Company().IsJU() && !IsRadaIntDokl(AssetLedger(dm), rada))
        return QStringLiteral("Chybná dokladová řada %1 pro zaúčtování majetku: řada nepatří agendě Interní doklady. "
                              "Opravte ji v parametrech pro zpracování majetku v Nastavení firmy, část Majetek.")
            .arg(rada);
    if (const QString editing = AssetTablesInEdit(dm); !editing.isEmpty())
        return editing;
    // The run creates internal documents, so neither their header nor their detail table may hold
    // an unsaved record.
    TdmC &accounting = AssetAccounting(dm);
    if (IsEditing(*accounting.taIntDokl) || IsEditing(*accounting.taIntDoklSD))
        return QStringLiteral("V agendě Interní doklady není uložen záznam. Nejprve jej uložte.");
    return QString();
}

bool ZauctovatMajetek(TdmJ &dm, const QString &rada, TAssetPostingRun &run)
{
    bool ok = true;
    for (const TApPassDef &def : kApMajetekPasses)
        ok = apPass(dm, def, rada, run, false) && ok;
    return ok;
}

// Each pass has its own mark, so one small asset can give several documents in a run. Placement
// and write-off both go by DatumZarazeni, so a row with both pairs of accounts filled is posted
// twice, once per event.
bool ZauctovatDrobMaj(TdmJ &dm, const QString &rada, TAssetPostingRun &run)
{
    bool ok = true;
    for (const TApPassDef &def : kApDrobMajPasses)
        ok = apPass(dm, def, rada, run, true) && ok;
    return ok;
}

bool ZauctovatLeasing(TdmJ &dm, const QString &rada, TAssetPostingRun &run)
{
    bool ok = true;
    for (const auto &[s, leasing] : ReadLeasingInstalments(dm, run.From, run.To, "DokladUct")) {
        // Counts the instalment once although it can give two documents: an instalment posted with
        // its advance adds 1 to Total and 2 to Posted.
        ++run.Total;
        const QString invCislo = s.InvCislo;
        const auto recount = [&dm, invCislo] { RecalcLeasingTotals(dm, invCislo); };
        // Left at its defaults when the instalment has ZpracovatDPH off.
        TDphKDatu rates;
        if (s.ZpracovatDPH)
            FindDphKDatu(s.Datum, rates);
        TAssetMark mark;
        mark.Table = dm.taSplatKal;
        mark.Key = {{"InvCislo", s.InvCislo}, {"PorCislo", s.PorCislo}};
        mark.Unposted = "COALESCE(DokladUct, '') = ''";
        mark.DokladColumn = "DokladUct";
        mark.Values = {{"DatumUct", s.Datum}};
        ok = apPost(dm, LeasingInstalmentDocument(s, leasing, rates, rada), mark, recount, run) && ok;
        // an advance settled by an earlier run (whose instalment failed then) is not settled again
        if (s.DokladUctZaloha.isEmpty()) {
            // The mark is used again with the same key and date; only the condition and the target
            // column change. This is a second unit of work, so the advance can be stored even when
            // the instalment was refused.
            mark.Unposted = "COALESCE(DokladUctZaloha, '') = ''";
            mark.DokladColumn = "DokladUctZaloha";
            ok = apPost(dm, LeasingAdvanceDocument(s, leasing, rada), mark, recount, run) && ok;
        }
        apStep(run);
    }

    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT n.InvCislo, n.Datum, n.Castka, n.Druh, n.UcetMD, n.UcetDal, l.Firma, "
                            "l.SmlouvaVarSym, l.Stredisko, l.Vykon, l.Zakazka FROM %1 n JOIN %2 l ON l.InvCislo = n.InvCislo "
                            "WHERE n.Datum >= :od AND n.Datum <= :do AND COALESCE(n.DokladUct, '') = '' "
                            "ORDER BY n.InvCislo, n.Datum")
                 .arg(GetSqlTableName(*dm.taDanNakl), GetSqlTableName(*dm.taLeasing)));
    q.ParamByName(QStringLiteral("od")) = run.From;
    q.ParamByName(QStringLiteral("do")) = run.To;
    // Collected first and posted afterwards, because posting writes into the table being read.
    std::vector<std::pair<TDanNaklRow, TLeasingRow>> costs;
    for (q.Open(); !q.Eof(); q.Next()) {
        const auto text = [&q](int i) { return q.Fields(i)->AsString(); };
        // Columns 0 to 5 make the cost row; the leasing row takes column 0 again and then 6 to 10.
        costs.emplace_back(TDanNaklRow{text(0), apDate(q, 1), q.Fields(2)->AsFloat(), text(3), text(4), text(5)},
                           TLeasingRow{text(0), text(6), text(7), text(8), text(9), text(10)});
    }
    q.Close();
    for (const auto &[n, leasing] : costs) {
        ++run.Total;
        TAssetMark mark;
        mark.Table = dm.taDanNakl;
        // A cost row is identified by its date within the asset, so the date is a key here and
        // also the value written to DatumUplatneni.
        mark.Key = {{"InvCislo", n.InvCislo}, {"Datum", n.Datum}};
        mark.Unposted = "COALESCE(DokladUct, '') = ''";
        mark.DokladColumn = "DokladUct";
        mark.Values = {{"DatumUplatneni", n.Datum}};
        const QString invCislo = n.InvCislo;
        ok = apPost(dm, LeasingTaxCostDocument(n, leasing, rada), mark, [&dm, invCislo] { RecalcLeasingTotals(dm, invCislo); },
                    run) &&
             ok;
        apStep(run);
    }
    return ok;
}

// Returns false when at least one event was refused and throws when the run may not start. A
// database failure also leaves as an exception and ends the run; documents committed before it
// stay, as each has its own unit.
bool RunZauctovaniMajetku(TdmJ &dm, const QString &radaMajetek, const QString &radaDrobMaj, const QString &radaLeasing,
                          TAssetPostingRun &run)
{
    // All three series are checked before anything is posted, so a wrong leasing series cannot
    // stop the run after the assets are done.
    for (const QString &rada : {radaMajetek, radaDrobMaj, radaLeasing})
        if (const QString refusal = AssetPostingRefusal(dm, rada, run.From, run.To); !refusal.isEmpty())
            throw Exception(refusal);
    // The counters start anew, while the protocol is appended to whatever the caller already has
    // in it.
    run.Total = 0;
    run.Posted = 0;
    run.Errors = 0;
    run.Protocol << QStringLiteral("Protokol o zaúčtování majetku") << QString();
    bool ok = ZauctovatMajetek(dm, radaMajetek, run);
    // Total runs on through the three registers, so once one has had a row, an empty line also
    // follows each later one.
    if (run.Total > 0)
        run.Protocol << QString();
    ok = ZauctovatDrobMaj(dm, radaDrobMaj, run) && ok;
    if (run.Total > 0)
        run.Protocol << QString();
    ok = ZauctovatLeasing(dm, radaLeasing, run) && ok;
    if (run.Total > 0)
        run.Protocol << QString();
    // A count of zero is left out, so a run that found nothing ends with the heading alone.
    if (run.Posted > 0)
        run.Protocol << QStringLiteral("Počet zaúčtovaných záznamů: %1").arg(run.Posted);
    if (run.Errors > 0)
        run.Protocol << QStringLiteral("Počet nezaúčtovaných záznamů z důvodu chyby: %1").arg(run.Errors);
    return ok;
}

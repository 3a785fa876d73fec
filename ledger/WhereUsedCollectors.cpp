/*
 * Searches the tables of the accounting and ledger modules for a code and lists the places that
 * hold it. Each collector describes its places as a table, the fields to compare and a display
 * name; collect then runs one small query per place, in the order given, and keeps the names that
 * hit. RegisterWhereUsedCollectors wraps the collectors as lookups and puts them in the slots that
 * the guards of WhereUsed.cpp ask. The order of the places is therefore the order of names in the
 * user's message.
 */
#include "ledger/WhereUsedCollectors.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

// One place to look: a table reference inside SQL, the fields that may hold the code, and the name
// the guard's message gives the place.
struct TPlace
{
    // Goes into the SQL text as it is, unlike the fields, which are quoted; place() fills it
    // through GetSqlTableName.
    QString TableRef;
    // Needs at least one entry, since an empty list would leave the WHERE without a condition.
    QStringList Fields;
    // Two places may share a name; collect then reports it once.
    QString Name;
};

// One matching row is enough, so the query selects a constant and takes a single step. For the
// fields UcetMD and UcetD the condition becomes "UcetMD = ? OR UcetD = ?", with the names quoted
// and the code bound twice.
bool holds(TDatabase &db, const TPlace &place, const QString &code)
{
    QStringList terms;
    QVariantList params;
    for (const QString &field : place.Fields) {
        terms << QuoteIdentifier(field) + QStringLiteral(" = ?");
        // One value for each question mark, added in step with the terms so that their numbers
        // agree.
        params << code;
    }
    TSqlStatement select(
        db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(place.TableRef, terms.join(QStringLiteral(" OR "))));
    select.bindAll(params);
    return select.step();
}

bool collect(TDatabase &db, const QList<TPlace> &places, const QString &code, QStringList &list)
{
    // Names left from an earlier call would make the contains test below skip places that were
    // never searched. That test comes before the query, so once a name is listed, later places
    // with the same name cost no query.
    list.clear();
    for (const TPlace &place : places)
        if (!list.contains(place.Name) && holds(db, place, code))
            list << place.Name;
    return !list.isEmpty();
}

TPlace place(TTable *table, QStringList fields, const QString &name)
{
    return {GetSqlTableName(*table), std::move(fields), name};
}

// Turns a missing connection into an exception that names the module, so the collectors can work
// with a reference and need no null test of their own.
TDatabase &databaseOf(TdmAbsS &dm)
{
    if (!dm.dbS())
        throw Exception(QStringLiteral("Datový modul %1 není připojen k datům firmy.").arg(dm.ClassName()));
    return *dm.dbS();
}

// The debit and credit account fields; a hit on either side counts as use.
const QStringList kUcty{QStringLiteral("UcetMD"), QStringLiteral("UcetD")};

// All fields of the settings record share this one name, so the message points to the page and not
// to the single field.
QString settingsName(TdmL &dm)
{
    return QStringLiteral("Nastavení") + QLatin1Char(' ') + dm.TextSubjektu;
}

} // namespace

// The series is looked for in the document tables themselves. Receivables and payables keep it in
// DoklSRada, the other places here in DoklRada, hence the separate field list.
bool CollectRadaUseC(TdmC &dm, const QString &rada, QStringList &list)
{
    TdmL &l = dm.dmL();
    const QStringList rady{QStringLiteral("DoklRada")};
    return collect(databaseOf(dm),
                   {place(dm.taPokladna, rady, l.TextPokladna),
                    place(dm.taBanka, rady, QStringLiteral("Bankovní výpisy")),
                    place(dm.taPZ, {QStringLiteral("DoklSRada")}, l.TextPZ),
                    place(dm.taIntDokl, rady, QStringLiteral("Interní doklady")),
                    place(dm.taUzavOp, rady, QStringLiteral("Uzávěrkové operace")),
                    place(dm.taPrevPrik, rady, QStringLiteral("Příkazy k úhradě"))},
                   rada, list);
}

// For bank statements the kind is looked for in taBankaP, while CollectRadaUseC looks for the
// series in taBanka. The journal is searched too, so a kind found only there still counts as used.
bool CollectDruhUseC(TdmC &dm, const QString &druh, QStringList &list)
{
    TdmL &l = dm.dmL();
    const QStringList druhy{QStringLiteral("Druh")};
    return collect(databaseOf(dm),
                   {place(dm.taPokladna, druhy, l.TextPokladna),
                    place(dm.taBankaP, druhy, QStringLiteral("Bankovní výpisy")), place(dm.taPZ, druhy, l.TextPZ),
                    place(dm.taDenik, druhy, l.TextDenik),
                    place(dm.taIntDokl, druhy, QStringLiteral("Interní doklady"))},
                   druh, list);
}

bool CollectSloupecUseC(TdmC &dm, const QString &sloupec, QStringList &list)
{
    TdmL &l = dm.dmL();
    const QStringList sloupce{QStringLiteral("Sloupec")};
    return collect(
        databaseOf(dm),
        {place(dm.taPokladna, sloupce, l.TextPokladna), place(dm.taBankaP, sloupce, QStringLiteral("Bankovní výpisy")),
         place(dm.taDenik, sloupce, l.TextDenik), place(dm.taIntDokl, sloupce, QStringLiteral("Interní doklady"))},
        sloupec, list);
}

// Each place is searched on both account sides through kUcty. The comparison is exact: asking for
// 221 does not find a document posted to 221001.
bool CollectUcetUseC(TdmC &dm, const QString &ucet, QStringList &list)
{
    TdmL &l = dm.dmL();
    return collect(databaseOf(dm),
                   {place(dm.taPokladna, kUcty, l.TextPokladna),
                    place(dm.taBankaP, kUcty, QStringLiteral("Bankovní výpisy")),
                    place(dm.taIntDokl, kUcty, QStringLiteral("Interní doklady")), place(dm.taPZ, kUcty, l.TextPZ),
                    place(dm.taDenik, kUcty, l.TextDenik)},
                   ucet, list);
}

// Cash and internal documents are each searched in two tables under one name. If taPokladna
// already holds the firm, taPokladnaSD is not queried; if it does not, a hit in the second table
// gives the same name.
bool CollectFirmaUseC(TdmC &dm, const QString &firma, QStringList &list)
{
    TdmL &l = dm.dmL();
    const QStringList firmy{QStringLiteral("Firma")};
    return collect(databaseOf(dm),
                   {place(dm.taPokladna, firmy, l.TextPokladna), place(dm.taPokladnaSD, firmy, l.TextPokladna),
                    place(dm.taBankaP, firmy, QStringLiteral("Bankovní výpisy")), place(dm.taPZ, firmy, l.TextPZ),
                    place(dm.taIntDokl, firmy, QStringLiteral("Interní doklady")),
                    place(dm.taIntDoklSD, firmy, QStringLiteral("Interní doklady")),
                    place(dm.taPrevPrikP, firmy, QStringLiteral("Příkazy k úhradě")),
                    place(dm.taDenik, firmy, l.TextDenik)},
                   firma, list);
}

// Six fields of one settings record may hold the kind, so this is a single query with six terms
// and the code bound six times.
bool CollectDruhUseL(TdmL &dm, const QString &druh, QStringList &list)
{
    return collect(databaseOf(dm),
                   {place(dm.taFirma,
                          {QStringLiteral("DruhPS"), QStringLiteral("DruhProPostPoplatky"), QStringLiteral("DruhFAP"),
                           QStringLiteral("DruhFAV"), QStringLiteral("DruhZFAP"), QStringLiteral("DruhZFAV")},
                          settingsName(dm))},
                   druh, list);
}

bool CollectSloupecUseL(TdmL &dm, const QString &sloupec, QStringList &list)
{
    return collect(databaseOf(dm), {place(dm.taDruhy, {QStringLiteral("Sloupec")}, dm.TextDruhy)}, sloupec, list);
}

// Filler1 and Filler2 belong in the list despite their names: LoadUctyZaloh reads settings fields
// so named as the VAT accounts of advances. A new settings field that holds an account has to be
// added here, or the guard will not see it.
bool CollectUcetUseL(TdmL &dm, const QString &ucet, QStringList &list)
{
    return collect(
        databaseOf(dm),
        {place(dm.taFirma,
               {QStringLiteral("UcetNedoplatkuVynosy"), QStringLiteral("UcetNedoplatkuNaklady"),
                QStringLiteral("UcetKurzRozVynosy"), QStringLiteral("UcetKurzRozNaklady"),
                QStringLiteral("UcetZalohyPrijate"), QStringLiteral("UcetZalohyPoskytnute"), QStringLiteral("Filler1"),
                QStringLiteral("Filler2"), QStringLiteral("UcetZiskuAZtrat"), QStringLiteral("UcetKonecnyRozvazny"),
                QStringLiteral("UcetPocatecniRozvazny"), QStringLiteral("UcetHV")},
               settingsName(dm)),
         place(dm.taDoklRady, {QStringLiteral("Ucet")}, QStringLiteral("Dokladové řady")),
         place(dm.taDruhy, kUcty, dm.TextDruhy),
         place(dm.taSDph, {QStringLiteral("UcetDPHz"), QStringLiteral("UcetDPHs")}, QStringLiteral("Skupiny DPH"))},
        ucet, list);
}

// The module function is copied into each lookup and called when the lookup runs, not at
// registration. The module may therefore be opened or replaced later, but the function must still
// be able to find it whenever a guard asks.
void RegisterWhereUsedCollectors(std::function<TdmC &()> module)
{
    using CollectC = bool (*)(TdmC &, const QString &, QStringList &);
    using CollectL = bool (*)(TdmL &, const QString &, QStringList &);
    // The function pointer type of the parameter fixes the expected signature, so a collector of
    // the ledger module passed to onC does not compile.
    const auto onC = [module](CollectC collector) {
        return [module, collector](const QString &code, QStringList &list) { return collector(module(), code, list); };
    };
    // The ledger module is reached through the accounting module on each call, so one module
    // function serves both kinds of collector.
    const auto onL = [module](CollectL collector) {
        return [module, collector](const QString &code, QStringList &list) {
            return collector(module().dmL(), code, list);
        };
    };
    // The slot names must match those in the ...UseSlots lists letter for letter; a mismatch shows
    // up only when a guard throws for an unfilled slot.
    RegisterWhereUsedLookup(QStringLiteral("CollectRadaUseC"), onC(CollectRadaUseC));
    RegisterWhereUsedLookup(QStringLiteral("CollectDruhUseC"), onC(CollectDruhUseC));
    RegisterWhereUsedLookup(QStringLiteral("CollectSloupecUseC"), onC(CollectSloupecUseC));
    RegisterWhereUsedLookup(QStringLiteral("CollectUcetUseC"), onC(CollectUcetUseC));
    RegisterWhereUsedLookup(QStringLiteral("CollectFirmaUseC"), onC(CollectFirmaUseC));
    RegisterWhereUsedLookup(QStringLiteral("CollectDruhUseL"), onL(CollectDruhUseL));
    RegisterWhereUsedLookup(QStringLiteral("CollectSloupecUseL"), onL(CollectSloupecUseL));
    RegisterWhereUsedLookup(QStringLiteral("CollectUcetUseL"), onL(CollectUcetUseL));
}

void UnregisterWhereUsedCollectors()
{
    // Goes by the guards' own lists, which also hold slots ending in S and M that
    // RegisterWhereUsedCollectors does not fill. Afterwards CollectUse throws for these slots
    // until they are registered again.
    for (const QStringList &slots : {RadaUseSlots(), DruhUseSlots(), SloupecUseSlots(), UcetUseSlots(), FirmaUseSlots()})
        for (const QString &slot : slots)
            UnregisterWhereUsedLookup(slot);
}

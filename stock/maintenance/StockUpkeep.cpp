/*
 * Rebuilds the stock module's derived figures from its stored documents and, when asked, checks
 * the records afterwards. RunStockUpkeep drives everything as a chain of passes that share one
 * TStockUpkeep, and each pass puts its findings in the lists it is handed. The rebuilding passes
 * run in three units of work: reservations and blockings, then stock-operation headers, then
 * movements with the card quantities and stock price drawn from them. A pass that fails loses its
 * whole unit and keeps the later units from starting, while units already committed stay. The
 * order matters, because later passes read what earlier ones stored.
 */
#include "stock/maintenance/StockUpkeep.h"
#include "stock/maintenance/SklOperMovements.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceItemChecks.h"
#include "stock/invoices/posting/InvoiceBatch.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/StockLookups.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderReservations.h"
#include "stock/orders/OrderStateRecount.h"
#include "stock/reservations/InvoiceReservations.h"
#include "stock/reservations/Reservations.h"
#include "stock/rules/MovingAverage.h"
#include "stock/rules/PriceListCards.h"
#include "stock/rules/StockLists.h"

#include "ledger/DocumentRowRules.h"

#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/maintenance/TCheckPasses.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <algorithm>
#include <memory>

namespace {

// Receipts dated up to this day do not count as a last purchase or sale.
const QDate kD0(1990, 1, 1);
// The date value 0 a card's last movement takes when it has neither.
const QDate kDatumNula(1899, 12, 30);

class TStockUpkeep
{
public:
    // The database reference comes from dereferencing dm.dbS(), so the caller must have ruled out
    // null first. The object keeps references only; dm and item have to outlive it.
    TStockUpkeep(TdmS &dm, TUdrzbaItem &item)
        : dm(dm)
        , item(item)
        , db(*dm.dbS())
        , m_passes(item)
    {}

    // One pass of the item; false when it failed or was stopped. A stop asked during a rebuild undoes
    // its unit.
    bool pass(const QString &caption, const std::function<void(TCheckPassLists &)> &body)
    {
        return m_passes.Pass(caption, body);
    }
    void total(int count) { m_passes.Total(count); }
    void step() { m_passes.Step(); }

    // The SQL name goes into statement text, while values are bound as parameters. The dataset
    // pointer is dereferenced, so it must not be null.
    QString table(TFTable *t) const { return GetSqlTableName(*t); }
    // Counts the rows in the database, so the position of the live table's cursor neither matters
    // nor changes.
    int count(TFTable *t) { return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(t))).toInt(); }
    bool cardExists(const QString &sklad, const QString &polozka)
    {
        // A card is identified by warehouse and item together; the same item code in another
        // warehouse is another card.
        return RowExists(*dm.taCenik, {QStringLiteral("Sklad"), QStringLiteral("PolozkaSkladu")}, {sklad, polozka});
    }

    TdmS &dm;
    TUdrzbaItem &item;
    TDatabase &db;

private:
    TCheckPasses m_passes;
};

// Reservation rows and the card figures they feed, rebuilt: emptied, then the blockings of open issued
// invoices and the reservations of orders written through the reservation rules.
void nulujSoucty(TStockUpkeep &u)
{
    u.total(1);
    // Rows go whichever document wrote them, so this pass leaves a gap that both blokaceVF and
    // rezervaceObjednavek must fill before the unit is committed.
    u.db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(u.table(u.dm.taCenikR)));
    // There is no WHERE, so a card that no open document refers to any more ends at zero instead
    // of keeping its old figure.
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Blokace = 0, Rezervace = 0, Objednano = 0").arg(u.table(u.dm.taCenik)));
    u.step();
}

void blokaceVF(TStockUpkeep &u, TCheckPassLists &lists)
{
    TdmS &dm = u.dm;
    TQuery h(&u.db);
    // The whole row is selected because the query itself is handed to RezervaceVydanePolozky along
    // with the item query.
    h.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE PocetPolozek > 0 ORDER BY DoklSRada, DoklSCislo")
                 .arg(u.table(dm.taVydaneFaktH)));
    h.Open();
    u.total(u.count(dm.taVydaneFaktH));
    TQuery p(&u.db);
    p.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                 .arg(u.table(dm.taVydaneFaktP)));
    for (; !h.Eof(); h.Next()) {
        const QString rada = h.FieldByName(QStringLiteral("DoklSRada"))->AsString();
        const QString cislo = h.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
        QString skladRada, skladCislo;
        // An invoice blocks stock only while three things hold: its type passes IsTypDokladuFDJ,
        // it is not closed, and its DokladSkladu finds no stock operation. Once that operation
        // exists, the invoice is left out here. The series and number the look-up returns are not
        // used.
        const bool blokuje = IsTypDokladuFDJ(h.FieldByName(QStringLiteral("TypDokladu"))->AsString()) &&
                             !h.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean() &&
                             !FindSklOperDoklad(dm, h.FieldByName(QStringLiteral("DokladSkladu"))->AsString(),
                                                skladRada, skladCislo);
        if (blokuje) {
            // One item query serves all the invoices, so it is closed before the next invoice's
            // series and number are set and it is opened again.
            p.Close();
            p.ParamByName(QStringLiteral("rada")) = rada;
            p.ParamByName(QStringLiteral("cislo")) = cislo;
            p.Open();
            for (; !p.Eof(); p.Next()) {
                const QString polozka = p.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString();
                const QString sklad = p.FieldByName(QStringLiteral("Sklad"))->AsString();
                if (polozka.isEmpty() || !p.FieldByName(QStringLiteral("Odepsat"))->AsBoolean())
                    continue;
                // A missing card is reported and only this item is skipped; the invoice's other
                // items still get their blockings.
                if (!u.cardExists(sklad, polozka)) {
                    lists.Errors << QStringLiteral("%1: položka %2 skladu %3 není v ceníku, blokace nebyla zapsána.")
                                        .arg(h.FieldByName(QStringLiteral("DokladS"))->AsString(), polozka, sklad);
                    continue;
                }
                int klic = p.FieldByName(QStringLiteral("KlicSklad"))->AsInteger();
                if (klic == 0) {
                    // an item from before the key was drawn at a new record gets it now
                    klic = NextItemKey(u.db, *dm.taSklOperP, dm.Company().Lsys());
                    // The drawn key is stored in the invoice item, so the next run finds it and
                    // keeps it. The current row of p was read before this update and still holds
                    // 0, which is why klic is passed on separately.
                    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET KlicSklad = ? WHERE DoklSRada = ? AND DoklSCislo = ? "
                                                "AND Klic = ?")
                                     .arg(u.table(dm.taVydaneFaktP)),
                                 {klic, rada, cislo, p.FieldByName(QStringLiteral("Klic"))->AsInteger()});
                }
                WriteRezervacePolozky(dm, RezervaceVydanePolozky(h, p, klic));
            }
        }
        // Stepped for each invoice read, including those that block nothing.
        u.step();
    }
}

void rezervaceObjednavek(TStockUpkeep &u)
{
    TdmS &dm = u.dm;
    TQuery h(&u.db);
    h.SetSQL(QStringLiteral("SELECT DoklSRada, DoklSCislo FROM %1 WHERE PocetPolozek > 0 ORDER BY DoklSRada, DoklSCislo")
                 .arg(u.table(dm.taObjH)));
    h.Open();
    u.total(u.count(dm.taObjH));
    // The keys are collected and the query closed first, so no cursor is open over the order
    // headers while the loop below updates those same rows.
    std::vector<std::pair<QString, QString>> objednavky;
    for (; !h.Eof(); h.Next())
        objednavky.emplace_back(h.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                h.FieldByName(QStringLiteral("DoklSCislo"))->AsString());
    h.Close();
    const QString header = u.table(dm.taObjH);
    for (const auto &[rada, cislo] : objednavky) {
        // Only nulls are filled in: an order with Rezervovat null becomes true, one with false
        // stays false. This comes before the totals and the reservations, so both work on a header
        // without gaps in these flags.
        u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = COALESCE(Stornovano, ?), Rezervovat = "
                                    "COALESCE(Rezervovat, ?), CenySDPH = COALESCE(CenySDPH, ?), ZaokrDPHUp = "
                                    "COALESCE(ZaokrDPHUp, ?), Rozpracovano = COALESCE(Rozpracovano, ?) WHERE "
                                    "DoklSRada = ? AND DoklSCislo = ?")
                         .arg(header),
                     {false, true, false, false, true, rada, cislo});
        RecountStoredOrderTotals(dm, rada, cislo);
        QString error;
        // Unlike a missing card in blokaceVF, an order that cannot be reserved ends the pass. The
        // rebuild then fails as a whole, which also brings back the reservation rows and card
        // figures that nulujSoucty cleared.
        if (!ReserveOrderItems(dm, rada, cislo, error))
            throw Exception(QStringLiteral("%1%2: %3").arg(rada, cislo, error));
        u.step();
    }
}

// Posting marks of a header from its posted items in key order: each change of the journal document counts.
struct TZnackyUctovani
{
    // Stays 1 while the posted items share one journal document and goes above 1 once the document
    // changes. It counts changes along the key order, not distinct documents.
    int Zmeny = 0;
    QString Doklad;
    // The date from the last item counted, kept even when the items were posted to different
    // documents.
    QVariant Datum;
};

void writePostingMarks(TStockUpkeep &u, const QString &header, const QString &items);

void sklOperH(TStockUpkeep &u)
{
    TdmS &dm = u.dm;
    const QString header = u.table(dm.taSklOperH), items = u.table(dm.taSklOperP);
    // the headers are recounted by a few statements over all of them: one step
    u.total(1);
    // The null Odepisovat has to become true here: the movement generation picks items with
    // Odepisovat equal to true, and a null would never match, leaving the item without a movement.
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Prijem = COALESCE(Prijem, ?), PocStav = COALESCE(PocStav, ?), "
                                "Stornovano = COALESCE(Stornovano, ?), Odepisovat = COALESCE(Odepisovat, ?)")
                     .arg(items),
                 {false, false, false, true});
    // The subqueries find a header's items by series and number. Items of 2 at 50 and 3 at 10 give
    // PocetPolozek 2 and CelkemVlastni 130; a header without items gets 0 in both, the sum thanks
    // to COALESCE.
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET PocetPolozek = (SELECT COUNT(*) FROM %2 p WHERE p.DoklSRada = "
                                "%1.DoklSRada AND p.DoklSCislo = %1.DoklSCislo), CelkemVlastni = (SELECT "
                                "COALESCE(SUM(p.Mnozstvi * p.JednCena), 0) FROM %2 p WHERE p.DoklSRada = %1.DoklSRada "
                                "AND p.DoklSCislo = %1.DoklSCislo), KdyVyhotUD = KdyUskutUP, Prijem = COALESCE(Prijem, "
                                "?), Stornovano = COALESCE(Stornovano, ?), PocStav = COALESCE(PocStav, ?), "
                                "Rozpracovano = COALESCE(Rozpracovano, ?)")
                     .arg(header, items),
                 {false, false, false, true});
    QString metoda;
    // The order of the terms matters: GetMetodaSkladu fills metoda before it is compared, and it
    // is asked only in double-entry books.
    const bool metodaA = dm.Company().IsPU() && GetMetodaSkladu(dm, metoda) && metoda == u"A";
    // Every header starts as not posted. writePostingMarks therefore touches only headers that
    // have posted items, and without method A this reset is the final state.
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = 'N', DokladUctA = NULL, DatumUctA = NULL").arg(header));
    if (metodaA)
        writePostingMarks(u, header, items);
    u.step();
}

// With method A: each header's mark from its posted items in key order, each change of document counted.
void writePostingMarks(TStockUpkeep &u, const QString &header, const QString &items)
{
    // Keyed by series and number. The marks are gathered in full and the query closed before any
    // header is written.
    std::map<std::pair<QString, QString>, TZnackyUctovani> znacky;
    TQuery q(&u.db);
    q.SetSQL(QStringLiteral("SELECT DoklSRada, DoklSCislo, DokladUctA, DatumUctA FROM %1 WHERE Uctovano = :ano ORDER "
                            "BY DoklSRada, DoklSCislo, Klic")
                 .arg(items));
    q.ParamByName(QStringLiteral("ano")) = true;
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString doklad = q.FieldByName(QStringLiteral("DokladUctA"))->AsString();
        // An item marked as posted but naming no document does not count, so a header with only
        // such items keeps the mark N.
        if (doklad.isEmpty())
            continue;
        TZnackyUctovani &z = znacky[{q.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                     q.FieldByName(QStringLiteral("DoklSCislo"))->AsString()}];
        // The first item always counts. Documents D1, D1, D2 give 2 changes, and D1, D2, D1 give
        // 3, since the comparison is with the previous item only.
        if (z.Zmeny == 0 || doklad != z.Doklad)
            ++z.Zmeny;
        z.Doklad = doklad;
        z.Datum = q.FieldByName(QStringLiteral("DatumUctA"))->Value();
    }
    q.Close();
    for (const auto &[key, z] : znacky) {
        // A single document gives the mark A and its number. Several give P with a null number,
        // because no one document stands for the header, though the date is still that of the last
        // item.
        const bool jeden = z.Zmeny == 1;
        u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = ?, DokladUctA = ?, DatumUctA = ? WHERE DoklSRada = ? "
                                    "AND DoklSCislo = ?")
                         .arg(header),
                     {jeden ? QStringLiteral("A") : QStringLiteral("P"), jeden ? QVariant(z.Doklad) : QVariant(),
                      z.Datum, key.first, key.second});
    }
}

// Movements of every moving stock-operation item written anew, by a few set statements.
void generujPohyby(TStockUpkeep &u, TCheckPassLists &lists)
{
    u.total(1);
    // The old stock-operation movements are deleted and new ones inserted, so this must come
    // before stavSkladu, which sums them. An item that cannot get a movement makes the call throw
    // and so fails the pass.
    RegenerateSklOperPohyby(u.dm, lists.Errors);
    u.step();
}

// Takes a value that arrives either as a date type or as text. Null or unreadable text gives an
// invalid QDate, which the caller has to test with isValid().
QDate storedDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    // The first ten characters are the yyyy-MM-dd part; a time after them would make the parsing
    // fail.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// One grouped query over the movements, then each card with movements written by its key; a card without
// any has nothing on stock and no last dates.
// The checks of every card after its figures were recounted, each finding named by its card: errors, and
// warnings only for a card without errors, as the card's own save checks it.
void kontrolaCeniku(TStockUpkeep &u, TCheckPassLists &lists)
{
    TFTable &cenik = *u.dm.taCenik;
    // The recount writes by plain SQL past this live table, so without the refresh the checks
    // would see the old figures.
    cenik.Refresh();
    for (cenik.First(); !cenik.Eof(); cenik.Next()) {
        TCheckLists found;
        // The checks are given no card, only the data module, so they depend on the cursor that
        // this loop moves.
        if (!CheckCenikErrors(u.dm, found.Errors, nullptr))
            CheckCenikWarnings(u.dm, found.Warnings, nullptr);
        const QString prefix = QStringLiteral("Ceník sklad: ") + cenik.FieldByName(QStringLiteral("Sklad"))->AsString() +
                               QStringLiteral(" ") + QStringLiteral(" položka: ") +
                               cenik.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString() + QStringLiteral(": ");
        for (const TCheckEntry &e : found.Errors)
            lists.Errors << prefix + e.Text;
        for (const TCheckEntry &e : found.Warnings)
            lists.Warnings << prefix + e.Text;
    }
    cenik.First();
}

void stavSkladu(TStockUpkeep &u, TCheckPassLists &lists, bool checkCards)
{
    TdmS &dm = u.dm;
    const QString cenik = u.table(dm.taCenik), pohyby = u.table(dm.taPohyby);
    u.total(1);
    // The reset must come first, because the loop below reaches only cards that have movements.
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET Mnozstvi = 0, DatPosNakupu = NULL, DatPosProdeje = NULL, DatPosPohybu = ?")
                     .arg(cenik),
                 {kDatumNula});
    TQuery q(&u.db);
    // AditMnozstvi carries its sign, so movements of 10 and -4 leave a stock of 6. The sign of
    // SmerToku decides which of the two dates a movement can set. A CASE that does not match gives
    // null, which MAX passes over, so a card without such a movement gets a null date.
    q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, SUM(AditMnozstvi) AS STAV, MAX(CASE WHEN SmerToku > 0 AND "
                            "Datum > :d0 THEN Datum END) AS DATPRIJMU, MAX(CASE WHEN SmerToku < 0 AND Datum > :d1 THEN "
                            "Datum END) AS DATVYDEJE FROM %1 GROUP BY Sklad, PolozkaSkladu")
                 .arg(pohyby));
    q.ParamByName(QStringLiteral("d0")) = kD0;
    q.ParamByName(QStringLiteral("d1")) = kD0;
    q.Open();
    const QString update = QStringLiteral("UPDATE %1 SET Mnozstvi = ?, DatPosNakupu = ?, DatPosProdeje = ?, "
                                          "DatPosPohybu = ? WHERE Sklad = ? AND PolozkaSkladu = ?")
                               .arg(cenik);
    for (; !q.Eof(); q.Next()) {
        const QDate prijem = storedDate(q.Fields(3)->Value()), vydej = storedDate(q.Fields(4)->Value());
        // A missing date is replaced by kDatumNula so that the two can be compared. A receipt
        // without an issue gives the receipt's day, and with neither the result is kDatumNula
        // itself.
        const QDate posledni = std::max(prijem.isValid() ? prijem : kDatumNula, vydej.isValid() ? vydej : kDatumNula);
        // Movements whose warehouse and item have no card match no row here and change nothing.
        u.db.ExecSQL(update, {q.Fields(2)->AsFloat(), prijem.isValid() ? QVariant(prijem) : QVariant(),
                              vydej.isValid() ? QVariant(vydej) : QVariant(), posledni, q.Fields(0)->AsString(),
                              q.Fields(1)->AsString()});
    }
    q.Close();
    QStringList flags;
    QVariantList values;
    // Each name yields a term such as Prepocet = COALESCE(Prepocet, ?), and one false is added to
    // the values with it, so marks and values stay equal in number. MinMnozstvi is added
    // afterwards with a literal 0 and needs no value.
    for (const char *flag : {"Prepocet", "GenerovatPohyb", "VyrobniCisla", "Exportovat", "ZaokrNahoruZ",
                             "ZaokrNahoruMC", "AktualizacePC", "AktualizaceNC", "AktualizaceDC", "AktualDodav"}) {
        flags << QStringLiteral("%1 = COALESCE(%1, ?)").arg(QLatin1String(flag));
        values << false;
    }
    flags << QStringLiteral("MinMnozstvi = COALESCE(MinMnozstvi, 0)");
    u.db.ExecSQL(QStringLiteral("UPDATE %1 SET %2").arg(cenik, flags.join(QStringLiteral(", "))), values);
    // Placed after both updates so the checks see the new quantities, dates and filled-in flags.
    if (checkCards)
        kontrolaCeniku(u, lists);
    u.step();
}

void skladovaCena(TStockUpkeep &u, TCheckPassLists &lists)
{
    u.total(1);
    QString error;
    // A failure is listed as an error and not thrown, unlike in rezervaceObjednavek.
    if (!PrepocetSkladoveCeny(u.dm, {}, TPrepocetBeh::Udrzba, error))
        lists.Errors << error;
    u.step();
}

// --- record checks: each a walk over the module's live tables, the items following their header

using TRecordCheck = std::function<void(TCheckLists &)>;

// Both callbacks receive only a list to fill, so what they check is the current row of the live
// tables. The walk has to position the header, and then the item, before calling them.
void kontrolaDokladu(TStockUpkeep &u, TCheckPassLists &lists, TFTable &header, TFTable &items,
                     const TRecordCheck &checkHeader, const TRecordCheck &checkItem)
{
    // Closed tables raise an error, so a check that could not run is not mistaken for one that
    // found nothing.
    if (!header.Active() || !items.Active())
        throw Exception(QStringLiteral("Tabulky dokladů nejsou otevřené, kontrola neproběhla."));
    u.total(u.count(&header));
    header.First();
    for (; !header.Eof(); header.Next()) {
        const QString doklad = header.FieldByName(QStringLiteral("DokladS"))->AsString();
        TCheckLists found;
        checkHeader(found);
        const auto add = [&lists](const TCheckLists &found, const QString &prefix) {
            for (const TCheckEntry &e : found.Errors)
                lists.Errors << prefix + e.Text;
            for (const TCheckEntry &e : found.Warnings)
                lists.Warnings << prefix + e.Text;
        };
        add(found, doklad + QStringLiteral(": "));
        int poradi = 0;
        for (items.First(); !items.Eof(); items.Next()) {
            TCheckLists polozka;
            checkItem(polozka);
            // The number counts from 1 in the order the item table gives its rows, and restarts
            // for each document.
            add(polozka, QStringLiteral("%1 položka(%2): ").arg(doklad).arg(++poradi));
        }
        u.step();
    }
    // Leaves the live table on its first record instead of past the end.
    header.First();
}

void kontrolaPohybuDoMinusu(TStockUpkeep &u, TCheckPassLists &lists)
{
    TQuery q(&u.db);
    // The stock-operation movements are inserted with AktStavSkl at 0, so this test says something
    // only after the recounts have run. A stock of exactly zero is not reported.
    q.SetSQL(QStringLiteral("SELECT Datum, Doklad, Sklad, PolozkaSkladu FROM %1 WHERE AktStavSkl < 0 ORDER BY Klic")
                 .arg(u.table(u.dm.taPohyby)));
    q.Open();
    u.total(u.count(u.dm.taPohyby));
    for (; !q.Eof(); q.Next())
        lists.Errors << QStringLiteral("%1 %2 %3 %4: Pohybem klesl stav skladu do mínusu")
                            .arg(q.FieldByName(QStringLiteral("Datum"))->AsDateTime().date().toString(
                                     QStringLiteral("d.M.yyyy")),
                                 q.FieldByName(QStringLiteral("Doklad"))->AsString(),
                                 q.FieldByName(QStringLiteral("Sklad"))->AsString(),
                                 q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString());
    u.step();
}

void kontroly(TStockUpkeep &u)
{
    // The results of the passes are ignored, so a failed check does not keep the next one from
    // being called.
    TdmS &dm = u.dm;
    u.pass(QStringLiteral("Kontroly objednávek"), [&](TCheckPassLists &lists) {
        kontrolaDokladu(
            u, lists, *dm.taObjH, *dm.taObjP,
            [&](TCheckLists &l) {
                // A true result means errors were found, and then the warnings are not looked for.
                // The order items and the stock operations below follow the same pattern.
                if (!CheckObjHErrors(dm, l.Errors, nullptr))
                    CheckObjHWarnings(dm, l.Warnings, nullptr);
            },
            [&](TCheckLists &l) {
                if (!CheckObjPErrors(dm, l.Errors, nullptr))
                    CheckObjPWarnings(dm, l.Warnings, nullptr);
            });
    });
    u.pass(QStringLiteral("Kontroly skladových operací"), [&](TCheckPassLists &lists) {
        kontrolaDokladu(
            u, lists, *dm.taSklOperH, *dm.taSklOperP,
            [&](TCheckLists &l) {
                if (!CheckSklOperHErrors(dm, l.Errors, nullptr))
                    CheckSklOperHWarnings(dm, l.Warnings, nullptr);
            },
            [&](TCheckLists &l) {
                if (!CheckSklOperPErrors(dm, l.Errors, nullptr))
                    CheckSklOperPWarnings(dm, l.Warnings, nullptr);
            });
    });
    // Both sides of the invoices go through the same walk, told apart by the side passed to the
    // checks. The names from the structured binding are captured by explicit copies, since a plain
    // reference capture of them is not accepted by every C++ standard.
    for (const auto &[caption, side, header, items] :
         {std::tuple{"Kontroly vydaných faktur", TInvoiceSide::Issued, dm.taVydaneFaktH, dm.taVydaneFaktP},
          std::tuple{"Kontroly přijatých faktur", TInvoiceSide::Received, dm.taPrijateFaktH, dm.taPrijateFaktP}})
        u.pass(QString::fromUtf8(caption), [&, side = side, header = header, items = items](TCheckPassLists &lists) {
            kontrolaDokladu(
                u, lists, *header, *items, [&](TCheckLists &l) { CheckInvoiceHeader(dm, side, l, nullptr); },
                [&](TCheckLists &l) { CheckInvoiceItem(dm, side, l, nullptr); });
        });
    u.pass(QStringLiteral("Kontroly pohybů do mínusu"),
           [&](TCheckPassLists &lists) { kontrolaPohybuDoMinusu(u, lists); });
}

// The module's tables show what the run wrote.
void refreshTables(TdmS &dm)
{
    // Tables that are null, closed or in the middle of an edit are passed over. The issued invoice
    // items are in the list because blokaceVF may have stored new keys in them.
    for (TFTable *t : {dm.taCenik, dm.taCenikR, dm.taPohyby, dm.taSklOperH, dm.taObjH, dm.taVydaneFaktP})
        if (t && t->Active() && t->State() == dsBrowse)
            t->Refresh();
}

} // namespace

void RunStockUpkeep(TdmS &dm, TUdrzbaItem &item, const TStockUpkeepOptions &options)
{
    // Without a database or an open price list the run ends before any pass starts. This also
    // guards the dereference in the TStockUpkeep constructor.
    if (!dm.dbS() || !dm.taCenik || !dm.taCenik->Active())
        return;
    TStockUpkeep u(dm, item);
    // The rebuilds write around the module's tables: a record someone is editing there must be saved first.
    if (!u.pass(QStringLiteral("Inicializace údržby skladu"), [&](TCheckPassLists &) {
            u.total(1);
            if (CheckUnsavedLists(dm))
                throw Exception(QStringLiteral("Některý seznam skladu má neuložený záznam, údržba skladu neproběhla."));
            u.step();
        }))
        return;
    // Runs its steps in one unit of work, for passes that make sense only together: cards zeroed
    // by the first step must not be committed unless the following steps have refilled them.
    // Returning early leaves the scope without Commit.
    const auto rebuild = [&](const std::vector<std::pair<QString, std::function<void(TCheckPassLists &)>>> &steps) {
        TUnitOfWork unit(u.db);
        for (const auto &[caption, body] : steps)
            if (!u.pass(caption, body))
                return false; // the unit is undone with everything its passes wrote
        unit.Commit();
        return true;
    };
    bool ok = rebuild({
        {QStringLiteral("Nulování součtů blokací a rezervací a objednávek"), [&](TCheckPassLists &) { nulujSoucty(u); }},
        {QStringLiteral("Nápočet blokovaných položek ve vydaných fakturách"),
         [&](TCheckPassLists &lists) { blokaceVF(u, lists); }},
        {QStringLiteral("Nápočet položek do hlaviček objednávek"), [&](TCheckPassLists &) { rezervaceObjednavek(u); }},
    });
    // A unit of its own, so the reservations committed before it survive if this one fails.
    ok = ok && rebuild({{QStringLiteral("Nápočet položek do hlaviček skladových operací"),
                         [&](TCheckPassLists &) { sklOperH(u); }}});
    // The three steps build on each other: movements are generated, quantities are summed from
    // them, and the stock price is recomputed last. A failure in any of them restores the previous
    // movements as well.
    ok = ok && rebuild({
                   {QStringLiteral("Generování pohybů ze skladových operací"),
                    [&](TCheckPassLists &lists) { generujPohyby(u, lists); }},
                   {QStringLiteral("Přepočet stavu skladu z pohybů"),
                    [&](TCheckPassLists &lists) { stavSkladu(u, lists, options.CheckRecords); }},
                   {QStringLiteral("Přepočet skladové ceny"), [&](TCheckPassLists &lists) { skladovaCena(u, lists); }},
               });
    refreshTables(dm);
    // The invoices are recalculated only after all three units were committed and while the item's
    // status is still good. Reposting needs both the option and double-entry books; otherwise the
    // call is made with false.
    if (ok && item.IsStatusOk())
        RecalcAndRepostInvoices(dm, item, options.Repost && dm.Company().IsPU());
    // Comes after the invoice recalculation, so the checks look at the final figures.
    if (ok && options.CheckRecords)
        kontroly(u);
    // Runs even when a rebuild failed. The tables are refreshed a second time because the invoice
    // recalculation comes after the first refresh.
    u.pass(QStringLiteral("Ukončení údržby skladu"), [&](TCheckPassLists &) {
        u.total(1);
        refreshTables(dm);
        u.step();
    });
}

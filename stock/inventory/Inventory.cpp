/*
 * Makes the inventory documents of a day from the stock state of one warehouse or all of them. The
 * state is read and put into the work tables first, and negative stock then has to be accepted
 * before anything else happens. Within one unit of work a header is created, an item is appended
 * for each card, and the sums are stored once the document's last item is in. Exceptions from the
 * helpers end the unit before its commit and come back to the caller as the error text. Open
 * tables are refreshed after that, whatever the outcome was.
 */
#include "stock/inventory/Inventory.h"

#include "stock/yearend/StockState.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/operations/StockLookups.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

// A document's designation in its two parts, as the items and the total's UPDATE need them apart.
struct TInventoryDocument
{
    QString Rada, Cislo;
};

// A refused header throws, so the surrounding unit of work is left without a commit.
TInventoryDocument createInventoryHeader(TdmS &dm, const TInventuraZadani &z, const QString &sklad)
{
    TNovaSklOperH novy;
    novy.Rada = z.DoklRada;
    novy.Datum = z.Datum;
    // The text speaks of all warehouses only when one document covers them; with a document per
    // warehouse each header names its own.
    novy.Text = InventuraText(z.VsechnySklady && !z.DokladZaSklad, sklad, z.Datum);
    QString doklad, message;
    if (!CreateSklOperH(dm, novy, doklad, message))
        throw Exception(QStringLiteral("Hlavičku inventury nelze zapsat: %1").arg(message));
    // CreateSklOperH gives the designation whole, so the number is what follows the series: with
    // series "INV", "INV0012" leaves "0012".
    return {z.DoklRada, doklad.mid(z.DoklRada.size())};
}

void appendInventoryItem(TdmS &dm, TTable &items, const TInventoryDocument &d, const TStavKarty &k, bool ucty)
{
    TdmLsys *lsys = dm.Company().Lsys();
    const int klic = NextItemKey(*dm.dbS(), *dm.taSklOperP, lsys);
    const int klicSkladP = NextItemKey(*dm.dbS(), *dm.taSklOperP, lsys);
    items.Append();
    // Null values and empty strings are stored as NULL, while zero and false are written as they
    // are.
    const auto set = [&items](const char *name, const QVariant &value) {
        TField *f = items.FieldByName(QLatin1String(name));
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            f->Clear();
        else
            f->SetValue(value);
    };
    try {
        set("DoklSRada", d.Rada);
        set("DoklSCislo", d.Cislo);
        set("Klic", klic);
        set("KlicSkladP", klicSkladP);
        set("Sklad", k.Sklad);
        set("PolozkaSkladu", k.PolozkaSkladu);
        set("Text", k.Nazev);
        set("JednCena", k.SkladovaCena);
        set("PCMnozstvi", k.Mnozstvi);
        set("Jednotka", k.Jednotka);
        set("TypPolozky", k.TypPolozky);
        // The card's account goes into the item only under stock method A; otherwise UcetMD is not
        // set.
        if (ucty)
            set("UcetMD", k.Ucet);
        set("Inventura", true);
        set("ZaklJednVJedn", 1);
        set("Prevod", false);
        set("Prijem", false);
        set("PocStav", false);
        set("AditMnozstvi", 0);
        set("Celkem", 0);
        set("Odepisovat", true);
        set("Stornovano", false);
        set("Uctovano", false);
        set("Zmeneno", QDateTime::currentDateTime());
        set("UID", dm.Context().UserId());
        items.Post();
    } catch (...) {
        // Takes the table out of the half-filled append before the exception goes on to
        // VytvorInventuru.
        items.Cancel();
        throw;
    }
}

// Serves only the progress step. It is at least 1, because a header is made even when there are no
// cards.
int inventoryDocumentCount(const TInventuraZadani &z, const TStavSkladu &stav)
{
    if (!z.VsechnySklady || !z.DokladZaSklad)
        return 1;
    QStringList sklady;
    for (const TStavKarty &k : stav.Karty)
        if (!sklady.contains(k.Sklad))
            sklady << k.Sklad;
    return std::max<int>(1, static_cast<int>(sklady.size()));
}

// Rounded steps may pass the end: six documents give steps of 17 and a sum of 102, shown as 100.
void inventoryReport(const std::function<void(int)> &to, int percent)
{
    if (to)
        to(std::min(percent, 100));
}

// The items go in through a clone and the totals by SQL, so tables already open have to read them
// again.
void refreshInventoryTables(TdmS &dm)
{
    for (TFTable *t : {dm.taSklOperH, dm.taSklOperP})
        if (t->Active())
            t->Refresh();
}

} // namespace

QString InventuraText(bool vsechnySklady, const QString &sklad, const QDate &datum)
{
    const QString den = datum.toString(QStringLiteral("dd.MM.yyyy"));
    return vsechnySklady ? QStringLiteral("Inventura všech skladů ke dni %1").arg(den)
                         : QStringLiteral("Inventura skladu %1 ke dni %2").arg(sklad, den);
}

// Sums the items as stored, so it must run after the document's last item is posted.
void UlozSoucetInventury(TdmS &dm, const QString &rada, const QString &cislo)
{
    double soucet = 0;
    int pocet = 0;
    if (!SumSklOperP(dm, rada, cislo, soucet, pocet))
        throw Exception(QStringLiteral("Nepodařilo se provést nápočet do hlavičky skladového dokladu."));
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET CelkemVlastni = ?, PocetPolozek = ? WHERE DoklSRada = ? AND "
                                     "DoklSCislo = ?")
                          .arg(GetSqlTableName(*dm.taSklOperH)),
                      {soucet, pocet, rada, cislo});
}

TInventuraVysledek VytvorInventuru(TdmS &dm, const TInventuraZadani &z, const TInventuraPrubeh &prubeh,
                                   QString &error)
{
    // The result is judged at the end by whether this text is empty, so an old message must not
    // remain.
    error.clear();
    try {
        const TStavSkladu stav = StavSkladuKDatu(dm, z.Sklad, z.VsechnySklady, z.Datum);
        // Written before the question and outside the unit of work, so the list of negative stock
        // stays available even when the user stops.
        ZapisStavSkladu(*dm.dbS(), GetRunWorkDir(), QString::fromLatin1(kStavInventury), stav);
        // Without a callback, negative stock counts as a refusal.
        if (!stav.Zaporne.empty() && !(prubeh.PokracovatPresZaporneStavy && prubeh.PokracovatPresZaporneStavy())) {
            inventoryReport(prubeh.Doklady, 100);
            inventoryReport(prubeh.Polozky, 100);
            return TInventuraVysledek::Prerusena;
        }

        QString metoda;
        GetMetodaSkladu(dm, metoda);
        const bool ucty = metoda == u"A";
        const int dokladu = inventoryDocumentCount(z, stav);
        const int krokDokladu = static_cast<int>(std::lround(100.0 / dokladu));
        const int krokPolozek = stav.Karty.empty() ? 1 : static_cast<int>(std::lround(100.0 / stav.Karty.size()));
        int dokladyProcent = 0, polozkyProcent = 0;

        // Opened only after the question is answered, so no unit of work waits for the user.
        TUnitOfWork unit(*dm.dbS());
        std::unique_ptr<TTable> items = CreateTableClone(*dm.taSklOperP);
        items->Open();
        QString sklad = stav.Karty.empty() ? z.Sklad : stav.Karty.front().Sklad;
        if (!z.VsechnySklady)
            sklad = z.Sklad;
        TInventoryDocument doklad = createInventoryHeader(dm, z, sklad);
        inventoryReport(prubeh.Doklady, dokladyProcent += krokDokladu);
        for (const TStavKarty &k : stav.Karty) {
            // A document closes when the warehouse changes, so the cards must come grouped by
            // warehouse: 01, 01, 02 makes one document with two items and one with a single item.
            if (z.VsechnySklady && z.DokladZaSklad && k.Sklad != sklad) {
                UlozSoucetInventury(dm, doklad.Rada, doklad.Cislo);
                sklad = k.Sklad;
                doklad = createInventoryHeader(dm, z, sklad);
                inventoryReport(prubeh.Doklady, dokladyProcent += krokDokladu);
            }
            appendInventoryItem(dm, *items, doklad, k, ucty);
            inventoryReport(prubeh.Polozky, polozkyProcent += krokPolozek);
        }
        // No change of warehouse follows the last document, so its sums are stored here, still
        // before the commit.
        UlozSoucetInventury(dm, doklad.Rada, doklad.Cislo);
        unit.Commit();
    } catch (const Exception &e) {
        error = e.Message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    refreshInventoryTables(dm);
    inventoryReport(prubeh.Doklady, 100);
    inventoryReport(prubeh.Polozky, 100);
    return error.isEmpty() ? TInventuraVysledek::Vytvorena : TInventuraVysledek::Chyba;
}

/*
 * Rewrites the items of stock receipts and issues from the invoices they were made from, one
 * operation after another. AktualizujSklOperDleFaktur gathers the operations, resolves each
 * invoice label to a series and number, and hands these to pregeneruj, which replaces the stored
 * items inside one unit of work. The old items are read into memory before their rows are deleted,
 * because their keys and posting marks are needed again for the lines that stay. An ordinary
 * failure becomes a message and the loop goes on, while an EAbort ends the whole run.
 */
#include "stock/invoices/closing/SklOperRegeneration.h"

#include "stock/DataModS.h"
#include "stock/invoices/closing/InvoiceStockItems.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/SklOperPostingMarks.h"
#include "stock/operations/StockLookups.h"

#include "data/CompanyContext.h"
#include "data/PostingRoutines.h"
#include "ledger/DocumentRowRules.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <map>

namespace {

// A stock operation made from an invoice.
struct TOdkazNaFakturu
{
    // Rada and Cislo address the operation's rows, DokladS only names it in messages, and Faktura
    // is the invoice's label, still to be resolved to a series and number.
    QString Rada, Cislo, DokladS, Faktura;
    bool Prijem = false;
};

std::vector<TOdkazNaFakturu> operaceSFakturou(TdmS &dm)
{
    // Only receipts and issues are made from invoices; another kind naming one by hand is left alone. The
    // kind tells the invoice's side: a receipt is made from a received invoice, an issue from an issued one.
    TQuery q(dm.dbS());
    // COALESCE turns a null Faktura into an empty text, so one comparison leaves out both null and
    // empty.
    q.SetSQL(QStringLiteral("SELECT DoklSRada, DoklSCislo, DokladS, Faktura, TypDokladu FROM %1 WHERE "
                            "COALESCE(Faktura, '') <> '' AND TypDokladu IN (:prijemka, :vydejka) ORDER BY DoklSRada, "
                            "DoklSCislo")
                 .arg(GetSqlTableName(*dm.taSklOperH)));
    q.ParamByName(QStringLiteral("prijemka")) = QStringLiteral("N");
    q.ParamByName(QStringLiteral("vydejka")) = QStringLiteral("R");
    q.Open();
    // The rows are copied out before any work starts, since the run later updates the very header
    // table this query reads.
    std::vector<TOdkazNaFakturu> result;
    for (; !q.Eof(); q.Next())
        result.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString(),
                          q.Fields(3)->AsString(), q.Fields(4)->AsString() == u"N"});
    return result;
}

// A stored item with the posting marks the stock posting gave it.
struct TStaraPolozka
{
    TSklOperPolozka Polozka;
    bool Odepisovat = false, Uctovano = false;
    QVariant DatumUctA, DokladUctA;
};

std::map<int, TStaraPolozka> staraPolozky(TdmS &dm, const QString &rada, const QString &cislo)
{
    std::unique_ptr<TTable> items = CreateTableClone(*dm.taSklOperP);
    items->Open();
    items->SetRange({rada, cislo}, {rada, cislo});
    std::map<int, TStaraPolozka> result;
    for (items->First(); !items->Eof(); items->Next()) {
        TStaraPolozka s;
        s.Polozka = SklOperPolozkaOf(*items);
        s.Odepisovat = items->FieldByName(QStringLiteral("Odepisovat"))->AsBoolean();
        s.Uctovano = items->FieldByName(QStringLiteral("Uctovano"))->AsBoolean();
        s.DatumUctA = items->FieldByName(QStringLiteral("DatumUctA"))->Value();
        s.DokladUctA = items->FieldByName(QStringLiteral("DokladUctA"))->Value();
        result.emplace(s.Polozka.Klic, s);
    }
    return result;
}

// Only a received invoice has its two header totals read here; for an issued one CelkemRozpustit
// and CelkemOdepsat stay as TInvoiceStockSource sets them.
TInvoiceStockSource fakturaOperace(TdmS &dm, const TOdkazNaFakturu &o, const QString &rada, const QString &cislo)
{
    TInvoiceStockSource f;
    f.Side = o.Prijem ? TInvoiceSide::Received : TInvoiceSide::Issued;
    f.DoklSRada = rada;
    f.DoklSCislo = cislo;
    if (o.Prijem) {
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT CelkemRozpustit, CelkemOdepsat FROM %1 WHERE DoklSRada = :rada AND DoklSCislo "
                                "= :cislo")
                     .arg(GetSqlTableName(*dm.taPrijateFaktH)));
        q.ParamByName(QStringLiteral("rada")) = rada;
        q.ParamByName(QStringLiteral("cislo")) = cislo;
        q.Open();
        f.CelkemRozpustit = q.Fields(0)->AsFloat();
        f.CelkemOdepsat = q.Fields(1)->AsFloat();
    }
    return f;
}

// The operation's items written anew from its invoice, in one unit of work.
void pregeneruj(TdmS &dm, const TOdkazNaFakturu &o, const QString &fakturaRada, const QString &fakturaCislo)
{
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    std::unique_ptr<TTable> hlavicky = CreateTableClone(*dm.taSklOperH);
    hlavicky->Open();
    // The list was gathered before the loop, so the operation may have been deleted while earlier
    // ones were processed; the caller turns this exception into a message.
    if (!hlavicky->FindKey({o.Rada, o.Cislo}))
        throw Exception(QStringLiteral("doklad byl mezitím smazán."));
    const TSklOperHlavicka hlavicka = SklOperHlavickaOf(*hlavicky);
    const std::map<int, TStaraPolozka> stare = staraPolozky(dm, o.Rada, o.Cislo);
    std::vector<TInvoiceStockItem> nove =
        InvoiceStockItems(dm, fakturaOperace(dm, o, fakturaRada, fakturaCislo), o.Rada, o.Cislo);

    // Old items whose key a new line still names, as pointers into stare, which must therefore
    // outlive this map. With stored keys 11, 12 and 13 and invoice lines naming 11, 13 and 0,
    // zustava holds 11 and 13: item 12 loses its movement if Odepisovat is set, then all three old
    // rows are deleted and the three new lines are written.
    std::map<int, const TStaraPolozka *> zustava;
    for (const TInvoiceStockItem &item : nove)
        if (const auto it = stare.find(item.KlicSklad); item.KlicSklad != 0 && it != stare.end())
            zustava[item.KlicSklad] = &it->second;
    for (const auto &[klic, stara] : stare) {
        // Only an item that is gone and had Odepisovat set has its movement removed here; a kept
        // item goes through SaveSklOperPolozka below.
        if (zustava.count(klic) || !stara.Odepisovat)
            continue;
        QString error;
        if (!DeleteSklOperPohyby(dm, hlavicka, stara.Polozka, error))
            throw Exception(error);
    }
    const QString polozky = GetSqlTableName(*dm.taSklOperP);
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(polozky), {o.Rada, o.Cislo});

    TdmLsys *lsys = dm.Company().Lsys();
    const std::unique_ptr<TTable> items = OpenSklOperItems(dm);
    for (TInvoiceStockItem &item : nove) {
        TSklOperPolozka &p = item.Polozka;
        const auto kept = zustava.find(p.Klic);
        // Looked up by the item's own Klic, while zustava was filled by KlicSklad: an old item is
        // found again only where the two agree.
        const TStaraPolozka *stara = p.Klic != 0 && kept != zustava.end() ? kept->second : nullptr;
        if (p.Klic == 0)
            p.Klic = NextItemKey(db, *dm.taSklOperP, lsys);
        p.KlicSkladP = stara ? stara->Polozka.KlicSkladP : NextItemKey(db, *dm.taSklOperP, lsys);
        SaveSklOperPolozka(dm, *items, hlavicka, p);
        // what the stock posting took stays taken: the item is the same line of the same invoice
        if (stara && stara->Uctovano)
            db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = ?, DatumUctA = ?, DokladUctA = ? WHERE DoklSRada = ? "
                                      "AND DoklSCislo = ? AND Klic = ?")
                           .arg(polozky),
                       {true, stara->DatumUctA, stara->DokladUctA, o.Rada, o.Cislo, p.Klic});
    }

    double soucet = 0;
    int pocet = 0;
    // Summed after the last item is saved, as the header must total the new rows; a failed sum
    // throws before the commit, so the old items stay.
    if (!SumSklOperP(dm, o.Rada, o.Cislo, soucet, pocet))
        throw Exception(
            QStringLiteral("Nepodařilo se provést nápočet do hlavičky skladového dokladu. Spusťte údržby dat."));
    // Under method A the header's mark is worked out from the items, so their own marks must be
    // restored by now; otherwise the header gets the values of a default TSklOperUctovani.
    const TSklOperUctovani uctovani =
        IsSklOperMethodA(dm) ? SklOperUctovaniZPolozek(dm, o.Rada, o.Cislo) : TSklOperUctovani{};
    db.ExecSQL(QStringLiteral("UPDATE %1 SET CelkemVlastni = ?, PocetPolozek = ?, Uctovano = ?, DokladUctA = ?, "
                              "DatumUctA = ?, Zmeneno = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                   .arg(GetSqlTableName(*dm.taSklOperH)),
               {soucet, pocet, uctovani.Uctovano, uctovani.DokladUctA, uctovani.DatumUctA, QDateTime::currentDateTime(),
                o.Rada, o.Cislo});
    unit.Commit();
}

// A record being edited in a table the run writes or reads would be overwritten or stale: refused.
void odmitniNeulozene(TdmS &dm)
{
    QString names;
    bool found = false;
    // The call stands to the left of ||, so it runs for every table even after one was found, and
    // the error can name them all.
    for (TFTable *t : {dm.taSklOperH, dm.taSklOperP, dm.taCenik, dm.taVydaneFaktH, dm.taVydaneFaktP,
                       dm.taPrijateFaktH, dm.taPrijateFaktP})
        found = CollectUnsavedTable(*t, names) || found;
    if (found)
        throw Exception(UnsavedTablesText(names));
}

void ukazUlozene(TdmS &dm)
{
    for (TFTable *t : {dm.taSklOperH, dm.taSklOperP, dm.taCenik, dm.taPohyby})
        if (t->Active() && t->State() == dsBrowse)
            t->Refresh();
}

} // namespace

// Returns the count of committed operations. With five operations, the third without a found
// invoice and the fourth failing, it returns 3 with two messages, and progress hears 0 to 4 of 5,
// then 5 of 5.
int AktualizujSklOperDleFaktur(TdmS &dm, QStringList &messages, const TRegenerationProgress &progress)
{
    messages.clear();
    odmitniNeulozene(dm);
    const std::vector<TOdkazNaFakturu> operace = operaceSFakturou(dm);
    const int total = int(operace.size());
    int hotovo = 0;
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            break;
        const TOdkazNaFakturu &o = operace[size_t(i)];
        QString rada, cislo;
        if (!FindFakturaDoklad(dm, o.Prijem ? QStringLiteral("PF") : QStringLiteral("VF"), o.Faktura, rada, cislo)) {
            messages << QStringLiteral("%1: faktura %2 nebyla nalezena, položky dokladu zůstaly beze změny.")
                            .arg(o.DokladS, o.Faktura);
            continue;
        }
        try {
            pregeneruj(dm, o, rada, cislo);
            ++hotovo;
        } catch (const EAbort &) {
            ukazUlozene(dm);
            throw;
        } catch (const Exception &e) {
            messages << QStringLiteral("%1: %2").arg(o.DokladS, e.Message());
        }
    }
    if (progress)
        (void)progress(total, total);
    ukazUlozene(dm);
    return hotovo;
}

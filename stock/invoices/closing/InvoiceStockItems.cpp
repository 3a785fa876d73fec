/*
 * Turns an invoice's stock lines into stock items in memory and holds the steps that write them.
 * InvoiceStockItems only reads, so its caller can use the result for new items or just for their
 * prices. Writing goes item by item through SaveSklOperPolozka, then once through
 * RetotalSklOperZFaktury, which sums what has been stored. A failed step throws and undoes nothing
 * itself; the caller's unit of work has to do that.
 */
#include "stock/invoices/closing/InvoiceStockItems.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/invoices/closing/InvoiceClosing.h"
#include "stock/operations/SklOperItemWriter.h"
#include "stock/operations/StockLookups.h"

#include "data/CompanyContext.h"
#include "ledger/DocumentRowRules.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

namespace {

// Starts from false, so unless the parameter lookup says otherwise the stock prices include VAT.
bool pricesWithoutVat(TdmS &dm)
{
    bool bez = false;
    IsSklParCenyBezDPH(dm, bez);
    return bez;
}

// The movement type, its flags and the accounts of a new stock item.
void setMovement(TdmS &dm, bool prijem, TSklOperPolozka &p)
{
    GetSklParTypPohybu(dm, prijem, p.TypPolozky, false, false, p.Pohyb);
    // A default by the kind of document; the movement type's own Prijem flag replaces it when its
    // record is found. The accounts below still go by the document's direction.
    p.Prijem = prijem;
    TStockRecord typ;
    if (GetTypPohybuZaznam(dm, p.Pohyb, typ)) {
        p.Prijem = typ.Flag("Prijem");
        p.PocStav = typ.Flag("PocStav");
        p.NazevPohybu = typ.Text("Nazev");
    }
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    // Accounts are filled only under method A in a company for which IsPU holds; otherwise both
    // stay as they were.
    if (metoda != u"A" || !dm.Company().IsPU())
        return;
    TStockRecord karta;
    GetCenikZaznam(dm, p.Sklad, p.PolozkaSkladu, karta);
    // Debit and credit swap with the direction: a receipt debits the card's account and credits
    // the movement type's, an issue does the reverse.
    p.UcetMD = prijem ? karta.Text("Ucet") : typ.Text("Ucet");
    p.UcetDal = prijem ? typ.Text("Ucet") : karta.Text("Ucet");
}

} // namespace

std::vector<TInvoiceStockItem> InvoiceStockItems(TdmS &dm, const TInvoiceStockSource &faktura, const QString &rada,
                                                 const QString &cislo)
{
    const bool received = faktura.Side == TInvoiceSide::Received;
    TFTable &items = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT KlicSklad, Sklad, PolozkaSkladu, Text, Jednotka, TypPolozky, Stredisko, Vykon, "
                            "Zakazka, Mnozstvi, ZaklJednVJedn, ZakladDPH, CelkemDPH, Stornovano FROM %1 WHERE "
                            "DoklSRada = :rada AND DoklSCislo = :cislo AND COALESCE(PolozkaSkladu, '') <> '' AND "
                            "Odepsat = :odepsat ORDER BY Klic")
                 .arg(GetSqlTableName(items)));
    q.ParamByName(QStringLiteral("rada")) = faktura.DoklSRada;
    q.ParamByName(QStringLiteral("cislo")) = faktura.DoklSCislo;
    q.ParamByName(QStringLiteral("odepsat")) = true;
    q.Open();
    const auto s = [&q](const char *name) { return q.FieldByName(QLatin1String(name))->AsString(); };
    const auto n = [&q](const char *name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
    const bool bezDph = pricesWithoutVat(dm);
    std::vector<TInvoiceStockItem> result;
    for (; !q.Eof(); q.Next()) {
        TInvoiceStockItem item;
        item.KlicSklad = q.FieldByName(QStringLiteral("KlicSklad"))->AsInteger();
        TSklOperPolozka &p = item.Polozka;
        p.DoklSRada = rada;
        p.DoklSCislo = cislo;
        p.Klic = item.KlicSklad;
        p.Sklad = s("Sklad");
        p.PolozkaSkladu = s("PolozkaSkladu");
        p.Text = s("Text");
        p.Jednotka = s("Jednotka");
        p.TypPolozky = s("TypPolozky");
        p.Stredisko = s("Stredisko");
        p.Vykon = s("Vykon");
        p.Zakazka = s("Zakazka");
        const double mnozstvi = n("Mnozstvi");
        p.Mnozstvi = mnozstvi;
        p.ZaklJednVJedn = q.FieldByName(QStringLiteral("ZaklJednVJedn"))->IsNull() ? 1 : n("ZaklJednVJedn");
        p.Stornovano = q.FieldByName(QStringLiteral("Stornovano"))->AsBoolean();
        // A line with base 1000 and VAT 210 is priced from 1000 when the stock keeps prices
        // without VAT, otherwise from 1210.
        const double zaklad = n("ZakladDPH") + (bezDph ? 0 : n("CelkemDPH"));
        p.JednCena = received ? SklOperJednCena(faktura.Side, zaklad, mnozstvi, faktura.CelkemRozpustit,
                                                faktura.CelkemOdepsat)
                              : SklOperJednCena(faktura.Side, zaklad, mnozstvi, 0, 0);
        // Comes after the item type, warehouse and item code are set, because it looks up the
        // movement and the card by them, and before the sign below, which uses the Prijem it
        // settles.
        setMovement(dm, received, p);
        const double base = mnozstvi * p.ZaklJednVJedn;
        // Signed and in base units: 3 boxes of 12 give 36 on a receipt and -36 on an issue, while
        // Mnozstvi keeps the line's own 3.
        p.AditMnozstvi = p.Prijem ? base : -base;
        result.push_back(item);
    }
    return result;
}

void MoveSklOperPolozka(TdmS &dm, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka)
{
    QString error, warning;
    if (!GenerateSklPrevod(dm, hlavicka, polozka, error, warning))
        throw Exception(error.isEmpty() ? warning : error);
}

std::unique_ptr<TTable> OpenSklOperItems(TdmS &dm)
{
    std::unique_ptr<TTable> items = CreateTableClone(*dm.taSklOperP);
    items->Open();
    return items;
}

void SaveSklOperPolozka(TdmS &dm, TTable &items, const TSklOperHlavicka &hlavicka, const TSklOperPolozka &polozka)
{
    // The item is stored before its stock moves, so a failing move leaves an appended row for the
    // caller's unit to undo.
    AppendSklOperPolozka(dm, items, polozka);
    MoveSklOperPolozka(dm, hlavicka, polozka);
}

void RetotalSklOperZFaktury(TdmS &dm, const QString &rada, const QString &cislo, const QString &faktura,
                            const QString &objednavka)
{
    double soucet = 0;
    int pocet = 0;
    if (!SumSklOperP(dm, rada, cislo, soucet, pocet))
        throw Exception(
            QStringLiteral("Nepodařilo se provést nápočet do hlavičky skladového dokladu. Spusťte údržby dat."));
    // Faktura is overwritten, but an order already on the stock document is kept; a blank one
    // takes the invoice's order, or null if that is empty too.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET CelkemVlastni = ?, PocetPolozek = ?, Faktura = ?, Objednavka = "
                                     "CASE WHEN COALESCE(Objednavka, '') = '' THEN ? ELSE Objednavka END, Zmeneno = ? "
                                     "WHERE DoklSRada = ? AND DoklSCislo = ?")
                          .arg(GetSqlTableName(*dm.taSklOperH)),
                      {soucet, pocet, faktura, objednavka.isEmpty() ? QVariant() : QVariant(objednavka),
                       QDateTime::currentDateTime(), rada, cislo});
}

/*
 * Closes the current invoice by writing its goods into the stock and then marking it closed.
 * CloseFaktura first settles what may need the user: unsaved stock records, pending edits and the
 * document series. Only then does it open the unit of work, where it rereads the closed flag,
 * reprices the existing stock document or creates one, and updates the invoice header by SQL. The
 * helpers share one TClosing and report failure by throwing, so control leaves the unit before its
 * Commit, and CloseFaktura turns the exception into a message.
 */
#include "stock/invoices/closing/InvoiceClosing.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/invoices/closing/InvoiceStockItems.h"
#include "stock/operations/Availability.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/StockLookups.h"
#include "stock/reservations/Reservations.h"

#include "ledger/DataSetStates.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/LedgerWindows.h"

#include "data/CompanyContext.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

// Another station closed the invoice since it was read.
struct TAlreadyClosed
{
};

// Holds references to the data module's live tables, not a copy of the invoice. h, hNumber and
// hDate read the header's current row at the moment of the call, so that row must stay the invoice
// being closed until CloseFaktura is done.
struct TClosing
{
    TdmS &dm;
    TInvoiceSide side;
    TFTable &header;
    TFTable &items;

    bool received() const { return side == TInvoiceSide::Received; }
    QString caption() const { return received() ? QStringLiteral("Přijaté faktury") : QStringLiteral("Vydané faktury"); }
    QString agenda() const { return received() ? QStringLiteral("PF") : QStringLiteral("VF"); }
    QString h(const char *name) const { return header.FieldByName(QLatin1String(name))->AsString(); }
    double hNumber(const char *name) const { return header.FieldByName(QLatin1String(name))->AsFloat(); }
    QDate hDate(const char *name) const { return header.FieldByName(QLatin1String(name))->AsDateTime().date(); }
};

TInvoiceStockSource source(const TClosing &c)
{
    return {c.side, c.h("DoklSRada"), c.h("DoklSCislo"), c.received() ? c.hNumber("CelkemRozpustit") : 0,
            c.received() ? c.hNumber("CelkemOdepsat") : 0};
}

void refuse(const QString &reason)
{
    throw Exception(reason);
}

QString kind(const TClosing &c)
{
    return c.received() ? QStringLiteral("příjemku") : QStringLiteral("výdejku");
}

// The series of the receipt or issue: the only one, or the user's choice. Empty when there is none to
// take; Reason says why.
QString chooseSeries(const TClosing &c, QString &reason)
{
    const QString typ = c.received() ? QStringLiteral("N") : QStringLiteral("R");
    QString rada;
    const int count = GetRadaSkladovychOperaci(c.dm, typ, rada);
    if (count == 0) {
        reason = QStringLiteral("V seznamu dokladových řad neexistuje žádná dokladová řada skladových operací, "
                                "která je %1. Vytvořte dokladovou řadu")
                     .arg(c.received() ? QStringLiteral("příjemkou") : QStringLiteral("výdejkou"));
        return {};
    }
    // With exactly one series the dialog is skipped and rada stands as the count above filled it.
    if (count > 1 && !TLedgerWindows::ChooseDoklRada(c.dm.dmL(), c.caption(), QStringLiteral("SO"), rada, typ)) {
        reason = QStringLiteral("Nevybral jste dokladovou řadu pro vytvoření %1. Doklad nemůže být ukončen. Opakujte "
                                "znovu.")
                     .arg(c.received() ? QStringLiteral("příjemky") : QStringLiteral("výdejky"));
        return {};
    }
    return rada;
}

// Builds the header record in memory for the stock movements, where the update path takes it from
// the stored row. Its values have to agree with those createStockDocument gives to CreateSklOperH,
// such as the date from KdyVyhotUD, so a change in one place belongs in both.
TSklOperHlavicka stockHeader(const TClosing &c, const QString &rada, const QString &cislo)
{
    TSklOperHlavicka h;
    h.DoklSRada = rada;
    h.DoklSCislo = cislo;
    h.DokladS = rada + cislo;
    h.Agenda = QStringLiteral("SO");
    h.TypDokladu = c.received() ? QStringLiteral("N") : QStringLiteral("R");
    h.KdyUskutUP = c.hDate("KdyVyhotUD");
    h.Firma = c.h("Firma");
    h.FirmaNazev = c.h("FirmaNazev");
    h.FirmaOddeleni = c.h("FirmaOddeleni");
    h.FirmaJmeno = c.h("FirmaJmeno");
    h.FirmaUlice = c.h("FirmaUlice");
    h.FirmaPSC = c.h("FirmaPSC");
    h.FirmaMisto = c.h("FirmaMisto");
    h.FirmaStat = c.h("FirmaStat");
    h.FirmaICO = c.h("FirmaICO");
    h.FirmaDIC = c.h("FirmaDIC");
    return h;
}

// A new receipt or issue of the series with the invoice's stock lines; its label.
QString createStockDocument(const TClosing &c, const QString &series)
{
    TNovaSklOperH novy;
    novy.Rada = series;
    novy.Faktura = c.h("DokladS");
    novy.Objednavka = c.h("Objednavka");
    novy.Zakazka = c.h("Zakazka");
    novy.Vykon = c.h("Vykon");
    novy.Stredisko = c.h("Stredisko");
    novy.Text = c.h("Text");
    novy.Firma = c.h("Firma");
    novy.FirmaNazev = c.h("FirmaNazev");
    novy.FirmaOddeleni = c.h("FirmaOddeleni");
    novy.FirmaJmeno = c.h("FirmaJmeno");
    novy.FirmaUlice = c.h("FirmaUlice");
    novy.FirmaPSC = c.h("FirmaPSC");
    novy.FirmaMisto = c.h("FirmaMisto");
    novy.FirmaStat = c.h("FirmaStat");
    novy.Datum = c.hDate("KdyVyhotUD");
    QString doklad, message;
    if (!CreateSklOperH(c.dm, novy, doklad, message))
        refuse(message);
    // The label is the series followed by the number: with series "AB" and label "AB0017" the
    // number is "0017". stockHeader joins them again in the same way.
    const QString cislo = doklad.mid(series.size());
    const TSklOperHlavicka hlavicka = stockHeader(c, series, cislo);
    TdmLsys *lsys = c.dm.Company().Lsys();
    const std::unique_ptr<TTable> items = OpenSklOperItems(c.dm);
    for (TInvoiceStockItem &item : InvoiceStockItems(c.dm, source(c), series, cislo)) {
        TSklOperPolozka &p = item.Polozka;
        // the invoice line's stock key, so that a later closing finds its item again
        if (p.Klic == 0)
            p.Klic = NextItemKey(*c.dm.dbS(), *c.dm.taSklOperP, lsys);
        p.KlicSkladP = NextItemKey(*c.dm.dbS(), *c.dm.taSklOperP, lsys);
        SaveSklOperPolozka(c.dm, *items, hlavicka, p);
    }
    // Has to follow the loop, because the header's sum and count are taken from the items stored
    // by then.
    RetotalSklOperZFaktury(c.dm, series, cislo, c.h("DokladS"), c.h("Objednavka"));
    return doklad;
}

// The stock document the invoice names takes the invoice's prices, item by item.
void updateStockDocument(const TClosing &c, const QString &rada, const QString &cislo)
{
    std::unique_ptr<TTable> hlavicky = CreateTableClone(*c.dm.taSklOperH);
    hlavicky->Open();
    // The document was found before the unit began, so it is looked up again here; if it has gone
    // since, the closing is given up rather than a new document made.
    if (!hlavicky->FindKey({rada, cislo}))
        refuse(QStringLiteral("Odpovídající doklad %1 nebyl nalezen.").arg(rada + cislo));
    const TSklOperHlavicka hlavicka = SklOperHlavickaOf(*hlavicky);
    std::unique_ptr<TTable> polozky = CreateTableClone(*c.dm.taSklOperP);
    polozky->Open();
    for (const TInvoiceStockItem &item : InvoiceStockItems(c.dm, source(c), rada, cislo)) {
        // A line without a key, or whose item is not in the document, is passed over: this path
        // reprices items and adds none.
        if (item.KlicSklad == 0 || !polozky->FindKey({rada, cislo, item.KlicSklad}))
            continue;
        polozky->Edit();
        const double cena = item.Polozka.JednCena;
        polozky->FieldByName(QStringLiteral("JednCena"))->SetAsFloat(cena);
        // The total uses the stock item's own quantity, not the invoice line's. A line of 5 pieces
        // with a base of 500 and no added costs gives a price of 100; if the item holds 4 pieces,
        // its Celkem becomes 400.
        polozky->FieldByName(QStringLiteral("Celkem"))
            ->SetAsFloat(polozky->FieldByName(QStringLiteral("Mnozstvi"))->AsFloat() * cena);
        polozky->Post();
        // Read back after the Post, so the movement is made from the row as stored, with the new
        // price in it. Items without Odepisovat are repriced but move nothing.
        const TSklOperPolozka p = SklOperPolozkaOf(*polozky);
        if (polozky->FieldByName(QStringLiteral("Odepisovat"))->AsBoolean())
            MoveSklOperPolozka(c.dm, hlavicka, p);
    }
    RetotalSklOperZFaktury(c.dm, rada, cislo, c.h("DokladS"), c.h("Objednavka"));
}

// Inside the closing's unit, the issue written: no card it took from may be below zero, whatever another
// station issued since the lines were typed.
void refuseShortStock(const TClosing &c)
{
    // Lines of the same card are grouped, so a card is checked once and its quantity is the sum in
    // base units: 2 boxes of 12 and 5 single pieces give 29. A missing conversion factor counts as
    // 1. The quantity serves the message alone; the check is given just the card's Sklad and
    // PolozkaSkladu.
    TSqlStatement lines(*c.dm.dbS(),
                        QStringLiteral("SELECT Sklad, PolozkaSkladu, SUM(Mnozstvi * COALESCE(ZaklJednVJedn, 1)) FROM %1 "
                                       "WHERE DoklSRada = ? AND DoklSCislo = ? AND Odepsat = ? GROUP BY Sklad, "
                                       "PolozkaSkladu")
                            .arg(GetSqlTableName(c.items)));
    lines.bindAll({c.h("DoklSRada"), c.h("DoklSCislo"), true});
    while (lines.step())
        if (!KartaNeniPodNulou(c.dm, lines.column(0).toString(), lines.column(1).toString()))
            refuse(NedostupneMnozstviText(lines.column(2).toDouble()));
}

// Asks the database instead of the header table, whose row may have been read before another
// station closed the invoice. A null Ukonceno counts as open.
bool storedClosed(const TClosing &c)
{
    return c.dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COALESCE(Ukonceno, 0) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                          .arg(GetSqlTableName(c.header)),
                      {c.h("DoklSRada"), c.h("DoklSCislo")})
        .toBool();
}

bool unsavedStock(const TClosing &c)
{
    const auto refused = [&](const QString &text) {
        ShowErrorMsg(c.caption(), text);
        return true;
    };
    if (CheckUnsavedTable(*c.dm.taSklOperH) || CheckUnsavedTable(*c.dm.taSklOperP))
        return refused(QStringLiteral("Ve skladových operacích je rozpracovaný a neuložený záznam. Uložte záznam ve "
                                      "skladových operacích a funkci opakujte."));
    if (CheckUnsavedTable(*c.dm.taCenik))
        return refused(QStringLiteral("V ceníku je rozpracovaný a neuložený záznam. Uložte záznam v ceníku a funkci "
                                      "opakujte."));
    return false;
}

// Needed after success and failure alike, because the closing writes through SQL and table clones,
// past the open tables. A table that is closed or being edited is skipped, so a pending edit is
// not disturbed.
void showTablesAsStored(const TClosing &c)
{
    for (TFTable *table : {&c.header, &c.items, c.dm.taCenik, c.dm.taSklOperH, c.dm.taSklOperP})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

} // namespace

// For a received line with base 1000, quantity 10 and costs of 300 to spread over a total of 3000,
// the share is 300 * 1000 / 3000 = 100 and the price 1100 / 10 = 110. An issued line with the same
// base and quantity gives 100.
double SklOperJednCena(TInvoiceSide side, double zaklad, double mnozstvi, double celkemRozpustit,
                       double celkemOdepsat)
{
    if (side == TInvoiceSide::Issued)
        return mnozstvi == 0 ? 0 : zaklad / mnozstvi;
    const double share = celkemOdepsat == 0 ? 0 : celkemRozpustit * zaklad / celkemOdepsat;
    const double g = zaklad + share;
    // With quantity 0 the whole amount stands as the price, whereas an issued line gives 0. The
    // absolute value drops the sign when amount and quantity differ in it: -500 over 5 gives 100.
    return mnozstvi == 0 ? g : std::abs(g / mnozstvi);
}

bool CloseFaktura(TdmS &dm, TInvoiceSide side)
{
    TClosing c{dm, side, side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH,
               side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP};
    if (!IsTypDokladuFDJ(c.h("TypDokladu")))
        return false;
    if (unsavedStock(c))
        return false;
    // what the user typed is saved first, through the invoice's own rules
    if (IsEditing(c.items))
        c.items.Post();
    // Both posts must precede the reads below: InvoiceStockItems and refuseShortStock query the
    // stored lines, and CelkemOdepsat comes from the header.
    if (IsEditing(c.header))
        c.header.Post();
    const QString failed = QStringLiteral("Nepodařilo se vytvořit skladovou %1 z důvodu:\n%2\nOpakujte ukončení dokladu "
                                          "později.");
    QString rada, cislo;
    const bool existing = FindSklOperDoklad(dm, c.h("DokladSkladu"), rada, cislo);
    QString series;
    // With CelkemOdepsat at 0 the series stays empty and the invoice is closed without a new stock
    // document. The choice is made before the unit begins, so no transaction waits on the dialog.
    if (!existing && c.hNumber("CelkemOdepsat") != 0) {
        QString reason;
        series = chooseSeries(c, reason);
        if (series.isEmpty()) {
            ShowErrorMsg(c.caption(), failed.arg(kind(c), reason));
            return false;
        }
    }
    try {
        TUnitOfWork unit(*dm.dbS());
        // Checked inside the unit, since another station may have closed the invoice while the
        // series dialog was open. The separate exception type leads to an information message
        // instead of the failure text.
        if (storedClosed(c))
            throw TAlreadyClosed();
        QString doklad = c.h("DokladSkladu");
        if (existing) {
            updateStockDocument(c, rada, cislo);
        } else {
            doklad = series.isEmpty() ? QString() : createStockDocument(c, series);
            if (!c.received()) {
                // Reached for a new issue and also when no stock document was needed, so
                // reservations end in both cases. The shortage check comes after
                // createStockDocument because it judges the cards as the issue leaves them.
                DeleteRezervaceCelehoDokladu(dm, c.h("DoklSRada"), c.h("DoklSCislo"), c.agenda());
                refuseShortStock(c);
            }
        }
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Ukonceno = ?, DokladSkladu = ?, Zmeneno = ? WHERE DoklSRada = "
                                         "? AND DoklSCislo = ?")
                              .arg(GetSqlTableName(c.header)),
                          {true, doklad.isEmpty() ? QVariant() : QVariant(doklad), QDateTime::currentDateTime(),
                           c.h("DoklSRada"), c.h("DoklSCislo")});
        unit.Commit();
    } catch (const TAlreadyClosed &) {
        showTablesAsStored(c);
        ShowInfoMsg(c.caption(), QStringLiteral("Doklad je již ukončen."));
        return false;
    } catch (const EAbort &) {
        showTablesAsStored(c);
        // An abort goes on to the caller without a message from here.
        throw;
    } catch (const Exception &e) {
        showTablesAsStored(c);
        ShowErrorMsg(c.caption(), failed.arg(kind(c), e.Message()));
        return false;
    }
    showTablesAsStored(c);
    return true;
}

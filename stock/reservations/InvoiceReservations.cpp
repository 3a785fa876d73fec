/*
 * Keeps the stock reservations of issued invoices in step with the invoice being edited. It reads
 * the current header and item rows from the data module, decides whether the invoice blocks goods
 * at all, and hands the writing, deleting or renaming to the general reservation functions under
 * this agenda's code. The item steps run through RunRelatedUpdates with a rollback of the item
 * table's unit. The whole-document steps call the reservation functions directly, so their
 * exceptions reach the caller.
 */
#include "stock/reservations/InvoiceReservations.h"

#include "stock/DataModS.h"
#include "stock/operations/StockLookups.h"
#include "stock/reservations/Reservations.h"

#include "ledger/DocumentRowRules.h"
#include "ledger/RelatedUpdates.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

namespace {

// Part of the key of each reservation written here, and the value by which RezervaceFigure picks
// the card figure "Blokace".
const QString kAgenda = QStringLiteral("VF");

QString caption()
{
    return QStringLiteral("Položky vydaných faktur");
}

QString text(TDataSet &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

double number(TDataSet &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsFloat();
}

// The item's key among the stock items; an item from before the key was drawn at new record gets it now.
int klicSklad(TdmS &dm, TTable &items)
{
    TField *klic = items.FieldByName(QStringLiteral("KlicSklad"));
    // A key can be set only while the row is being edited or inserted; in another state an item
    // without a key returns 0.
    if (klic->AsInteger() == 0 && (items.State() == dsEdit || items.State() == dsInsert))
        klic->SetAsInteger(NextItemKey(*dm.dbS(), *dm.taSklOperP, dm.Company().Lsys()));
    return klic->AsInteger();
}

TRezervacePolozky rezervaceOf(TdmS &dm)
{
    return RezervaceVydanePolozky(*dm.taVydaneFaktH, *dm.taVydaneFaktP, klicSklad(dm, *dm.taVydaneFaktP));
}

} // namespace

TRezervacePolozky RezervaceVydanePolozky(TDataSet &h, TDataSet &p, int klicSklad)
{
    TRezervacePolozky r;
    r.Polozka = {text(p, "DoklSRada"), text(p, "DoklSCislo"), kAgenda, klicSklad};
    r.Sklad = text(p, "Sklad");
    r.PolozkaSkladu = text(p, "PolozkaSkladu");
    r.DatumRezervace = h.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date();
    r.Mnozstvi = number(p, "Mnozstvi");
    r.Jednotka = text(p, "Jednotka");
    r.ZaklJednVJedn = number(p, "ZaklJednVJedn");
    r.JednCena = number(p, "JednCena");
    // An issued invoice sends goods out.
    r.SmerToku = -1;
    // A customer without a company name is recorded under the personal name.
    r.FirmaNazev = text(h, "FirmaNazev").isEmpty() ? text(h, "FirmaJmeno") : text(h, "FirmaNazev");
    r.Poznamka = text(p, "Poznamka");
    return r;
}

bool VydanaFakturaBlokuje(TdmS &dm)
{
    TTable &h = *dm.taVydaneFaktH;
    // The cheap tests on the header row come first; the stock document is looked up only for an
    // open invoice of a fitting type.
    if (!IsTypDokladuFDJ(text(h, "TypDokladu")) || h.FieldByName(QStringLiteral("Ukonceno"))->AsBoolean())
        return false;
    QString rada, cislo;
    return !FindSklOperDoklad(dm, text(h, "DokladSkladu"), rada, cislo);
}

void RezervujPolozkuVydaneFaktury(TdmS &dm, bool bylaSkladova)
{
    TTable &p = *dm.taVydaneFaktP;
    const bool skladova = p.FieldByName(QStringLiteral("Odepsat"))->AsBoolean();
    // An item that neither is nor was a stock line has no reservation to write or remove, so the
    // invoice itself need not be examined.
    if ((!skladova && !bylaSkladova) || !VydanaFakturaBlokuje(dm))
        return;
    RunRelatedUpdates(
        caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = QStringLiteral("Ceník");
            // Four cases meet here: a line that is a stock line now is written, whether or not it
            // was one before; one that just stopped being one is removed; the fourth was turned
            // away above. The removal reads the key directly rather than through klicSklad, since
            // an item with key 0 has nothing stored under it and needs no new key.
            if (skladova)
                WriteRezervacePolozky(dm, rezervaceOf(dm));
            else if (const int klic = p.FieldByName(QStringLiteral("KlicSklad"))->AsInteger(); klic != 0)
                DeleteRezervacePolozky(dm, {text(p, "DoklSRada"), text(p, "DoklSCislo"), kAgenda, klic});
        },
        [&] { dm.taVydaneFaktP->RollbackUnit(); });
}

void UvolniPolozkuVydaneFaktury(TdmS &dm)
{
    TTable &p = *dm.taVydaneFaktP;
    const int klic = p.FieldByName(QStringLiteral("KlicSklad"))->AsInteger();
    // Without a key no reservation can be found for the item.
    if (klic == 0 || !VydanaFakturaBlokuje(dm))
        return;
    RunRelatedUpdates(
        caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = QStringLiteral("Ceník");
            DeleteRezervacePolozky(dm, {text(p, "DoklSRada"), text(p, "DoklSCislo"), kAgenda, klic});
        },
        [&] { dm.taVydaneFaktP->RollbackUnit(); });
}

void UvolniVydanouFakturu(TdmS &dm, const QString &rada, const QString &cislo)
{
    DeleteRezervaceCelehoDokladu(dm, rada, cislo, kAgenda);
}

void PresunVydanouFakturu(TdmS &dm, const QString &oldRada, const QString &oldCislo, const QDate &oldDatum)
{
    TTable &h = *dm.taVydaneFaktH;
    const QString rada = text(h, "DoklSRada"), cislo = text(h, "DoklSCislo");
    // An empty old series means there is no earlier identity to move from, so no rows are renamed.
    if (!oldRada.isEmpty())
        RenameRezervaceDokladu(dm, kAgenda, oldRada, oldCislo, rada, cislo);
    TField *datum = h.FieldByName(QStringLiteral("KdyVyhotUD"));
    const QDate novy = datum->IsNull() ? QDate() : datum->AsDateTime().date();
    // This must follow the rename, because the rows are looked up under the new series and number.
    // A date that was cleared arrives as an invalid QDate and empties the reservations' date.
    if (oldDatum.isValid() && novy != oldDatum)
        SetDatumRezervaceDokladu(dm, kAgenda, rada, cislo, novy);
}

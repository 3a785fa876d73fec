/*
 * Turns one item of a stock operation into its stock movements, and keeps stored items and
 * movements in step when the header's designation, cancellation mark or partner changes. The
 * caller snapshots the header and item records into plain structs, and the movement is built from
 * those two, then adjusted by the kind of document. Writing runs in one unit of work: a helper
 * that fails throws, the unit is left without its commit, and the thrown texts come back as the
 * caller's error and warning. The functions that follow a header change issue plain updates and
 * open no unit of their own, so they hold together only inside the caller's.
 */
#include "stock/operations/SklOperInStock.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/CardFigures.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

QString itemText(TDataSet &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

double itemNumber(TDataSet &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsFloat();
}

bool itemFlag(TDataSet &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsBoolean();
}

// The movement of the item as the document gives it, before a kind changes any of it.
TPohybPolozky pohybDokladu(const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    TPohybPolozky m;
    m.Prijem = p.Prijem;
    // Series, number, agenda and item key identify the movement; the stock-take's read and both
    // deletions build the same four, so a change here must be made there too.
    m.Polozka = {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic};
    m.Doklad = h.DokladS;
    m.Datum = h.KdyUskutUP;
    m.TypPohybu = p.Pohyb;
    m.NazevPohybu = p.NazevPohybu;
    m.Sklad = p.Sklad;
    m.PolozkaSkladu = p.PolozkaSkladu;
    m.Nazev = p.Text;
    m.Stornovano = p.Stornovano;
    // An item without a quantity gives a movement of zero here; only the stock-take treats a
    // missing quantity as a case of its own.
    m.Mnozstvi = p.Mnozstvi.value_or(0);
    m.Jednotka = p.Jednotka;
    m.JednotkovaCena = p.JednCena;
    m.Stredisko = p.Stredisko;
    m.UcetMD = p.UcetMD;
    m.UcetDal = p.UcetDal;
    m.Vykon = p.Vykon;
    m.Zakazka = p.Zakazka;
    m.Poznamka = p.Poznamka;
    m.ZaklJednVJedn = p.ZaklJednVJedn;
    m.Prevod = false;
    m.PocatecniStav = p.PocStav;
    m.Firma = h.Firma;
    m.FirmaNazev = h.FirmaNazev;
    m.FirmaOddeleni = h.FirmaOddeleni;
    m.FirmaJmeno = h.FirmaJmeno;
    m.FirmaUlice = h.FirmaUlice;
    m.FirmaPSC = h.FirmaPSC;
    m.FirmaMisto = h.FirmaMisto;
    m.FirmaStat = h.FirmaStat;
    m.FirmaICO = h.FirmaICO;
    m.FirmaDIC = h.FirmaDIC;
    // Direction follows the item's own Prijem. A kind that overrides Prijem has to set SmerToku
    // again as well, as the stock-take and the transfer do.
    m.SmerToku = p.Prijem ? 1 : -1;
    m.AditMnozstvi = p.AditMnozstvi;
    return m;
}

// A failed part of the call: it undoes the call's unit and comes back as the caller's texts.
struct TStockRefusal
{
    // Only writeMovement can fill Warning; the other throws pass it empty.
    QString Error, Warning;
};

// Turns a failed write into a throw, so that no later step of the same item runs after it and the
// open unit is never committed.
void writeMovement(TdmS &dm, const TPohybPolozky &m)
{
    TStockRefusal refusal;
    if (!WritePohybPolozky(dm, m, refusal.Error, refusal.Warning))
        throw refusal;
}

// The movement type of the stock parameters; a type that is not set or not in the list refuses the write.
TStockRecord typPohybuParametru(TdmS &dm, const TSklOperPolozka &p, bool prijem, bool prevod, QString &typ)
{
    TStockRecord z;
    QString error;
    if (!SklParTypPohybuZaznam(dm, p.TypPolozky, prijem, prevod, typ, z, error))
        throw TStockRefusal{error, {}};
    return z;
}

// Books the difference between the counted and the booked quantity, not the count itself. With 10
// booked, a count of 7 gives a movement of 3 for the shortage and a count of 12 gives one of 2 for
// the surplus.
void zapisInventury(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    // A missing quantity means not counted and writes nothing, while a count of 0 against 10
    // booked goes on and books a shortage of 10.
    if (!p.Mnozstvi)
        return;
    const double counted = *p.Mnozstvi;
    if (p.PCMnozstvi == counted) {
        // counted as booked: a difference written before goes, and a removal that fails stops the save
        // rather than leave a difference the item no longer has
        TStockRecord stored;
        // With no movement read for the item there is nothing to remove, and the call ends as a
        // success.
        if (!ReadPohybDokladu(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, stored))
            return;
        QString error;
        if (!DeletePohybyPolozky(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, false, 0, error))
            throw TStockRefusal{error, {}};
        return;
    }
    const bool manko = counted < p.PCMnozstvi;
    const double difference = std::abs(p.PCMnozstvi - counted);
    QString typ;
    // A surplus asks the parameters for a receipt type and a shortage for an issue type, hence the
    // negation.
    const TStockRecord type = typPohybuParametru(dm, p, !manko, false, typ);
    // The sign comes from the type that was found, so Prijem, SmerToku and AditMnozstvi agree with
    // each other. A shortage of 3 under an issue type gives Mnozstvi 3 and AditMnozstvi -3.
    const int sign = type.Flag("Prijem") ? 1 : -1;
    TPohybPolozky m = pohybDokladu(h, p);
    m.Prijem = type.Flag("Prijem");
    m.TypPohybu = typ;
    m.NazevPohybu = type.Text("Nazev");
    m.Mnozstvi = difference;
    // The item's UcetMD is the account set against the type's Ucet, and it changes sides: it goes
    // to UcetDal for a shortage and to UcetMD for a surplus. Without it both sides are left empty,
    // which also drops the UcetDal copied from the item.
    if (p.UcetMD.isEmpty()) {
        m.UcetMD.clear();
        m.UcetDal.clear();
    } else if (manko) {
        m.UcetMD = type.Text("Ucet");
        m.UcetDal = p.UcetMD;
    } else {
        m.UcetMD = p.UcetMD;
        m.UcetDal = type.Text("Ucet");
    }
    m.Prevod = false;
    // Overrides the PocStav copied from the item: a stock-take difference is never written as an
    // opening balance.
    m.PocatecniStav = false;
    m.SmerToku = sign;
    m.AditMnozstvi = sign * difference;
    writeMovement(dm, m);
}

// Writes a transfer as two movements: an issue from the item's stock and a receipt into the
// header's stock. A failure in the second also undoes the first, as both are in the caller's unit.
void zapisPrevodu(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p)
{
    // the target card first: without it the receipt has nowhere to go, and nothing is written
    QStringList messages;
    if (!KopirujCenikDoSkladu(dm, p.Sklad, h.Sklad, p.PolozkaSkladu, messages))
        throw TStockRefusal{messages.join(QLatin1Char('\n')), {}};
    TPohybPolozky issue = pohybDokladu(h, p);
    issue.Prijem = false;
    issue.Prevod = p.Prevod;
    issue.SmerToku = -1;
    writeMovement(dm, issue);

    QString typ;
    const TStockRecord type = typPohybuParametru(dm, p, true, true, typ);
    // Starts again from the document rather than from the issue, so the changes made for the issue
    // do not carry over.
    TPohybPolozky receipt = pohybDokladu(h, p);
    receipt.Prijem = true;
    // Both movements share series, number and agenda; this second key is what tells the receipt
    // from the issue, and DeleteSklOperPohyby passes the same key to remove it.
    receipt.Polozka.KlicPol = p.KlicSkladP;
    receipt.Sklad = h.Sklad;
    receipt.TypPohybu = typ;
    receipt.NazevPohybu = type.Text("Nazev");
    receipt.UcetMD = type.Text("Ucet");
    receipt.UcetDal = p.UcetDal;
    // The receiving side has its own centre, Vykon and Zakazka on the item, separate from those
    // the issue carries.
    receipt.Stredisko = p.StrediskoP;
    receipt.Vykon = p.VykonP;
    receipt.Zakazka = p.ZakazkaP;
    receipt.Prevod = p.Prevod;
    receipt.SmerToku = 1;
    // The receipt mirrors the item's signed quantity: an item with -5 gives an issue of -5 and a
    // receipt of 5.
    receipt.AditMnozstvi = -p.AditMnozstvi;
    writeMovement(dm, receipt);
}

} // namespace

// Finds the movement type set in the stock parameters and loads its record. On false, error holds
// a text for the user that names the missing setting and the item type.
bool SklParTypPohybuZaznam(TdmS &dm, const QString &typPolozky, bool prijem, bool prevod, QString &typ,
                           TStockRecord &zaznam, QString &error)
{
    error.clear();
    // The last two flags are always opposites: the lookup is either for a transfer or for a
    // stock-take.
    GetSklParTypPohybu(dm, prijem, typPolozky, prevod, !prevod, typ);
    if (GetTypPohybuZaznam(dm, typ, zaznam))
        return true;
    // The wording tests prevod first, so any transfer lookup is reported as the transfer's
    // receipt, the only one zapisPrevodu asks for.
    error = QStringLiteral("V parametrech skladu není zadán existující typ pohybu pro %1 položky typu %2. Doplňte jej "
                           "v nastavení skladu.")
                .arg(prevod ? QStringLiteral("příjem převodu")
                            : (prijem ? QStringLiteral("inventurní přebytek") : QStringLiteral("inventurní manko")),
                     typPolozky);
    return false;
}

// Copies the values of the record the dataset stands on, so later work does not depend on its
// position.
TSklOperHlavicka SklOperHlavickaOf(TDataSet &t)
{
    TSklOperHlavicka h;
    h.DoklSRada = itemText(t, "DoklSRada");
    h.DoklSCislo = itemText(t, "DoklSCislo");
    h.DokladS = itemText(t, "DokladS");
    h.Agenda = itemText(t, "Agenda");
    h.TypDokladu = itemText(t, "TypDokladu");
    h.Sklad = itemText(t, "Sklad");
    // The time of day is dropped; movements carry the date alone.
    h.KdyUskutUP = t.FieldByName(QStringLiteral("KdyUskutUP"))->AsDateTime().date();
    h.Firma = itemText(t, "Firma");
    h.FirmaNazev = itemText(t, "FirmaNazev");
    h.FirmaOddeleni = itemText(t, "FirmaOddeleni");
    h.FirmaJmeno = itemText(t, "FirmaJmeno");
    h.FirmaUlice = itemText(t, "FirmaUlice");
    h.FirmaPSC = itemText(t, "FirmaPSC");
    h.FirmaMisto = itemText(t, "FirmaMisto");
    h.FirmaStat = itemText(t, "FirmaStat");
    h.FirmaICO = itemText(t, "FirmaICO");
    h.FirmaDIC = itemText(t, "FirmaDIC");
    return h;
}

TSklOperPolozka SklOperPolozkaOf(TDataSet &t)
{
    TSklOperPolozka p;
    p.DoklSRada = itemText(t, "DoklSRada");
    p.DoklSCislo = itemText(t, "DoklSCislo");
    p.Klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    p.KlicSkladP = t.FieldByName(QStringLiteral("KlicSkladP"))->AsInteger();
    p.Sklad = itemText(t, "Sklad");
    p.PolozkaSkladu = itemText(t, "PolozkaSkladu");
    p.TypPolozky = itemText(t, "TypPolozky");
    p.Text = itemText(t, "Text");
    // A null must stay unset and not become 0, because the stock-take tells an uncounted item from
    // one counted as zero.
    if (!t.FieldByName(QStringLiteral("Mnozstvi"))->IsNull())
        p.Mnozstvi = itemNumber(t, "Mnozstvi");
    p.PCMnozstvi = itemNumber(t, "PCMnozstvi");
    p.Jednotka = itemText(t, "Jednotka");
    p.ZaklJednVJedn = itemNumber(t, "ZaklJednVJedn");
    p.JednCena = itemNumber(t, "JednCena");
    p.AditMnozstvi = itemNumber(t, "AditMnozstvi");
    p.Pohyb = itemText(t, "Pohyb");
    p.NazevPohybu = itemText(t, "NazevPohybu");
    p.Prijem = itemFlag(t, "Prijem");
    p.PocStav = itemFlag(t, "PocStav");
    p.Prevod = itemFlag(t, "Prevod");
    p.Stornovano = itemFlag(t, "Stornovano");
    p.UcetMD = itemText(t, "UcetMD");
    p.UcetDal = itemText(t, "UcetDal");
    p.Stredisko = itemText(t, "Stredisko");
    p.Vykon = itemText(t, "Vykon");
    p.Zakazka = itemText(t, "Zakazka");
    p.StrediskoP = itemText(t, "StrediskoP");
    p.VykonP = itemText(t, "VykonP");
    p.ZakazkaP = itemText(t, "ZakazkaP");
    p.Poznamka = itemText(t, "Poznamka");
    return p;
}

// Returns true when the item's movements are written or none are called for, and false with the
// texts once everything written here is undone.
bool GenerateSklPrevod(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p, QString &error,
                       QString &warning)
{
    error.clear();
    warning.clear();
    // Documents of other agendas have no movements written here, which counts as success.
    if (h.Agenda != u"SO")
        return true;
    try {
        // Declared inside the try, so the unit is already gone when a handler runs; a type other
        // than the four below commits with nothing written.
        TUnitOfWork unit(*dm.dbS());
        if (h.TypDokladu == u"N" || h.TypDokladu == u"R")
            writeMovement(dm, pohybDokladu(h, p));
        else if (h.TypDokladu == u"I")
            zapisInventury(dm, h, p);
        else if (h.TypDokladu == u"S")
            zapisPrevodu(dm, h, p);
        unit.Commit();
        return true;
    } catch (const TStockRefusal &refusal) {
        error = refusal.Error;
        warning = refusal.Warning;
    } catch (const Exception &e) {
        error = e.Message();
    }
    return false;
}

// For a transfer the receipt's key goes along with the item's, so that both movements can be
// found.
bool DeleteSklOperPohyby(TdmS &dm, const TSklOperHlavicka &h, const TSklOperPolozka &p, QString &error)
{
    return DeletePohybyPolozky(dm, {p.DoklSRada, p.DoklSCislo, h.Agenda, p.Klic}, p.Prevod, p.KlicSkladP, error);
}

// Moves items and movements from the old designation to the new one. Rows are found by the old
// values, so the caller must still know them after the header has changed.
void RelabelSklOper(TdmS &dm, const QString &agenda, const QString &staraRada, const QString &stareCislo,
                    const QString &novaRada, const QString &noveCislo)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklSRada = ?, DoklSCislo = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                   .arg(GetSqlTableName(*dm.taSklOperP)),
               {novaRada, noveCislo, staraRada, stareCislo});
    // Doklad is the series and number joined, so series "A" with number "0012" gives "A0012"; it
    // has to change together with its two parts.
    db.ExecSQL(QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ?, Doklad = ? WHERE DoklRada = ? AND "
                              "DoklCislo = ? AND Agenda = ?")
                   .arg(GetSqlTableName(*dm.taPohyby)),
               {novaRada, noveCislo, QString(novaRada + noveCislo), staraRada, stareCislo, agenda});
}

// Sets or lifts the mark on all items of the document and on their movements, according to the
// flag; quantities are not touched.
void SetStornoSklOper(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, bool stornovano)
{
    TDatabase &db = *dm.dbS();
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklSRada = ? AND DoklSCislo = ?")
                   .arg(GetSqlTableName(*dm.taSklOperP)),
               {stornovano, rada, cislo});
    db.ExecSQL(QStringLiteral("UPDATE %1 SET Stornovano = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ?")
                   .arg(GetSqlTableName(*dm.taPohyby)),
               {stornovano, rada, cislo, agenda});
}

void SetFirmaPohybu(TdmS &dm, const TSklOperHlavicka &h)
{
    // a partner cleared on the header clears the movements' copy too
    const bool cleared = h.Firma.isEmpty();
    // Empty texts are stored as NULL. Without a Firma the other partner columns become NULL too,
    // even if the header still holds a name or address.
    const auto value = [cleared](const QString &v) { return cleared || v.isEmpty() ? QVariant() : QVariant(v); };
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Firma = ?, FirmaNazev = ?, FirmaOddeleni = ?, FirmaJmeno = ?, "
                                     "FirmaUlice = ?, FirmaPSC = ?, FirmaMisto = ?, FirmaStat = ?, FirmaICO = ?, "
                                     "FirmaDIC = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ?")
                          .arg(GetSqlTableName(*dm.taPohyby)),
                      {value(h.Firma), value(h.FirmaNazev), value(h.FirmaOddeleni), value(h.FirmaJmeno),
                       value(h.FirmaUlice), value(h.FirmaPSC), value(h.FirmaMisto), value(h.FirmaStat),
                       value(h.FirmaICO), value(h.FirmaDIC), h.DoklSRada, h.DoklSCislo, h.Agenda});
}

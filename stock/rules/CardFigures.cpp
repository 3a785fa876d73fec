/*
 * Keeps the quantity, average stock price, last dates and prices of a price-list card in line with
 * the stock movements. A change is applied by taking the stored movement's share off its card and
 * adding the new one, in memory, and then writing the card once. Where the average cannot be
 * worked out this way, Prepocet is set on the card and the price is left alone while the quantity
 * still moves. The public functions that store, change or delete movements wrap this in a unit of
 * work and return failures as text.
 */
#include "stock/rules/CardFigures.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/rules/PriceList.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>
#include <memory>

namespace {

// A card failure inside the unit of a movement: it undoes the unit and comes back as the caller's text.
class ECardFigures : public Exception
{
public:
    using Exception::Exception;
};

// Quantities and prices are sums and quotients of doubles, so a remainder that should be 0 can
// come out as a tiny fraction. Dividing by it would give a meaningless price.
bool isZero(double value)
{
    return std::abs(value) < 1e-9;
}

// The running figures of one card while a movement is applied.
struct TFigures
{
    double Mnozstvi = 0;
    double SkladovaCena = 0;
    bool Prepocet = false;
    QDate DatPosPohybu;
};

// The order of the values must match the order of the fields in TFigures.
TFigures figuresOf(const TStockRecord &karta)
{
    return {karta.Number("Mnozstvi"), karta.Number("SkladovaCena"), karta.Flag("Prepocet"), karta.Date("DatPosPohybu")};
}

// Takes a stored movement's share off a card. A share that lies before the card's last movement cannot be
// unwound exactly, nor the average of a card the removal leaves empty unless a receipt follows at once:
// such a card is marked for the recalculation from its movements.
void takeShareOff(TFigures &f, const TPohybNaKarte &stary, bool oceneni, bool receiptFollows)
{
    // Movements of the same day do not count as later. A card without a last movement has an
    // invalid date, which QDate orders before any valid one, so it is not marked here.
    if (f.DatPosPohybu > stary.Datum)
        f.Prepocet = true;
    const double rest = f.Mnozstvi - stary.AditMnozstvi;
    // Only a receipt in a valued stock shaped the average, so only there is it unwound; removing
    // an issue changes the quantity alone. A card already marked is skipped, as its average awaits
    // the recalculation anyway.
    if (stary.Prijem && oceneni && !f.Prepocet && !isZero(stary.AditMnozstvi)) {
        if (!isZero(rest))
            f.SkladovaCena = (f.Mnozstvi * f.SkladovaCena - stary.AditMnozstvi * stary.SkladovaCena) / rest;
        else if (!receiptFollows)
            f.Prepocet = true;
    }
    f.Mnozstvi = rest;
}

bool readCard(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TStockRecord &karta, QString &message)
{
    if (GetCenikZaznam(dm, sklad, polozkaSkladu, karta))
        return true;
    // The text is appended, not assigned, so callers pass in an empty message.
    message += KartaNenalezenaText(polozkaSkladu);
    return false;
}

void writeCard(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, const TStockValues &values)
{
    QString error;
    // The false says that the card exists and is to be updated, not added.
    if (!WriteCenik(dm, sklad, polozkaSkladu, false, values, error))
        throw ECardFigures(error);
}

bool oceneniSkladu(TdmS &dm)
{
    bool oceneni = false;
    if (!GetSklParOceneniSkladu(dm, oceneni))
        throw ECardFigures(QStringLiteral("Nelze načíst parametry skladu."));
    return oceneni;
}

// The old card of a movement moved to another card gives up its share.
void applyToOldCard(TdmS &dm, const TPohybNaKarte &stary, bool oceneni)
{
    TStockRecord karta;
    // An old card that is gone has nothing to give up, so this is no failure, unlike a missing new
    // card.
    if (!GetCenikZaznam(dm, stary.Sklad, stary.PolozkaSkladu, karta))
        return;
    TFigures f = figuresOf(karta);
    takeShareOff(f, stary, oceneni, false);
    // The price is written only for a valued stock. The last dates are left as they are, as the
    // movement's removal does not tell which earlier movement is now the last.
    TStockValues values{{"Mnozstvi", f.Mnozstvi}, {"Prepocet", f.Prepocet}};
    if (oceneni)
        values.push_back({"SkladovaCena", f.SkladovaCena});
    writeCard(dm, stary.Sklad, stary.PolozkaSkladu, values);
}

// Karta is the new card as stored: a movement moved off another card leaves this one as it was.
void applyToNewCard(TdmS &dm, const TZmenaPohybu &z, const TStockRecord &karta, bool oceneni)
{
    const TPohybNaKarte &novy = z.Novy;
    TFigures f = figuresOf(karta);
    // A movement dated before the card's last one would have changed the average of those after
    // it, so the card is marked. This comes before the averaging below, which then leaves the
    // price alone.
    if (f.DatPosPohybu > novy.Datum)
        f.Prepocet = true;
    const bool sameCard = z.Ulozeny && z.Stary.Sklad == novy.Sklad && z.Stary.PolozkaSkladu == novy.PolozkaSkladu;
    const bool averaged = novy.Prijem && oceneni;
    // On the same card the stored share goes off first, or the movement would count twice.
    // Correcting a receipt of 10 from 18 to 15 on a card of 30 at 12 gives 20 at 9, then (180 +
    // 150) / 30 = 11.
    if (sameCard)
        takeShareOff(f, z.Stary, oceneni, averaged);
    if (averaged && !f.Prepocet) {
        const double q = f.Mnozstvi + novy.AditMnozstvi;
        // A receipt of 10 on a card at -10 brings the total to 0, where the average would divide
        // by zero; the receipt's own price is taken instead.
        f.SkladovaCena = isZero(q) ? novy.SkladovaCena
                                   : (f.Mnozstvi * f.SkladovaCena + novy.AditMnozstvi * novy.SkladovaCena) / q;
    }
    // AditMnozstvi is added as it stands for receipts and issues alike, so its sign carries the
    // direction.
    f.Mnozstvi += novy.AditMnozstvi;

    TStockValues values{{"Mnozstvi", f.Mnozstvi}, {"SkladovaCena", f.SkladovaCena}, {"Prepocet", f.Prepocet}};
    const bool priced = !isZero(z.JednotkovaCena);
    // Price per base unit: 120 for a box of 12 gives 10. The divisor is above zero because
    // applyMovement has refused anything else.
    const double baseUnitPrice = z.JednotkovaCena / z.ZaklJednVJedn;
    if (novy.Prijem) {
        const QDate datPosNakupu = karta.Date("DatPosNakupu");
        // A receipt on the same day as the last purchase counts as the latest, so of several in
        // one day the one applied last sets the prices.
        const bool latest = !datPosNakupu.isValid() || novy.Datum >= datPosNakupu;
        // Supplier and price-list prices follow only a latest receipt that has a price and names a
        // supplier by code or by name. Each group of fields then has its own switch on the card.
        if (latest && priced && !(z.Dodavatel.isEmpty() && z.NazevDodavatele.isEmpty())) {
            if (karta.Flag("AktualDodav")) {
                values.push_back({"Dodavatel", z.Dodavatel});
                values.push_back({"NazevDodavatele", z.NazevDodavatele});
            }
            double nakupni = karta.Number("NakupniCena");
            double prodejni = karta.Number("ProdejniCena");
            const int order = karta.Integer("PocetMistZ");
            const bool nahoru = karta.Flag("ZaokrNahoruZ");
            // The three updates build on each other, so their order matters: the sale price starts
            // from the purchase price just set, or from the card's own when that update is off,
            // and the four discount prices start from the resulting sale price.
            if (karta.Flag("AktualizaceNC")) {
                nakupni = baseUnitPrice;
                values.push_back({"NakupniCena", nakupni});
            }
            if (karta.Flag("AktualizacePC")) {
                prodejni = CenaZMarze(nakupni, karta.Number("Marze"), karta.Number("Prirazka"), order, nahoru);
                values.push_back({"ProdejniCena", prodejni});
            }
            if (karta.Flag("AktualizaceDC")) {
                static const char *const ceny[] = {"CenaD1", "CenaD2", "CenaD3", "CenaD4"};
                // Paired with ceny by position: CenaD1 is computed from MarzeD1, and so on.
                static const char *const marze[] = {"MarzeD1", "MarzeD2", "MarzeD3", "MarzeD4"};
                for (int n = 0; n < 4; ++n)
                    values.push_back({ceny[n], CenaZMarze(prodejni, karta.Number(marze[n]), 0, order, nahoru)});
            }
        }
        // An older receipt keeps the later purchase date already on the card, and so does not
        // replace the last purchase price either. That price needs no supplier, unlike the updates
        // above.
        const QDate posledni = latest ? novy.Datum : datPosNakupu;
        values.push_back({"DatPosNakupu", posledni});
        if (posledni == novy.Datum && priced)
            values.push_back({"PosNakcena", baseUnitPrice});
        // The last movement is the later of the last purchase and the last sale. An empty sale
        // date orders lowest, so the purchase date stands.
        values.push_back({"DatPosPohybu", std::max(posledni, karta.Date("DatPosProdeje"))});
    } else {
        // An issue follows the same date rule with the sale fields and changes neither the
        // supplier nor the list prices.
        const QDate datPosProdeje = karta.Date("DatPosProdeje");
        const QDate posledni = !datPosProdeje.isValid() || novy.Datum >= datPosProdeje ? novy.Datum : datPosProdeje;
        values.push_back({"DatPosProdeje", posledni});
        if (posledni == novy.Datum && priced)
            values.push_back({"PosProdCena", baseUnitPrice});
        values.push_back({"DatPosPohybu", std::max(posledni, karta.Date("DatPosNakupu"))});
    }
    writeCard(dm, novy.Sklad, novy.PolozkaSkladu, values);
}

void applyMovement(TdmS &dm, const TZmenaPohybu &z)
{
    // Checked before anything is read or written, because the unit price is divided by this
    // number.
    if (z.ZaklJednVJedn <= 0)
        throw ECardFigures(ZaklJednVJednText());
    const bool oceneni = oceneniSkladu(dm);
    // A change of the warehouse alone or of the item alone already means another card.
    const bool moved =
        z.Ulozeny && (z.Stary.Sklad != z.Novy.Sklad || z.Stary.PolozkaSkladu != z.Novy.PolozkaSkladu);
    // The new card is read before the old one gives anything up: a movement cannot leave its card for none.
    TStockRecord novaKarta;
    QString message;
    if (!readCard(dm, z.Novy.Sklad, z.Novy.PolozkaSkladu, novaKarta, message))
        throw ECardFigures(message);
    if (moved)
        applyToOldCard(dm, z.Stary, oceneni);
    applyToNewCard(dm, z, novaKarta, oceneni);
}

// The form in which takeShareOff expects a stored movement; it counts as a receipt when its
// SmerToku is above zero.
TPohybNaKarte storedShare(const TStockRecord &pohyb)
{
    return {pohyb.Text("Sklad"), pohyb.Text("PolozkaSkladu"), pohyb.Number("AditMnozstvi"),
            pohyb.Number("SkladovaCena"), pohyb.Integer("SmerToku") > 0, pohyb.Date("Datum")};
}

} // namespace

QString KartaNenalezenaText(const QString &polozkaSkladu)
{
    return QStringLiteral("Nebyla nalezena ceníková položka číslo: %1. Operaci nelze provést.").arg(polozkaSkladu);
}

QString ZaklJednVJednText()
{
    return QStringLiteral("Počet základních jednotek v jednotce musí být větší než nula. Operaci nelze provést.");
}

bool UpdateCenikZPohybu(TdmS &dm, const TZmenaPohybu &zmena, QString &message)
{
    message.clear();
    try {
        // On an exception the unit is left without Commit, and the caller gets false with the
        // reason.
        TUnitOfWork unit(*dm.dbS());
        applyMovement(dm, zmena);
        unit.Commit();
        return true;
    } catch (const Exception &e) {
        message = e.Message();
        return false;
    }
}

bool WritePohybPolozky(TdmS &dm, const TPohybPolozky &p, QString &error, QString &warning)
{
    error.clear();
    warning.clear();
    if (p.ZaklJednVJedn <= 0) {
        error = ZaklJednVJednText();
        return false;
    }
    try {
        TUnitOfWork unit(*dm.dbS());
        TStockRecord stored;
        // The stored movement must be read before the new values overwrite it, as its old share is
        // needed to correct the card later.
        const bool found = ReadPohybDokladu(dm, p.Polozka, stored);
        TStockRecord karta;
        // A missing card is no failure at this point. When the card has to change, applyMovement
        // reads it again and refuses there.
        GetCenikZaznam(dm, p.Sklad, p.PolozkaSkladu, karta);

        const bool sameCard = found && stored.Text("Sklad") == p.Sklad &&
                              stored.Text("PolozkaSkladu") == p.PolozkaSkladu;
        const bool backDated = karta.Date("DatPosPohybu") > p.Datum;
        // The stock after this movement, without its own earlier share: with 30 on the card, 10
        // stored before and 12 now, it is 32. For a back-dated movement the card's present
        // quantity says nothing about that day, so 0 is stored and PorusCasPosl marks the row.
        const double aktStav = backDated ? 0
                                         : karta.Number("Mnozstvi") + p.AditMnozstvi -
                                               (sameCard ? stored.Number("AditMnozstvi") : 0);
        // A priced receipt brings its own price per base unit; an issue, or a receipt without a
        // price, is valued at the card's current stock price.
        const double skladovaCena = p.Prijem && p.JednotkovaCena != 0 ? p.JednotkovaCena / p.ZaklJednVJedn
                                                                      : karta.Number("SkladovaCena");
        // Lists the fields whose change makes the card be worked out again. Editing just a note,
        // an account or a job stores the movement but leaves the card untouched.
        const bool changed = !found || stored.Text("Sklad") != p.Sklad ||
                             stored.Text("PolozkaSkladu") != p.PolozkaSkladu || stored.Text("Firma") != p.Firma ||
                             stored.Text("FirmaNazev") != p.FirmaNazev ||
                             stored.Number("JednotkovaCena") != p.JednotkovaCena ||
                             stored.Number("ZaklJednVJedn") != p.ZaklJednVJedn || stored.Date("Datum") != p.Datum ||
                             stored.Number("AditMnozstvi") != p.AditMnozstvi;

        const TStockValues values{
            {"DoklRada", p.Polozka.DoklRada},   {"DoklCislo", p.Polozka.DoklCislo}, {"Agenda", p.Polozka.Agenda},
            {"KlicPol", p.Polozka.KlicPol},     {"Doklad", p.Doklad},               {"Datum", p.Datum},
            {"TypPohybu", p.TypPohybu},         {"NazevPohybu", p.NazevPohybu},     {"SmerToku", p.SmerToku},
            {"Prevod", p.Prevod},               {"PocatecniStav", p.PocatecniStav}, {"Firma", p.Firma},
            {"FirmaNazev", p.FirmaNazev},       {"FirmaOddeleni", p.FirmaOddeleni}, {"FirmaJmeno", p.FirmaJmeno},
            {"FirmaUlice", p.FirmaUlice},       {"FirmaPSC", p.FirmaPSC},           {"FirmaMisto", p.FirmaMisto},
            {"FirmaStat", p.FirmaStat},         {"FirmaICO", p.FirmaICO},           {"FirmaDIC", p.FirmaDIC},
            {"Sklad", p.Sklad},                 {"PolozkaSkladu", p.PolozkaSkladu}, {"Nazev", p.Nazev},
            {"Stornovano", p.Stornovano},       {"Mnozstvi", p.Mnozstvi},           {"Jednotka", p.Jednotka},
            {"ZaklJednVJedn", p.ZaklJednVJedn}, {"AditMnozstvi", p.AditMnozstvi},
            {"Celkem", p.Mnozstvi * p.JednotkovaCena},
            {"SkladovaCena", skladovaCena},     {"AktStavSkl", aktStav},            {"PorusCasPosl", backDated},
            {"JednotkovaCena", p.JednotkovaCena}, {"Stredisko", p.Stredisko},       {"Vykon", p.Vykon},
            {"Zakazka", p.Zakazka},             {"Poznamka", p.Poznamka},           {"UcetMD", p.UcetMD},
            {"UcetDal", p.UcetDal}};
        if (!WritePohybDokladu(dm, p.Polozka, !found, values, error))
            return false;
        if (changed) {
            TZmenaPohybu z;
            z.Novy = {p.Sklad, p.PolozkaSkladu, p.AditMnozstvi, skladovaCena, p.Prijem, p.Datum};
            z.Dodavatel = p.Firma;
            z.NazevDodavatele = p.FirmaNazev;
            z.JednotkovaCena = p.JednotkovaCena;
            z.ZaklJednVJedn = p.ZaklJednVJedn;
            z.Ulozeny = found;
            if (found)
                z.Stary = storedShare(stored);
            // A card failure is told apart from other errors by its type: it fills warning, while
            // the rest reaches the outer handler and fills error. Either way the function returns
            // without Commit, so the movement written above is not kept without its card.
            try {
                applyMovement(dm, z);
            } catch (const ECardFigures &e) {
                warning = e.Message();
                return false;
            }
        }
        unit.Commit();
        return true;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
}

bool DeletePohybyPolozky(TdmS &dm, const TPolozkaDokladu &polozka, bool prevod, int klicPol2, QString &message)
{
    message.clear();
    try {
        TUnitOfWork unit(*dm.dbS());
        const bool oceneni = oceneniSkladu(dm);
        // A transfer has two movements, one under each item key, and both are removed in the same
        // unit.
        for (const int klicPol : prevod ? QList<int>{polozka.KlicPol, klicPol2} : QList<int>{polozka.KlicPol}) {
            TPolozkaDokladu key = polozka;
            key.KlicPol = klicPol;
            TStockRecord stored;
            // A movement that is not stored is passed over, so deleting an item that never moved
            // the stock succeeds.
            if (!ReadPohybDokladu(dm, key, stored))
                continue;
            const TPohybNaKarte share = storedShare(stored);
            TStockRecord karta;
            // Here a missing card stops the deletion, since the share could not be taken off it.
            if (!readCard(dm, share.Sklad, share.PolozkaSkladu, karta, message))
                throw ECardFigures(message);
            TFigures f = figuresOf(karta);
            // No receipt follows a deletion, so removing a receipt that empties a valued card
            // marks it for recalculation.
            takeShareOff(f, share, oceneni, false);
            TStockValues values{{"Mnozstvi", f.Mnozstvi}, {"Prepocet", f.Prepocet}};
            if (oceneni)
                values.push_back({"SkladovaCena", f.SkladovaCena});
            writeCard(dm, share.Sklad, share.PolozkaSkladu, values);
            dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ? "
                                             "AND KlicPol = ?")
                                  .arg(GetSqlTableName(*dm.taPohyby)),
                              {key.DoklRada, key.DoklCislo, key.Agenda, key.KlicPol});
        }
        unit.Commit();
        // The database error has its own handler first, so that a record locked by someone else is
        // reported with that user's name instead of the engine's text.
        return true;
    } catch (const EDBEngineError &e) {
        QString user;
        message = IsLockConflict(e, user) ? ZaznamBlokovanText(user) : e.Message();
    } catch (const Exception &e) {
        message = e.Message();
    }
    return false;
}

bool SetCenikMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool prepocet, double mnozstvi,
                      bool setPrepocet, QString &message)
{
    TStockValues values{{"Mnozstvi", mnozstvi}};
    // Without setPrepocet the mark is not among the written values and the card keeps the one it
    // has.
    if (setPrepocet)
        values.push_back({"Prepocet", prepocet});
    return WriteCenik(dm, sklad, polozkaSkladu, false, values, message);
}

bool UpdateCenikMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double mnozstvi,
                         const QDate &datum, bool checkDatum, QString &message)
{
    message.clear();
    TStockRecord karta;
    if (!readCard(dm, sklad, polozkaSkladu, karta, message))
        return false;
    const bool backDated = checkDatum && karta.Date("DatPosPohybu") > datum;
    // The quantity passed in is subtracted: 30 on the card and 5 given leave 25. The mark is only
    // ever set here, for a date before the card's last movement when checkDatum asks for the test,
    // and never cleared.
    return SetCenikMnozstvi(dm, sklad, polozkaSkladu, true, karta.Number("Mnozstvi") - mnozstvi, backDated, message);
}


/*
 * Answers the stock rules' questions about cards, documents, series and movement types mostly with
 * one-value SQL queries on the stock database, and makes a few direct writes. Table names come
 * from the module's datasets, while the values to match are bound. Functions that find a document
 * first split its designation into series and number, then test for the row. Error handling
 * differs by function: most look-ups let a database exception through, whereas the reservation
 * updates and the header creation turn it into a message, and a few others report only false. Work
 * that needs a record of its own, copying a card or appending a header, runs on a table clone.
 */
#include "stock/operations/StockLookups.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/rules/CardFigures.h"
#include "stock/rules/PriceList.h"
#include "stock/rules/StockWriters.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

namespace {

// A table name cannot be bound as a parameter, so the queries below insert this one into their
// text and bind only the values.
QString lookupTable(TTable &t)
{
    return GetSqlTableName(t);
}

// Expects a statement that selects a count; a result of 0 means that nothing matches.
bool lookupExists(TdmS &dm, const QString &sql, const QVariantList &values)
{
    return dm.dbS()->SelectValue(sql, values).toInt() > 0;
}

// The statement's failure as the caller's text: a row another user holds names that user.
bool lookupUpdate(TdmS &dm, const QString &sql, const QVariantList &values, QString &message)
{
    // True means that the statement ran without an error, not that it changed a row: an UPDATE
    // that matches nothing succeeds too. The engine error has its own handler because
    // IsLockConflict needs it to tell a locked row from other failures.
    message.clear();
    try {
        dm.dbS()->ExecSQL(sql, values);
        return true;
    } catch (const EDBEngineError &e) {
        QString user;
        message = IsLockConflict(e, user) ? ZaznamBlokovanText(user) : e.Message();
    } catch (const Exception &e) {
        message = e.Message();
    }
    return false;
}

// The column name goes into the SQL text itself, so it must be a literal from the code and never a
// value that was entered. Callers read a null result as false or as empty text.
QVariant typDphValue(TdmS &dm, const QString &typDph, const char *column)
{
    return dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE TypDPH = ?").arg(QLatin1String(column), lookupTable(*dm.dmL().taSDph)),
        {typDph});
}

// The descriptive fields and prices a transfer's target card takes from its source card.
const char *const kKopieKarty[] = {
    "TypPolozky",    "CarovyKod",     "Nazev",         "Skupina",       "ObjednCislo",    "Jednotka",
    "Jednotka1",     "MnozstviJ1",    "Jednotka2",     "MnozstviJ2",    "ESazbaDPHn",     "ESazbaDPHp",
    "Dodavatel",     "NazevDodavatele", "NakupniCena", "Rabat",         "Marze",          "Prirazka",
    "ProdejniCena",  "MC",            "HmotnostKg",    "MinMnozstvi",   "MaxMnozstvi",    "Poznamka",
    "Ucet",          "GenerovatPohyb", "VyrobniCisla", "KodObalu",      "ObvyklaZaruka",  "Exportovat",
    "ZaokrNahoruZ",  "ZaokrNahoruMC", "PocetMistZ",    "PocetMistMC",   "MarzeD1",        "CenaD1",
    "MarzeD2",       "CenaD2",        "MarzeD3",       "CenaD3",        "MarzeD4",        "CenaD4",
    "Vyber",         "AktualizacePC", "AktualizaceNC", "AktualizaceDC", "AktualDodav"};

} // namespace

bool GetCenikStav(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikStav &stav)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    // The values are assigned by position, so their order must follow the members of TCenikStav; a
    // member inserted there without a change here would shift the figures silently.
    stav = {z.Number("Mnozstvi"), z.Number("MinMnozstvi"), z.Number("Objednano"), z.Number("Rezervace"),
            z.Number("Blokace")};
    return found;
}

bool GetCenikCeny(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikCeny &ceny)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    // Positional as well: the order must match TCenikCeny, with MC last.
    ceny = {z.Number("NakupniCena"), z.Number("ProdejniCena"), z.Number("CenaD1"), z.Number("CenaD2"),
            z.Number("CenaD3"),      z.Number("CenaD4"),       z.Number("SkladovaCena"), z.Number("MC")};
    // A till price of 0 counts as not set and is worked out from the selling price, the card's
    // ESazbaDPHp rate and its own rounding settings. The result goes only to the caller; the card
    // is not changed.
    if (ceny.MC == 0) {
        bool cenyBezDPH = false;
        IsSklParCenyBezDPH(dm, cenyBezDPH);
        ceny.MC = CenaPokladna(dm, ceny.ProdejniCena, z.Number("ESazbaDPHp"), z.Integer("PocetMistMC"),
                               z.Flag("ZaokrNahoruMC"), cenyBezDPH);
    }
    return found;
}

bool GetCenikZakazRozpoctu(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    // An empty item is answered without asking the database.
    if (polozkaSkladu.isEmpty())
        return false;
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT ZakazRozpoctu FROM %1 WHERE Sklad = ? AND PolozkaSkladu = ?")
                          .arg(lookupTable(*dm.taCenik)),
                      {sklad, polozkaSkladu})
        .toBool();
}

double GetCenikCenaRecykl(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    if (polozkaSkladu.isEmpty())
        return 0;
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT CenaRecykl FROM %1 WHERE Sklad = ? AND PolozkaSkladu = ?")
                          .arg(lookupTable(*dm.taCenik)),
                      {sklad, polozkaSkladu})
        .toDouble();
}

// The outputs are cleared first, but a designation that splits correctly and has no stored
// operation still leaves its series and number in them. Callers must go by the return value, not
// by whether rada is empty.
bool FindSklOperDoklad(TdmS &dm, const QString &doklad, QString &rada, QString &cislo)
{
    rada.clear();
    cislo.clear();
    if (doklad.isEmpty() || !SplitDoklad(dm.dmL(), doklad, rada, cislo))
        return false;
    return RowExists(*dm.taSklOperH, {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")}, {rada, cislo});
}

bool FindFakturaDoklad(TdmS &dm, const QString &agenda, const QString &doklad, QString &rada, QString &cislo)
{
    rada.clear();
    cislo.clear();
    // The agenda chooses the table to search; an agenda other than these two leaves a null pointer
    // and ends the search before the designation is split.
    TFTable *faktury = agenda == u"VF" ? dm.taVydaneFaktH : agenda == u"PF" ? dm.taPrijateFaktH : nullptr;
    if (!faktury || doklad.isEmpty() || !SplitDoklad(dm.dmL(), doklad, rada, cislo))
        return false;
    return RowExists(*faktury, {QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo")}, {rada, cislo});
}

bool GetSklOperFaktura(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, QString &doklad)
{
    doklad = dm.dbS()
                 ->SelectValue(QStringLiteral("SELECT Faktura FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
                                   .arg(lookupTable(*dm.taSklOperH)),
                               {rada, cislo})
                 .toString();
    // From here on doklad keeps the invoice's designation even when the result is false, which
    // happens if the operation names an invoice that the given agenda does not have. The series
    // and number found on the way are dropped.
    if (doklad.isEmpty())
        return false;
    QString fakturaRada, fakturaCislo;
    return FindFakturaDoklad(dm, agenda, doklad, fakturaRada, fakturaCislo);
}

bool FindObjednavkaDoklad(TdmS &dm, const QString &doklad, QString &rada, QString &cislo, QString &typDokladu)
{
    rada.clear();
    cislo.clear();
    typDokladu.clear();
    if (doklad.isEmpty() || !SplitDoklad(dm.dmL(), doklad, rada, cislo))
        return false;
    // COALESCE separates two cases that would both read as null: an order without a document type
    // gives empty text and is found, while a missing order gives null and is not.
    const QVariant typ = dm.dbS()->SelectValue(
        QStringLiteral("SELECT COALESCE(TypDokladu, '') FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?")
            .arg(lookupTable(*dm.taObjH)),
        {rada, cislo});
    if (typ.isNull())
        return false;
    typDokladu = typ.toString();
    return true;
}

bool HasPozdejsiPohyby(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo, const QDate &datum)
{
    bool oceneni = false;
    // Without stock valuation, or when its parameter cannot be read, the answer is false and no
    // items are queried.
    if (!GetSklParOceneniSkladu(dm, oceneni) || !oceneni)
        return false;
    TFTable *polozky = agenda == u"VF"   ? dm.taVydaneFaktP
                       : agenda == u"PF" ? dm.taPrijateFaktP
                       : agenda == u"SO" ? dm.taSklOperP
                                         : nullptr;
    if (!polozky)
        return false;
    // Each item is joined to its card by warehouse and item, and the card's DatPosPohybu is
    // compared with the date. The comparison is strict, so a value equal to datum does not count,
    // and neither does a card with no date, because SQL does not treat NULL as greater.
    return lookupExists(dm,
                  QStringLiteral("SELECT COUNT(*) FROM %1 pol JOIN %2 cen ON cen.Sklad = pol.Sklad AND "
                                 "cen.PolozkaSkladu = pol.PolozkaSkladu WHERE pol.DoklSRada = ? AND pol.DoklSCislo = ? "
                                 "AND cen.DatPosPohybu > ?")
                      .arg(lookupTable(*polozky), lookupTable(*dm.taCenik)),
                  {rada, cislo, datum});
}

// An operation without items is a success with 0 and 0; false is kept for a failed query. For
// items of 2 × 10 and 3 × 5 the sum is 35 and the count 2. An item with a NULL quantity or price
// adds nothing to the sum but is still counted.
bool SumSklOperP(TdmS &dm, const QString &rada, const QString &cislo, double &soucet, int &pocet)
{
    soucet = 0;
    pocet = 0;
    try {
        const QString where = QStringLiteral(" FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ?").arg(lookupTable(*dm.taSklOperP));
        soucet = dm.dbS()
                     ->SelectValue(QStringLiteral("SELECT COALESCE(SUM(Mnozstvi * JednCena), 0)") + where, {rada, cislo})
                     .toDouble();
        pocet = dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*)") + where, {rada, cislo}).toInt();
        return true;
    } catch (const Exception &) {
        // The first query may have succeeded before the second one failed, so both outputs are
        // reset and a sum without its count does not get out.
        soucet = 0;
        pocet = 0;
        return false;
    }
}

bool GetMaxSklOperCislo(TdmS &dm, const QString &rada, const QString &typDokladu, QString &cislo)
{
    cislo.clear();
    try {
        // MAX over no rows still returns one row holding NULL, so the null test below is what
        // tells an empty series from a found number. A failed query also ends as false, with cislo
        // left empty.
        const QVariant max = dm.dbS()->SelectValue(
            QStringLiteral("SELECT MAX(DoklSCislo) FROM %1 WHERE DoklSRada = ? AND TypDokladu = ?")
                .arg(lookupTable(*dm.taSklOperH)),
            {rada, typDokladu});
        cislo = max.toString();
        return !max.isNull();
    } catch (const Exception &) {
        return false;
    }
}

// Counts the matching types and describes the one with the lowest code in prvni, which stays at
// its defaults when there is none. A false pocStav or prevod means "do not filter", not "must be
// false", so asking for plain receipts also counts opening-state and transfer receipts.
int FindTypPohybu(TdmS &dm, bool prijem, bool pocStav, bool prevod, TTypPohybuInfo &prvni)
{
    prvni = {};
    QString where = QStringLiteral("Prijem = ?");
    QVariantList values{prijem};
    // The opening state takes precedence: with both flags true only PocStav is tested and prevod
    // is ignored. Each added condition appends its value at once, which keeps the bound values in
    // the order of the question marks.
    if (pocStav) {
        where += QStringLiteral(" AND PocStav = ?");
        values << true;
    } else if (prevod) {
        where += QStringLiteral(" AND Prevod = ?");
        values << true;
    }
    const QString from = QStringLiteral(" FROM %1 WHERE ").arg(lookupTable(*dm.taTypyPoh)) + where;
    const int count = dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*)") + from, values).toInt();
    if (count == 0)
        return 0;
    const QString typ =
        dm.dbS()->SelectValue(QStringLiteral("SELECT MIN(TypPohybu)") + from, values).toString();
    // The flags are taken from the record and not from the arguments, since an unfiltered search
    // may have picked a transfer or opening-state type.
    TStockRecord z;
    GetTypPohybuZaznam(dm, typ, z);
    prvni = {typ, z.Text("Nazev"), z.Text("Ucet"), z.Flag("Prijem"), z.Flag("PocStav"), z.Flag("Prevod")};
    return count;
}

// Unlike in FindTypPohybu, a false argument here demands a false flag, so a transfer receipt does
// not match a plain receipt.
bool IsTypPohybuShodny(TdmS &dm, const QString &typPohybu, bool prijem, bool prevod, bool pocStav)
{
    TStockRecord z;
    GetTypPohybuZaznam(dm, typPohybu, z);
    return z.Flag("Prijem") == prijem && z.Flag("Prevod") == prevod && z.Flag("PocStav") == pocStav;
}

// The first series is the lowest by MIN(Rada), and rada stays empty when the count is 0. A result
// above 1 tells the caller that the choice was not unique.
int GetRadaSkladovychOperaci(TdmS &dm, const QString &typDokladu, QString &rada)
{
    rada.clear();
    const QString from =
        QStringLiteral(" FROM %1 WHERE Agenda = ? AND TypDokladu = ?").arg(lookupTable(*dm.dmL().taDoklRady));
    const QVariantList values{QStringLiteral("SO"), typDokladu};
    const int count = dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*)") + from, values).toInt();
    if (count > 0)
        rada = dm.dbS()->SelectValue(QStringLiteral("SELECT MIN(Rada)") + from, values).toString();
    return count;
}

// Searches by the series alone, without the agenda, so it also answers for series of other
// agendas.
QString TypDokladuRady(TdmS &dm, const QString &rada)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT TypDokladu FROM %1 WHERE Rada = ?").arg(lookupTable(*dm.dmL().taDoklRady)),
                      {rada})
        .toString();
}

bool IsRadaInventura(TdmS &dm, const QString &rada)
{
    return TypDokladuRady(dm, rada) == u"I";
}

// CreateSklOperH sets the header's Prevod flag by the same "S" test; the two have to stay in step.
bool IsRadaPrevod(TdmS &dm, const QString &rada)
{
    return TypDokladuRady(dm, rada) == u"S";
}

bool IsTypDPHZahranicni(TdmS &dm, const QString &typDph)
{
    return typDphValue(dm, typDph, "Zahranicni").toBool();
}

bool IsTypDPHEU(TdmS &dm, const QString &typDph)
{
    return typDphValue(dm, typDph, "EU").toBool();
}

// One filled column of the two is enough, and the second is queried only when the first is empty.
bool HasTypDPHRadekDane(TdmS &dm, const QString &typDph)
{
    return !typDphValue(dm, typDph, "ERadekDanZx").toString().isEmpty() ||
           !typDphValue(dm, typDph, "ERadekDanSx").toString().isEmpty();
}

QString GetZdrojNazev(const QString &kod)
{
    if (kod == u"I")
        return QStringLiteral("Importováno");
    if (kod == u"E")
        return QStringLiteral("E-obchod");
    // An unknown or empty code ends here too, so it is shown as entered by hand.
    return QStringLiteral("Ručně");
}

bool IsTypDokladuFDJ(const QString &typDokladu)
{
    return typDokladu == u"F" || typDokladu == u"D" || typDokladu == u"J";
}

// Moves the reservations of one agenda from the old designation to the new one. The new pair is
// bound first because SET precedes WHERE, the reverse of the parameter order. A document without
// reservations gives true.
bool UpdateRezervaceDoklad(TdmS &dm, const QString &agenda, const QString &staraRada, const QString &stareCislo,
                           const QString &novaRada, const QString &noveCislo, QString &message)
{
    return lookupUpdate(dm,
                     QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ? WHERE DoklRada = ? AND DoklCislo = ? "
                                    "AND Agenda = ?")
                         .arg(lookupTable(*dm.taCenikR)),
                     {novaRada, noveCislo, staraRada, stareCislo, agenda}, message);
}

// The series and number must be those the reservations carry at this moment: after
// UpdateRezervaceDoklad has renamed them, that is the new designation. With the old one no row
// would match and the result would still be true.
bool UpdateRezervaceDatum(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo,
                          const QDate &datum, QString &message)
{
    return lookupUpdate(dm,
                     QStringLiteral("UPDATE %1 SET DatumRezervace = ? WHERE DoklRada = ? AND DoklCislo = ? AND Agenda = ?")
                         .arg(lookupTable(*dm.taCenikR)),
                     {datum, rada, cislo, agenda}, message);
}

// A true result can come with a message, because an equal bar code only warns and does not stop
// the copy. Callers should therefore look at messages in both cases.
bool KopirujCenikDoSkladu(TdmS &dm, const QString &zdroj, const QString &cil, const QString &polozkaSkladu,
                          QStringList &messages)
{
    messages.clear();
    const auto cardWith = [&](const char *column, const QString &value) {
        return RowExists(*dm.taCenik, {QStringLiteral("Sklad"), QLatin1String(column)}, {cil, value});
    };
    // A card already in the target ends the work before the source is read, so a source card that
    // is missing goes unnoticed and no bar code warning is given.
    if (cardWith("PolozkaSkladu", polozkaSkladu))
        return true;
    // The source card is found on a clone, which leaves the record of taCenik where it is. FindKey
    // gets the warehouse and then the item, in the order of the key.
    std::unique_ptr<TTable> zdrojova = CreateTableClone(*dm.taCenik);
    zdrojova->Open();
    if (!zdrojova->FindKey({zdroj, polozkaSkladu})) {
        messages << KartaNenalezenaText(polozkaSkladu);
        return false;
    }
    const QString carovyKod = zdrojova->FieldByName(QStringLiteral("CarovyKod"))->AsString();
    // Cards without a bar code are skipped, since an empty code shared with another card is no
    // clash.
    if (!carovyKod.isEmpty() && cardWith("CarovyKod", carovyKod))
        messages << QStringLiteral("V cílovém skladu %1 existuje položka, která má stejný čárový kód %2 jako položka "
                                   "vytvářená")
                        .arg(cil, carovyKod);
    // The key names the target warehouse. Neither of these two fields is in kKopieKarty, so the
    // loop below cannot put the source's warehouse back.
    TStockValues values{{"Sklad", cil}, {"PolozkaSkladu", polozkaSkladu}};
    for (const char *name : kKopieKarty) {
        const TField *field = zdrojova->FieldByName(QLatin1String(name));
        // An empty source field is passed on as a null value, so an unset price does not become 0.
        values.push_back({name, field->IsNull() ? QVariant() : field->Value()});
    }
    zdrojova->Close();
    QString error;
    if (!WriteCenik(dm, cil, polozkaSkladu, true, values, error)) {
        messages << error;
        return false;
    }
    return true;
}

// Takes the number and writes the header in one unit of work, committed only after the post has
// succeeded. Any failure ends as false with its text in message and an empty doklad.
bool CreateSklOperH(TdmS &dm, const TNovaSklOperH &h, QString &doklad, QString &message)
{
    doklad.clear();
    message.clear();
    try {
        TUnitOfWork unit(*dm.dbS());
        const QString cislo =
            TakeNextCislo(dm.dmL(), *dm.taSklOperH, QStringLiteral("DoklSRada"), QStringLiteral("DoklSCislo"), h.Rada);
        // The kind of the series decides the direction flags: "N" makes a receipt, "S" a transfer,
        // and any other kind leaves both Prijem and Prevod false.
        const QString typ = TypDokladuRady(dm, h.Rada);
        std::unique_ptr<TTable> cursor = CreateTableClone(*dm.taSklOperH);
        cursor->Open();
        cursor->Append();
        // A null value clears the field instead of being assigned to it.
        const auto set = [&cursor](const char *name, const QVariant &value) {
            TField *field = cursor->FieldByName(QLatin1String(name));
            if (value.isNull())
                field->Clear();
            else
                field->SetValue(value);
        };
        try {
            set("Agenda", QStringLiteral("SO"));
            set("DokladS", QString(h.Rada + cislo));
            set("DoklSRada", h.Rada);
            set("DoklSCislo", cislo);
            set("TypDokladu", typ);
            set("Prijem", typ == u"N");
            set("Prevod", typ == u"S");
            set("PocetPolozek", 0);
            set("Stornovano", false);
            set("Rozpracovano", false);
            set("Uctovano", QStringLiteral("N"));
            set("KdyUskutUP", h.Datum);
            set("KdyVyhotUD", h.Datum);
            // Texts the caller left empty are stored as NULL. Only the first pair names its type,
            // because the type of the whole list is deduced from it.
            for (const auto &[name, value] :
                 {std::pair{"Text", h.Text}, {"Stredisko", h.Stredisko}, {"Vykon", h.Vykon}, {"Zakazka", h.Zakazka},
                  {"Faktura", h.Faktura}, {"Objednavka", h.Objednavka}, {"Firma", h.Firma},
                  {"FirmaNazev", h.FirmaNazev}, {"FirmaOddeleni", h.FirmaOddeleni}, {"FirmaJmeno", h.FirmaJmeno},
                  {"FirmaUlice", h.FirmaUlice}, {"FirmaPSC", h.FirmaPSC}, {"FirmaMisto", h.FirmaMisto},
                  {"FirmaStat", h.FirmaStat}})
                set(name, value.isEmpty() ? QVariant() : QVariant(value));
            set("Zmeneno", QDateTime::currentDateTime());
            set("UID", dm.Context().UserId());
            cursor->Post();
        } catch (...) {
            // Drops the unposted record from the clone, then passes the error to the outer
            // handlers, which word the message.
            cursor->Cancel();
            throw;
        }
        unit.Commit();
        // Set only after the commit, so the caller does not get the designation of a header that
        // was not stored. Series "SV" and number "0012" give "SV0012".
        doklad = h.Rada + cislo;
        return true;
    } catch (const EDBEngineError &e) {
        QString user;
        message = IsLockConflict(e, user) ? ZaznamBlokovanText(user) : e.Message();
    } catch (const Exception &e) {
        message = e.Message();
    }
    return false;
}

// Every failure comes back as a plain false without a reason, including stock parameters whose
// margins cannot be read.
bool InsertCenikKarta(TdmS &dm, const TNovaKarta &karta)
{
    try {
        TSklParMarze marze;
        if (!GetSklParMarze(dm, marze))
            return false;
        // Only a received invoice names the card's supplier; for other agendas both supplier
        // columns are written as NULL, whatever karta holds.
        const bool prijata = karta.Agenda == u"PF";
        // The values are matched by position: 33 columns take 29 bound values, because Blokace,
        // MinMnozstvi, Objednano and Rezervace are literal zeros in the statement. The false after
        // the rounding flags therefore belongs to Prepocet. A new column needs its name, its
        // question mark and its value at the same place in all three lists.
        dm.dbS()->ExecSQL(
            QStringLiteral("INSERT INTO %1 (Sklad, PolozkaSkladu, CarovyKod, Nazev, TypPolozky, NakupniCena, "
                           "ProdejniCena, Jednotka, ESazbaDPHn, ESazbaDPHp, GenerovatPohyb, Exportovat, VyrobniCisla, "
                           "Marze, MarzeD1, MarzeD2, MarzeD3, MarzeD4, AktualizacePC, AktualizaceNC, AktualizaceDC, "
                           "AktualDodav, PocetMistZ, PocetMistMC, ZaokrNahoruZ, ZaokrNahoruMC, Blokace, MinMnozstvi, "
                           "Objednano, Rezervace, Prepocet, Dodavatel, NazevDodavatele) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?)")
                .arg(lookupTable(*dm.taCenik)),
            {karta.Sklad, karta.PolozkaSkladu, karta.CarovyKod, karta.Nazev, karta.TypPolozky, karta.NakupniCena,
             karta.ProdejniCena, karta.Jednotka, karta.ESazbaDPHn, karta.ESazbaDPHp, true, false, false, marze.Marze,
             marze.MarzeD[0], marze.MarzeD[1], marze.MarzeD[2], marze.MarzeD[3], marze.AktualizacePC,
             marze.AktualizaceNC, marze.AktualizaceDC, marze.AktualDodav, marze.PocetMistPC, marze.PocetMistMC,
             marze.ZaokrPCNahoru, marze.ZaokrMCNahoru, false, prijata ? QVariant(karta.Dodavatel) : QVariant(),
             prijata ? QVariant(karta.NazevDodavatele) : QVariant()});
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// Appends to the list without clearing it. The pointers are to the module's own fields, so they
// are valid only as long as those tables keep their fields.
void AddUctovaPole(const TdmS &dm, QList<TField *> &list)
{
    list << dm.taCenik->FieldByName("Ucet");
    // The inner loop keeps the two accounts of a table side by side. With the card's account this
    // makes 1 + 6 × 2 = 13 fields.
    for (TFTable *table : {dm.taPohyby, dm.taSklOperP, dm.taPrijateFaktH, dm.taPrijateFaktP, dm.taVydaneFaktH,
                           dm.taVydaneFaktP})
        for (const char *name : {"UcetMD", "UcetDal"})
            list << table->FieldByName(name);
}

/*
 * Creates or changes one record of a stock table by its key, with statements of its own instead of
 * the module's table. The public writers differ only in the target they describe: table, look-up
 * key, lock identity, offered fields and the fields a new record gets by itself. writeRecord does
 * the rest in a fixed order: it checks the field names, looks the record up, compares the result
 * with what the caller expects, converts the values, and then inserts, or updates under a record
 * lock. Failures raised as Exception or EDBEngineError on the way come back as the error text.
 * ReadPohybDokladu reads back what the movement writer offers.
 */
#include "stock/rules/StockWriters.h"

#include "stock/DataModS.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/SqlTables.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

#include <functional>

namespace {

QStringList fieldNames(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QLatin1String(name);
    return result;
}

// The list does three jobs: it decides which names a caller may set, gives the order of columns in
// the statement, and supplies the fields ReadPohybDokladu reads. A column added here is therefore
// both written and read. The document key is among the names, so a caller creating a movement must
// pass it in the values; only Klic is filled in for it.
const QStringList kWritablePohyb = fieldNames(
    {"DoklRada",   "DoklCislo",     "Agenda",       "KlicPol",      "Doklad",       "Datum",       "TypPohybu",
     "NazevPohybu", "SmerToku",     "Prevod",       "PocatecniStav", "Firma",       "FirmaNazev",  "FirmaOddeleni",
     "FirmaJmeno", "FirmaUlice",    "FirmaPSC",     "FirmaMisto",   "FirmaStat",    "FirmaICO",    "FirmaDIC",
     "Sklad",      "PolozkaSkladu", "Nazev",        "Stornovano",   "Mnozstvi",     "Jednotka",    "ZaklJednVJedn",
     "AditMnozstvi", "Celkem",      "SkladovaCena", "AktStavSkl",   "PorusCasPosl", "JednotkovaCena", "Stredisko",
     "Vykon",      "Zakazka",       "Poznamka",     "DokladUct",    "DoklRadaUct",  "DoklCisloUct", "Zauctovano",
     "UcetMD",     "UcetDal",       "Vyber",        "UID"});
const QStringList kWritableCenik = fieldNames(
    {"Sklad",        "PolozkaSkladu", "TypPolozky",   "CarovyKod",     "Nazev",         "Skupina",
     "ObjednCislo",  "Jednotka",      "Jednotka1",    "Jednotka2",     "ESazbaDPHn",    "ESazbaDPHp",
     "Dodavatel",    "NazevDodavatele", "Poznamka",   "Ucet",          "KodObalu",      "ObvyklaZaruka",
     "Vyber",        "MnozstviJ1",    "MnozstviJ2",   "NakupniCena",   "Rabat",         "Marze",
     "MarzeD1",      "MarzeD2",       "MarzeD3",      "MarzeD4",       "CenaD1",        "CenaD2",
     "CenaD3",       "CenaD4",        "Prirazka",     "ProdejniCena",  "MC",            "SkladovaCena",
     "Mnozstvi",     "HmotnostKg",    "MinMnozstvi",  "MaxMnozstvi",   "Rezervace",     "Objednano",
     "PMnozstviU",   "PSkladovaCenaU", "PosNakcena",  "PosProdCena",   "MnozstviPocSt", "CenaPocSt",
     "Blokace",      "Prepocet",      "GenerovatPohyb", "VyrobniCisla", "Exportovat",   "ZaokrNahoruZ",
     "ZaokrNahoruMC", "AktualizacePC", "AktualizaceNC", "AktualizaceDC", "AktualDodav", "DatumPoslObj",
     "PDatumU",      "DatPosPohybu",  "DatPosNakupu", "DatPosProdeje", "DatumPocSt",    "PoznKlic",
     "CisObr",       "KlicPopis",     "KlicPopisPol", "PocetMistZ",    "PocetMistMC",   "ID",
     "UID"});
// Sklad is not offered, so an existing warehouse cannot be given another code through WriteSklad;
// a new one gets it from the key argument.
const QStringList kWritableSklad = fieldNames({"Nazev", "Uctovat", "PristiCislo", "Vyber", "UID", "ID"});
// The document key is left out, so a change cannot move a reservation to another item;
// WriteRezervace adds the key itself when it creates one.
const QStringList kWritableRezervace =
    fieldNames({"Sklad", "PolozkaSkladu", "DatumRezervace", "Mnozstvi", "Jednotka", "ZaklJednVJedn", "JednCena",
           "SmerToku", "AditMnozstvi", "FirmaNazev", "Poznamka", "Vyber", "UID"});

const QStringList kKlic{QStringLiteral("Klic")};

// The values must stand in the order of the columns DokladStockKey names, because they are paired
// by position.
QVariantList documentKey(const TPolozkaDokladu &key)
{
    return {key.DoklRada, key.DoklCislo, key.Agenda, key.KlicPol};
}

// Called from the OnAppend functions, so it runs only for a new record whose look-up found
// nothing: a refused write asks for no key. Its exception is caught in writeRecord and becomes the
// error text.
int nextKey(TdmS &dm, const TFTable &table)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    return lsys->KeyGenNext(table.TableName());
}

// Describes one write and lives only for that call, as it refers to the table and the offered list
// without owning them. Key and Values find the record, while PrimaryColumns name what is locked;
// for movements and reservations these differ, the document key against Klic.
struct TWriteTarget
{
    TFTable &Table;
    TStockKey Key; // of the record's look-up
    QVariantList Values;
    QStringList PrimaryColumns; // the record's identity, which its record lock names
    const QStringList &Offered;
    std::function<TStockValues()> OnAppend; // the fields a new record takes beside the caller's
};

// A value in the form its column stores it, converted as the table's field converts it (a text cut to its
// size, a date as its text, a blank as null).
QVariant storedValue(TdmS &dm, TFTable &table, const QString &name, const QVariant &value)
{
    if (const TField *field = table.FindField(name))
        return field->toStorage(value);
    // a closed table has no fields yet: its column's own definition converts the value then
    TSqlStatement column(*dm.dbS(), QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(name, GetSqlTableName(table)));
    // The condition 1 = 0 matches no row, so the statement serves only to describe the column and
    // no data is read.
    return createField(column.columnDef(0))->toStorage(value);
}

// The record is found by its key and written by one statement, each kept from one write to the next; a
// change holds the record's lock while it runs, so a record another station is editing is refused.
bool writeRecord(TdmS &dm, const TWriteTarget &target, bool novy, const TStockValues &values, QString &error)
{
    error.clear();
    try {
        // The names are checked before the database is touched, so one name that is not offered
        // refuses the whole write instead of being dropped silently.
        for (const auto &[name, value] : values)
            if (!target.Offered.contains(QLatin1String(name)))
                throw Exception(QStringLiteral("Vnitřní chyba programu: údaj %1 tabulky %2 nelze zapsat.")
                                    .arg(QLatin1String(name), target.Table.TableName()));
        TDatabase &db = *dm.dbS();
        const QString table = GetSqlTableName(target.Table);
        QVariantList keyParams;
        // The condition and its parameters are built once and serve both the look-up and the
        // UPDATE, so both address the record by the same key.
        const QString where = StockKeyCondition(target.Key, target.Values, keyParams);
        QStringList identity;
        {
            // The inner block ends the look-up statement before the record is written. The
            // identity gets one text per primary column when a row is found and stays empty
            // otherwise, which is how the existence test below works.
            TSqlStatement find(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                       .arg(target.PrimaryColumns.join(QStringLiteral(", ")), table, where));
            find.bindAll(keyParams);
            if (find.step())
                for (int i = 0; i < target.PrimaryColumns.size(); ++i)
                    identity << find.column(i).toString();
        }
        const bool found = !identity.isEmpty();
        if (novy && found)
            throw Exception(ZaznamJizExistujeText());
        if (!novy && !found)
            throw Exception(ZaznamNeexistujeText());

        // in the order the writer offers its fields, then the stamp
        QStringList columns;
        QVariantList params;
        const auto add = [&](const QString &name, const QVariant &value) {
            columns << name;
            params << storedValue(dm, target.Table, name, value);
        };
        // Fields a new record takes by itself come first. A writer must not also offer such a
        // field, or its column would stand twice in the INSERT.
        if (novy && target.OnAppend)
            for (const auto &[name, value] : target.OnAppend())
                add(QLatin1String(name), value);
        for (const QString &name : target.Offered) {
            // UID may be named by the caller, for instance with values copied from a record that
            // was read, but its value is ignored: the current user is stamped below, and adding
            // both would name the column twice.
            if (name == u"UID")
                continue;
            // With Mnozstvi given as 5 and later as 8, the loop ends on the second pair and 8 is
            // written, in a single column. A null pointer means the caller did not name the field,
            // which then stays out of the statement; a named null value is written and empties it.
            const QVariant *last = nullptr; // a field named twice takes its last value
            for (const auto &[set, value] : values)
                if (name == QLatin1String(set))
                    last = &value;
            if (last)
                add(name, *last);
        }
        add(QStringLiteral("UID"), dm.Context().UserId());
        add(QStringLiteral("Zmeneno"), QDateTime::currentDateTime());

        if (novy) {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            // A new record takes no record lock, since the look-up has found nothing that could be
            // under edit.
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       params);
            return true;
        }
        const QString folder = GetTableFolder(target.Table);
        const QString ident = TDatabase::TableIdentifier(target.Table.TableName());
        // The lock names the record by its primary values joined with semicolons: a card of
        // warehouse 01 and item A10 is locked as 01;A10. The folder, table identifier and key must
        // have the same form for locking and unlocking.
        const QString lockKey = identity.join(QLatin1Char(';'));
        const TLockHooks &hooks = db.LockHooks();
        // The lock is taken outside the inner try. When it is refused, the exception goes straight
        // to the outer handlers and nothing is unlocked, because this call holds no lock.
        if (hooks.LockRecord)
            hooks.LockRecord(folder, ident, lockKey);
        try {
            QStringList sets;
            for (const QString &name : columns)
                sets << name + QStringLiteral(" = ?");
            // The parameters follow the question marks: first the values of SET, then those of the
            // key condition. Swapping the two would bind key values to columns.
            db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
                       params + keyParams);
        } catch (...) {
            // A failed UPDATE must release the lock too, or the record would stay blocked; the
            // exception then continues to the handlers that build the error text.
            if (hooks.UnlockRecord)
                hooks.UnlockRecord(folder, ident, lockKey);
            throw;
        }
        if (hooks.UnlockRecord)
            hooks.UnlockRecord(folder, ident, lockKey);
        return true;
    } catch (const EDBEngineError &e) {
        // IsLockConflict fills in the user before the message is built, so a conflict names who
        // holds the record; other engine errors keep their own text.
        QString user;
        error = IsLockConflict(e, user) ? ZaznamBlokovanText(user) : e.Message();
    } catch (const Exception &e) {
        error = e.Message();
    }
    return false;
}

} // namespace

QString ZaznamJizExistujeText()
{
    return QStringLiteral("Nelze vytvořit nový záznam, záznam již existuje");
}

QString ZaznamNeexistujeText()
{
    return QStringLiteral("Požadovaný záznam nelze aktualizovat. Záznam neexistuje.");
}

QString ZaznamBlokovanText(const QString &user)
{
    return QStringLiteral("Záznam je blokován uživatelem : %1. Operaci nelze provést.").arg(user);
}

// The movement is found by its document item but locked by Klic, which the look-up reads. A new
// movement gets its Klic from the key generator.
bool WritePohybDokladu(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error)
{
    TFTable &table = *dm.taPohyby;
    return writeRecord(dm,
                       {table, DokladStockKey(), documentKey(key), kKlic, kWritablePohyb,
                        [&]() -> TStockValues { return {{"Klic", nextKey(dm, table)}}; }},
                       novy, values, error);
}

// Warehouse and item code serve as both look-up key and lock identity. There is no OnAppend, so a
// caller creating a card must also pass Sklad and PolozkaSkladu among the values; the two
// arguments only find the record.
bool WriteCenik(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool novy, const TStockValues &values,
                QString &error)
{
    const QStringList key{QStringLiteral("Sklad"), QStringLiteral("PolozkaSkladu")};
    return writeRecord(dm, {*dm.taCenik, {key, {}}, {sklad, polozkaSkladu}, key, kWritableCenik, {}}, novy, values,
                       error);
}

bool WriteSklad(TdmS &dm, const QString &sklad, bool novy, const TStockValues &values, QString &error)
{
    const QStringList key{QStringLiteral("Sklad")};
    return writeRecord(dm,
                       {*dm.taSklady, {key, {}}, {sklad}, key, kWritableSklad,
                        [&]() -> TStockValues { return {{"Sklad", sklad}}; }},
                       novy, values, error);
}

bool WriteRezervace(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error)
{
    TFTable &table = *dm.taCenikR;
    return writeRecord(dm,
                       {table, DokladStockKey(), documentKey(key), kKlic, kWritableRezervace,
                        [&]() -> TStockValues {
                            return {{"Klic", nextKey(dm, table)},
                                    {"DoklRada", key.DoklRada},
                                    {"DoklCislo", key.DoklCislo},
                                    {"Agenda", key.Agenda},
                                    {"KlicPol", key.KlicPol}};
                        }},
                       novy, values, error);
}

bool ReadPohybDokladu(TdmS &dm, const TPolozkaDokladu &key, TStockRecord &pohyb)
{
    // Klic comes first, then the offered fields in their order. The four key fields are skipped
    // because the caller already has them in the key.
    QStringList fields{QStringLiteral("Klic")};
    for (const QString &name : kWritablePohyb)
        if (name != u"DoklRada" && name != u"DoklCislo" && name != u"Agenda" && name != u"KlicPol")
            fields << name;
    return ReadStockRecord(dm, *dm.taPohyby, DokladStockKey(), documentKey(key), fields, pohyb);
}

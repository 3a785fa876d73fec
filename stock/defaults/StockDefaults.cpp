/*
 * Fills the stock tables with starting rows: warehouses, movement types, the movement types named
 * in the stock parameters, and document series. The functions share one pattern: write inside a
 * unit of work on the stock database, commit, then refresh the table if it is open. Movement types
 * and series already present are kept and skipped, while the warehouses are replaced and the
 * parameter fields overwritten. The parameters receive movement types by name with no check, so
 * VychoziTypyPohybu has to run first if those rows are to exist.
 */
#include "stock/defaults/StockDefaults.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

namespace {

struct TDefaultSklad
{
    const char *Sklad;
    const char *Nazev;
};
const TDefaultSklad kSklady[] = {{"00001", "Zboží"}, {"00002", "Materiál"}, {"00003", "Výrobky"}};

struct TDefaultTyp
{
    const char *Typ;
    const char *Nazev;
    bool Prijem, PocStav, Prevod;
    const char *Ucet;
};
// PRV, PRP and the INV types are also named in kParametry or VychoziTypyPohybuParametru, so a type
// renamed here must be renamed there too.
const TDefaultTyp kTypy[] = {
    {"PSPMR", "Počáteční stav po uzávěrce", true, true, false, "701"},
    {"PRV", "Převod výdej mezi sklady", false, false, true, "131"},
    {"PRP", "Převod příjem mezi sklady", true, false, true, "131"},
    {"INVPZ", "Inventura přebytek zboží", true, false, false, "132"},
    {"INVMZ", "Inventura manko zboží", false, false, false, "132"},
    {"INVPM", "Inventura přebytek materiálu", true, false, false, "112"},
    {"INVMM", "Inventura manko materiálu", false, false, false, "112"},
    {"INVPV", "Inventura přebytek výrobků", true, false, false, "123"},
    {"INVMV", "Inventura manko výrobků", false, false, false, "123"},
    {"INVPP", "Inventura přebytek polotovarů", true, false, false, "122"},
    {"INVMP", "Inventura manko polotovarů", false, false, false, "122"},
    {"INVPO", "Inventura přebytek obalů", true, false, false, "112"},
    {"INVMO", "Inventura manko obalů", false, false, false, "112"},
};

// Item types in the order of the parameter fields, with their inventory surplus and shortage types.
struct TParametrTypu
{
    char Typ;
    const char *Prebytek;
    const char *Manko;
};
// Services (L) and sets (S) use the types of products (V), and N those of goods (Z), so the eight
// item types share ten inventory types.
const TParametrTypu kParametry[] = {
    {'Z', "INVPZ", "INVMZ"}, {'M', "INVPM", "INVMM"}, {'V', "INVPV", "INVMV"}, {'P', "INVPP", "INVMP"},
    {'O', "INVPO", "INVMO"}, {'L', "INVPV", "INVMV"}, {'S', "INVPV", "INVMV"}, {'N', "INVPZ", "INVMZ"},
};

struct TDefaultRada
{
    const char *Rada;
    const char *Nazev;
    const char *PristiCislo;
    const char *Agenda;
    const char *TypDokladu;
    int Vydej;
};
const TDefaultRada kRadySkladu[] = {
    {"sprij", "Příjemka na sklad", "0001", "SO", "N", 0},
    {"svyd", "Výdejka ze skladu", "0001", "SO", "R", 0},
    {"probj", "Přijatá objednávka", "0001", "O", "O", 0},
    {"vyobj", "Vystavená objednávka", "0001", "O", "V", 0},
};
const TDefaultRada kRadyInventury[] = {
    {"inv", "Inventura", "0001", "SO", "I", 1},
    {"prev", "Skladový převod", "0001", "SO", "S", 1},
};
const TDefaultRada kRadaEshop = {"objpe", "Objednávky E-shop", "00001", "O", "O", 1};

void refresh(TFTable *table)
{
    if (table && table->Active())
        table->Refresh();
}

bool exists(TDatabase &db, const QString &table, const char *key, const QString &value)
{
    return RowExists(db, table, {QLatin1String(key)}, {value});
}

bool typExists(TdmS &dm, const QString &typ)
{
    return exists(*dm.dbS(), GetSqlTableName(*dm.taTypyPoh), "TypPohybu", typ);
}

void insertTyp(TdmS &dm, const QString &typ, const QString &nazev, bool prijem, bool pocStav, bool prevod,
               const QString &ucet)
{
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (TypPohybu, Nazev, Prijem, PocStav, Prevod, Ucet, UID, Zmeneno) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(GetSqlTableName(*dm.taTypyPoh)),
        {typ, nazev, prijem, pocStav, prevod, ucet, dm.Context().UserId(), QDateTime::currentDateTime()});
}

// The series of the list that do not exist yet are added in one unit; the codes that existed.
QStringList addRady(TdmS &dm, const TDefaultRada *rady, std::size_t count)
{
    TdmL &l = dm.dmL();
    TDatabase &db = *dm.dbS();
    const QString table = GetSqlTableName(*l.taDoklRady);
    const QString mena = GetFirmaMena(dm);
    QStringList existing;
    // One unit covers the whole list: an exception at any insert leaves before Commit, so the
    // series are not committed one at a time.
    TUnitOfWork unit(db);
    for (std::size_t i = 0; i < count; ++i) {
        const TDefaultRada &r = rady[i];
        const QString rada = QString::fromUtf8(r.Rada);
        if (exists(db, table, "Rada", rada)) {
            existing << rada;
            continue;
        }
        // PS and Prijem are 0 for every series, while Vydej comes from the list. An empty currency
        // is bound as a null, not as an empty text.
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Rada, Nazev, PristiCislo, Agenda, TypDokladu, Mena, PS, Prijem, "
                                  "Vydej, UID, Zmeneno) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)")
                       .arg(table),
                   {rada, QString::fromUtf8(r.Nazev), QString::fromUtf8(r.PristiCislo), QString::fromUtf8(r.Agenda),
                    QString::fromUtf8(r.TypDokladu), mena.isEmpty() ? QVariant() : QVariant(mena), r.Vydej,
                    dm.Context().UserId(), QDateTime::currentDateTime()});
    }
    unit.Commit();
    refresh(l.taDoklRady);
    return existing;
}

} // namespace

void VychoziSklady(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    const QString table = GetSqlTableName(*dm.taSklady);
    {
        TUnitOfWork unit(db);
        // Removes every warehouse, not only the three written next, so warehouses added by hand
        // are lost too.
        db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(table));
        for (const TDefaultSklad &s : kSklady)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Sklad, Nazev, PristiCislo, UID, Zmeneno) VALUES (?, ?, ?, ?, ?)")
                           .arg(table),
                       {QString::fromUtf8(s.Sklad), QString::fromUtf8(s.Nazev), QStringLiteral("00001"),
                        dm.Context().UserId(), QDateTime::currentDateTime()});
        unit.Commit();
    }
    refresh(dm.taSklady);
}

QStringList VychoziTypyPohybu(TdmS &dm)
{
    // Holds only the types inserted by this call; when all thirteen already exist it stays empty.
    QStringList added;
    {
        TUnitOfWork unit(*dm.dbS());
        for (const TDefaultTyp &t : kTypy) {
            const QString typ = QString::fromUtf8(t.Typ);
            if (typExists(dm, typ))
                continue;
            insertTyp(dm, typ, QString::fromUtf8(t.Nazev), t.Prijem, t.PocStav, t.Prevod, QString::fromUtf8(t.Ucet));
            added << typ;
        }
        unit.Commit();
    }
    refresh(dm.taTypyPoh);
    return added;
}

bool VytvorTypPohybuPSPR(TdmS &dm, TTypPohybuPSPR &typ)
{
    // Filled before the test, so the caller gets the description also when the result is false
    // because the type exists. PSPR is not in kTypy; PSPMR there is a separate type with the same
    // account.
    typ = {QStringLiteral("PSPR"), QStringLiteral("Počáteční stav po převodu dat."), true, true, false};
    if (typExists(dm, typ.TypPohybu))
        return false;
    {
        TUnitOfWork unit(*dm.dbS());
        insertTyp(dm, typ.TypPohybu, typ.Nazev, typ.Prijem, typ.PocStav, typ.Prevod, QStringLiteral("701"));
        unit.Commit();
    }
    refresh(dm.taTypyPoh);
    return true;
}

void VychoziTypyPohybuParametru(TdmS &dm)
{
    TDatabase &db = *dm.dbS();
    const QString table = GetSqlTableName(*dm.taSklPar);
    QStringList sets;
    QVariantList values;
    // Eight item types by four prefixes give 32 assignments. For Z they are SPTypPZ = PRP, SVTypPZ
    // = PRV, IPTypPZ = INVPZ and IVTypPZ = INVMZ. Both lists must grow together, as the marks are
    // bound by position.
    for (const TParametrTypu &p : kParametry) {
        const QChar typ = QLatin1Char(p.Typ);
        for (const auto &[prefix, value] :
             {std::pair{"SPTypP", "PRP"}, std::pair{"SVTypP", "PRV"}, std::pair{"IPTypP", p.Prebytek},
              std::pair{"IVTypP", p.Manko}}) {
            sets << QLatin1String(prefix) + typ + QStringLiteral(" = ?");
            values << QString::fromUtf8(value);
        }
    }
    {
        TUnitOfWork unit(db);
        // The UPDATE would change nothing in an empty table, so a first row is made for it. It has
        // no WHERE and covers every row there is.
        if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0)
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (ID) VALUES (1)").arg(table));
        db.ExecSQL(QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))), values);
        unit.Commit();
    }
    refresh(dm.taSklPar);
}

void VychoziRadySkladu(TdmS &dm)
{
    for (const QString &rada : addRady(dm, kRadySkladu, std::size(kRadySkladu)))
        ShowInfoMsg(QStringLiteral("Import skladu"),
                    QStringLiteral("Vytvářený doklad %1 existuje v dokladových řadách.").arg(rada));
}

// Works as VychoziRadySkladu does, but the texts go to the caller's list, one for each series that
// was already there, and what the list held before is kept.
void VychoziRadyInventury(TdmS &dm, QStringList &messages)
{
    const QString table = dm.dmL().taDoklRady->TableName();
    for (const QString &rada : addRady(dm, kRadyInventury, std::size(kRadyInventury)))
        messages << QStringLiteral("Došlo k chybě (%1) při převodu souboru %2, zkontrolujte převedená data")
                        .arg(QStringLiteral("Dokladová řada %1. Záznam již existuje ").arg(rada), table);
}

// The list of existing series is dropped, so a second call adds nothing and says nothing.
void VychoziRadaEshop(TdmS &dm)
{
    addRady(dm, &kRadaEshop, 1);
}

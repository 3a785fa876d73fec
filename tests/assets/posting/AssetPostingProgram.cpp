/*
 * Fills a company with asset and leasing rows by direct SQL and afterwards checks that posting
 * left marks, documents, journal lines, dates and totals in agreement. prepareAssetPosting comes
 * first, because the leasing rows refer to the partner and the document kind it creates. The
 * checker needs only an open database and the table names from postingTables, so it can also run
 * on a database opened without the company's modules, as after a station was killed.
 */
#include "tests/assets/posting/AssetPostingProgram.h"

#include "assets/DataModJ.h"


#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <QMap>
#include <QStringList>

#include <cmath>

// The cast gives null both for an absent module and for one of another type; either way the test
// stops with an exception here instead of using a null pointer.
TdmC &AssetPostingProgram::dmC()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm)
        throw Exception(QStringLiteral("the accounting module is not there"));
    return *dm;
}

// Columns, marks and params grow together, so the nth question mark takes the nth value: two
// columns give (A, B) VALUES (?, ?). Values are bound, but table and column names go into the SQL
// text as they are and must come from the code.
void insertRow(TDatabase &db, const QString &table, const TRowValues &values)
{
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[column, v] : values) {
        columns << QLatin1String(column);
        marks << QStringLiteral("?");
        params << v;
    }
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
}

namespace {

// A column already present gets the new value in place and another is appended, so no column is
// added twice, which the INSERT would refuse. For example, CastkaZaloha 0 in more replaces the
// default 1000. Names are compared by content with qstrcmp, as comparing the pointers would not be
// reliable, and case matters.
TRowValues withMore(TRowValues values, const TRowValues &more)
{
    for (const auto &[column, v] : more) {
        bool replaced = false;
        for (auto &[c, old] : values)
            if (qstrcmp(c, column) == 0) {
                old = v;
                replaced = true;
            }
        if (!replaced)
            values.emplace_back(column, v);
    }
    return values;
}

} // namespace

void prepareAssetPosting(TdmJ &dm)
{
    TDatabase &db = *dm.dbS();
    // Deleting before inserting lets this run repeatedly on one company. The parameters are
    // cleared entirely so that a single row remains; below, only the rows with the test's own keys
    // go. The ID and PZ series set here are the ones eventsWholeOrUnposted looks for.
    db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*dm.taParamMaj)));
    insertRow(db, GetSqlTableName(*dm.taParamMaj),
              {{"DoklRadaUcMaj", QStringLiteral("ID")}, {"DoklRadaPZLeasMaj", QStringLiteral("PZ")}});
    db.ExecSQL(QStringLiteral("DELETE FROM LADRESY WHERE Firma = 'LEASCO'"));
    insertRow(db, QStringLiteral("LADRESY"),
              {{"Firma", QStringLiteral("LEASCO")}, {"Nazev", QStringLiteral("Leasing Praha a.s.")},
               {"Misto", QStringLiteral("Praha")}});
    db.ExecSQL(QStringLiteral("DELETE FROM LDRUHY WHERE Druh = 'LS'"));
    insertRow(db, QStringLiteral("LDRUHY"),
              {{"Druh", QStringLiteral("LS")}, {"Nazev", QStringLiteral("Splátka leasingu")},
               {"UcetMD", QStringLiteral("518")}, {"UcetD", QStringLiteral("321")}});
}

// The add functions write by SQL, past these table objects, so objects already open have to read
// again before code uses the new rows through them.
void refreshAssetTables(TdmJ &dm)
{
    for (TFTable *table : {dm.taParamMaj, dm.taMajetek, dm.taTechZhod, dm.taUcOdpisy, dm.taDrobMaj, dm.taLeasing,
                           dm.taSplatKal, dm.taDanNakl})
        table->Refresh();
}

// Each event has its own pair of accounts: 022/042 for placement, 551/082 for depreciation,
// 082/022 for disposal. No disposal date is set; a test that wants a disposal passes DatumVyrazeni
// in more.
void addMajetek(TdmJ &dm, const QString &inv, const QDate &zarazeni, double cena, const TRowValues &more)
{
    insertRow(*dm.dbS(), GetSqlTableName(*dm.taMajetek),
              withMore({{"InvCislo", inv},
                        {"Nazev", QString(QStringLiteral("Soustruh ") + inv)},
                        {"Typ", QStringLiteral("H")},
                        {"OdpisovaSkupina", QStringLiteral("2")},
                        {"DatumZarazeni", zarazeni},
                        {"UcetniVstupniCena", cena},
                        {"DanovaVstupniCena", cena},
                        {"UcetMDZarazeni", QStringLiteral("022")},
                        {"UcetDalZarazeni", QStringLiteral("042")},
                        {"UcetMDOdpisu", QStringLiteral("551")},
                        {"UcetDalOdpisu", QStringLiteral("082")},
                        {"UcetMDVyrazeni", QStringLiteral("082")},
                        {"UcetDalVyrazeni", QStringLiteral("022")}},
                       more));
}

// The price is per piece, so the value to expect in a document is jednCena times mnozstvi: 500 and
// 2 give 1 000.
void addDrobMaj(TdmJ &dm, const QString &inv, const QDate &zarazeni, double jednCena, double mnozstvi,
                const TRowValues &more)
{
    insertRow(*dm.dbS(), GetSqlTableName(*dm.taDrobMaj),
              withMore({{"InvCislo", inv},
                        {"Nazev", QString(QStringLiteral("Židle ") + inv)},
                        {"Typ", QStringLiteral("H")},
                        {"JednCena", jednCena},
                        {"Mnozstvi", mnozstvi},
                        {"DatumZarazeni", zarazeni},
                        {"UcetMDZarazeni", QStringLiteral("501")},
                        {"UcetDalZarazeni", QStringLiteral("112")},
                        {"UcetMDOdpisu", QStringLiteral("551")},
                        {"UcetDalOdpisu", QStringLiteral("082")},
                        {"UcetMDVyrazeni", QStringLiteral("082")},
                        {"UcetDalVyrazeni", QStringLiteral("501")}},
                       more));
}

// The running totals are not set here; the checker reads a null total as 0, which agrees with a
// lease that has no posted instalment.
void addLeasing(TdmJ &dm, const QString &inv)
{
    insertRow(*dm.dbS(), GetSqlTableName(*dm.taLeasing),
              {{"InvCislo", inv},
               {"Nazev", QString(QStringLiteral("Dodávka ") + inv)},
               {"Typ", QStringLiteral("H")},
               {"Firma", QStringLiteral("LEASCO")},
               {"SmlouvaVarSym", QStringLiteral("2026001")},
               {"CenaCelkem", 126000.0}});
}

// The defaults add up to 12 600 with VAT, with an advance of 1 000 beside it. VAT processing is
// off unless more turns it on. The lease with the same inv carries the totals, so add it as well.
void addSplatka(TdmJ &dm, const QString &inv, int porCislo, const QDate &datum, const TRowValues &more)
{
    insertRow(*dm.dbS(), GetSqlTableName(*dm.taSplatKal),
              withMore({{"InvCislo", inv},
                        {"PorCislo", porCislo},
                        {"Datum", datum},
                        {"Druh", QStringLiteral("LS")},
                        {"UcetMD", QStringLiteral("518")},
                        {"UcetDal", QStringLiteral("321")},
                        {"Castka", 10000.0},
                        {"SazbaDPH", QStringLiteral("Z")},
                        {"DPH", 2100.0},
                        {"TypDPH", QStringLiteral("P")},
                        {"ZpracovatDPH", false},
                        {"CastkaFinCin", 500.0},
                        {"SazbaDPHFinCin", QStringLiteral("0")},
                        {"DPHFinCin", 0.0},
                        {"CastkaZaloha", 1000.0},
                        {"UcetMDZaloha", QStringLiteral("518")},
                        {"UcetDalZaloha", QStringLiteral("314")}},
                       more));
}

QVariant value(TdmJ &dm, const QString &sql, const QVariantList &params)
{
    return dm.dbS()->SelectValue(sql, params);
}

// A null or non-numeric result becomes 0, so a query that finds nothing counts as none.
int count(TdmJ &dm, const QString &sql, const QVariantList &params)
{
    return value(dm, sql, params).toInt();
}

// The names are listed by position and must follow the order of the members of TPostingTables; two
// swapped names would still compile and send the checks to the wrong table.
TPostingTables postingTables(TdmJ &dm)
{
    TdmC &c = *dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    return {GetSqlTableName(*dm.taMajetek), GetSqlTableName(*dm.taTechZhod), GetSqlTableName(*dm.taUcOdpisy),
            GetSqlTableName(*dm.taDrobMaj),  GetSqlTableName(*dm.taLeasing),  GetSqlTableName(*dm.taSplatKal),
            GetSqlTableName(*dm.taDanNakl),  GetSqlTableName(*c.taIntDokl),   GetSqlTableName(*c.taDenik),
            GetSqlTableName(*c.taPZ)};
}

namespace {

QStringList column(TDatabase &db, const QString &sql)
{
    TQuery q(&db);
    q.SetSQL(sql);
    QStringList values;
    for (q.Open(); !q.Eof(); q.Next())
        values << q.Fields(0)->AsString();
    return values;
}

} // namespace

// Returns one text per disagreement and an empty list when all is consistent. An event not yet
// posted is no fault as long as it has neither mark nor document.
QStringList eventsWholeOrUnposted(TDatabase &db, const TPostingTables &t)
{
    QStringList faults;
    // every mark, by the document it names
    QMap<QString, int> marks;
    const std::pair<const QString &, const char *> markColumns[] = {
        {t.Majetek, "DokladZarazeni"}, {t.Majetek, "DokladVyrazeni"},   {t.TechZhod, "DokladUc"},
        {t.UcOdpisy, "DokladUc"},      {t.DrobMaj, "DokladZarazeni"},   {t.DrobMaj, "DokladUctOdpisu"},
        {t.DrobMaj, "DokladVyrazeni"}, {t.SplatKal, "DokladUct"},       {t.SplatKal, "DokladUctZaloha"},
        {t.SplatKal, "DokladPZ"},      {t.DanNakl, "DokladUct"},
    };
    // Null and empty marks mean unposted. Marks beginning with X are left out, so no document is
    // looked for. All columns count into one map, so a document named by two events shows up as 2.
    for (const auto &[table, name] : markColumns)
        for (const QString &mark : column(db, QStringLiteral("SELECT %1 FROM %2 WHERE COALESCE(%1, '') <> ''")
                                                  .arg(QLatin1String(name), table)))
            if (!mark.startsWith(u'X'))
                ++marks[mark];
    QMap<QString, int> documents;
    for (const QString &doklad : column(db, QStringLiteral("SELECT Doklad FROM %1 WHERE DoklRada = 'ID'").arg(t.IntDokl)))
        ++documents[doklad];
    for (const QString &doklad : column(db, QStringLiteral("SELECT DokladS FROM %1 WHERE DoklSRada = 'PZ'").arg(t.PZ)))
        ++documents[doklad];
    // value gives 0 for a missing key and adds nothing to the map. A mark ID0004 with no document
    // is reported as marked 1 times, stored 0 times.
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        if (it.value() != 1 || documents.value(it.key()) != 1)
            faults << QStringLiteral("%1 marked %2 times, stored %3 times").arg(it.key()).arg(it.value()).arg(documents.value(it.key()));
    // The opposite direction: the loop above starts from marks and cannot see a document that no
    // event names.
    for (auto it = documents.cbegin(); it != documents.cend(); ++it)
        if (!marks.contains(it.key()))
            faults << QStringLiteral("%1 stored without its mark").arg(it.key());
    // each internal document with its journal lines
    const QStringList unposted = column(
        db, QStringLiteral("SELECT d.Doklad FROM %1 d WHERE d.DoklRada = 'ID' AND NOT EXISTS (SELECT 1 FROM %2 j "
                           "WHERE j.DoklRada = d.DoklRada AND j.DoklCislo = d.DoklCislo)")
                .arg(t.IntDokl, t.Denik));
    // One journal line is enough to pass; the amounts of the lines are not compared.
    for (const QString &doklad : unposted)
        faults << QStringLiteral("%1 without its journal lines").arg(doklad);
    // the dates written with the marks
    const std::pair<QString, const char *> dated[] = {
        {t.UcOdpisy, "(COALESCE(DokladUc, '') <> '') <> (DatumUplatneni IS NOT NULL)"},
        {t.SplatKal, "(COALESCE(DokladUct, '') <> '' OR COALESCE(DokladUctZaloha, '') <> '') <> (DatumUct IS NOT NULL)"},
        {t.SplatKal, "(COALESCE(DokladPZ, '') <> '') <> (DatumPZ IS NOT NULL)"},
        {t.DanNakl, "(COALESCE(DokladUct, '') <> '') <> (DatumUplatneni IS NOT NULL)"},
    };
    // Between two truth values <> is true when exactly one holds, so this finds a mark without its
    // date and a date without its mark. COALESCE matters: a null mark would make the condition
    // null and hide the row. DatumUct serves both the instalment and the advance, hence the OR.
    for (const auto &[table, condition] : dated)
        for (const QString &inv : column(db, QStringLiteral("SELECT InvCislo FROM %1 WHERE %2").arg(table, QLatin1String(condition))))
            faults << QStringLiteral("%1 of %2: mark and date differ").arg(inv, table);
    // the leased assets' totals of their posted and transferred instalments
    const QString splatka = QStringLiteral("COALESCE(Castka, 0) + COALESCE(DPH, 0) + COALESCE(CastkaFinCin, 0) + "
                                           "COALESCE(DPHFinCin, 0)");
    // Both totals are compared with whole instalments, the advance not deducted: a transferred
    // default instalment adds 12 600 although its payable is 1 000 lower. The outer COALESCE turns
    // the null SUM of a lease with no matching instalment into 0.
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT l.InvCislo, COALESCE(l.ZauctovanoCelkem, 0), COALESCE(l.PrenesenoDoPZCelkem, 0), "
                            "(SELECT COALESCE(SUM(%3), 0) FROM %2 s WHERE s.InvCislo = l.InvCislo AND COALESCE(s.DokladUct, '') <> ''), "
                            "(SELECT COALESCE(SUM(%3), 0) FROM %2 s WHERE s.InvCislo = l.InvCislo AND COALESCE(s.DokladPZ, '') <> '') "
                            "FROM %1 l")
                 .arg(t.Leasing, t.SplatKal, splatka));
    // Fields 1 and 3 are the stored and the summed posted total, 2 and 4 the transferred ones. The
    // tolerance absorbs floating-point rounding in the sums.
    for (q.Open(); !q.Eof(); q.Next())
        if (std::abs(q.Fields(1)->AsFloat() - q.Fields(3)->AsFloat()) > 0.001 ||
            std::abs(q.Fields(2)->AsFloat() - q.Fields(4)->AsFloat()) > 0.001)
            faults << QStringLiteral("%1: totals off its instalments").arg(q.Fields(0)->AsString());
    return faults;
}

/*
 * Maintains reservation rows together with the running totals they add to on the price-list cards.
 * Every change of quantity follows one pattern: read the stored rows, take their amounts off the
 * cards, then replace or delete the rows, all inside one unit of work. Renaming and re-dating
 * touch the rows alone, because neither alters a card or a quantity. Failures leave as exceptions
 * before Commit is reached.
 */
#include "stock/reservations/Reservations.h"

#include "stock/DataModS.h"
#include "stock/StockReaders.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

// The figure's name is one of three constants, never a value from data.
void moveFigure(TdmS &dm, const QString &sklad, const QString &polozka, const char *figure, double delta,
                bool mustExist)
{
    // A zero change is skipped only when the card may be missing. With mustExist the UPDATE runs
    // even for zero, because its row count is what proves that the card exists.
    if (delta == 0 && !mustExist)
        return;
    const QString column = QLatin1String(figure);
    // The addition happens inside the database, on the value stored at that moment, and COALESCE
    // makes an empty figure count as 0. The column name goes into the text because SQL cannot bind
    // a name as a parameter; the values are bound.
    const int changed = dm.dbS()->ExecSQL(
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE Sklad = ? AND PolozkaSkladu = ?")
            .arg(GetSqlTableName(*dm.taCenik), column),
        {delta, sklad, polozka});
    // A reservation leaving a card that is gone has nothing to take off; one arriving needs its card.
    if (changed == 0 && mustExist)
        throw Exception(QStringLiteral("Neexistuje nadřízený záznam - Ceník: %1 %2").arg(sklad, polozka));
}

// What is needed to take a stored row off its card again: the card, the agenda and direction that
// choose the figure, and the amount once added.
struct TReservedRow
{
    QString Sklad, PolozkaSkladu, Agenda;
    int SmerToku = 0;
    double AditMnozstvi = 0;
};

// The rows of a document (without KlicPol: all its items) or of one of its items.
struct TRowsOf
{
    QString Rada, Cislo, Agenda;
    std::optional<int> KlicPol;
};

// The statement (SELECT ... or DELETE) over the rows, its values bound.
void bindRows(TQuery &q, const QString &statement, const TRowsOf &of)
{
    QString sql = statement + QStringLiteral(" WHERE DoklRada = :rada AND DoklCislo = :cislo AND Agenda = :agenda");
    // The item condition and its parameter depend on the same test, here and below; binding a
    // parameter that the text lacks, or leaving one unbound, would break the statement.
    if (of.KlicPol)
        sql += QStringLiteral(" AND KlicPol = :klicPol");
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("rada")) = of.Rada;
    q.ParamByName(QStringLiteral("cislo")) = of.Cislo;
    q.ParamByName(QStringLiteral("agenda")) = of.Agenda;
    if (of.KlicPol)
        q.ParamByName(QStringLiteral("klicPol")) = *of.KlicPol;
}

std::vector<TReservedRow> storedRows(TdmS &dm, const TRowsOf &of)
{
    TQuery q(dm.dbS());
    bindRows(q,
             QStringLiteral("SELECT Sklad, PolozkaSkladu, Agenda, SmerToku, AditMnozstvi FROM %1")
                 .arg(GetSqlTableName(*dm.taCenikR)),
             of);
    q.Open();
    std::vector<TReservedRow> rows;
    for (; !q.Eof(); q.Next())
        rows.push_back({q.FieldByName(QStringLiteral("Sklad"))->AsString(),
                        q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(),
                        q.FieldByName(QStringLiteral("Agenda"))->AsString(),
                        q.FieldByName(QStringLiteral("SmerToku"))->AsInteger(),
                        q.FieldByName(QStringLiteral("AditMnozstvi"))->AsFloat()});
    return rows;
}

void deleteRows(TdmS &dm, const TRowsOf &of)
{
    TUnitOfWork unit(*dm.dbS());
    // The rows must be read before the DELETE, since they hold the only amounts to subtract. The
    // stored AditMnozstvi is used as it is, so a card loses what it once gained.
    for (const TReservedRow &row : storedRows(dm, of))
        moveFigure(dm, row.Sklad, row.PolozkaSkladu, RezervaceFigure(row.Agenda, row.SmerToku), -row.AditMnozstvi,
                   false);
    TQuery remove(dm.dbS());
    bindRows(remove, QStringLiteral("DELETE FROM %1").arg(GetSqlTableName(*dm.taCenikR)), of);
    remove.ExecSQL();
    unit.Commit();
}

} // namespace

const char *RezervaceFigure(const QString &agenda, int smerToku)
{
    // The agenda is tested before the direction, so an issued invoice feeds "Blokace" whatever its
    // smerToku. For the others, a negative direction reserves and zero or more announces.
    if (agenda == u"VF")
        return "Blokace";
    return smerToku < 0 ? "Rezervace" : "Objednano";
}

void WriteRezervacePolozky(TdmS &dm, const TRezervacePolozky &r)
{
    const TPolozkaDokladu &key = r.Polozka;
    // The quantity in base units: 3 boxes of 6 give 18.
    const double adit = r.Mnozstvi * r.ZaklJednVJedn;
    TUnitOfWork unit(*dm.dbS());
    const std::vector<TReservedRow> stored = storedRows(dm, {key.DoklRada, key.DoklCislo, key.Agenda, key.KlicPol});
    // The old amount goes off and the new one comes on as two steps, which also covers a change of
    // card. If 12 was stored and 18 is new, the same card ends 6 higher; with another card, the
    // old one loses 12 and the new one gains 18.
    for (const TReservedRow &old : stored)
        moveFigure(dm, old.Sklad, old.PolozkaSkladu, RezervaceFigure(old.Agenda, old.SmerToku), -old.AditMnozstvi,
                   false);
    // Here the card must exist. If it does not, the exception comes before the row is written and
    // before Commit.
    moveFigure(dm, r.Sklad, r.PolozkaSkladu, RezervaceFigure(key.Agenda, r.SmerToku), adit, true);
    QString error;
    // Empty texts and an invalid date are passed as empty QVariants, so the columns hold no value
    // rather than an empty text.
    const TStockValues values{{"Sklad", r.Sklad},
                              {"PolozkaSkladu", r.PolozkaSkladu},
                              {"DatumRezervace", r.DatumRezervace.isValid() ? QVariant(r.DatumRezervace) : QVariant()},
                              {"Mnozstvi", r.Mnozstvi},
                              {"Jednotka", r.Jednotka.isEmpty() ? QVariant() : QVariant(r.Jednotka)},
                              {"ZaklJednVJedn", r.ZaklJednVJedn},
                              {"JednCena", r.JednCena},
                              {"SmerToku", r.SmerToku},
                              {"AditMnozstvi", adit},
                              {"FirmaNazev", r.FirmaNazev.isEmpty() ? QVariant() : QVariant(r.FirmaNazev)},
                              {"Poznamka", r.Poznamka.isEmpty() ? QVariant() : QVariant(r.Poznamka)}};
    // The flag tells whether the row is new: no stored row means an insert, otherwise the existing
    // one is updated.
    if (!WriteRezervace(dm, key, stored.empty(), values, error))
        throw Exception(error);
    unit.Commit();
}

void DeleteRezervacePolozky(TdmS &dm, const TPolozkaDokladu &polozka)
{
    deleteRows(dm, {polozka.DoklRada, polozka.DoklCislo, polozka.Agenda, polozka.KlicPol});
}

void DeleteRezervaceCelehoDokladu(TdmS &dm, const QString &rada, const QString &cislo, const QString &agenda)
{
    // No item key is given, so the conditions cover all items of the document.
    deleteRows(dm, {rada, cislo, agenda, std::nullopt});
}

// The order of the tests matters, as equality is decided first. Of 10 ordered, 10 delivered give
// "V", 4 give "C" and 0 give "N", while 12 match no test and return stav. An item with 0 ordered
// and 0 delivered is "V", not "N".
QString StavDodani(double mnozstvi, double dodano, const QString &stav)
{
    if (mnozstvi == dodano)
        return QStringLiteral("V");
    if (mnozstvi > dodano && dodano > 0)
        return QStringLiteral("C");
    if (dodano == 0 && mnozstvi != 0)
        return QStringLiteral("N");
    return stav;
}

void RenameRezervaceDokladu(TdmS &dm, const QString &agenda, const QString &oldRada, const QString &oldCislo,
                            const QString &rada, const QString &cislo)
{
    // With the identity unchanged there is nothing to rewrite. The agenda in the condition below
    // keeps documents of another agenda with the same series and number apart.
    if (oldRada == rada && oldCislo == cislo)
        return;
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET DoklRada = ?, DoklCislo = ? WHERE DoklRada = ? AND DoklCislo = ? "
                                     "AND Agenda = ?")
                          .arg(GetSqlTableName(*dm.taCenikR)),
                      {rada, cislo, oldRada, oldCislo, agenda});
}

void SetDatumRezervaceDokladu(TdmS &dm, const QString &agenda, const QString &rada, const QString &cislo,
                              const QDate &datum)
{
    // An invalid date clears the column for all of the document's rows.
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET DatumRezervace = ? WHERE DoklRada = ? AND DoklCislo = ? AND "
                                     "Agenda = ?")
                          .arg(GetSqlTableName(*dm.taCenikR)),
                      {datum.isValid() ? QVariant(datum) : QVariant(), rada, cislo, agenda});
}

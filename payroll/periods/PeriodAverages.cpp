/*
 * Computes new averages for the active employees from the wages of a period, and separately writes
 * given averages to their cards. Both calculations read the cards first, then query each
 * employee's wage rows, add them up in that employee's result row and derive the average at the
 * end. They store nothing; the caller passes the values to keep to the Zapis functions. These
 * share ZapisZpracovaneObdobi, which changes the cards and the processed period together.
 */
#include "payroll/periods/PeriodAverages.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollTableService.h"
#include "payroll/calc/PayrollFormulas.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

namespace {

// Months counted from year 0, so that a month range is one comparison of Rok * 12 + Mesic.
int monthIndex(int rok, int mesic)
{
    // Neighbouring months differ by 1 across the year's end too: December 2023 is 24288 and
    // January 2024 is 24289.
    return rok * 12 + mesic;
}

// The months whose first day lies between the dates, both included, as a range of month indexes.
struct TMonthRange
{
    // The defaults form an empty range, since Last lies below First.
    int First = 0, Last = -1;
};

TMonthRange monthsStartingIn(const QDate &od, const QDate &doDne)
{
    TMonthRange range;
    // A start after the 1st leaves its own month out: 15 December 2023 gives 24289, which is
    // January 2024.
    range.First = monthIndex(od.year(), od.month()) + (od.day() == 1 ? 0 : 1);
    // The first day of the end's month is never after the end, so that month is within the upper
    // limit even if the end is its 1st. From 10 to 20 March 2024 gives First 24292 and Last 24291,
    // and no month matches.
    range.Last = monthIndex(doDne.year(), doDne.month());
    return range;
}

TDatabase &payrollDb(TdmM &dm)
{
    if (!dm.dbS())
        throw Exception(QStringLiteral("Data mezd nejsou připojena."));
    return *dm.dbS();
}

// The active employees' cards in code order, with the fields asked for after the code and the names.
void forActiveZamest(TdmM &dm, const QString &fields, const std::function<void(const TQuery &)> &row)
{
    TQuery q(&payrollDb(dm));
    // The field list follows a comma in the SELECT and so must not be empty. A card whose Vyrazen
    // was never filled counts as active.
    q.SetSQL(
        QStringLiteral("SELECT Prac, KrestniJmeno, Prijmeni, %1 FROM %2 WHERE Vyrazen IS NULL OR Vyrazen = :Vyrazen "
                       "ORDER BY Prac")
            .arg(fields, GetSqlTableName(*dm.taZamest)));
    q.ParamByName(QStringLiteral("Vyrazen")) = false;
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        row(q);
}

QString text(const TQuery &q, const char *field)
{
    return q.FieldByName(QLatin1String(field))->AsString();
}

double number(const TQuery &q, const char *field)
{
    return q.FieldByName(QLatin1String(field))->AsFloat();
}

QDate date(const TQuery &q, const char *field)
{
    const TField *f = q.FieldByName(QLatin1String(field));
    // A null becomes an invalid QDate, which KalDnyZamestnani takes as no limit on that side.
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// The rows of Table of the employee whose month starts in the range, each with the columns asked for.
void forWagesInRange(TdmM &dm, TFTable &table, const QString &prac, const TMonthRange &range, const QString &fields,
                     const std::function<void(const TQuery &)> &row)
{
    TQuery q(&payrollDb(dm));
    // The expression repeats monthIndex in SQL; the two must stay the same or the range would
    // select other months.
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE Prac = :Prac AND Rok * 12 + Mesic >= :Prvni AND "
                            "Rok * 12 + Mesic <= :Posledni")
                 .arg(fields, GetSqlTableName(table)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.ParamByName(QStringLiteral("Prvni")) = range.First;
    q.ParamByName(QStringLiteral("Posledni")) = range.Last;
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        row(q);
}

void step(const TPeriodProgress &progress, int done, int count)
{
    if (progress)
        progress(done, count);
}

} // namespace

// An empty result means the period can be used. The same date for start and end is accepted.
QString CheckRozhodneObdobi(const QDate &od, const QDate &doDne)
{
    if (!od.isValid() || !doDne.isValid())
        return QStringLiteral("Rozhodné období není zadáno platnými daty. Zadejte datum od i do.");
    if (od > doDne)
        return QStringLiteral("Začátek rozhodného období je po jeho konci. Opravte data od a do.");
    return {};
}

std::vector<TPrumVydRadek> CalcPrumVydelky(TdmM &dm, const QDate &od, const QDate &doDne, int order,
                                           const TPeriodProgress &progress)
{
    std::vector<TPrumVydRadek> rows;
    // All cards are read before any wages, so the number of employees is known for the progress
    // reports.
    forActiveZamest(dm, QStringLiteral("PrumVydelek, ZaklPrVyd"), [&](const TQuery &q) {
        TPrumVydRadek r;
        r.Prac = text(q, "Prac");
        r.KrestniJmeno = text(q, "KrestniJmeno");
        r.Prijmeni = text(q, "Prijmeni");
        r.PrumVydelek = number(q, "PrumVydelek");
        r.ZaklPrVyd = number(q, "ZaklPrVyd");
        rows.push_back(r);
    });
    const TMonthRange range = monthsStartingIn(od, doDne);
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        TPrumVydRadek &r = rows[i];
        // The callback adds into r, a reference into rows, which stays valid because the vector no
        // longer grows in this loop.
        forWagesInRange(dm, *dm.taMzdy, r.Prac, range, QStringLiteral("HrubaMzda, Nahrady, OdpracovaneH"),
                        [&](const TQuery &q) {
                            r.HrMz += number(q, "HrubaMzda");
                            r.Nahr += number(q, "Nahrady");
                            r.OdprHod += number(q, "OdpracovaneH");
                        });
        // without hours there is nothing to divide: the card keeps its average
        if (r.OdprHod != 0)
            r.NewPV = CalcPrumerRadu(order, r.HrMz, r.ZaklPrVyd, r.Nahr, r.OdprHod);
        // Reported after the employee is done, so the last call has done equal to count.
        step(progress, i + 1, count);
    }
    return rows;
}

// Reduces a month's days to those within the employment. Only the months of entry and leaving are
// cut; with 31 days, entry on the 10th and leaving on the 20th, it is 31 - 9 - 11 = 11.
double KalDnyZamestnani(double kal, double dnyMesice, int rok, int mesic, const QDate &s, const QDate &e)
{
    // A month with no days stays at 0; the deductions below would take it under zero.
    if (kal == 0)
        return 0;
    double dny = kal;
    // The day of entry counts, so only the days before it go.
    if (s.isValid() && s.year() == rok && s.month() == mesic)
        dny -= s.day() - 1;
    if (e.isValid() && e.year() == rok && e.month() == mesic)
        // a month missing in the planning calendar counts back from its real length
        dny -= (dnyMesice > 0 ? dnyMesice : QDate(rok, mesic, 1).daysInMonth()) - e.day();
    return dny;
}

std::vector<TPrumNemRadek> CalcPrumeryNemoc(TdmM &dm, const QDate &od, const QDate &doDne,
                                            const TPeriodProgress &progress)
{
    // Keeps the entry and leaving dates beside the result row while the months are counted; only
    // Radek is returned.
    struct TKarta
    {
        TPrumNemRadek Radek;
        QDate Nastup, Ukonceni;
    };
    std::vector<TKarta> karty;
    forActiveZamest(dm, QStringLiteral("PrumerNemoc, DatumNastupu, DatumUkonceni"), [&](const TQuery &q) {
        TKarta k;
        k.Radek.Prac = text(q, "Prac");
        k.Radek.KrestniJmeno = text(q, "KrestniJmeno");
        k.Radek.Prijmeni = text(q, "Prijmeni");
        k.Radek.PrumerNemoc = number(q, "PrumerNemoc");
        k.Nastup = date(q, "DatumNastupu");
        k.Ukonceni = date(q, "DatumUkonceni");
        karty.push_back(k);
    });
    // a sickness that goes on past the period keeps the average it is paid from
    std::erase_if(karty, [&](const TKarta &k) { return HasOpenNeodprAt(dm, k.Radek.Prac, doDne); });

    const TMonthRange range = monthsStartingIn(od, doDne);
    std::vector<TPrumNemRadek> rows;
    const int count = int(karty.size());
    for (int i = 0; i < count; ++i) {
        TKarta &k = karty[i];
        TPrumNemRadek &r = k.Radek;
        // Adds one month to the totals. An archive row brings its own day count, a current wage
        // row takes the planning calendar's. The calendar is read for both, because the cut for
        // leaving is measured from the month's length.
        const auto add = [&](const TQuery &q, bool archiv) {
            const int rok = q.FieldByName(QStringLiteral("Rok"))->AsInteger();
            const int mesic = q.FieldByName(QStringLiteral("Mesic"))->AsInteger();
            const double dnyMesice = GetPlankalKalDny(dm, rok, mesic);
            r.HrMz += number(q, "HrubaMzda");
            r.ZdanitPrijem += number(q, "ZdanitPrijem");
            r.OmluvAbsence += number(q, "OmluvAbsence");
            r.KalDny +=
                KalDnyZamestnani(archiv ? number(q, "KalDny") : dnyMesice, dnyMesice, rok, mesic, k.Nastup, k.Ukonceni);
        };
        forWagesInRange(dm, *dm.taMzdy, r.Prac, range,
                        QStringLiteral("Rok, Mesic, HrubaMzda, ZdanitPrijem, OmluvAbsence"),
                        [&](const TQuery &q) { add(q, false); });
        // Adds to the same totals as the wages above. KalDny is selected only here, and add reads
        // it only when archiv is true.
        forWagesInRange(dm, *dm.taZa2ArMz, r.Prac, range,
                        QStringLiteral("Rok, Mesic, KalDny, HrubaMzda, ZdanitPrijem, OmluvAbsence"),
                        [&](const TQuery &q) { add(q, true); });
        // without days in the period there is nothing to divide: the card keeps its average
        if (r.KalDny != 0)
            r.NewPN = CalcDenniPrumer(r.HrMz, r.ZdanitPrijem, r.KalDny, r.OmluvAbsence);
        rows.push_back(r);
        step(progress, i + 1, count);
    }
    return rows;
}

// Writes the new averages, if there are some, and the processed date as one change. Callers that
// only move the date pass no averages.
void ZapisZpracovaneObdobi(TdmM &dm, const char *parField, const QDate &datum, const QString &refusal,
                           const char *cardField, const std::vector<TNovyPrumer> &nove)
{
    TFTable &par = *dm.taMParZpr;
    if (!par.Active() || par.IsEmpty())
        throw Exception(QStringLiteral("Parametry zpracování mezd nejsou založeny."));
    // The month is read from the current parameter row before the change starts and names the row
    // the date is written to.
    const int rok = par.FieldByName(QStringLiteral("Rok"))->AsInteger();
    const int mesic = par.FieldByName(QStringLiteral("Mesic"))->AsInteger();
    RunPayrollChange(dm, refusal,
                     [&](TDatabase &db) {
                         // Table and column names can't be bound, so they are put in as text and
                         // callers give fixed names. With no averages the statement is built but
                         // not run.
                         const QString cards = QStringLiteral("UPDATE %1 SET %2 = ? WHERE Prac = ?")
                                                   .arg(GetSqlTableName(*dm.taZamest), QLatin1String(cardField));
                         // Each code must match exactly one card. Otherwise the exception stops
                         // the change before the date is written, so the period isn't recorded as
                         // processed with a card left out.
                         for (const TNovyPrumer &n : nove)
                             if (db.ExecSQL(cards, {n.Hodnota, n.Prac}) != 1)
                                 throw Exception(
                                     QStringLiteral("Personální karta pracovníka %1 nebyla nalezena.").arg(n.Prac));
                         // The date comes last, after all cards are updated, and it too must hit
                         // exactly one row.
                         if (db.ExecSQL(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Rok = ? AND Mesic = ?")
                                            .arg(GetSqlTableName(par), QLatin1String(parField)),
                                        {datum, rok, mesic}) != 1)
                             throw Exception(QStringLiteral("Parametry zpracování mezd nebyly nalezeny."));
                     },
                     {dm.taZamest, dm.taMParZpr});
}

void ZapisPrumVydelky(TdmM &dm, const std::vector<TNovyPrumer> &nove, const QDate &lastPrumVyd)
{
    // The first name is the date's column in the parameters, the last one the average's column on
    // the card; a mix-up would compile, as both are plain strings.
    ZapisZpracovaneObdobi(dm, "LastPrumVyd", lastPrumVyd,
                          QStringLiteral("Průměrné výdělky nelze zapsat do personálních karet; nic nebylo změněno."),
                          "PrumVydelek", nove);
}

void ZapisPrumeryNemoc(TdmM &dm, const std::vector<TNovyPrumer> &nove, const QDate &lastPrumNem)
{
    ZapisZpracovaneObdobi(
        dm, "LastPrumNem", lastPrumNem,
        QStringLiteral("Průměry pro nemocenské dávky nelze zapsat do personálních karet; nic nebylo změněno."),
        "PrumerNemoc", nove);
}

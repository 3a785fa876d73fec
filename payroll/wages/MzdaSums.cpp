#include "payroll/wages/MzdaSums.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <functional>

namespace {

// Runs Each over the wage's stored rows of the table, in the order of their keys (the table's order).
void forEachItem(TdmM &dm, TFTable &table, int klicMzdy, const QString &columns,
                 const std::function<void(const TDataSet &)> &each)
{
    if (!dm.dbS())
        throw Exception(QStringLiteral("Data mezd nejsou připojena."));
    TQuery query(dm.dbS());
    query.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE KlicMzdy = :KlicMzdy ORDER BY Klic")
                     .arg(columns, GetSqlTableName(table)));
    query.ParamByName(QStringLiteral("KlicMzdy")) = klicMzdy;
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        each(query);
    query.Close();
}

double num(const TDataSet &row, const char *name)
{
    const TField *field = row.FieldByName(QLatin1String(name));
    return field->IsNull() ? 0.0 : field->AsFloat();
}

QString text(const TDataSet &row, const char *name)
{
    return row.FieldByName(QLatin1String(name))->AsString().trimmed();
}

double sumOf(TdmM &dm, TFTable &table, int klicMzdy, const char *column)
{
    double sum = 0;
    forEachItem(dm, table, klicMzdy, QLatin1String(column), [&](const TDataSet &row) { sum += num(row, column); });
    return sum;
}

bool isTaxCredit(const QString &typ)
{
    static const QStringList credits{"Z", "N", "C", "P", "T", "S", "V", "L"};
    return credits.contains(typ);
}

void readAbsences(TdmM &dm, int klicMzdy, TMzdaSums &sums)
{
    static const QStringList sickness{"N", "U"};
    static const QStringList calendarDays{"N", "O", "C", "M", "P", "V", "U"};
    TFTable &skladby = *dm.taSkladby;
    forEachItem(dm, *dm.taMz2Neodpr, klicMzdy, QStringLiteral("Castka, Dny, TypSkladby, Skladba"),
                [&](const TDataSet &row) {
                    const double dny = num(row, "Dny");
                    const QString typ = text(row, "TypSkladby");
                    const QString skladba = row.FieldByName(QStringLiteral("Skladba"))->AsString();
                    sums.Neodpr += num(row, "Castka");
                    if (sickness.contains(typ))
                        sums.NemocD += dny;
                    if (calendarDays.contains(typ))
                        sums.NeprKalDny += dny;
                    if (!skladba.isEmpty() &&
                        PayrollFlag(skladby, QStringLiteral("Skladba"), skladba, QStringLiteral("OmluvAbs")))
                        sums.OmluvAbsencePr += dny;
                    if (!skladba.isEmpty() &&
                        PayrollFlag(skladby, QStringLiteral("Skladba"), skladba, QStringLiteral("VyloucDoby")))
                        sums.VylouceneDobyPr += dny;
                });
}

void readNahrady(TdmM &dm, int klicMzdy, TMzdaSums &sums)
{
    forEachItem(dm, *dm.taMz2Nahr, klicMzdy, QStringLiteral("Celkem, Dny, TypSkladby, VlivNaOdpracD"),
                [&](const TDataSet &row) {
                    const double dny = num(row, "Dny");
                    const QString typ = text(row, "TypSkladby");
                    sums.Nahrady += num(row, "Celkem");
                    if (typ == QLatin1String("D") || typ == QLatin1String("P"))
                        sums.DovolenaD += dny;
                    if (row.FieldByName(QStringLiteral("VlivNaOdpracD"))->AsBoolean())
                        sums.FillDbl3 += dny;
                });
}

// Up to 2004 every non-taxable part counts as one; in 2005 the child tax advantage stands apart, from
// 2006 the tax credits as well.
void readNezdC(TdmM &dm, int klicMzdy, int rok, TMzdaSums &sums)
{
    forEachItem(dm, *dm.taMz2NezdC, klicMzdy, QStringLiteral("Typ, Castka"), [&](const TDataSet &row) {
        const QString typ = text(row, "Typ");
        const double castka = num(row, "Castka");
        if (rok >= 2005 && typ == QLatin1String("D"))
            sums.DanZvyh += castka;
        else if (rok >= 2006 && isTaxCredit(typ))
            sums.DanSleva += castka;
        else
            sums.NezdCastky += castka;
        if (castka > 0 && typ == QLatin1String("C"))
            sums.FillInt1 = 50;
        else if (castka > 0 && typ == QLatin1String("P"))
            sums.FillInt1 = 75;
    });
}

} // namespace

TMzdaSums ReadMzdaSums(TdmM &dm, int klicMzdy, int rok, const TWageItemAmounts &amounts)
{
    TMzdaSums sums;
    forEachItem(dm, *dm.taMz2Pripl, klicMzdy, QStringLiteral("TypSkladby, Hod, Sazba, PrumVydelek"),
                [&](const TDataSet &row) {
                    sums.Priplatky += amounts.PriplatekCastka(text(row, "TypSkladby"), num(row, "Hod"),
                                                              num(row, "Sazba"), num(row, "PrumVydelek"));
                });
    sums.Slozky = sumOf(dm, *dm.taMz2Slozky, klicMzdy, "Celkem");
    forEachItem(dm, *dm.taMz2Vykaz, klicMzdy, QStringLiteral("Mnozstvi, Sazba"),
                [&](const TDataSet &row) { sums.UkolovaMzda += num(row, "Mnozstvi") * num(row, "Sazba"); });
    sums.Srazky = sumOf(dm, *dm.taMz2Srazky, klicMzdy, "Castka");
    sums.Davky = sumOf(dm, *dm.taMz2Davky, klicMzdy, "Castka");
    readAbsences(dm, klicMzdy, sums);
    sums.NeodprPracDny = amounts.NeodprPracDny(dm, klicMzdy);
    readNahrady(dm, klicMzdy, sums);
    readNezdC(dm, klicMzdy, rok, sums);
    return sums;
}

void WriteMzdaSums(TDataSet &mzdy, const TMzdaSums &sums, bool keepAbsences)
{
    const auto set = [&mzdy](const char *name, double value) {
        mzdy.FieldByName(QLatin1String(name))->SetAsFloat(value);
    };
    const auto follow = [&](const char *field, const char *proposal, double value) {
        TField *entered = mzdy.FieldByName(QLatin1String(field));
        const TField *previous = mzdy.FieldByName(QLatin1String(proposal));
        const double was = previous->IsNull() ? 0.0 : previous->AsFloat();
        const double is = entered->IsNull() ? 0.0 : entered->AsFloat();
        if (!keepAbsences && qFuzzyCompare(1.0 + is, 1.0 + was))
            entered->SetAsFloat(value);
        set(proposal, value);
    };
    set("Priplatky", sums.Priplatky);
    set("Slozky", sums.Slozky);
    set("UkolovaMzda", sums.UkolovaMzda);
    set("Srazky", sums.Srazky);
    set("Davky", sums.Davky);
    set("Neodpr", sums.Neodpr);
    set("NemocD", sums.NemocD);
    set("NeprKalDny", sums.NeprKalDny);
    follow("OmluvAbsence", "OmluvAbsencePr", sums.OmluvAbsencePr);
    follow("VylouceneDoby", "VylouceneDobyPr", sums.VylouceneDobyPr);
    set("NeodprPracDny", sums.NeodprPracDny);
    set("Nahrady", sums.Nahrady);
    set("DovolenaD", sums.DovolenaD);
    set("FillDbl3", sums.FillDbl3);
    set("NezdCastky", sums.NezdCastky);
    set("DanZvyh", sums.DanZvyh);
    set("DanSleva", sums.DanSleva);
    mzdy.FieldByName(QStringLiteral("FillInt1"))->SetAsInteger(sums.FillInt1);
}

void RecalcMzdaSums(TdmM &dm, const TWageItemAmounts &amounts)
{
    TFTable &mzdy = *dm.taMzdy;
    const int klic = mzdy.FieldByName(QStringLiteral("Klic"))->AsInteger();
    const int rok = mzdy.FieldByName(QStringLiteral("Rok"))->AsInteger();
    const TMzdaSums sums = ReadMzdaSums(dm, klic, rok, amounts);
    if (mzdy.State() != dsEdit && mzdy.State() != dsInsert)
        mzdy.Edit();
    WriteMzdaSums(mzdy, sums, true);
}

void StoreMzdaSums(TdmM &dm, int klic, const TMzdaSums &sums)
{
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Priplatky = ?, Slozky = ?, UkolovaMzda = ?, Srazky = ?, Davky = ?, "
                                     "Neodpr = ?, NemocD = ?, NeprKalDny = ?, OmluvAbsencePr = ?, VylouceneDobyPr = ?, "
                                     "NeodprPracDny = ?, Nahrady = ?, DovolenaD = ?, FillDbl3 = ?, NezdCastky = ?, "
                                     "DanZvyh = ?, DanSleva = ?, FillInt1 = ? WHERE Klic = ?")
                          .arg(GetSqlTableName(*dm.taMzdy)),
                      {sums.Priplatky, sums.Slozky, sums.UkolovaMzda, sums.Srazky, sums.Davky, sums.Neodpr, sums.NemocD,
                       sums.NeprKalDny, sums.OmluvAbsencePr, sums.VylouceneDobyPr, sums.NeodprPracDny, sums.Nahrady,
                       sums.DovolenaD, sums.FillDbl3, sums.NezdCastky, sums.DanZvyh, sums.DanSleva, sums.FillInt1,
                       klic});
}

#include "payroll/calc/PayrollSums.h"

#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollRoutines.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

namespace {

double sumsValue(TFTable &table, const QString &select, const QString &where, const QVariantList &params)
{
    TDatabase *db = table.Database();
    if (!db)
        throw Exception(QStringLiteral("Tabulka %1 není připojena k datům.").arg(table.TableName()));
    const QVariant value =
        db->SelectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select, GetSqlTableName(table), where), params);
    return value.isNull() ? 0.0 : value.toDouble();
}

// "MzOb >= ? AND MzOb <= ?" for the dates given, with the employee when one is given.
QString periodCondition(const QString &prac, const QDate &od, const QDate &doDne, QVariantList &params)
{
    QStringList parts;
    if (od.isValid()) {
        parts << QStringLiteral("MzOb >= ?");
        params << od;
    }
    if (doDne.isValid()) {
        parts << QStringLiteral("MzOb <= ?");
        params << doDne;
    }
    if (!prac.isEmpty()) {
        parts << QStringLiteral("Prac = ?");
        params << prac;
    }
    return parts.join(QStringLiteral(" AND "));
}

double averagePay(TdmM &dm, const QString &field, const QString &prac, const QDate &od, const QDate &doDne)
{
    QVariantList params;
    const QString condition = periodCondition(prac, od, doDne, params);
    const double avg = SelectAvg(*dm.taMzdy, field, condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition,
                                 params);
    return static_cast<double>(RoundEx(0, avg));
}

} // namespace

int GetPocetDeti(TdmM &dm, const QString &prac)
{
    return static_cast<int>(sumsValue(*dm.taZa2Deti, QStringLiteral("COUNT(*)"), QStringLiteral("Prac = ?"), {prac}));
}

std::vector<TNezdCastka> GetOpNezdCastky(TdmM &dm, const QString &prac, int rok)
{
    TQuery q(dm.taZa2OpNezdC->Database());
    q.SetSQL(QStringLiteral("SELECT Typ, MesCastka FROM %1 WHERE Prac = :Prac AND Rok = :Rok")
                 .arg(GetSqlTableName(*dm.taZa2OpNezdC)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.ParamByName(QStringLiteral("Rok")) = rok;
    q.Open();
    std::vector<TNezdCastka> rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.push_back({q.FieldByName(QStringLiteral("Typ"))->AsString(), q.FieldByName(QStringLiteral("MesCastka"))->AsFloat()});
    return rows;
}

double SumMesicniOdpocty(TdmM &dm, const QString &prac, int rok)
{
    return SumMesicniOdpocty(rok, GetOpNezdCastky(dm, prac, rok));
}

double SumMesicniSlevaDeti(TdmM &dm, const QString &prac, int rok)
{
    return SumMesicniSlevaDeti(rok, GetOpNezdCastky(dm, prac, rok));
}

double SumMesicniSlevy(TdmM &dm, const QString &prac, int rok)
{
    return SumMesicniSlevy(rok, GetOpNezdCastky(dm, prac, rok));
}

double GetKraceniMinMzdy(TdmM &dm, const QString &prac, int rok)
{
    double plna = 0, castecna = 0;
    for (const TNezdCastka &r : GetOpNezdCastky(dm, prac, rok)) {
        if (r.Typ == QLatin1String("P"))
            plna += r.MesCastka;
        else if (r.Typ == QLatin1String("C"))
            castecna += r.MesCastka;
    }
    return GetKraceniMinMzdy(plna, castecna);
}

double CalcMzAVGHrubaMzda(TdmM &dm, const QString &prac, const QDate &od, const QDate &doDne)
{
    return averagePay(dm, QStringLiteral("HrubaMzda"), prac, od, doDne);
}

double CalcMzAVGCistaMzda(TdmM &dm, const QString &prac, const QDate &od, const QDate &doDne)
{
    return averagePay(dm, QStringLiteral("CistaMzda"), prac, od, doDne);
}

double SumZaklSP(TdmM &dm, const QDate &od, const QDate &doDne)
{
    QVariantList params;
    const QString condition = periodCondition(QString(), od, doDne, params);
    return sumsValue(*dm.taMzdy, QStringLiteral("SUM(ZaklSP)"),
                     condition.isEmpty() ? QStringLiteral("1 = 1") : condition, params);
}

double SumDovolenaDoMesice(TdmM &dm, const QString &prac, int rok, int mesic)
{
    return sumsValue(*dm.taMzdy, QStringLiteral("SUM(DovolenaD)"),
                     QStringLiteral("Prac = ? AND Rok = ? AND Mesic <= ?"), {prac, rok, mesic});
}

int CountZPPracovnici(TdmM &dm, const QString &pojistovna, int rok, int mesic)
{
    const double mzdy = sumsValue(*dm.taMzdy, QStringLiteral("COUNT(*)"),
                                  QStringLiteral("Rok = ? AND Mesic = ? AND Pojistovna = ?"), {rok, mesic, pojistovna});
    const double karty = sumsValue(*dm.taZamest, QStringLiteral("COUNT(*)"),
                                   QStringLiteral("PrehlOSSZ = ? AND Pojistovna = ?"), {true, pojistovna});
    return static_cast<int>(mzdy + karty);
}

double SumDnyNeplaceneNeomluvene(TdmM &dm, int klicMzdy)
{
    return sumsValue(*dm.taMz2Neodpr, QStringLiteral("SUM(Dny)"),
                     QStringLiteral("KlicMzdy = ? AND (TypSkladby = ? OR TypSkladby = ?)"),
                     {klicMzdy, QStringLiteral("E"), QStringLiteral("R")});
}

double GetPracDnyMesice(TdmM &dm, int rok, int mesic, bool seSvatky)
{
    double dny = GetPlankalPracDny(dm, rok, mesic);
    if (seSvatky)
        dny += GetPlankalSvatek(dm, rok, mesic);
    return dny;
}

TMzdaCiselniky LoadMzdaCiselniky(TdmM &dm, const QString &odvod, const QString &pojistovna, const QString &prac,
                                 int rok, int mesic)
{
    TMzdaCiselniky c;
    c.Kategorie = {GetOdvodyZdrPoj(dm, odvod), GetOdvodySocPoj(dm, odvod), GetOdvodyNem(dm, odvod)};
    c.NazevOdvodu = GetOdvodyNazev(dm, odvod);
    c.KalDny = GetPlankalKalDny(dm, rok, mesic);
    c.NazevMesice = GetPlankalNazev(dm, rok, mesic);
    c.NazevPojist = LookupPojistNazev(dm, pojistovna);
    c.DenniUvazek = GetZamestDenniUvazek(dm, prac);
    return c;
}

TMzdaVstup ReadMzdaVstup(const TDataSet &mzda)
{
    auto num = [&](const char *name) { return mzda.FieldByName(QLatin1String(name))->AsFloat(); };
    auto text = [&](const char *name) { return mzda.FieldByName(QLatin1String(name))->AsString(); };
    TMzdaVstup m;
    m.Rok = static_cast<int>(num("Rok"));
    m.Mesic = static_cast<int>(num("Mesic"));
    m.Titul = text("Titul");
    m.KrestniJmeno = text("KrestniJmeno");
    m.Prijmeni = text("Prijmeni");
    m.DnyVMes = num("DnyVMes");
    m.HodVMes = num("HodVMes");
    m.HodTarif = num("HodTarif");
    m.MesTarif = num("MesTarif");
    m.UkolovaMzda = num("UkolovaMzda");
    m.Priplatky = num("Priplatky");
    m.Nahrady = num("Nahrady");
    m.Slozky = num("Slozky");
    m.ZdanitPrijem = num("ZdanitPrijem");
    m.FillDbl3 = num("FillDbl3");
    m.NeodprPracDny = num("NeodprPracDny");
    m.NVDny = num("NVDny");
    m.NVOdvZa = mzda.FieldByName(QStringLiteral("NVOdvZa"))->AsBoolean();
    m.NeprKalDny = num("NeprKalDny");
    m.VylouceneDoby = num("VylouceneDoby");
    const TField *prohlaseni = mzda.FieldByName(QStringLiteral("Prohlaseni"));
    if (!prohlaseni->IsNull())
        m.Prohlaseni = prohlaseni->AsBoolean();
    m.ZaklDanZv = num("ZaklDanZv");
    m.NezdCastky = num("NezdCastky");
    m.DanSleva = num("DanSleva");
    m.DanZvyh = num("DanZvyh");
    m.FillInt1 = num("FillInt1");
    m.RocniVyuct = num("RocniVyuct");
    m.Zaloha = num("Zaloha");
    m.Srazky = num("Srazky");
    m.Davky = num("Davky");
    m.Neodpr = num("Neodpr");
    m.NaUcet = num("NaUcet");
    TMzdaNavrhy &s = m.Ulozene;
    s.OdpracovaneD = num("OdpracovaneD");
    s.OdpracovaneH = num("OdpracovaneH");
    s.HodinovaMzdaH = num("HodinovaMzdaH");
    s.MesicniMzdaH = num("MesicniMzdaH");
    s.ZaklZP = num("ZaklZP");
    s.NVZa = num("NVZa");
    s.ZPZa = num("ZPZa");
    s.ZaklSP = num("ZaklSP");
    s.SPZa = num("SPZa");
    s.Dan = num("Dan");
    s.TypDan = text("TypDan");
    return m;
}

TMzdaVypocet VypocetMzdyZaznamu(TdmM &dm, const TDataSet &mzda, TMzdaNavrhy &posledniNavrhy)
{
    const TMzdaVstup m = ReadMzdaVstup(mzda);
    auto text = [&](const char *name) { return mzda.FieldByName(QLatin1String(name))->AsString(); };
    const TMzdaCiselniky c = LoadMzdaCiselniky(dm, text("Odvod"), text("Pojistovna"), text("Prac"), m.Rok, m.Mesic);
    const bool edited = mzda.State() == dsInsert || mzda.State() == dsEdit;
    return VypocetMzdy(m, c, LoadMzdyZakon(m.Rok, m.Mesic), edited, posledniNavrhy);
}

TMzdaVypocet VypocetMzdyZaznamu(TdmM &dm, const TDataSet &mzda)
{
    // A record being inserted or edited computes as its edit would: the fields still empty take their
    // proposals, so that the later ones follow from them.
    TMzdaNavrhy last;
    return VypocetMzdyZaznamu(dm, mzda, last);
}

QString GetDrivejsiPrijmeni(TdmM &dm, const QString &prac)
{
    TQuery q(dm.taZa2Prijm->Database());
    q.SetSQL(QStringLiteral("SELECT Prijmeni FROM %1 WHERE Prac = :Prac ORDER BY Prijmeni")
                 .arg(GetSqlTableName(*dm.taZa2Prijm)));
    q.ParamByName(QStringLiteral("Prac")) = prac;
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("Prijmeni"))->AsString();
    return names.join(QStringLiteral(", "));
}

int CountPracDny(const QDate &od, const QDate &doDne)
{
    if (!od.isValid() || !doDne.isValid() || od > doDne)
        return 0;
    int days = 0;
    for (QDate d = od; d <= doDne; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !IsSvatek(d))
            ++days;
    return days;
}

int SumPracDnyNeodpr(TdmM &dm, int klicMzdy)
{
    TQuery q(dm.taMz2Neodpr->Database());
    q.SetSQL(QStringLiteral("SELECT DatumOd, DatumDo FROM %1 WHERE KlicMzdy = :Klic")
                 .arg(GetSqlTableName(*dm.taMz2Neodpr)));
    q.ParamByName(QStringLiteral("Klic")) = klicMzdy;
    q.Open();
    int days = 0;
    for (q.First(); !q.Eof(); q.Next())
        days += CountPracDny(q.FieldByName(QStringLiteral("DatumOd"))->AsDateTime().date(),
                             q.FieldByName(QStringLiteral("DatumDo"))->AsDateTime().date());
    return days;
}

double VylDobyPodleSkladby(TdmM &dm, const QString &skladba, double hodnota)
{
    return GetSkladbyVyloucDoby(dm, skladba) ? hodnota : 0;
}

double OmlAbsPodleSkladby(TdmM &dm, const QString &skladba, double hodnota)
{
    return GetSkladbyOmluvAbs(dm, skladba) ? hodnota : 0;
}

TNemDav CalcNemDav(TdmM &dm, const QString &prac, const QString &skladba, TNemDavVstup vstup)
{
    vstup.SazbaSkladby = GetSkladbySazba(dm, skladba);
    vstup.DenniUvazek = GetZamestDenniUvazek(dm, prac);
    TParRok mesic;
    if (vstup.Rok >= 1 && vstup.Mesic >= 1 && vstup.Mesic <= 12)
        GetParRok(QDate(vstup.Rok, vstup.Mesic, 1), mesic);
    return CalcNemDav(vstup, mesic);
}

TVylDobyOmlAbs SumVylDobyOmlAbs(TdmM &dm, int klicMzdy)
{
    TQuery q(dm.taMz2Neodpr->Database());
    q.SetSQL(QStringLiteral("SELECT Skladba, Dny FROM %1 WHERE KlicMzdy = :Klic").arg(GetSqlTableName(*dm.taMz2Neodpr)));
    q.ParamByName(QStringLiteral("Klic")) = klicMzdy;
    q.Open();
    TVylDobyOmlAbs sum;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString skladba = q.FieldByName(QStringLiteral("Skladba"))->AsString();
        const double dny = q.FieldByName(QStringLiteral("Dny"))->AsFloat();
        sum.VylDoby += VylDobyPodleSkladby(dm, skladba, dny);
        sum.OmlAbs += OmlAbsPodleSkladby(dm, skladba, dny);
    }
    return sum;
}

double LoadMesicniNezdCastka(const QString &typ, int rok)
{
    TParRok leden;
    if (rok > 0)
        GetParRok(QDate(rok, 1, 1), leden);
    return GetMesicniNezdCastka(typ, rok, leden);
}

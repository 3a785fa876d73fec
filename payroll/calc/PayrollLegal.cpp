#include "payroll/calc/PayrollLegal.h"

#include <QDate>

namespace {

// Columns of the month's row that the insurance and the tax of every wage read.
const QStringList kMesicniSloupce = {
    QStringLiteral("ZDRPojistneP"), QStringLiteral("ZDRPodnikatel"), QStringLiteral("SOCPojistneP"),
    QStringLiteral("SOCPodnikatel"), QStringLiteral("ZDRMinZaklad"), QStringLiteral("ZDRMinPrijNP"),
    QStringLiteral("ZDRDuchodce"), QStringLiteral("SOCMinZaklad"), QStringLiteral("SrazkovaDan"),
    QStringLiteral("SazZDanDoSD"), QStringLiteral("SazZDanNadSD")};
// The tax bonus exists from 2005.
const QStringList kBonusSloupce = {QStringLiteral("DanZvyhMin"), QStringLiteral("DanZvyhMax")};
const QStringList kNemocenskeSloupce = {
    QStringLiteral("NDMax1"), QStringLiteral("NDMax2"), QStringLiteral("NDMaxProc"), QStringLiteral("NDRedDny"),
    QStringLiteral("NDRedProc"), QStringLiteral("NDSazba1"), QStringLiteral("NDSazba2"), QStringLiteral("NDNemDny")};
// Read on 1 January: the withholding limit of the tax-type proposal, the minimum base of the bonus
// threshold and the yearly allowances (the student's from 2006).
const QStringList kLedenSloupce = {
    QStringLiteral("SrazkovaDan"), QStringLiteral("ZDRMinZaklad"), QStringLiteral("NezdanitelneMinimum"),
    QStringLiteral("Dite"), QStringLiteral("Manzelka"), QStringLiteral("CastInvalDuchod"),
    QStringLiteral("InvalDuchod"), QStringLiteral("ZTPP")};

void addMissing(const TParRok &row, const QStringList &columns, const QString &suffix, QStringList &missing)
{
    for (const QString &column : columns)
        if (!row.Has(column))
            missing << column + suffix;
}

} // namespace

TMzdyZakon LoadMzdyZakon(int year, int month)
{
    TMzdyZakon legal;
    if (year < 1 || month < 1 || month > 12)
        return legal;
    GetParRok(QDate(year, month, 1), legal.Mesic);
    GetParRok(QDate(year, 1, 1), legal.Leden);
    // The bands one after another: each search asks for the first band above the previous one.
    TZalDan band;
    double amount = 0;
    while (GetZalDan(year, amount, band)) {
        if (!legal.Pasma.empty() && band.CastkaDo <= legal.Pasma.back().CastkaDo)
            break;
        legal.Pasma.push_back(band);
        amount = band.CastkaDo + 0.01;
    }
    return legal;
}

QStringList MissingPayrollLegalColumns(const TMzdyZakon &legal, int year, int month)
{
    QStringList missing;
    if (year == 0 || month == 0)
        return missing;
    if (year > kPosledniRokMezd)
        missing << QStringLiteral("pravidla daně a pojistného roku %1").arg(year);
    addMissing(legal.Mesic, kMesicniSloupce, QString(), missing);
    if (year >= 2005)
        addMissing(legal.Mesic, kBonusSloupce, QString(), missing);
    missing << MissingSicknessLegalColumns(legal.Mesic);
    const QString january = QStringLiteral(" k 1. 1.");
    addMissing(legal.Leden, kLedenSloupce, january, missing);
    if (year >= 2006)
        addMissing(legal.Leden, {QStringLiteral("Student")}, january, missing);
    if (legal.Pasma.empty())
        missing << QStringLiteral("GZALDAN");
    return missing;
}

QStringList MissingPayrollLegalColumns(int year, int month)
{
    if (year == 0 || month == 0)
        return {};
    return MissingPayrollLegalColumns(LoadMzdyZakon(year, month), year, month);
}

QString FormatMissingPayrollLegal(int year, int month, const QStringList &missing)
{
    return QStringLiteral("Pro %1/%2 chybí v programu zákonné parametry mezd (%3)")
        .arg(month)
        .arg(year)
        .arg(missing.join(QStringLiteral(", ")));
}

QStringList MissingSicknessLegalColumns(const TParRok &mesic)
{
    QStringList missing;
    addMissing(mesic, kNemocenskeSloupce, QString(), missing);
    return missing;
}

bool FindPasmo(const std::vector<TZalDan> &pasma, double rocniCastka, TZalDan &pasmo)
{
    for (const TZalDan &band : pasma)
        if (band.CastkaDo >= rocniCastka) {
            pasmo = band;
            return true;
        }
    pasmo = TZalDan();
    return false;
}

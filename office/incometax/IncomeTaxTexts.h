#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The value texts of the income-tax return: the corporate return of a legal person and the personal
// return of anyone else, the latter with the part of double-entry or of single-entry books. The texts are
// built from the values gathered here, so that what the books and settings hold is read in one place.

// What the return is filled from.
struct TIncomeTaxSources
{
    // The company.
    QString DIC, RodneCislo, Prijmeni, Jmeno, RodnePrijmeni, Titul, StatniPrislusnost, Misto, Ulice, CisloPopisne,
        PSC, Telefon, Mobil, Fax, Email, Stat, ObchJmeno, DodatekObJmena, ICO;
    QString TypOrganizace; // "P" double-entry, "J" or "C" single-entry books
    bool PravnickaOsoba = false;
    bool SingleEntry = false;
    // The company settings.
    QString TskpFU, KodFU, OKEC, OKEC1, PredmetPodnikaniHlavni, PredmetPodnikaniDalsi, ZastupceJmeno,
        ZastupcePrijmeni, ZastupcePostaveni;
    QDate DatumZahajeni;
    // The main bank account.
    QString BaUcet, KodBanky, SpecSym, NazevBanky;
    // The tax adviser of the program settings.
    QString DKEvCislo, DKJmeno, DKPrijmeni, DKTitul, DKObec, DKUlice, DKCisloPop, DKPSC, DKTelefon;
    // The legal rates of the processed year.
    double DPPOSazba1 = 0, DPPOSazba2 = 0;
};

// The rows R0 and R10 of the statement "DP5".
struct TDp5Values
{
    double R0 = 0;
    double R10 = 0;
};

// The sums of the cash journal of single-entry books over the period, by the income type of the posting
// kind, and the tangible fixed assets at the period's first and last day.
struct TCashJournalSums
{
    double S07Z = 0, S07P = 0, S08P = 0, S07K = 0, S07N = 0, S08N = 0, S07O = 0, S08O = 0, S14 = 0;
    std::optional<double> AssetsAtStart, AssetsAtEnd;
};

// The year the return is for: this year from July, the previous one from January to June.
int ProcessedYear(const QDate &today);
// "a, b" when both are there, the one that is, else empty.
QString JoinComma(const QString &a, const QString &b);
// A date and a number as the form-filling program reads them: "d.M.yyyy" (empty for none); the shortest
// number with a decimal comma and no thousands separator.
QString TaxDateText(const QDate &date);
QString TaxNumberText(double value);

QString MakeDpfoCommonText(const TIncomeTaxSources &s, int year, const QDate &today);
// The statement lines; none when the statement was not computed.
QString Dp5Lines(const std::optional<TDp5Values> &values, bool corporate);
// The personal return of double-entry books.
QString MakeDpfoPuText(const TIncomeTaxSources &s, int year, const QDate &today, const std::optional<TDp5Values> &dp5);
// The personal return of single-entry books; no sums when the period question was cancelled.
QString MakeDpfoJuText(const TIncomeTaxSources &s, int year, const QDate &today,
                       const std::optional<TCashJournalSums> &sums);
// The corporate return.
QString MakeDppoText(const TIncomeTaxSources &s, int year, const QDate &today, const std::optional<TDp5Values> &dp5);

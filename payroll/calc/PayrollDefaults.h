#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// The values payroll proposes for a new record, on values; the tables' default routines give each its row's
// fields and store the answer. An empty optional: no proposal, the field keeps what it holds.

// The fixed values of a new processing-parameters row (MPARZPR).
struct TMParZprNovy
{
    bool MalaOrg = true;
    double RocZucMinCast = 50;
    bool ZaklPremHodM = false, ZaklPremMesM = false, ZaklPremUkolM = false, ZaklPremPripl = false;
    bool NVOdvZa = true;
    int DenVyplaty = 8;
    int ZaokrPrumNahr = -2;
    bool UctovatZaPrac = false, Saldo331 = true, Saldo366 = true;
    QString DoklRadaU = QStringLiteral("um"), DoklRadaP = QStringLiteral("pm"), DoklRadaZ = QStringLiteral("zm");
    double TydUvazDnu = 5, TydUvazHod = 40, ZaklDovol = 20, Prescas = 25, Svatek = 100, Prostredi = 6, Noc = 6;
    int Rok = 0, Mesic = 0; // the month before today
    int ZakPojZaok = 0, ZakPojZpZaok = 0;
    double ZakPojSazba = 5.6;
};
TMParZprNovy NovyMParZpr(const QDate &dnes);
// The proposal of a processing-parameters field by its name; no value for the fields without one.
QVariant NavrhMParZpr(const QString &pole, const QDate &dnes);

// The type a wage component of the kind gets: absence "N", compensation "D", supplement "P", other
// component "O"; no value for the benefit kind or an empty one.
std::optional<QString> NavrhTypSkladby(const QString &druhSkladby);

// NaUcet of a wage whose employee has the wage sent to the bank: the card's amount while it does not exceed
// the amount to pay D, else D, never below 0; without a card amount D itself. No proposal without the flag.
std::optional<double> NavrhNaUcet(bool mzdaNaUcet, double naUcetKarty, double kVyplate);

// An absence: its last day from the first and the days, its days from the two dates.
std::optional<QDate> NavrhNeodprDatumDo(const QDate &od, double dny);
std::optional<double> NavrhNeodprDny(const QDate &od, const QDate &doDne);
// A compensation ends the day after the absence rule's end: first day + days (whole days).
std::optional<QDate> NavrhNahrDatumDo(const QDate &od, double dny);

// The base of a premium component (type "P") from the wage parts the parameters name; no proposal for
// another type.
struct TZakladPremii
{
    bool HodM = false, MesM = false, UkolM = false, Pripl = false;
};
std::optional<double> NavrhSlozkyZaklad(const QString &typSkladby, const TZakladPremii &zaklad, double hodMzda,
                                        double mesMzda, double ukolovaMzda, double priplatky);

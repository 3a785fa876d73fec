#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The values payroll proposes for a new record, on values; the tables' default routines give each its row's
// fields and store the answer. An empty optional: no proposal, the field keeps what it holds.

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

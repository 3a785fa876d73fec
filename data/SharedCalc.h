#pragma once

#include <QDate>
#include <QString>

// Amount formulas of documents and stock movements, the sign of an account balance, text joins and
// the day name: small stateless routines for calculated fields and checks.

double Sum3(double a, double b, double c);
double Sum5(double a, double b, double c, double d, double e);
double CalcKUhrade(double celkem, double vyrovnano);
double CalcKUhradeVlastni(double celkem, double vyrovnano);
double CalcKUhradePoZalohach(double celkem, double zalohy);
double CalcRozdil(double a, double b, double c);
double CalcRozdilObracene(double a, double b);
double CalcCenaPolozky(double a, double b);
double CalcCenaPohybu(double a, double b);
double CalcSignedCena(bool prijem, double a, double b);
double CalcMnozstviZakl(int smerToku, double mnozstvi, double zaklJednVJedn);
double CalcZiskJedn(int smerToku, double jednotkovaCena, double skladovaCena, double zaklJednVJedn);
double CalcZiskCelkem(int smerToku, double ziskJedn, double mnozstvi, double zaklJednVJedn);
double CalcPoSleve(double procento, double castka);
double CalcNakupniCena(bool perUnit, double nakladyDokladu, double zakladDokladu, double zakladPolozky, double mnozstvi,
                       double zaklJednVJedn);

// A × B to hundredths, halves away from zero: item totals.
double CalcCelkemRound(double a, double b);
// The rounding line of an issued invoice; none for a foreign-currency invoice or one without amounts.
double CalcZaokrouhleni(bool ciziMena, double kUhrade, double bezOznaceni, double celkemTabDph, double zalohy);
// A price rounded to a multiple of 10^order: away from zero when roundUp, else halves away from zero.
double RoundPrice(int order, bool roundUp, double price);
// The sale price from the purchase price, the margin in per cent and a fixed addition.
double CalcProdejniCena(int order, bool roundUp, double nakupniCena, double marze, double prirazka);

// VAT from a VAT-inclusive total when fromTotal, else from a base, with the given rounding flags.
double CalcDph(bool fromTotal, bool up, bool slovensko, double sazba, double castka, bool whole, int order);

// +1 or -1: the sign by which an account's balance is shown.
int GetZnamenkoUctu(const QString &typUctu, double psMD, double obratMD, double psD, double obratD);

QString JoinWithSpaces(const QString &a, const QString &b, const QString &c, const QString &d);
QString JoinTrimmed(const QString &a, const QString &b);
QString StrConcat(const QString &a, const QString &b);
bool IsEmptyStr(const QString &s);

// The abbreviated day name of the user's locale; empty for a blank date.
QString GetDayOfWeekName(const QDate &date);

#pragma once

#include <QDate>
#include <QString>

// The derived values of the asset registers. The calculated fields, the depreciation plan, the asset
// windows and the report functions all compute them here, so a printed value equals the one on screen.
// Dates are QDate (an invalid one is empty); a divisor is tested for exact zero.

// Long-term assets.
double CalcMajetekDanovaVstupniCenaZvysena(double cena, double techZhodnoceni);
double CalcMajetekUcetniVstupniCenaZvysena(double cena, double techZhodnoceni);
// Applied depreciation in per cent of the raised price; 0 with the price 0.
double CalcMajetekDanoveOdepsanoProcent(double odepsano, double zvysenaCena);
double CalcMajetekUcetneOdepsanoProcent(double odepsano, double zvysenaCena);
double CalcMajetekDanovaZustatkovaCena(double zvysenaCena, double odepsano);
double CalcMajetekUcetniZustatkovaCena(double zvysenaCena, double odepsano);
double CalcMajetekDanovaZustatkovaCenaProcent(double odepsanoProcent);
double CalcMajetekUcetniZustatkovaCenaProcent(double odepsanoProcent);
// A depreciation row's amount in per cent of the raised tax price, half away from zero to hundredths.
double CalcMajetekOdpisySazbaOdpisu(double castka, double zvysenaCena);
// The day of the placement in the asset's year of depreciation N (the first year is the placement's);
// a 29 February falls on the 28th in a common year. Empty for an empty placement date.
QDate CalcMajetekAktDatumProOdpSazby(const QDate &datumZarazeni, int rokOdepisovani);

// The names of the codes; an unknown or empty code has none.
QString CalcMajetekTypNazev(const QString &typ);
QString CalcMajetekZpusobDanOdepisovaniNazev(const QString &zpusob);
QString CalcMajetekZpusobUcOdepisovaniNazev(const QString &zpusob);
// The name of the rate record valid in the current depreciation year; empty before the acquisition date
// is known.
QString CalcMajetekOdpisovaSkupinaNazev(const QDate &datumPorizeni, const QDate &aktDatum, const QString &skupina,
                                        int zvyseniSazProc);

// Small assets.
double CalcDrobMajCelkovaCena(double jednCena, double mnozstvi);
// Nothing once disposed; the total less the write-off once it is posted; else the total.
double CalcDrobMajZustatkovaCena(const QDate &datumVyrazeni, const QDate &datumUctOdpisu, double celkovaCena,
                                 double castkaOdpisu);

// Leasing.
double CalcLeasingZauctovanoCelkemProc(double zauctovano, double cena);
double CalcLeasingPrenesenoDoPZCelProc(double preneseno, double cena);
double CalcLeasingSplatka(double castka, double dph, double castkaFinCin, double dphFinCin);
double CalcLeasingKUhrade(double castka, double dph, double castkaFinCin, double dphFinCin, double zaloha);

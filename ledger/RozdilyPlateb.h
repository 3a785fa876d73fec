#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TdmC;

// What a receivable or payable still has open, as stored.
struct TPZZbytek
{
    QString DoklSRada, DoklSCislo, TypDokladu, SmerPlatby, Mena;
    bool Stornovano = false;
    double Celkem = 0, CelkemVlastni = 0, Uhrazeno = 0, UhrazVlastni = 0, Zalohy = 0, ZalohyVlastni = 0;
    double UhrazenoDrive = 0, UhrazenoDriveVlastni = 0;
    QDate DatumPoslUhrady, KdyUcPripad;
    QString UcetMD, UcetD, Firma, ParZnak;
};

// The company's accounts for payment differences.
struct TUctyRozdilu
{
    QString KurzRozNaklady, KurzRozVynosy, NedoplatkuNaklady, NedoplatkuVynosy;
};

// The internal document that writes a remainder off, or none.
struct TRozdilPlatby
{
    bool Zuctovat = false;
    QString Text; // "Haléřové vyrovnání" or "Kurzový rozdíl"
    QString SmerPlatby, UcetMD, UcetD;
    double Castka = 0;   // the absolute own-currency remainder, to the haléř
    double Vlastni = 0;  // the signed own-currency remainder the record loses
    QDate Datum;
};

// A small own-currency remainder (at most Max whole units) of an invoice or credit note, or the
// own-currency remainder of a foreign-currency record paid in full in its currency; anything else
// stays open.
TRozdilPlatby RozdilPlatby(const TPZZbytek &pz, const QString &vlastniMena, int max, const QDate &today,
                           const TUctyRozdilu &ucty);

struct TZuctovaniRozdilu
{
    QStringList Protokol;
    int Zuctovano = 0;
};

// Writes off the remainders of every receivable and payable in key order, each by an internal document of
// series Rada posted at once. Each record is settled in one unit of work (the document, its number, its
// journal lines and the record's paid amounts) or not at all; a record another user holds is left as it is.
// The remainder is read inside the unit, so a record that another station settled meanwhile is not settled
// again. Progress is told for every record: its number from 1, the count, and the kind's text when it is settled.
TZuctovaniRozdilu ZuctovatRozdilyPlateb(TdmC &dm, const QString &rada, int max, const QDate &today,
                                        const std::function<void(int row, int count, const QString &text)> &progress);

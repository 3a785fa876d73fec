#pragma once

#include <QDate>
#include <QString>

class TDataSet;

// The amounts of a receivable or payable that its payment state is read from.
struct TPZUhrady
{
    bool Stornovano = false;
    bool UhrazenoVse = false;
    QString TypDokladu;
    QString Mena;
    QDate DatumSpl;
    double Celkem = 0, Zalohy = 0, Uhrazeno = 0, UhrazenoDrive = 0;
    double ZalohyVlastni = 0, UhrazVlastni = 0, UhrazenoDriveVlastni = 0;

    // Settled so far and still to pay, in the record's currency and in the own currency.
    double Vyrovnano() const { return Uhrazeno + Zalohy + UhrazenoDrive; }
    double VyrovnanoVlastni() const { return UhrazVlastni + ZalohyVlastni + UhrazenoDriveVlastni; }
    double KUhrade() const { return Celkem - Vyrovnano(); }
};

// The amounts of the current record of a CPZ table.
TPZUhrady PZUhradyOf(const TDataSet &pz);

// The stored payment state: "U" paid, "N" nothing paid, "C" partly paid, "V" overpaid; amounts compare
// rounded to the haléř, so a remainder below half a haléř counts as paid.
QString GetStavUhrad(const TPZUhrady &pz);
// The payment state as the user reads it; an empty due date counts as long past.
QString StavUhradText(const TPZUhrady &pz, const QString &vlastniMena, const QDate &today);

#pragma once

#include <QDate>
#include <QString>

class TdmC;

// What the caller writes into the protocol of its run: the new designation, or why nothing was written.
struct TVytvorenyDoklad
{
    bool Ok = false;
    QString Zprava;
    QString Doklad; // empty when nothing was written
};

// The codes another agenda passes for a document it asks for.
struct TZadaniZAgend
{
    QString Rada;
    QDate Datum;
    QString Druh, UcetMD, UcetD;
    bool Ucty = true; // the accounts are checked
    QString Stredisko, Vykon, Zakazka;
};

// The codes checked against the code lists before anything is written: the first fault's message, or empty.
QString CheckZadaniZAgend(TdmC &dm, const TZadaniZAgend &z);

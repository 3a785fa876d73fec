#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// A payment order as the banks' files need it: the order, its items in the order of their keys, the
// homebanking settings of the own account it is paid from and the names the MCC format carries.

struct THBName
{
    QString Nazev;
    QString Titul;
    QString Jmeno;
    QString Prijmeni;
};

struct THBAccountSettings
{
    QString ZkrNazev;
    QString CisloKlienta;
    QString CisloPobocky;
    QString IntervalOd;
    QString IntervalDo;
    QString PevnaCastKlice;
    QString CisloStanice;
    QString IdentPorizovatele;
};

struct THBItem
{
    QString BaUcet;
    QString KodBanky;
    double Castka = 0;
    QString VarSym;
    QString KonSym;
    QString SpecSym;
    QString Zprava;
    QString Poznamka;
    THBName Partner; // empty when the item names no partner
};

struct THBOrder
{
    QString BaUcet;
    QString KodBanky;
    QDate DatumSpl;
    double Celkem = 0;
    bool Inkaso = false;
    THBAccountSettings Account;
    THBName Company;
    std::vector<THBItem> Items;
    QDate Today;
};

// A number the user is asked for while a file is written: Ok tells whether the dialog was confirmed.
struct THBAskedNumber
{
    bool Ok = false;
    int Value = 0;
};
// Asks with the prompt, offering Initial.
using THBAskNumber = std::function<THBAskedNumber(const QString &prompt, int initial)>;

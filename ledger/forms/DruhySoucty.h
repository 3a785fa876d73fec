#pragma once

#include <QDate>
#include <QString>

class TdmL;

// The totals the posting kinds' list shows: incomes and expenses of the tracked period, and how far
// the budgeted kinds met their budget.
struct TDruhySoucty
{
    double Prijmy = 0;
    double Vydaje = 0;
    double RozdilPrijmu = 0; // budget less turnover of the budgeted income kinds
    double RozdilVydaju = 0;
    double PlneniPrijmu = 0;  // per cent of the income budget reached
    double CerpaniVydaju = 0; // per cent of the expense budget drawn
};

// Kinds in a column of type "X" belong to neither side; other kinds by their direction.
TDruhySoucty ComputeDruhySoucty(TdmL &dm);

// "za neomezené období", "od …", "do …" or "za … - …" in the short date format.
QString SledovaneObdobiText(const QDate &from, const QDate &to);

#pragma once

#include <QString>

class TDataSet;
class TdmM;

// What the totals of a wage take from the wage calculation: the item amounts that follow its formulas.
// The calculation gives the one the program uses; a caller without it cannot total a wage.
class TWageItemAmounts
{
public:
    virtual ~TWageItemAmounts() = default;
    // The amount of a supplement of the type from its hours, its rate and the average earnings.
    virtual double PriplatekCastka(const QString &typSkladby, double hod, double sazba, double prumVydelek) const = 0;
    // The working days of the wage's stored absence items.
    virtual double NeodprPracDny(TdmM &dm, int klicMzdy) const = 0;
};

// The totals a wage keeps of its eight item tables.
struct TMzdaSums
{
    double Priplatky = 0;   // supplements
    double Slozky = 0;      // other wage components
    double UkolovaMzda = 0; // piece work: quantity × rate
    double Srazky = 0;      // deductions
    double Davky = 0;       // other benefits
    double Neodpr = 0;      // absences: amounts
    double NemocD = 0;      // sickness and injury days
    double NeprKalDny = 0;  // calendar days not worked
    double OmluvAbsencePr = 0;
    double VylouceneDobyPr = 0;
    double NeodprPracDny = 0; // working days of the absences
    double Nahrady = 0;       // compensations
    double DovolenaD = 0;     // holiday days taken and paid out
    double FillDbl3 = 0;      // compensation days that count against the days worked
    double NezdCastky = 0;    // non-taxable parts
    double DanZvyh = 0;       // child tax advantage
    double DanSleva = 0;      // tax credits
    int FillInt1 = 0;         // 50 for a student's credit, 75 for the disability credit; the later row decides

    bool operator==(const TMzdaSums &) const = default;
};

// The totals of the wage's stored items as the database holds them now (also inside an open unit of
// work); a blank amount counts as 0. Rok is the wage's year, which decides the split of its non-taxable
// parts into credits, child tax advantage and the rest.
TMzdaSums ReadMzdaSums(TdmM &dm, int klicMzdy, int rok, const TWageItemAmounts &amounts);

// Writes the totals into the wage being edited or inserted. With KeepAbsences the days of excused
// absence and of excluded periods stay as they are (a recount of every total); without, each follows
// its new proposal while it still equals the previous one (an absence item changed).
void WriteMzdaSums(TDataSet &mzdy, const TMzdaSums &sums, bool keepAbsences);

// Every total of the wage current in the payroll module's wage table, from its stored items, written into
// it; the wage is put into edit when it is not edited or inserted. It is not stored here.
void RecalcMzdaSums(TdmM &dm, const TWageItemAmounts &amounts);

// Stores the totals into the stored wage with key Klic (the maintenance's recount): the days of excused
// absence and of excluded periods the user entered stay, their proposals follow.
void StoreMzdaSums(TdmM &dm, int klic, const TMzdaSums &sums);

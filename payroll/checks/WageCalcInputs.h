#pragma once

#include <QString>
#include <QStringList>

class TdmM;

// What the wage calculation proposes for the wage current in the payroll module's wage table (also while
// it is edited), as its calculated fields hold it: the record checks compare the entered values with it.
struct TMzdaProposals
{
    double CaDluh = 0;       // deductions above the pay
    double CaZaklZPPr = 0;   // health-insurance base
    double CaZPZaPr = 0;     // health insurance of the employee
    double CaNVZaPr = 0;     // health insurance for unpaid leave and unexcused absence
    double CaZaklSPPr = 0;   // social-insurance base
    double CaSPZaPr = 0;     // social insurance of the employee
    double CaDanPr = 0;      // tax
    QString CaTypDanPr;      // kind of tax
    double CaCistaMzda = 0;  // net wage
    double CaVyplata = 0;    // payout
    double CaDobirka = 0;    // cash on delivery
    double CaVHotovosti = 0; // part paid in cash
    // Over the wage's absence items: the days of unpaid leave and unexcused absence (types E and R), and
    // the proposed excluded days and excused-absence days.
    double DnyNeplaceneNeomluvene = 0;
    double VylDobyPr = 0;
    double OmlAbsPr = 0;
    // The columns of the yearly legal parameters the calculation lacked for the wage's month; a wage
    // whose month has gaps is refused.
    QStringList MissingLegal;
};

// What the record checks of the monthly wage and its items take from the wage calculation, its formulas
// and the wage's editing: one implementation stands on the calculation; a check that needs none of it
// runs without.
class TWageCalcInputs
{
public:
    virtual ~TWageCalcInputs() = default;

    // The proposals of the wage current in the wage table.
    virtual TMzdaProposals MzdaProposals(TdmM &dm) const = 0;
    // The proposed benefit of the absence current in the absence table.
    virtual double NeodprCastkaPr(TdmM &dm) const = 0;
    // "Chybně vybraný druh mzdy. …" naming the kind of the component and the page of the wage it belongs on.
    virtual QString ChybaDruhuMzdy(TdmM &dm, const QString &skladba) const = 0;
    // The caption of a kind of non-taxable part, and its statutory monthly amount in the year.
    virtual QString NezdCTypNazev(const QString &typ) const = 0;
    virtual double MesicniNezdCastka(TdmM &dm, const QString &typ, int rok) const = 0;
    // The amount of an other wage component of the type from its base and rate.
    virtual double SlozkaCastka(const QString &typ, double zaklad, double sazba) const = 0;
    // The holiday days of the employee's wages of the year up to the month.
    virtual double SumDovolenaDoMesice(TdmM &dm, const QString &prac, int rok, int mesic) const = 0;
    // The days the compensation current in its table held when its edit began.
    virtual double PuvodniNahradaDny(TdmM &dm) const = 0;
};

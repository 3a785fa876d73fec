#pragma once

#include "tests/support/PayrollProgram.h"

#include "payroll/checks/PayrollChecks.h"
#include "payroll/checks/WageCalcInputs.h"

#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class TDatabase;
class TFTable;

// The wage calculation as a test gives it: fixed proposals and figures.
struct TestWageCalc : TWageCalcInputs
{
    TMzdaProposals Proposals;
    double CastkaPr = 0;
    double Mesicni = 0;
    double Slozka = 0;
    double DovolenaDoMesice = 0;
    double PuvodniDny = 0;

    TMzdaProposals MzdaProposals(TdmM &) const override { return Proposals; }
    double NeodprCastkaPr(TdmM &) const override { return CastkaPr; }
    QString ChybaDruhuMzdy(TdmM &dm, const QString &skladba) const override;
    QString NezdCTypNazev(const QString &typ) const override { return QStringLiteral("druh ") + typ; }
    double MesicniNezdCastka(TdmM &, const QString &, int) const override { return Mesicni; }
    double SlozkaCastka(const QString &, double, double) const override { return Slozka; }
    double SumDovolenaDoMesice(TdmM &, const QString &, int, int) const override { return DovolenaDoMesice; }
    double PuvodniNahradaDny(TdmM &) const override { return PuvodniDny; }
};

using TValues = std::vector<std::pair<const char *, QVariant>>;

// One named case of a rule set: the values typed into the record under test (over the table's valid
// record), the field validated (none: the whole record), and the messages of the error part and of the
// warning part, each "Field|text" ("-" for a message without a field).
struct TCheckCase
{
    const char *Name;
    TValues Values;
    const char *Field = nullptr;
    QStringList Errors;
    QStringList Warnings;
    bool EditStored = false; // the stored record is edited instead of a new one inserted
};

using TCheckPart = bool (TPayrollChecks::*)(TCheckList &, TField *) const;

class PayrollChecksFixture : public PayrollProgram
{
protected:
    // The code lists, cards, a wage of April 2024 with key 1 and a holiday record a case builds on.
    static void seedCompany(TdmM &dm);
    static void insertRow(TDatabase &db, TFTable &table, const TValues &values);
    static void setValues(TFTable &table, const TValues &values);
    // Makes the wage with key 1 the current wage (the master of the item tables).
    static void gotoWage(TdmM &dm);
    static QStringList texts(const TCheckList &list);

    // Runs each case on a new (or the stored) record of the table, both parts on their own lists, and
    // cancels the record afterwards.
    void runCases(TdmM &dm, TFTable &table, TCheckPart errors, TCheckPart warnings, const TValues &valid,
                  const std::vector<TCheckCase> &cases);

    TestWageCalc calc;
};

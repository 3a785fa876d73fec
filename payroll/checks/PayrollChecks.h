#pragma once

#include "data/CheckLists.h"

class TdmM;
class TField;
class TFTable;
class TWageCalcInputs;

// The rule sets of the payroll tables: each inspects the current record of its table in the payroll
// module (also an unsaved edit or insert; for a child table under the current record of its master) and
// reports what is wrong with it, each message with the field it concerns. Errors stop a save, warnings
// may be ignored. Every rule set has five routines:
// - Check…Errors (List, Field) and Check…Warnings (List, Field) append to List, which they do not clear,
//   and answer whether they appended anything (the check reports call both on every record);
// - Check…Tips appends nothing: no payroll rule gives a tip;
// - Check… (Lists, Field) runs the errors, the warnings only when there was no error, the tips only when
//   there was no warning either (data maintenance);
// - Check…Full (Lists, Field) clears the lists and runs the combined check under the hourglass (a save).
// Field null checks the whole record; a field runs only the rules tied to it (a field's validation).
// The wage and its items compare with the wage calculation, which the checks are given; the other rule
// sets run without it.
#define TOVREL_PAYROLL_RULE_SETS(X)                                                                                    \
    X(MParZpr)                                                                                                         \
    X(MParUct)                                                                                                         \
    X(Odvody)                                                                                                          \
    X(Skladby)                                                                                                         \
    X(Plankal)                                                                                                         \
    X(Pojist)                                                                                                          \
    X(Pracov)                                                                                                          \
    X(Stav)                                                                                                            \
    X(Zamest)                                                                                                          \
    X(OpSloz)                                                                                                          \
    X(Nesch)                                                                                                           \
    X(ArMz)                                                                                                            \
    X(OpNezdC)                                                                                                         \
    X(OpSr)                                                                                                            \
    X(Deti)                                                                                                            \
    X(Dovol)                                                                                                           \
    X(Prijm)                                                                                                           \
    X(Mzdy)                                                                                                            \
    X(Srazky)                                                                                                          \
    X(Neodpr)                                                                                                          \
    X(Davky)                                                                                                           \
    X(NezdC)                                                                                                           \
    X(Vykaz)                                                                                                           \
    X(Pripl)                                                                                                           \
    X(Nahr)                                                                                                            \
    X(Slozky)

class TPayrollChecks
{
public:
    explicit TPayrollChecks(TdmM &dm, const TWageCalcInputs *calc = nullptr)
        : m_dm(dm)
        , m_calc(calc)
    {}

#define TOVREL_DECLARE_RULE_SET(name)                                                                                  \
    bool Check##name##Errors(TCheckList &list, TField *field = nullptr) const;                                         \
    bool Check##name##Warnings(TCheckList &list, TField *field = nullptr) const;                                       \
    bool Check##name##Tips(TCheckList &list, TField *field = nullptr) const;                                           \
    bool Check##name(TCheckLists &lists, TField *field = nullptr) const;                                               \
    bool Check##name##Full(TCheckLists &lists, TField *field = nullptr) const;
    TOVREL_PAYROLL_RULE_SETS(TOVREL_DECLARE_RULE_SET)
#undef TOVREL_DECLARE_RULE_SET

    // The combined and the full check of the rule set of a table of the module, for those who check
    // by table (the saves of the payroll tables, the data maintenance); a table without a rule set has
    // nothing to report.
    bool CheckTable(const TFTable &table, TCheckLists &lists, TField *field = nullptr) const;
    bool CheckTableFull(const TFTable &table, TCheckLists &lists, TField *field = nullptr) const;

private:
    TdmM &m_dm;
    const TWageCalcInputs *m_calc;
};

#include "payroll/checks/PayrollChecks.h"

#include "payroll/DataModM.h"
#include "payroll/checks/PayrollRowCheck.h"
#include "payroll/checks/PayrollRuleSets.h"

#include "platform/ui/Hourglass.h"

namespace {

// The table each rule set inspects the current record of.
#define TOVREL_PAYROLL_RULE_SET_TABLES(X)                                                                              \
    X(MParZpr, taMParZpr)                                                                                              \
    X(MParUct, taMParUct)                                                                                              \
    X(Odvody, taOdvody)                                                                                                \
    X(Skladby, taSkladby)                                                                                              \
    X(Plankal, taPlankal)                                                                                              \
    X(Pojist, taPojist)                                                                                                \
    X(Pracov, taPracov)                                                                                                \
    X(Stav, taStav)                                                                                                    \
    X(Zamest, taZamest)                                                                                                \
    X(OpSloz, taZa2OpSloz)                                                                                             \
    X(Nesch, taZa2Nesch)                                                                                               \
    X(ArMz, taZa2ArMz)                                                                                                 \
    X(OpNezdC, taZa2OpNezdC)                                                                                           \
    X(OpSr, taZa2OpSr)                                                                                                 \
    X(Deti, taZa2Deti)                                                                                                 \
    X(Dovol, taZa2Dovol)                                                                                               \
    X(Prijm, taZa2Prijm)                                                                                               \
    X(Mzdy, taMzdy)                                                                                                    \
    X(Srazky, taMz2Srazky)                                                                                             \
    X(Neodpr, taMz2Neodpr)                                                                                             \
    X(Davky, taMz2Davky)                                                                                               \
    X(NezdC, taMz2NezdC)                                                                                               \
    X(Vykaz, taMz2Vykaz)                                                                                               \
    X(Pripl, taMz2Pripl)                                                                                               \
    X(Nahr, taMz2Nahr)                                                                                                 \
    X(Slozky, taMz2Slozky)

bool runPayrollRules(TdmM &dm, const TWageCalcInputs *calc, TFTable *table, void (*rules)(TPayrollRowCheck &),
                     TCheckList &list, TField *field)
{
    TPayrollRowCheck c(dm, calc, *table, list, field);
    rules(c);
    return c.added();
}

} // namespace

#define TOVREL_DEFINE_RULE_SET(name, table)                                                                            \
    bool TPayrollChecks::Check##name##Errors(TCheckList &list, TField *field) const                                    \
    {                                                                                                                  \
        return runPayrollRules(m_dm, m_calc, m_dm.table, name##ErrorRules, list, field);                               \
    }                                                                                                                  \
    bool TPayrollChecks::Check##name##Warnings(TCheckList &list, TField *field) const                                  \
    {                                                                                                                  \
        return runPayrollRules(m_dm, m_calc, m_dm.table, name##WarningRules, list, field);                             \
    }                                                                                                                  \
    bool TPayrollChecks::Check##name##Tips(TCheckList &, TField *) const                                               \
    {                                                                                                                  \
        return false;                                                                                                  \
    }                                                                                                                  \
    bool TPayrollChecks::Check##name(TCheckLists &lists, TField *field) const                                          \
    {                                                                                                                  \
        return Check##name##Errors(lists.Errors, field) || Check##name##Warnings(lists.Warnings, field) ||             \
               Check##name##Tips(lists.Tips, field);                                                                   \
    }                                                                                                                  \
    bool TPayrollChecks::Check##name##Full(TCheckLists &lists, TField *field) const                                    \
    {                                                                                                                  \
        const HourglassScope hourglass;                                                                                \
        lists.Clear();                                                                                                 \
        return Check##name(lists, field);                                                                              \
    }
TOVREL_PAYROLL_RULE_SET_TABLES(TOVREL_DEFINE_RULE_SET)
#undef TOVREL_DEFINE_RULE_SET

bool TPayrollChecks::CheckTable(const TFTable &table, TCheckLists &lists, TField *field) const
{
#define TOVREL_CHECK_BY_TABLE(name, member)                                                                            \
    if (&table == m_dm.member)                                                                                         \
        return Check##name(lists, field);
    TOVREL_PAYROLL_RULE_SET_TABLES(TOVREL_CHECK_BY_TABLE)
#undef TOVREL_CHECK_BY_TABLE
    return false;
}

bool TPayrollChecks::CheckTableFull(const TFTable &table, TCheckLists &lists, TField *field) const
{
    const HourglassScope hourglass;
    lists.Clear();
    return CheckTable(table, lists, field);
}

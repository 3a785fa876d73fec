#pragma once

#include "payroll/checks/PayrollChecks.h"

class TPayrollRowCheck;

// The rules of each payroll rule set, in the order they run: the error part and the warning part.
#define TOVREL_DECLARE_RULES(name)                                                                                     \
    void name##ErrorRules(TPayrollRowCheck &c);                                                                        \
    void name##WarningRules(TPayrollRowCheck &c);
TOVREL_PAYROLL_RULE_SETS(TOVREL_DECLARE_RULES)
#undef TOVREL_DECLARE_RULES

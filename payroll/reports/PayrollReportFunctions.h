#pragma once

// Registers the payroll functions of the report templates (codes, employee cards, insurers, the planning
// calendar, wage and insurance formulas, the pension record's periods) in the report function library.
void RegisterPayrollReportFunctions();

#pragma once

// Points the report functions at the running program (settings, open company, ledger lists, stock
// module) and registers them in the order the program's units have: general, stock, company.
void RegisterReportFunctions();

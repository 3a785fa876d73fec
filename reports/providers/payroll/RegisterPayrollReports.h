#pragma once

// Binds the payroll report types whose data the program prepares to their providers.
void RegisterPayrollReports();

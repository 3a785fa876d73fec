#pragma once

// The payroll module's data module and its company settings pages.
void RegisterPayroll();
void UnregisterPayroll();

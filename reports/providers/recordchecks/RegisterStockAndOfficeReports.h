#pragma once

// Binds the check reports of the stock, invoicing and office agendas (2820, 2821, 2920, 2921, 3020, 3120,
// 3121, 3320, 3321, 6120), the consumption reports (6000–6003) and the trip lists (6100–6102) to the
// running program: the open company's modules and the agenda windows.
void RegisterStockAndOfficeReports();

#pragma once

// Fills the invoice windows' XML pack commands: sending issued invoices, importing a supplier's pack.
void RegisterInvoicePackCommands();

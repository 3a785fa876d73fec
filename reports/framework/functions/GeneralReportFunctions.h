#pragma once

// Registers the general report functions (amounts in words, rounding, dates, the remembered report
// prompts, look-ups in the ledger lists and the address book, VAT marks, captions by the kind of
// subject, the company, user and program). What they read of the program comes through
// TReportFunctionSources.
void RegisterGeneralReportFunctions();

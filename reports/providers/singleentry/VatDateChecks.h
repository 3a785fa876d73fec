#pragma once

struct TrppInfo;

// The checks of VAT dates (2025 cash vouchers and their items, 2125 bank statement lines, 2224 internal
// documents and their items, 2725 receivables and payables, not the cancelled ones): the documents
// processed for VAT whose VAT date differs from the date of the accounting event in the date, the month
// or the year, as the user chooses ("Rozdíl data DPH a data pro zaúčtování"); closing that question
// prepares nothing.

enum class TVatDateAgenda
{
    CashDesk,
    Bank,
    InternalDocuments,
    Receivables
};

bool PrepareVatDateCheck(TrppInfo &info, TVatDateAgenda agenda);

void RegisterVatDateChecks();

#pragma once

struct TrppInfo;

// The control reports every single-entry agenda offers, over the agenda's documents.

// The agendas by their documents.
enum class TCheckedAgenda
{
    CashDesk,          // cash vouchers
    Bank,              // bank statement lines with their statement
    InternalDocuments, // internal documents
    Receivables        // receivables and payables
};

// The documents not posted (2023, 2123, 2223): not posted and not the items of a summary document
// (posting mode "S"). Receivables and payables (2723): not posted, of no type or of a type other than
// "P" and "Z", whatever the posting mode.
bool PrepareUnpostedDocuments(TrppInfo &info, TCheckedAgenda agenda);

// The documents sharing a variable symbol (2024, 2124, 2724): the symbols found more than once among the
// report's documents (an empty symbol never), each with every document of the agenda that bears it;
// Pocet is how often the symbol was found.
bool PrepareDuplicateVariableSymbols(TrppInfo &info, TCheckedAgenda agenda);

void RegisterAgendaChecks();

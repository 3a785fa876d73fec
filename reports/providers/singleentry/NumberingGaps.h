#pragma once

struct TrppInfo;

// The numbering checks of the single-entry agendas: the document numbers missing in one series.

// The agendas whose numbers are checked, by their documents.
enum class TNumberedAgenda
{
    CashDesk,          // cash vouchers (2022)
    Bank,              // bank statements (2122)
    InternalDocuments, // internal documents (2222)
    PaymentOrders,     // payment orders (2321)
    Receivables,       // receivables and payables, their series shared with the invoices (2721)
    Journal,           // journal lines of the cash desk, bank and internal documents (2422)
    ClosingOperations  // closing operations (2521)
};

// Asks for one series of the agenda and lists the numbers missing between its lowest and highest
// document within the report's period or records: one row per run of missing numbers, Rozmezi "7" or
// "3 až 4" with Msg "... chybí". The series joins the selection text. False, with nothing prepared,
// when the user cancels the choice.
bool PrepareNumberingGaps(TrppInfo &info, TNumberedAgenda agenda);

void RegisterNumberingGaps();

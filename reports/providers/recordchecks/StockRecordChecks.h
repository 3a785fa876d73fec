#pragma once

#include "reports/providers/recordchecks/AgendaChecksContext.h"

struct TrppInfo;

// The record checks of the stock, invoicing and office agendas: the agenda's own checks, as its save
// runs them (and as the module's switches let them run), over every record of the agenda and every item
// of every document, each message a row of the check table: Datum, Doklad, DoklRada, DokladS, VarSym,
// FirmaNazev, Text, Castka, TypChyby ("Ch" an error, "V" a warning) and Chyba. A document's rows come
// first, then those of its items in their order; an item's row has no date of its own, the report's
// period selects it by its document's. The series chosen in the agenda window narrows the rows. Storno
// keeps the rows found so far. The checked tables are left at the record, filter and link they had.

enum class TStockCheckedAgenda
{
    IssuedInvoices,   // 2820
    ReceivedInvoices, // 2920
    PriceList,        // 3020: every card, whatever warehouse the window shows
    Orders,           // 3120
    StockOperations,  // 3320
    VehicleLog        // 6120: every trip, whatever vehicle the window shows
};

bool PrepareStockRecordCheck(TrppInfo &info, const TAgendaChecksContext &context, TStockCheckedAgenda agenda);

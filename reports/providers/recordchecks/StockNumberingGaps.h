#pragma once

#include "reports/providers/recordchecks/AgendaChecksContext.h"

struct TrppInfo;

// The numbering checks of the stock and invoicing agendas: asks for one series of the agenda and lists
// the document numbers missing in it between its lowest and highest document of the report's period,
// one row per run of missing numbers. The series joins the selection text. False, with nothing
// prepared and nothing said, when the user cancels the choice.

enum class TStockNumberedAgenda
{
    IssuedInvoices,  // 2821
    ReceivedInvoices, // 2921
    Orders,          // 3121
    StockOperations  // 3321
};

bool PrepareStockNumberingGaps(TrppInfo &info, const TAgendaChecksContext &context, TStockNumberedAgenda agenda);

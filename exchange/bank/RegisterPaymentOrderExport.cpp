/*
 * Sets the ExportHB hook to run ExportHomebanking with default services obtained at the call.
 */
#include "exchange/bank/RegisterPaymentOrderExport.h"

#include "exchange/bank/PaymentOrderExportCommands.h"
#include "ledger/forms/ExchangeServices.h"

void RegisterPaymentOrderExport()
{
    TExchangeServices::ExportHB = [](TfmCPrevPrik &form) { ExportHomebanking(form, DefaultHBExportServices()); };
}

#include "ledger/forms/ExchangeServices.h"

TSlot<void(TfmCBanka &)> TExchangeServices::ImportHB{"TExchangeServices::ImportHB"};
TSlot<void(TfmCBanka &)> TExchangeServices::ImportAV{"TExchangeServices::ImportAV"};
TSlot<void(TfmCPrevPrik &)> TExchangeServices::ExportHB{"TExchangeServices::ExportHB"};

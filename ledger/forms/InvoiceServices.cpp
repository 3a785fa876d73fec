#include "ledger/forms/InvoiceServices.h"

TSlot<void(TfmCPZ &, const QString &, const QString &)> TInvoiceServices::OpenFaktura{"TInvoiceServices::OpenFaktura"};
TSlot<void(TfmCPZ &, const QStringList &)> TInvoiceServices::PrenestOznaceni{"TInvoiceServices::PrenestOznaceni"};

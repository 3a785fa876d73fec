#include "ledger/InvoiceServices.h"

TSlot<void(const QString &, const QString &)> TInvoiceServices::OpenFaktura{"TInvoiceServices::OpenFaktura"};
TSlot<void(TfmCPZ &, const QStringList &)> TInvoiceServices::PrenestOznaceni{"TInvoiceServices::PrenestOznaceni"};

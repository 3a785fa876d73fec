#pragma once

#include "stock/invoices/InvoiceItemAmounts.h"

#include <QString>

class TdmS;
class TFTable;

// The VAT settings an item's calculated fields read of its header (prices with VAT, rounding up, the
// rounding code): the open header's own while the item is its detail, so that what is being typed counts,
// else the header as stored. The company's Slovak rule is not the header's and is left unset.
TItemVatSettings HeaderVatSettings(TdmS &dm, TFTable &header, bool itemOfTheOpenHeader, const QString &rada,
                                   const QString &cislo);

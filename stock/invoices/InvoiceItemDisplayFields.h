#pragma once

class TdmS;

// The calculated fields of the invoice items, in the items of the open invoice and in the all-items views:
// the line amount in the company's and the invoice's currency, its VAT and, on issued items, the unit price
// after the discount. The all-items views also show the designation and the header's VAT settings that
// their amounts were worked out by.
void HookInvoiceItemDisplayFields(TdmS &dm);

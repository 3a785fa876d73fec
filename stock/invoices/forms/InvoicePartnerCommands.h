#pragma once

#include "stock/invoices/forms/InvoiceStockCommands.h"

class TDataSet;
class TdmS;
class TFTable;

// Which block of an invoice goes into the address book: the customer or the recipient of an issued
// invoice, the supplier of a received one.
enum class TInvoicePartnerBlock
{
    Customer,
    Recipient,
    Supplier
};

// Appends an address-book entry with the block's name, address and numbers (the supplier also with its
// bank data) and leaves it in insert for the user to complete; false, with nothing appended, when the
// block has neither a name nor a first name.
bool AppendAddressFromInvoice(TFTable &adresy, const TDataSet &invoice, TInvoicePartnerBlock block);

// A document's firm, typed by hand, into the address book: the address book opened and an entry appended
// with the firm's name, address and numbers, left for the user to complete there. Nothing when the document
// has neither a name nor a first name, or the address book keeps an unsaved entry (its rules say so).
void AddressFromDocument(TdmS &dm, const TDataSet &document);

// Appends a cash voucher prefilled from the issued invoice (dates from its due date; in single-entry
// books its VAT date) and leaves it in insert, so that the cash desk's own rules and save finish it.
void AppendCashVoucherFromInvoice(TFTable &pokladna, const TDataSet &invoice, bool doubleEntry);

// The invoice window's commands that carry an invoice's partner elsewhere: a receipt in the cash desk
// from an issued invoice, the customer, the recipient or the supplier into the address book.
void AddInvoicePartnerCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);

#pragma once

#include "exchange/xml/PackSender.h"

#include "stock/invoices/InvoiceItemAmounts.h"

#include <QStringList>

#include <functional>
#include <optional>

class TDataSet;
class TField;

// The values the invoice and order writers share, in the written forms of the pack. The header
// datasets of issued invoices and orders name these fields alike.

// Calls WriteRow for each item from the first to the last; the item window does not follow the walk
// and is shown again also after a failure.
void WriteItemRows(TDataSet &items, const std::function<void()> &writeRow);
// The own company as a party: person, address and company values.
QStringList OwnCompanyPartyValues(const TPackSender &sender);
// The document's partner (the Firma… fields) as a party; its VAT payer is written empty.
QStringList PartnerPartyValues(const TDataSet &header);
// The delivery address (the Prijemce… fields); DepartmentField differs between the agendas.
QStringList DeliveryValues(const TDataSet &header, const char *departmentField);
// The VAT date, voucher flag, price basis and the three rows of the VAT table.
QStringList VatInfoValues(const TDataSet &header, const char *vatDateField, bool taxVoucher);
// The totals of the VAT table with the rounding and the rounded total given.
QStringList TotalsValues(const TDataSet &header, double rounding, double rounded);
// The sum of the VAT table (bases and VAT of both rates and the amount without VAT).
double VatTableTotal(const TDataSet &header);
// A number field's value; empty when the field is.
std::optional<double> OptionalNumber(const TField &field);
// The header's settings that decide an item's VAT.
TItemVatSettings ItemVatSettingsOf(const TDataSet &header, bool dphSlovensko);

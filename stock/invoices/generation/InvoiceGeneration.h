#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TdmS;

// The type of the invoices made from an issued invoice of the type: a final invoice ("F") from an
// advance ("Z") or pro-forma ("P") invoice, a credit note ("D") from an invoice; empty for other types.
QString GeneratedInvoiceType(const QString &typDokladu);

// The variable symbol of a generated invoice: its number without leading zeros and without what is
// not a digit ("0012A7" → "127").
QString GeneratedVarSym(const QString &cislo);

// What a generation run made: the new invoices' designations, and a Czech line for each source that
// was not turned.
struct TGeneratedInvoices
{
    QStringList Created;
    QStringList Failures;
};

// Turns the issued invoices of the designations, in their order, into new invoices of the series Rada
// and the type Typ: a copy of the header and the items numbered after the series' highest number, dated
// Today (the supply date of an advance or pro-forma invoice is its last payment's when it has one),
// posted later; from an advance or pro-forma invoice a final invoice with one more item for the paid
// advance, from an invoice a credit note with quantities and VAT negated. Each source and its new
// invoice are written in one unit of work under the series' lock, together with the new invoice's
// receivable and the pairing of source and new invoice through their related documents; a source that
// has already been turned into an invoice of the type is not turned again.
TGeneratedInvoices GenerateIssuedInvoices(TdmS &dm, const QStringList &sources, const QString &rada,
                                          const QString &typ, const QDate &today);

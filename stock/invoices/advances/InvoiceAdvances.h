#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

class TdmS;

// A paid advance: one payment booked in a cash voucher ("P"), a bank statement line ("B", with its line
// key) or an internal document ("ID") that is not paired yet.
struct TPaidAdvance
{
    QString Agenda, Doklad;
    int Klic = 0;
    QString Text;
    double CastkaVlastni = 0, DPHz = 0, DPHs = 0, ZaklDPHz = 0, ZaklDPHs = 0, BezDane = 0;
    double Kurz = 1;
    int KurzMn = 1;
    double Castka = 0;
    QString Mena; // empty: the company's currency
};

// The picker's statement over the three kinds of payment, of the partner or of none, not paired yet:
// double-entry books those on the advance account's synthetic account, single-entry books those taken
// into VAT. Columns: Doklad, KdyUcPripad, Text, (UcetMD, UcetD,) CastkaVlastni, Firma, DPHz, DPHs, ZaklDPHz,
// ZaklDPHs, BezDane, Kurz, KurzMn, Castka, Mena, Agenda, Klic; by the date of the accounting event.
QString PaidAdvancesSql(bool doubleEntry);
QVariantMap PaidAdvancesParams(const QString &firma, const QString &ucetZaloh);
// A row of that statement.
TPaidAdvance PaidAdvanceOfRow(const QVariantList &row, bool doubleEntry);

// What the deduction reads of the invoice it goes into.
struct TAdvanceTarget
{
    QString Mena, FirmaMena, Druh, TypDPH;
    bool EuOrForeign = false; // the invoice's VAT type is an EU or a foreign one
    double SazbaDPHz = 0, SazbaDPHs = 0, Kurz = 1;
    int KurzMn = 1;
};

// One deduction item: its prices and VAT, and whether it carries a foreign price and a VAT rate.
struct TAdvanceItem
{
    double JednCena = 0, JednCenaC = 0, CelkemDPH = 0;
    QVariant SazbaDPH; // null: no rate
    bool Foreign = false;
};

// The deduction items of the payment on an issued or received invoice: one per VAT part present in the
// payment (standard, reduced, tax-free) with negative amounts, or on an issued EU or foreign invoice one
// item of the payment's own-currency amount without a rate.
std::vector<TAdvanceItem> AdvanceDeductionItems(TInvoiceSide side, const TAdvanceTarget &invoice,
                                                const TPaidAdvance &payment);

// Writes the deduction of the payment into the side's current invoice and pairs the payment and its
// journal lines with the invoice, all in one unit of work; the invoice's totals follow its items. Throws
// with a Czech message, nothing written, when the payment has been paired meanwhile (an advance is
// deducted once) or a write fails. A payment that gives no deduction item (no VAT part and no tax-free
// amount) is left as it is, unpaired, and the result is 0; otherwise the number of items written.
int DeductAdvance(TdmS &dm, TInvoiceSide side, const TPaidAdvance &payment);

// The paid advance invoices of the issued side (any payment on their receivable) for which no final
// invoice exists: neither the invoice their related document names is of type "F", nor does an invoice
// of type "F" name them as its related document. Designations in the order of the invoices' keys.
QStringList PaidAdvanceInvoicesWithoutFinal(TdmS &dm);

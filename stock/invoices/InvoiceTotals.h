#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The totals of an invoice header from its items: the VAT table per rate, the tax-free part, the part
// without a VAT mark, the deducted advances and the totals in both currencies. One pure function used
// by every path that re-totals a header (an item saved or deleted, a header field changed, the rebuild
// of stored invoices), so that a header always reads the same whichever path wrote it.

enum class TInvoiceSide
{
    Received,
    Issued
};

// The header values and company settings the totals read.
struct TInvoiceTotalsInput
{
    TInvoiceSide side = TInvoiceSide::Issued;
    bool hasVatDate = true;                // DatumDPH set; without it the invoice carries no VAT
    std::optional<double> sazbaDPHz;       // standard rate (empty reads as 0)
    std::optional<double> sazbaDPHs;       // reduced rate
    bool souhrnyDoklad = false;            // summary document: items carry their own base and VAT
    bool cenySDPH = false;                 // item prices include VAT
    bool zaokrDPHUp = false;
    int dphZaokMist = 0;                   // VAT rounding code; 9 also defers the advances
    double upravDPHz = 0;                  // manual VAT corrections
    double upravDPHs = 0;
    bool foreign = false;                  // the invoice currency differs from the company's
    double kurz = 1;                       // rate per kurzMn units
    int kurzMn = 1;
    bool convertsCurrencies = true;        // the company uses foreign currencies at all
    bool typDPHEU = false;                 // the header's VAT type is an EU one
    bool typDPHHasTaxLine = false;         // received: the VAT type has a tax line in the VAT return
    double zaokrouhleni = 0;               // received: rounding typed by the user
    int zaokCelkem = -2;                   // issued: rounding order of the total
    QDate kdyVyhotUD;                      // issued: issue date
    QString zpusobUhrady;                  // issued: payment method
    bool fromItems = false;                // company: VAT summed from the items' own VAT
    bool slovensko = false;                // company: Slovak VAT rules
    bool cenyBezDPH = false;               // received: the stock keeps prices without VAT
};

// One item as the totals read it (amounts of the item rules, company currency unless marked C).
struct TInvoiceTotalsItem
{
    std::optional<double> sazbaDPH;        // empty: item without a VAT mark
    bool zaloha = false;                   // a deducted advance
    bool zpracovatDPH = false;             // item with its own VAT processing (the J columns)
    double caCelkem = 0;
    double caDPH = 0;
    double zakladDPH = 0;
    double celkemDPH = 0;
    double caCelkemC = 0;
    double celkemDPHC = 0;
    bool rozpustit = false;                // received: dissolved into costs
    bool odepsat = false;                  // moves stock
};

// The header columns the totals write. An empty optional is a null column.
struct TInvoiceTotals
{
    std::optional<double> zaklDPHz, dphz, zaklDPHs, dphs, bezDane;
    std::optional<double> celkem, celkemVlastni, celkemBezOzn;
    std::optional<double> zakladDPHzJ, dphzJ, zakladDPHsJ, dphsJ, bezDaneJ;
    // Foreign-currency VAT columns: reset with the others, not recomputed.
    std::optional<double> zaklDPHzC, dphzC, zaklDPHsC, dphsC, bezDPHC, zaklDPHzCJ, dphzCJ, zaklDPHsCJ, dphsCJ;
    double celkemBezOznC = 0;              // issued only
    double caCelkemTabDPH = 0;
    double zalohy = 0;
    double zalohyVlastni = 0;
    double celkemRozpustit = 0;            // received only
    double celkemOdepsat = 0;              // received: amount; issued: number of stock items
    int pocetPolozek = 0;
};

// Whether an issued invoice paid in cash needs the VAT table fitted to its rounded total: cash, postal
// order or cash on delivery, no Slovak rules, and a VAT-table total whose haléře are neither 0 nor 50.
bool NeedsCashRounding(const QString &zpusobUhrady, bool slovensko, double caCelkemTabDPH);

TInvoiceTotals ComputeInvoiceTotals(const TInvoiceTotalsInput &in, const std::vector<TInvoiceTotalsItem> &items);

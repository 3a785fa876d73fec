#pragma once

#include "stock/invoices/InvoiceTotals.h"

#include "ledger/posting/PostingEngine.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// The items of an invoice summed by their accounts, kind, item type, VAT type and rate letter: one row
// per combination, the base and VAT of its items.
struct TInvoiceItemGroup
{
    QString UcetMD, UcetDal, Druh, TypPolozky, TypDPH, TypSazby;
    double ZakladDPH = 0, CelkemDPH = 0;
};

// What the posting of an invoice reads from its header and from the company.
struct TInvoicePostingInput
{
    TInvoiceSide Side = TInvoiceSide::Issued;
    TPostingLineData Line; // key, date, agenda and the texts every journal line carries
    QString Text, Druh, UcetMD, UcetDal, TypDPH, ZpusobUhrady;
    QDate KdyVyhotUD;
    bool HasDatumDPH = false;
    bool ZpracovatDPH = false;
    bool Slovak = false; // Slovak VAT rules
    bool EU = false;     // the header's VAT type is an EU type
    int PocetPolozek = 0;
    double DPHz = 0, DPHs = 0, DPHzJ = 0, DPHsJ = 0, ZaklDPHz = 0, ZaklDPHs = 0, BezDane = 0;
    double CelkemVlastni = 0, CelkemBezOzn = 0;
    double Zaokrouhleni = 0;        // in the invoice's currency
    double ZaokrouhleniVlastni = 0; // the same in own currency
    double CaCelkemTabDPH = 0;      // received: the VAT table's total
    double CaSumZakladDPH = 0;      // issued: the VAT table's bases
    // The rounding's posting kind and text (stock parameters), and the account its kind gives: received
    // the kind's MD account, issued its D account; empty when the kind is unknown.
    QString DruhZaokr, TextZaokr, UcetZaokr;
    // Received: the MD account of the header's own kind, which decides a separate rounding line of an
    // invoice without items when the stock parameters name no rounding kind.
    QString UcetMDDruhu;
    // The posting text of an item type (stock parameters).
    std::function<QString(const QString &typPolozky)> ItemTypeText;
};

// The journal calls that post an invoice, in order: one call for an invoice without items (and its
// rounding line), else a call per group of its items with the rounding in the group of the rounding's
// accounts or in a line of its own, and on an issued invoice paid in cash the difference between the
// VAT table's bases and the items'. Every call replaces nothing: the caller removes the invoice's
// earlier lines first.
std::vector<TPostToDenikArgs> InvoiceJournalCalls(const TInvoicePostingInput &in,
                                                  const std::vector<TInvoiceItemGroup> &groups);

#pragma once

class TdmS;
class TUdrzbaItem;

// The stock steps of a company's data maintenance: everything the stock keeps that follows from other
// records is built again. Reservations and blockings from open issued invoices and orders, the totals and
// posting marks of stock-operation headers, the movements from the stock-operation items, the card
// quantities, last dates and moving-average prices from the movements, then the invoices' recount and, on
// request, the record checks of every stock document and the movements that took a stock below zero.
//
// Each rebuild is one unit of work that empties what it rebuilds and writes it anew: a stop, a failure or
// a killed program leaves the stock as it was before that rebuild or as after it, never emptied. A rebuild
// that fails is named in its pass's critical list and ends the run.
struct TStockUpkeepOptions
{
    bool CheckRecords = false; // the record checks after the rebuild
    bool Repost = false;       // invoices posted again (books in double entry)
};

void RunStockUpkeep(TdmS &dm, TUdrzbaItem &item, const TStockUpkeepOptions &options);

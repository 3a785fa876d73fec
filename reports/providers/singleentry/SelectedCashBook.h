#pragma once

struct TrppInfo;

// The cash book over the report's selection (2006): the vouchers the selection holds (the period, the
// current or the marked vouchers) copied aside, then those of the period listed and, from its first day
// on, one carried-forward row "převod" per direction summing the selected vouchers before it, over all
// series. The selection text becomes the period's.
bool PrepareSelectedCashBook(TrppInfo &info);

void RegisterSelectedCashBook();

#pragma once

struct TrppInfo;

// The reports of the cash desk (report types 2000 to 2008) over the cash vouchers with their series.

// The cash book (2000 by date, 2009 by number): the vouchers of the period with, from its first day on,
// a carried-forward row "převod" per series, currency and direction summing the vouchers before it.
bool PrepareCashBook(TrppInfo &info, bool byNumber);
// The series summary (2001): date, series and amount of every voucher, carried forward per series and
// direction.
bool PrepareCashSeriesSummary(TrppInfo &info);
// The vouchers with their series (2002), by series, date and number.
bool PrepareCashVoucherList(TrppInfo &info);
// The vouchers in the cash window's order with their journal lines (2004, 2007, 2008) or their items
// (2005) as the detail "dsAuxDetail"; also the printed cash voucher.
bool PrepareCashVouchers(TrppInfo &info, bool items);
// The development (2003): income ("PokladnaPrijmyVyvojPV") and expenses ("PokladnaVydajeVyvojPV") per
// posting date, without the columns of type X in a single-entry company and without the opening balance.
bool PrepareCashDevelopment(TrppInfo &info);

void RegisterCashDeskReports();

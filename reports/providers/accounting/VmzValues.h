#pragma once

#include <QDate>
#include <QString>

class TDatabase;

// The figures of the single-entry statement of assets and liabilities for a period: each at the start
// and at the end, in the own currency.
struct TVmzValues
{
    double PokZac = 0, PokKon = 0;             // cash
    double BankZac = 0, BankKon = 0;           // bank
    double PohZac = 0, PohKon = 0;             // open receivables
    double ZavazZac = 0, ZavazKon = 0;         // open payables
    double DlHmMajZac = 0, DlHmMajKon = 0;     // long-term tangible assets
    double DlNhmMajZac = 0, DlNhmMajKon = 0;   // long-term intangible assets
};

// The balance of the cash desk (CPOKL) or of the bank statement items (CBANKAP): receipts less expenses
// dated before `date` (at the start) or up to it (at the end); at the start the opening-balance vouchers
// (`druhPS`) dated on or after it are added, as they open the period they lie in. Without a date the
// start holds the opening-balance vouchers alone and the end every voucher.
double CashBalance(TDatabase &db, const QString &table, bool atStart, const QDate &date, const QString &druhPS);

// The tax value of the long-term assets in use at the start and at the end: entry price, improvements
// included in the price, less tax depreciation, each dated up to the day. The walk runs in the progress
// window; false when the user stopped it (the figures are then incomplete).
bool AssetValues(TDatabase &db, const QDate &start, const QDate &end, TVmzValues &values);

// The receivables and payables booked up to the end and not cancelled, open at the start and at the end
// by the payments (cash, internal documents, bank) dated before the start and up to the end.
void OpenClaims(TDatabase &db, const QDate &start, const QDate &end, const QString &ownCurrency, TVmzValues &values);

// Every figure; false when the user stopped the asset walk.
bool ComputeVmzValues(TDatabase &db, const QDate &start, const QDate &end, const QString &druhPS,
                      const QString &ownCurrency, TVmzValues &values);

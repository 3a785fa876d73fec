#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class TDatabase;
struct TrppInfo;

// The financial overview at a date (report type 20001): one row of the key figures of the accounting
// documents — open receivables and payables (all, overdue, falling due soon), cash-desk and bank receipts
// and expenses (all and in foreign-currency series), and the sales of the day, the month and the year up
// to the date (direct cash sales, invoices, advance invoices, pro-forma invoices).

struct TOverviewSettings
{
    int BlizkaSplat = 0;      // days that count as falling due soon
    QString Mena;             // the own currency
    QString DruhPS;           // the posting kind of opening balances
    bool DoubleEntry = false; // double-entry books have no journal columns to leave out
};

// The 26 amounts by their column names, in the work table's order. `filter` is the report's own condition,
// joined to every figure's. Invoice sales count the invoices and other claims alone: advance and pro-forma
// invoices have figures of their own.
std::vector<std::pair<QString, double>> FinancialOverviewFigures(TDatabase &db, const QDate &date,
                                                                 const TOverviewSettings &settings,
                                                                 const TSqlText &filter = {});

bool PrepareFinancialOverview(TrppInfo &info);

void RegisterFinancialOverview();

#pragma once

#include "lib/util/SqlText.h"

#include <QDate>
#include <QString>

class TDatabase;
struct TrppInfo;

// The two yearly statements of single-entry books: the statement of assets and liabilities (report type
// 2412) and the statement of income and expenses (2413). Each provider computes the figures of the report
// period, writes them as the one row of a work table and hands the report a query over it.

// The figures of the statement of income and expenses, in the own currency.
struct TVpvValues
{
    double ProdZVS = 0;     // sales of goods and services
    double OstPrijmy = 0;   // other income
    double UzavUprPrij = 0; // closing adjustments of income
    double NakupMZ = 0;     // purchase of material and goods
    double Mzdy = 0;        // wages
    double Pojistne = 0;    // insurance
    double ProvRezie = 0;   // operating overhead
    double UzavUprVyd = 0;  // closing adjustments of expenses
};

// SUM of `expression` over the rows of the cash book by columns `tableRef` that meet `condition`; 0 when
// none do.
double SumPenDenColumn(TDatabase &db, const QString &expression, const QString &tableRef, const TSqlText &condition);

// The figures from the cash book by columns `penDenRef` and the closing operations booked in the period:
// the adjustments are shown on lines of their own and taken out of other income and of overhead.
TVpvValues ComputeVpvValues(TDatabase &db, const QString &penDenRef, const QDate &start, const QDate &end);

bool PrepareVmzData(TrppInfo &info);
bool PrepareVpvData(TrppInfo &info);

void RegisterSingleEntryStatements();

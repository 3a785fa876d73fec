#pragma once

#include "reports/framework/TReportRec.h"
#include "tests/support/StockProgram.h"

#include <QStringList>

class TDataSet;

// A bakery's small books for the ledger reports, the period March 2026. The chart: 211 cash, 221 bank,
// 311 with its analytic account 311100 of type P, 321 suppliers, 501 with the tax-relevant analytic
// account 501100 and the other 501200, 601 revenues (tax-relevant), 701 the opening account and 999 an
// account of type O; "PS" is the opening-balance kind. The journal: the opening balance of the cash
// desk, a sale of February, two sales, a payment and two purchases of March, a line of type O, a sale of
// April and an amount below the tolerance on 221.
class LedgerCompany : public StockProgram
{
protected:
    // Registers the providers and the report functions (the company's name "Pekárna Novák s.r.o.") and
    // writes the chart and the journal into the open company.
    void prepareCompany();
    // Only the providers and the report functions, for books the test writes itself.
    void registerReports();
    // Prepares the shipped definition for March 2026 over the record range `range` (0 all, 1 the current
    // record of the range's table), the balances dialog answered with March and OK or Storno; the caller
    // ends the run.
    TReportRec *prepare(const char *group, const char *file, TPreparedRun &run, bool confirm = true, quint8 range = 0);
};

// The rows of the data set, each its fields' values joined by blanks (amounts as plain numbers).
QStringList RowsOf(TDataSet &rows, const QStringList &fields);

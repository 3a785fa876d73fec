#pragma once

#include "reports/framework/TReportRec.h"
#include "tests/support/StockProgram.h"

#include <QDate>
#include <QStringList>

// A small single-entry company for the reports of the cash desk, bank, receivables and payables,
// internal documents and payment orders; printed in March 2026, "today" being 31 March 2026.
//
// Cash desk: series PO "Pokladna Kč" with the opening balance 5 000 (kind PS, January), an expense of
// 300 in February, the sale PO0003 of 1 210 (5 March, base 1 000 and VAT 210) to Odběratel a.s., the
// purchase PO0004 of 484 (12 March) from Mlýn Herink s.r.o. and a sale of 100 in April; series PK
// "Pokladna kancelář" with one expense of 50 in March and a zero-sum pair in February.
// Bank: BV0001 (28 February, credit 2 000) and BV0002 (31 March) with a receipt of 1 210 and a payment of
// 484. Receivables and payables: FV0001 paid, FV0002 overdue, FV0003 partly paid and due in 8 days,
// FV0004 cancelled, FV0005 overpaid, FP0001 due today, FP0002 due in 2027. One internal document and one
// payment order with two items.
class SingleEntryCompany : public StockProgram
{
protected:
    void TearDown() override;
    // Registers the providers (the receivables' "today" fixed) and the report functions, and writes the
    // documents into the open company.
    void prepareCompany();
    // The cash journal of March over these documents: the lines of PO0003, PO0004, PK0003 and of both lines
    // of BV0002 and ID0001, the opening line of PO0001 in January and PO0099 of 25 March, whose voucher is
    // missing; journal columns 09 (income), 10 (expense), 11 (receivables) and 17 (other expenses), the
    // taxable kind TR, the main bank account on series BV; closing operations UO0001 (receivables, 500),
    // UO0002 (tax base adjustment, 800) and UO0004 (expense, 120), all on 31 March.
    void writeJournal();
    // Prepares the definition `file` of the group folder `group` for the period; the caller ends the run.
    TReportRec *prepare(const char *group, const char *file, TPreparedRun &run, const QDate &from = QDate(2026, 3, 1),
                        const QDate &to = QDate(2026, 3, 31));
    // The same for March 2026 in the run `env` hands over instead of the test's running program.
    TReportRec *prepareInRun(const TReportEnvironment &env, const char *group, const char *file, TPreparedRun &run,
                             const QDate &from = QDate(2026, 3, 1), const QDate &to = QDate(2026, 3, 31));
    // Writes a definition of report type `typ` without a template into the group's folder; `orderBy`, when
    // given, is its own order.
    void writeDefinition(const char *folder, const char *file, int typ, const char *table, const char *periodField,
                         const char *orderBy = nullptr);
};

#pragma once

#include "ledger/posting/DenikLine.h"
#include "ledger/posting/PostingSettings.h"

#include <functional>
#include <memory>

class TDatabase;
class TJournalTotals;
class TUnitOfWork;

// The running totals of the journal rebuilt from the whole journal: the routines of the accounting
// data maintenance, usable without a maintenance item. Between BeginUdrzba and EndUdrzba every change
// is one unit of work: EndUdrzba(false), an exception or the end of the object leaves the old totals.
class TUdrzbaTotals
{
public:
    TUdrzbaTotals(TDatabase &db, const TPostingSettings &settings);
    ~TUdrzbaTotals();

    // False when the tables cannot be had for the batch work (another program writes).
    bool BeginUdrzba();
    void EndUdrzba(bool commit = true);

    // Every chart row: balances, turnovers and count of analytics zero, SU and AU from the account,
    // the synthetic rows summed again.
    void ResetRozvrhObraty();
    // Kinds and columns: turnovers zero, column budgets null; the receivables list emptied.
    void ResetSeznamyObraty();
    // The same without emptying the receivables list, for a recomputation of turnovers alone.
    void ResetObratySeznamu();

    // One journal line into the chart, the columns or the kinds; a missing row takes nothing.
    void AddDenikToRozvrh(const TDenikLine &line);
    void AddDenikToSloupce(const TDenikLine &line);
    void AddDenikToDruhy(const TDenikLine &line);

    // Every analytic account's synthetic account gets the sums of its analytics.
    void UpdateAnalytickeUcty();
    // Each column's budget: the sum of the budgets of the kinds that post into it.
    void UpdateSloupceRozpocet();

    // The journal passed line by line (the maintenance's own pass): each line added and its month and
    // year set from its date. Progress gets the line number and the count; false stops.
    void UdrzbaDenik(const std::function<bool(int, int)> &progress = {});

    // The whole rebuild of the turnovers (reset, every line, synthetic accounts or column budgets) by
    // sums grouped per account, column and kind: the same figures as the line-by-line pass.
    void PrepocetObratu();

    TJournalTotals &Totals() { return *m_totals; }

private:
    void addRozvrhSide(const QString &ucet, const char *ps, const char *obrat, double psValue, double obratValue);
    void addSloupec(const QString &sloupec, double value);

    TDatabase &m_db;
    const TPostingSettings m_settings; // a copy: callers pass temporaries
    std::unique_ptr<TJournalTotals> m_totals;
    std::unique_ptr<TUnitOfWork> m_unit;
};

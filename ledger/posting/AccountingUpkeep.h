#pragma once

#include "ledger/posting/PostingSettings.h"
#include "ledger/posting/UpkeepDocuments.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class TDatabase;
class TUdrzbaItem;

// The accounting data maintenance of one company: everything the documents determine (series totals,
// summary documents, statement and order totals, paid amounts, journal turnovers, account balances,
// payment states) rebuilt, step by step under the maintenance item's check passes. The run holds the
// accounting tables for itself or does not start, and its steps share one unit of work: a stop, a
// failure or a killed process leaves the data as they were before the run.
class TAccountingUpkeep
{
public:
    enum class TOutcome
    {
        Done,
        Refused, // the tables are used by another station: nothing was changed
        Stopped, // the user stopped the run: nothing was changed
        Failed   // a step failed (its document named in the protocol): nothing was changed
    };

    struct TOptions
    {
        bool Repost = false;       // the posting of the documents judged again
        bool CheckRecords = false; // the record checks after the run
    };

    // A table held for the run, with the folder whose lock table guards it.
    struct THeldTable
    {
        QString Folder, Table;
    };

    // The accounting and ledger tables, all guarded by the database's own folder unless told otherwise.
    TAccountingUpkeep(TDatabase &db, const TPostingSettings &settings);

    void SetHeldTables(std::vector<THeldTable> tables) { m_held = std::move(tables); }
    // The record checks that follow a completed run on the tables back in their shared state, each a
    // check pass of its own; they run only with the option on, each while the item's status allows.
    std::vector<std::function<void(TUdrzbaItem &)>> RecordChecks;
    // Posts a cash voucher, bank line or internal document (or an item of one) again, as its agenda
    // posts it. Without it those documents keep their journal lines whatever the options say.
    TUpkeepDocuments::TRepost Repost;

    TOutcome Run(TUdrzbaItem &item, const TOptions &options);

    // The tables the run holds, in the order it takes them.
    static QStringList HeldTableNames();

private:
    class TStep;
    bool hold(TUdrzbaItem &item);
    void release();
    bool rebuild(TUdrzbaItem &item, const TOptions &options, TOutcome &outcome);
    void prepareZauctovani(const std::function<void(const QString &)> &step);
    void clearDenik(const std::function<void(const QString &)> &step);
    void stampMonths();

    TDatabase &m_db;
    TPostingSettings m_settings;
    std::vector<THeldTable> m_held;
    std::vector<THeldTable> m_taken;
};

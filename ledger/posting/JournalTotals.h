#pragma once

#include "ledger/posting/DenikLine.h"
#include "ledger/posting/JournalAmounts.h"

#include <QHash>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDatabase;
class TSqlStatement;
struct TPostingSettings;

// The running totals of the journal kept line by line: accounts of the chart (LROZVRH, synthetic
// accounts summed from their analytics), cash-book columns (LSLOUPCE), posting kinds (LDRUHY) and the
// payments of receivables and payables (CPZ). Every call runs inside the caller's unit of work and
// throws on failure, with Context naming the table that failed.
class TJournalTotals
{
public:
    TJournalTotals(TDatabase &db, const TPostingSettings &settings);
    ~TJournalTotals();

    // Moves the totals from the contribution of before to that of after; either may be absent (a new
    // line, a removed line).
    void Update(const TDenikSnapshot *before, const TDenikSnapshot *after, QString &context);

    // The snapshot of a line as it stands: the line with its computed amounts.
    TDenikSnapshot Snapshot(const TDenikLine &line, bool skipUhrady = false);
    std::optional<TPZDirection> PZDirection(const QString &rada, const QString &cislo);

    // The synthetic account of an analytic account gets the sums of all its analytics.
    void UpdateSyntetickyUcet(const QString &ucet);
    // The payment state of a receivable or payable from its amounts; nothing for a blank series.
    void UpdatePZStavUhrad(const QString &rada, const QString &cislo);

    TDatabase &Database() { return m_db; }
    const TPostingSettings &Settings() const { return m_settings; }

    // While a gathering lasts, the moves of accounts, single-entry columns and kinds are summed and
    // written once for each of them when it is flushed: a save that takes back its old lines and posts
    // new ones on the same accounts writes each account once, not once a line. Payments move at once.
    // Gatherings nest, each ending before the one around it: a flushed inner one hands its sums to the
    // one around it, the outermost writes them (Flush then answers true). One left unflushed (its unit
    // is undone) forgets its sums, and those of the gatherings it holds. Nothing may read the totals
    // while a gathering holds sums: a run over many documents reads none of them.
    class TGathering
    {
    public:
        explicit TGathering(TJournalTotals &totals);
        ~TGathering();
        TGathering(const TGathering &) = delete;
        TGathering &operator=(const TGathering &) = delete;
        // True when the sums were written here, false when handed on.
        bool Flush(QString &context);

    private:
        TJournalTotals &m_totals;
        size_t m_level;
        bool m_flushed = false;
    };

private:
    TSqlStatement &statement(const QString &sql);
    void addRozvrh(const QString &ucet, bool debit, double ps, double obrat, QString &context);
    void addSloupec(const QString &sloupec, double obrat, QString &context);
    void addDruh(const QString &druh, double obrat);
    void writeRozvrh(const QString &ucet, bool debit, double ps, double obrat, QString &context);
    void writeSloupec(const QString &sloupec, double obrat, QString &context);
    void writeDruh(const QString &druh, double obrat);
    void addPZ(const QString &rada, const QString &cislo, double zn, double vlastniZn);
    void setPZDate(const QString &rada, const QString &cislo, const QDate &date);

    // The sums of a gathering, in the order of their keys: stations writing the same accounts take
    // their rows in one order.
    struct TGathered
    {
        std::map<std::pair<QString, bool>, std::pair<double, double>> Rozvrh; // account and side: PS, turnover
        std::map<QString, double> Sloupce, Druhy;
    };

    TDatabase &m_db;
    const TPostingSettings &m_settings;
    QHash<QString, std::shared_ptr<TSqlStatement>> m_statements;
    std::vector<TGathered> m_gathered; // one for each gathering open, the innermost last
};

#pragma once

#include "ledger/posting/DenikLine.h"
#include "ledger/posting/JournalAmounts.h"

#include <QHash>

#include <memory>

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

private:
    TSqlStatement &statement(const QString &sql);
    void addRozvrh(const QString &ucet, const char *psField, const char *obratField, double ps, double obrat,
                   QString &context);
    void addSloupec(const QString &sloupec, double obrat, QString &context);
    void addDruh(const QString &druh, double obrat);
    void addPZ(const QString &rada, const QString &cislo, double zn, double vlastniZn);
    void setPZDate(const QString &rada, const QString &cislo, const QDate &date);

    TDatabase &m_db;
    const TPostingSettings &m_settings;
    QHash<QString, std::shared_ptr<TSqlStatement>> m_statements;
};

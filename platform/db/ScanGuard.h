#pragma once

#include <QHash>
#include <QString>

#include <vector>

class TDatabase;
struct sqlite3;

// One statement whose plan reads a whole table that holds more rows than the guard allows.
struct TPlanScan
{
    QString Sql;   // the statement as the program ran it
    QString Plan;  // its query plan, one step a line
    QString Table; // the table its plan reads whole
    qint64 Rows = 0; // the rows that table held when the scan was seen
    qint64 Runs = 0; // the statement's runs while the guard lived: once a run, or once a row?
};

// While it lives, the plan of every statement run on a local database is looked at (SQLite's
// EXPLAIN QUERY PLAN, once for each text of a statement), and a plan that reads a whole table of more
// than RowLimit rows (a SCAN of the table itself, neither a search nor a walk of an index) is kept with
// the statement and the table's size. Benchmarks run the user's operations under it, so that a statement
// that cannot use an index is found before a company of ten years meets it. One guard per database at a
// time; a server's plans are not looked at (the constructor throws there).
class TScanGuard
{
public:
    explicit TScanGuard(TDatabase &db, qint64 rowLimit = 10000);
    ~TScanGuard();
    TScanGuard(const TScanGuard &) = delete;
    TScanGuard &operator=(const TScanGuard &) = delete;

    // The scans found, each statement once, in the order they were first seen.
    const std::vector<TPlanScan> &Scans() const { return m_scans; }
    // The texts whose plan could not be read, or whose scanned table could not be counted.
    const QStringList &Unplanned() const { return m_unplanned; }
    // The distinct statement texts whose plans were looked at.
    int Planned() const { return int(m_plans.size()); }

private:
    struct Scanned
    {
        QString Schema; // empty for the main file
        QString Table;
    };
    struct Seen
    {
        QString Plan;
        std::vector<Scanned> Tables; // read whole by the plan
        qint64 Runs = 0;
        bool Reported = false;
        std::size_t Scan = 0; // its entry among the scans, once reported
    };

    static int onTrace(unsigned kind, void *self, void *statement, void *);
    void look(const QString &sql);
    Seen plan(const QString &sql);
    qint64 rows(const Scanned &table); // -1 when it cannot be counted
    QString tableOf(const QString &sql, const QString &schema, const QString &name);

    sqlite3 *m_db;
    qint64 m_rowLimit;
    QHash<QString, Seen> m_plans;
    std::vector<TPlanScan> m_scans;
    QStringList m_unplanned;
    bool m_inside = false; // the guard's own statements are not looked at
};

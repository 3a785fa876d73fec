#pragma once

#include "lib/util/SqlText.h"
#include "platform/db/TFieldDefs.h"

#include <QString>

#include <memory>
#include <vector>

class TDatabase;
class TTable;

// The work tables of one report run: made in the run's work folder on the company's connection, with
// the layer's own column types, each under a new name, and dropped when the run ends (also when a step
// of the run failed), so that nothing of a run outlives it.
class TReportWorkTables
{
public:
    TReportWorkTables(TDatabase &database, const QString &folder);
    ~TReportWorkTables();
    TReportWorkTables(const TReportWorkTables &) = delete;
    TReportWorkTables &operator=(const TReportWorkTables &) = delete;

    TDatabase &Database() const { return m_database; }
    // A new empty table with `fields`; its name begins with `baseName`. The table is closed.
    TTable &Create(const QString &baseName, const TFieldDefs &fields);
    // A new table with the columns and rows of `query`; `rows` takes their number.
    TTable &CreateFromQuery(const QString &baseName, const TSqlText &query, int *rows = nullptr);
    // The run's work folder, where another unit may make a table for the run.
    const QString &Folder() const { return m_folder; }
    // Takes over the table of that name another unit made in the work folder: it is dropped with the rest.
    TTable &Adopt(const QString &tableName);
    // The SQL reference of a table made here.
    QString SqlName(TTable &table) const;
    // Drops every table made here; the first failure is raised after all were tried.
    void DropAll();

private:
    QString newName(const QString &baseName) const;
    TTable &adopt(std::unique_ptr<TTable> table);

    TDatabase &m_database;
    QString m_folder;
    std::vector<std::unique_ptr<TTable>> m_tables;
};

// The table of missing document numbers of the numbering checks: Doklad and Cislo (`numberWidth`
// characters), Rozmezi (30) and Msg (40).
TFieldDefs MezeryFields(int numberWidth);

// Writes into `result` (made by MezeryFields) one row per run of numbers missing between the lowest and
// the highest number of `table`'s rows that meet `condition`: Rozmezi "7" for one number, "3 až 4" for a
// run. The number column is text; a text that is no whole number and a repeated number are passed over.
// One statement over the series.
void FindNumberingGaps(TTable &table, TTable &result, const TSqlText &condition, const QString &numberField);

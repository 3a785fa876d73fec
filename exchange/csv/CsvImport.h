#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TField;
class TFTable;

// A column of the imported file and the table field it goes to.
struct TImportPair
{
    QString ColumnName;
    TField *Target = nullptr;
    bool Checked = false;
};

// What happens to a row whose key the table holds already.
enum class TCsvDuplicateMode
{
    KeepOld,
    Overwrite,
    CreateNew
};

// The file's columns by their captions: a column goes to the field whose display label equals its
// caption, and is checked when it has one.
QList<TImportPair> CsvImportPairs(const TFTable &table, const QStringList &captions);

struct TCsvImportResult
{
    int Stored = 0;
    QStringList Errors; // two lines per refused row: the row and the reason
    QStringList Notices; // what the stored rows' saves would have told, each once, for the end of the run
    bool Completed = false;
};

// Stores the rows through the table's own rules and checks, all of them in one unit of work: a row the
// rules or the mode refuse is listed and left out (a record check shows no window: its errors are listed
// with the row), and a stop or a failed write leaves the table as it was. Key fields the file does not fill get values following the highest stored one. keepGoing is asked
// before each row, and keepGoingAfterFailures after every 15th refused row. With withMaster the rows go
// to the table's current master record, else the master link is off for the run.
TCsvImportResult RunCsvImport(TFTable &table, const QList<TImportPair> &pairs, const QList<QStringList> &rows,
                              TCsvDuplicateMode mode, const std::function<bool(int done)> &keepGoing = {},
                              bool withMaster = false,
                              const std::function<bool(int failed)> &keepGoingAfterFailures = {});

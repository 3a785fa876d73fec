#pragma once

#include "import/ImportCounts.h"
#include "import/vuvo/VuvoImport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDatabase;
class TVuvoData;

// What every converter of an old data file shares: the fields it needs looked up before anything is
// touched, its caption in the protocol, its targets emptied, one record after another each in a part of
// its own (a record that fails is undone alone, counted and, where the converter says so, named with its
// reason), the progress every Step records and the counts at the end. The driver holds the whole file in
// one unit of work, so a stop leaves the file unwritten.

// What became of one record: posted, or refused (its reason named in the protocol when not empty), or
// passed over as no record of the file (not counted at all).
struct TVuvoRecordOutcome
{
    bool Posted = true;
    QString Reason;
    bool Skipped = false;
};

struct TVuvoConverter
{
    QString Caption;                 // the protocol's line before the file's records
    QStringList Required;            // fields the layout must have
    std::function<void()> Empty;     // empties the targets; none leaves them
    // Writes the current record; Key and Name describe it in the protocol. Throws when it cannot be written.
    std::function<TVuvoRecordOutcome(TVuvoData &reader, QString &key, QString &name)> Record;
    // Records the converter adds after the file's last (not after a stop), each counted like a record.
    std::vector<std::function<TVuvoRecordOutcome(QString &key, QString &name)>> Closing;
    bool NameFailures = true;        // a line per failed record
    bool ShowErrors = true;          // "chyb" counts the failed records; else it shows none
    bool FirstRecordOnly = false;    // a file of one record: what follows it is not read
};

// The converter over the open reader; Database holds the targets. False when the user stopped it (the
// records so far stay in the driver's unit, which is then undone); EVuvoDataError "Nebyly nalezeny definice
// údajů pro %s" before the caption is written and before anything is emptied when the layout lacks a
// required field.
bool RunVuvoConverter(TVuvoData &reader, TDatabase &database, const TVuvoConverter &converter, int step,
                      int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol);

// Cuts a value that follows Prefix out of S ("faktura v/1005,k/0308" with "v/" gives 1005 and leaves
// "faktura,k/0308"); an empty prefix or "/" alone cuts nothing.
void ExtractPrefixedValue(const QString &prefix, QString &s, QString &value);

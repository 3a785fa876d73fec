#pragma once

#include "exchange/bank/StatementRows.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TdmC;

// The own bank account whose statements a series keeps (LFIRMAUC by its DoklRada), with its
// homebanking settings; without homebanking the format and the move settings are empty.
struct THBAccount
{
    bool Found = false;
    QString BaUcet, KodBanky, Format;
    QString CestaKVypisu;
    bool Presunout = false;
    QString CestaProPresun;
    // An account was found and its format is one the statement import reads.
    bool Usable() const { return Found && IsStatementFormat(Format); }
};
THBAccount GetHBAccountForRada(TdmC &dm, const QString &rada);

// What became of one imported file: the designations of the statements made, a note for the summary,
// or the reason nothing was imported.
struct TStatementImport
{
    bool Ok = false;
    QString Message;
    QString Note;
    QStringList Doklady;
};

// The date of a statement must be a date, within the processed period when the company checks it and
// the period has an end; empty when it passes, else the reason.
QString CheckStatementDate(TdmC &dm, const QDate &date);

// Turns a read file into statements of series Rada and their movements, through the bank statements'
// own rules: each movement settles the receivable or payable its variable symbol finds exactly once and
// is posted when it is complete. The whole file is one unit of work: its statements, movements, the
// paid amounts, the journal and the series' totals are written together or not at all. A statement
// already imported (by its number, or by its date and movements when the file gives no number) refuses
// the file. FileName goes into each statement's note.
TStatementImport CreateStatements(TdmC &dm, const QString &rada, const QString &seriesAccount,
                                  const QString &fileName, const TStatementFile &file);

// One file: read, checked against the series' account and the processed period, imported, and moved to
// the account's folder for processed statements when the account asks for that.
TStatementImport ImportStatementFile(TdmC &dm, const QString &rada, const THBAccount &account, const QString &path);

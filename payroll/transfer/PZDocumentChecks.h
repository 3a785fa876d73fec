#pragma once

#include <QString>
#include <QStringList>

class TdmC;
class TdmL;
class TdmM;

// The entry checks of a document payroll hands to the accounting (the accident-insurance payable, the
// transfer of wages to receivables and payables, their posting to internal documents). Each appends its
// messages to the list and raises the counter by one per message.

// A text holding anything but digits; an empty text passes.
void AddDigitsOnlyError(QStringList &list, const QString &text, int &count);
// A posting kind given that the ledger's list of kinds lacks.
void AddDruhError(TdmL &ledger, QStringList &list, const QString &druh, int &count);
// An account given that the chart lacks, or one with analytic sub-accounts.
void AddUcetErrors(TdmL &ledger, QStringList &list, const QString &ucet, int &count);
// A bank account failing the modulo-11 check (dashes removed), holding "/", or a bank code the list of
// banks lacks.
void AddBankAccountWarnings(TdmM &dm, QStringList &list, const QString &baUcet, const QString &kodBanky, int &count);

// The codes of a receivable or payable that the checks read.
struct TPZDocumentCodes
{
    QString Druh, VarSym, SpecSym, KonSym, BaUcet, KodBanky;
};

// Errors: an empty posting kind in single-entry books, non-digits in a symbol, an unknown kind; warnings:
// the bank account. True when neither list received a message.
bool CheckPZDocument(TdmM &dm, const TPZDocumentCodes &codes, QStringList &errors, int &errorCount,
                     QStringList &warnings, int &warningCount);

// The ledger's modules of the company the payroll module works for; each throws with the reason when the
// module is not there.
TdmL &PayrollLedger(TdmM &dm);
TdmC &PayrollAccounting(TdmM &dm);

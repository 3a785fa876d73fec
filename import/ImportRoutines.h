#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class TDatabase;
class TField;

// Small routines the converters of older data share.

// The cash journal's column of a posting kind ("01" … "99"): receipts are 09–11, 17–21 and 30 on,
// expenses 12–16 and 22–29; 01–08 are neither.
bool IsReceiptColumn(const QString &column);
bool IsExpenseColumn(const QString &column);

// A bank account kept as one text, "number/bank code": the part before the first "/", and the four
// characters of the bank code after it (empty when fewer); both empty without a "/".
QString GetAccountPart(const QString &text);
QString GetBankCodePart(const QString &text);

// A target row as its columns and values, in the order written.
using TImportRow = QList<std::pair<QString, QVariant>>;
// Inserts the row into the table (the SQL name), its values bound, in the caller's unit of work.
void InsertImportRow(TDatabase &database, const QString &table, const TImportRow &row);

// Every row of a target table before a converter fills it anew, in the caller's unit of work.
void EmptyImportTable(TDatabase &database, const QString &table);

// A document number of fewer than four characters with leading zeros ("12" → "0012").
QString PadZeros4(const QString &text);

// Whether the account of the chart (Rozvrh, the SQL name of LROZVRH) is kept in the subledger of
// receivables and payables: its type begins with "A", "P" or "R"; false when the account is missing.
bool IsSaldoAccount(TDatabase &database, const QString &rozvrh, const QString &account);

// The payment direction of a posting kind (Druhy, the SQL name of LDRUHY): its own when it has one, else
// "P" when its debit account, "V" when its credit account is kept in the subledger; empty otherwise or
// when the kind is missing.
QString GetDruhSmerPlatby(TDatabase &database, const QString &druhy, const QString &rozvrh, const QString &druh);

// True for a text of decimal digits only, not empty.
bool IsAllDigits(const QString &text);

// The prefixes of the variable and constant symbols inside old document designations, from
// "PREFIXES.INI" in the utilities folder, section "PREFIXES": "v" and "k" unless it names others.
void ReadSymbolPrefixes(const QString &utilsFolder, QString &prefVS, QString &prefKS);

// Sets the field to Value only when Test is not zero.
void SetFloatIfNotZero(TField &field, double test, double value);

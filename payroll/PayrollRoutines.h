#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class TCompanyContext;
class TDataSet;
class TField;
class TFTable;

// Small routines the payroll rules, windows and wizards share.

// Deletes the current record without the confirmation, which comes back also when deleting fails.
void DeleteWithoutConfirm(TFTable &table);
// Stores the record; while its key is taken, the key becomes the typed text followed by 2, 3 … (a whole
// number key: the number plus 2, 3 …) up to 99. Past that it refuses, naming the table and the key, and
// the record stays unsaved.
void PostWithUniqueKey(TFTable &table, const QString &keyField);
// The average of the field over the table's rows that SqlTail (a condition of the caller, "WHERE …",
// with its values bound) leaves; 0 when there are none.
double SelectAvg(TFTable &table, const QString &fieldName, const QString &sqlTail = {}, const QVariantList &params = {});
// Minus the number of "0" places after the first "." of a display format (",0.00" gives -2).
int GetFormatDecimalsOrder(const QString &displayFormat);

// Null for a text blank after trimming, else its number (the locale's decimal comma) rounded half away from
// zero to a multiple of 10 to the Order; a text that is no number throws.
QVariant SetFloatFromText(const QString &text, int order);
// A string field becomes empty, a float field 0, a date or time field null; other fields stay.
void ClearFieldValue(TField &field);

// "Surname First name, Title, Suffix"; an empty part goes with its separator.
QString CalcPrijJmTitHod(const QString &titul, const QString &krestniJmeno, const QString &prijmeni,
                         const QString &zaPrijmenim);
// A woman's birth number has 5 or 6 as its third character.
bool IsZena(const QString &rc);
// A surname ending in "á" (any case).
bool IsFemaleSurname(const QString &surname);
// The text before its last blank and the word after it; without a blank all of it is the word.
void SplitAtLastBlank(const QString &text, QString &before, QString &lastWord);
QString TextBeforeLastBlank(const QString &text);
QString LastWordOf(const QString &text);
// The first and last day of the calendar quarter before the month's; false, and both unchanged, for a
// month outside 1 to 12.
bool GetPreviousQuarter(int year, int month, QDate &from, QDate &to);
bool IsValidMonth(int month);
// How many records a progress display steps by for Count records.
int GetProgressStep(int count);

// An account given that fails the check of the account number; an empty one (or dashes only) passes.
bool IsBadBankAccount(const QString &baUcet);
// A bank code not in the program's list of banks; without a code, an account given without its bank.
bool IsBadBankCode(const TCompanyContext &company, const QString &baUcet, const QString &kodBanky);
// The posting-parameter rows that have no partner firm, no bank account, no payment symbols.
bool IsParUctBezFirmy(int id);
bool IsParUctBezUctu(int id);
bool IsParUctBezSymbolu(int id);

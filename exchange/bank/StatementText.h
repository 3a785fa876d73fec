#pragma once

#include "exchange/bank/StatementRows.h"

#include "platform/sys/Exception.h"

#include <QDate>
#include <QString>

// A statement file the reader cannot read on: the reason, in Czech.
class EStatementFile : public Exception
{
public:
    using Exception::Exception;
};

// The refusal of a file that is not of the format the account names.
QString StatementStructureMessage();

// Columns From to To (from 1, both included) of a line; what lies beyond its end is missing.
QString Columns(const QString &line, int from, int to);
// Leading "0" characters removed, the blanks around first.
QString ZerosRemoved(const QString &text);
// Filled with zeros on the left to Width.
QString ZerosTo(const QString &text, int width);

// A date by its picture ("DDMMYY", "YYMMDD", "DDMMYYYY", "YYYYMMDD", "DD.MM.YYYY"); invalid: the null
// date. Two-digit years are of this century.
QDate StatementDate(const QString &text, const QString &picture);
// The date of a statement header: an invalid one stops the file.
QDate StatementHeaderDate(const QString &text, const QString &picture);
// Whole hellers as an amount; anything but digits stops the file, naming the line (from 1).
double HellersToAmount(const QString &digits, int lineNumber);
// A decimal number with "," or "." as its point; 0 when it is not one.
double DecimalAmount(QString text);
// An amount field of a statement line: digits with at most one decimal point ("," or "."), no sign (the
// direction has a field of its own), no larger than a number field keeps; an empty field is 0. Anything
// else stops the file, naming the line (from 1).
double StatementAmount(const QString &text, int lineNumber);
// The line must reach column Length; a shorter one stops the file, naming the line (from 1).
void RequireLength(const QString &line, int length, int lineNumber);

// The display form of an account given as up to sixteen digits.
QString DisplayAccount16(const QString &digits);
// The display form of an account as written with "-" between prefix and number.
QString DisplayAccount(const QString &written);
// Sixteen digits of an account as stored (prefix "-" number, or digits alone).
QString Account16(const QString &account);

// Completes a read file: each movement takes its statement's own account and date, the file's account
// is the series' one when any statement carries it, else the last statement's, and its date that of
// the last statement. A file without a statement is refused.
void FinishStatementFile(TStatementFile &file, const QString &seriesAccount16);

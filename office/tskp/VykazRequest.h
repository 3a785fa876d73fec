#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDataSet;

// The form-filling program's request for the values of a financial statement: the statement, its period
// and its unit, read from the status file, and the answer written into "Vykaz.txt".
struct TVykazRequest
{
    QString VykazId;
    QDate From;
    QDate To;
    bool Thousands = true;
};

// The request of the status file's lines. The dates are read day, month, year with "." between them, as
// the program writes them; the program's own date format is left as it is. An empty first day is
// 1 January of the last day's year; a text that is no date makes the period the whole year of `today`.
// The values are in thousands unless "VJednotkach" is "TRUE".
TVykazRequest ReadVykazRequest(const QStringList &statusLines, const QDate &today);

// The answer: one line per statement row of the id (compared without regard to case) in the table's
// order, the row number and its letter in upper case, "=" and the value rounded half away from zero to a
// whole number; a row with a non-zero previous value adds the same with "_LAST=". Each line ends CR LF.
// All rows of the table count, whatever its filter, which it keeps; the table is left on the first row of
// the statement that was current.
QString VykazValuesText(TDataSet &algoritmy, const QString &vykazId);

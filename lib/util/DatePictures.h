#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Dates read from texts: fixed-width pictures of imported files (YYYYMMDD, DDMMYY, DD-MMM-YYYY) and
// the workstation's own date format, with the two-digit year rules of both.

enum TDateOrder
{
    doMDY = 0,
    doDMY = 1,
    doYMD = 2
};

// By the first of the letters D, M, Y in Format (either case): D day-month-year, Y year-month-day,
// M or none month-day-year.
TDateOrder GetDateOrder(const QString &format);
// The separator of the workstation's short date format ("." on Czech settings).
QChar WorkstationDateSeparator();
// The workstation's separator or one of "*", "+", ",", "-", ".", "/".
bool IsDateSepChar(QChar ch);

// Every date conversion reads a two-digit year as one of the hundred years around the current one,
// from 69 years before it to 30 years after it (in 2004: 35 ... 99 are 1935 ... 1999, 00 ... 34 are
// 2000 ... 2034).
constexpr int TwoDigitYearCenturyWindow = 70;
int WindowTwoDigitYear(int year, int currentYear);
int WindowTwoDigitYear(int year);

// The picture's own rule: a two-digit year lies in the current century unless it is at most the
// current year's last two digits - 70; then in the next one. Years from 100 stay.
int ExpandTwoDigitYear(int year, int currentYear);
int ExpandTwoDigitYear(int year);

// Text read by Picture (D, M, Y mark the digit positions, MMM a month name abbreviation), else by the
// separators in the picture's order. An empty text gives the blank date. False when it is no date.
bool TryStrToDateFmt(const QString &picture, const QString &text, QDate &date);
// As TryStrToDateFmt; throws EConvertError "Chybný formát datumu" when the text is no date.
QDate StrToDateFmt(const QString &picture, const QString &text);
QDate StrToDateFmtDef(const QString &picture, const QString &text, const QDate &defaultDate);

// The text in the workstation's short date format, by its separator; the year may be left out.
bool TryStrToDate(const QString &text, QDate &date);
bool IsDateText(const QString &s);

#pragma once

#include "import/vuvo/VuvoConverterFrame.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TDatabase;
class TdmM;
class TVuvoField;

// The employee cards of an old firm (MZAMEST): one record is one employee with, from the same record, the
// leave of the run's year, the children, the former surnames and the yearly non-taxable parts. The
// employee and wage tables are emptied first, so that the later payroll files start from empty tables;
// a file the converter cannot read leaves them as they were. A card is written with its rows or not at all.

// Rok: the year of the run's wage period, the year of the leave and the non-taxable parts. What the
// converter cannot take over (the standing items of the version 5 card, a marital state the mapping does
// not know) is said in the protocol.
TVuvoConverter MZamestConverter(TdmM &dm, TDatabase &company, int version, int rok, TImportProtocol &protocol);

// The marital-state code of an old word: its first five letters, with the maiden name telling a single or
// divorced woman from a man; empty for a word the old program did not offer.
QString MapRodinnyStav(const QString &word, const QString &rodnePrijmeni);

// The lines of an old memo text: each ended by CR LF; the text after the last one is read only when
// TailToo is set.
QStringList OldMemoLines(const QString &text, bool tailToo);

// An old date: days from 30 December 1899; no date (the old "0.0.0000"), or no field, is no value.
QVariant OldPayrollDate(const TVuvoField *field);

#pragma once

#include <QString>
#include <QVariantList>

class TDataSet;
class TFTable;

// Small routines the payroll rules, windows and wizards share.

// Stores the record without its before-post rule and without the confirmation; both come back also when
// storing fails.
void PostWithoutBeforePost(TDataSet &dataSet);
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

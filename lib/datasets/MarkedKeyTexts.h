#pragma once

#include <QStringList>

class TFTable;

// The marked records of a table as record key texts, so that the marks outlive a re-sort or a change of
// the master link. Both work over the whole table: the filter and the master link are off meanwhile and
// the table's position, filter and link are as before afterwards.

// The key texts in the order of the marks; false (and no marks, no texts) when a marked record could not
// be reached.
bool GetMarkedKeyTexts(TFTable &table, QStringList &list);
// Marks the records of the texts; the number found, counting those that were marked already.
int MarkRecordsByKeyTexts(TFTable &table, const QStringList &list);

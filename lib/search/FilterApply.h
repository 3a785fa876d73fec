#pragma once

#include "platform/db/TDataSet.h"

#include <QDate>
#include <QString>

class TFTable;

// Makes the expression the data set's record filter with the options; an expression the data set
// cannot take shows an error box and answers false, leaving the previous filter in force.
bool ApplyExprFilter(TDataSet &dataSet, const QString &expression, TFilterOptions options);

// Keeps the condition list text in the table and applies the filter string it gives for the table's
// fields. A text that no longer fits the table gives no filter.
bool ApplyFilterText(TFTable &table, const QString &text, TFilterOptions options,
                     const QDate &today = QDate::currentDate());

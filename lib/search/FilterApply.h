#pragma once

#include "platform/db/TDataSet.h"

#include <QDate>
#include <QString>

#include <functional>

class TFTable;

// Runs work that sets a data set's filter: where the data set reads a database, its statements are
// watched, so that after a second the progress window's stop button can end them. False when the user
// stopped it; the work's own failures pass on.
bool RunFilterWork(TDataSet &dataSet, const std::function<void()> &work);

// Makes the expression the data set's record filter with the options; an expression the data set
// cannot take shows an error box and answers false, leaving the previous filter in force; so does a
// filter whose reading the user stopped.
bool ApplyExprFilter(TDataSet &dataSet, const QString &expression, TFilterOptions options);

// Keeps the condition list text in the table and applies the filter string it gives for the table's
// fields. A text that no longer fits the table gives no filter.
bool ApplyFilterText(TFTable &table, const QString &text, TFilterOptions options,
                     const QDate &today = QDate::currentDate());

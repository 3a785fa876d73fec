#pragma once

#include "lib/util/SqlText.h"

#include <QString>

class TDataSet;

// Conditions that select the current record by its primary key, one term per key field joined by
// "and": a filter text with quoted literals, or an SQL condition with bound values. Empty without a
// primary index.
QString GetPrimaryKeyFilterText(TDataSet &dataSet);
// With a non-empty Alias each field is named Alias."Field".
TSqlText GetPrimaryKeySqlCondition(const QString &alias, TDataSet &dataSet);

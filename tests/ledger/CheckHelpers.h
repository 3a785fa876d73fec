#pragma once

#include "data/CheckLists.h"

#include <QStringList>
#include <QVariant>

class TFTable;

// Helpers of the tables of record checks: a row's change to the record, and what the checks found.
void SetField(TFTable &t, const char *field, const QVariant &value);
QStringList CheckTexts(const TCheckList &list);

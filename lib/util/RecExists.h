#pragma once

#include "platform/db/TDataSet.h"

#include <QString>
#include <QVariant>

class TTable;

// Whether the table holds a record with the key values, outside its range and filter too, leaving the
// table where it was; an edited or inserted record is left alone. A closed table raises ELocateEx.
bool RecExists(TTable &table, const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});

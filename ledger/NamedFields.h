#pragma once

#include <QString>

class TDataSet;
class TField;

// The fields of a dataset by the Latin-1 names the rules write them with; a name the dataset lacks
// throws, as FieldByName does.

TField &FieldOf(const TDataSet &dataSet, const char *name);
QString FieldText(const TDataSet &dataSet, const char *name);
double FieldNumber(const TDataSet &dataSet, const char *name);
// A check asked about Field (none: the whole record) covers the named field; names ignore case.
bool CoversField(const TField *field, const char *name);

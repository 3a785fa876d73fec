#include "ledger/NamedFields.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

TField &FieldOf(const TDataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(name);
}

QString FieldText(const TDataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(name)->AsString();
}

double FieldNumber(const TDataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(name)->AsFloat();
}

bool CoversField(const TField *field, const char *name)
{
    return !field || field->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

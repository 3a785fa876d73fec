/*
 * Assigns a field by its name and flattens a check list to its texts in order.
 */
#include "CheckHelpers.h"

#include "lib/datasets/FDBTable.h"

void SetField(TFTable &t, const char *field, const QVariant &value)
{
    t.FieldByName(field)->SetValue(value);
}

QStringList CheckTexts(const TCheckList &list)
{
    QStringList result;
    for (const TCheckEntry &entry : list)
        result << entry.Text;
    return result;
}

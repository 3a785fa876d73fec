#include "app/dataforms/FieldCalculator.h"

#include "data/DataModG.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/ui/MessageService.h"

bool SetFieldFromCalculator(const QString &caption, TField &field, double result, bool allowed)
{
    const bool catalogueReadOnly = DmGExists() && dmG().IsFieldReadOnly(field);
    if (!field.CanModify() || catalogueReadOnly || !allowed) {
        Messages().Show(
            {MessageKind::Info, caption, QStringLiteral("Údaj %1 nelze změnit").arg(field.DisplayLabel()), MB_OK});
        return false;
    }
    TDataSet *ds = field.DataSet();
    if (ds->State() != dsEdit && ds->State() != dsInsert)
        ds->Edit();
    const bool money = (field.DataType() == ftFloat || field.DataType() == ftCurrency) &&
                       field.DisplayFormat().endsWith(QLatin1String(".00"));
    field.SetAsFloat(money ? double(RoundEx(-2, result)) : result);
    return true;
}

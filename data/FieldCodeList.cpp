#include "data/FieldCodeList.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <algorithm>

bool GetFieldCodeList(const TField &field, QStringList &list, int &index)
{
    list.clear();
    index = -1;
    const TDataSet *dataSet = field.DataSet();
    if (!dataSet || !DmGExists())
        return false;
    for (TdmAbs *module : dmG().AllModules()) {
        const auto &tables = module->Tables();
        if (std::find(tables.cbegin(), tables.cend(), dataSet) != tables.cend())
            return module->GetFieldCodes(field, list, index);
    }
    return false;
}

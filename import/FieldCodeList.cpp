#include "import/FieldCodeList.h"

#include "data/dmAbs.h"
#include "platform/db/TField.h"

bool GetFieldCodeList(const TField &field, QStringList &list, int &index, const std::vector<TdmAbs *> &modules)
{
    list.clear();
    for (TdmAbs *module : modules)
        if (module && module->OwnsDataSet(field.DataSet()))
            return module->GetFieldCodes(field, list, index);
    return false;
}

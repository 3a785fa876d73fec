/*
 * Both tests read only State(), so IsChanging holds whenever IsEditing does.
 */
#include "ledger/DataSetStates.h"

#include "platform/db/TDataSet.h"

bool IsEditing(const TDataSet &dataSet)
{
    return dataSet.State() == dsEdit || dataSet.State() == dsInsert;
}

bool IsChanging(const TDataSet &dataSet)
{
    return IsEditing(dataSet) || dataSet.State() == dsSetKey;
}

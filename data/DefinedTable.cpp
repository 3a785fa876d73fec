#include "data/DefinedTable.h"

#include "data/DefinedTableLayout.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

void CreateDefinedTable(TDatabase &database, const QString &tableName)
{
    const TDefinedTableLayout layout = DefinedTableLayout(tableName);
    TTable table(&database);
    table.SetTableName(layout.name);
    if (table.Exists())
        return;
    for (const auto &field : layout.fields) {
        table.FieldDefs().AddCode(field.name, field.code);
    }
    if (!layout.primaryKey.isEmpty())
        table.IndexDefs().Add(QString(), layout.primaryKey, ixPrimary | ixUnique);
    for (const auto &index : layout.indexes) {
        TIndexOptions options;
        if (index.unique)
            options |= ixUnique;
        if (index.descending)
            options |= ixDescending;
        if (index.caseInsensitive)
            options |= ixCaseInsensitive;
        table.IndexDefs().Add(index.name, index.fields, options);
    }
    table.CreateTable();
}

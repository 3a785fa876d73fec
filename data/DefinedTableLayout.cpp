#include "data/DefinedTableLayout.h"

#include "data/schema/TableDefs.h"
#include "platform/sys/Exception.h"

TDefinedTableLayout DefinedTableLayout(const QString &tableName)
{
    const TTableDef *def = FindTableDef(tableName);
    if (!def)
        throw Exception(QStringLiteral("Chybí definice tabulky %1.").arg(tableName));
    TDefinedTableLayout layout;
    layout.name = def->name;
    for (const auto &field : def->fields)
        layout.fields.append({field.name, field.code(), field.required});
    layout.primaryKey = def->primaryKey.join(QLatin1Char(';'));
    for (const auto &index : def->indexes)
        layout.indexes.append({index.name, index.fields.join(QLatin1Char(';')), index.unique, index.descending,
                               index.caseInsensitive});
    return layout;
}

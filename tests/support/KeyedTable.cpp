#include "tests/support/KeyedTable.h"

void DefineKeyedTable(TTable &table, const QString &name, const QList<std::pair<QString, QString>> &fields)
{
    table.SetTableName(name);
    for (const auto &[field, code] : fields)
        table.FieldDefs().AddCode(field, code);
    table.IndexDefs().Add(QString(), fields.first().first, ixPrimary);
}

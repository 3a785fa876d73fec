#include "payroll/WhereUsedInPayroll.h"

#include "payroll/DataModM.h"

#include "ledger/WhereUsed.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/sys/Exception.h"

#include <utility>

namespace {

const QString kParametry = QStringLiteral("Parametry zpracování mezd");

bool holds(TFTable &table, const QStringList &columns, const QString &value)
{
    for (const QString &column : columns)
        if (RowExists(table, {column}, {value}))
            return true;
    return false;
}

} // namespace

bool GetUcetPouzitiMzdy(TdmM &dm, const QString &ucet, QStringList &list)
{
    list.clear();
    const QStringList ucty{QStringLiteral("UcetMD"), QStringLiteral("UcetD")};
    const std::pair<TFTable *, QString> places[] = {{dm.taMParUct, kParametry},
                                                    {dm.taZa2OpSr, QStringLiteral("Opakované srážky")},
                                                    {dm.taMz2Srazky, QStringLiteral("Měsíční srážky")},
                                                    {dm.taZa2OpSloz, QStringLiteral("Opakované složky")},
                                                    {dm.taMz2Davky, QStringLiteral("Jiné dávky")},
                                                    {dm.taMz2Neodpr, QStringLiteral("Nepřítomnost")}};
    for (const auto &[table, caption] : places)
        if (holds(*table, ucty, ucet))
            list << caption;
    return !list.isEmpty();
}

bool GetDruhPouzitiMzdy(TdmM &dm, const QString &druh, QStringList &list)
{
    list.clear();
    if (holds(*dm.taMParUct, {QStringLiteral("Druh")}, druh))
        list << kParametry;
    return !list.isEmpty();
}

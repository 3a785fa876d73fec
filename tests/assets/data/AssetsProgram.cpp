#include "tests/assets/data/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/RegisterAssets.h"

#include "payroll/RegisterPayroll.h"
#include "stock/RegisterStock.h"

#include "ledger/RegisterLedger.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

void AssetsProgram::registerModules()
{
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
    RegisterAssets();
}

void AssetsProgram::unregisterModules()
{
    UnregisterAssets();
    UnregisterPayroll();
    UnregisterStock();
    UnregisterLedger();
}

void AssetsProgram::SetUp()
{
    StockProgram::SetUp();
    RegisterAssets();
}

void AssetsProgram::TearDown()
{
    UnregisterAssets();
}

TdmJ &AssetsProgram::dmJ()
{
    TdmJ *dm = AssetsModule();
    if (!dm)
        throw Exception(QStringLiteral("the asset module is not there"));
    return *dm;
}

TField &f(TDataSet &t, const char *name)
{
    return *t.FieldByName(QLatin1String(name));
}

int rows(TdmJ &dm, TFTable &table, const QString &invCislo)
{
    return dm.dbS()
        ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InvCislo = ?").arg(GetSqlTableName(table)),
                      {invCislo})
        .toInt();
}

QVariant stored(TdmJ &dm, TFTable &table, const QString &invCislo, const char *column)
{
    return dm.dbS()->SelectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE InvCislo = ?").arg(QLatin1String(column), GetSqlTableName(table)),
        {invCislo});
}

void addAsset(TdmJ &dm, const QString &invCislo, const QString &typ)
{
    TFTable &t = *dm.taMajetek;
    t.Append();
    f(t, "InvCislo").SetAsString(invCislo);
    f(t, "Nazev").SetAsString(QStringLiteral("Soustruh ") + invCislo);
    f(t, "Typ").SetAsString(typ);
    f(t, "OdpisovaSkupina").SetAsString(QStringLiteral("2"));
    f(t, "ZpusobDanOdepisovani").SetAsString(typ == u"D" ? QStringLiteral("N") : QStringLiteral("R"));
    f(t, "DatumPorizeni").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    f(t, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2024, 3, 15), QTime()));
    f(t, "DanovaVstupniCena").SetAsFloat(30000);
    f(t, "UcetniVstupniCena").SetAsFloat(30000);
    t.Post();
}

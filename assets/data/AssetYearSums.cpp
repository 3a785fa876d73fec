#include "assets/data/AssetYearSums.h"

#include "assets/DataModJ.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDate>

namespace {

enum class TRows
{
    Applied,
    Planned,
    IncludedInPrice
};

QString condition(TRows rows)
{
    switch (rows) {
    case TRows::Applied:
        return QStringLiteral("DatumUplatneni IS NOT NULL");
    case TRows::Planned:
        return QStringLiteral("DatumUplatneni IS NULL");
    case TRows::IncludedInPrice:
        return QStringLiteral("ZahrnoutDoCeny = ?");
    }
    return {};
}

// The rows of the asset dated in the year and the parameters bound to them.
QString yearRows(TFTable &table, TRows rows, const QString &invCislo, int rok, QVariantList &params)
{
    params = {invCislo, QDate(rok, 1, 1), QDate(rok + 1, 1, 1)};
    if (rows == TRows::IncludedInPrice)
        params << true;
    return QStringLiteral("FROM %1 WHERE InvCislo = ? AND Datum >= ? AND Datum < ? AND %2")
        .arg(GetSqlTableName(table), condition(rows));
}

double sumOf(TdmJ &dm, TFTable &table, TRows rows, const QString &invCislo, int rok, const QString &column)
{
    if (!table.FindField(column) || table.FindField(column)->Calculated())
        throw Exception(QStringLiteral("Tabulka %1 nemá sloupec %2.").arg(table.TableName(), column));
    QVariantList params;
    const QString from = yearRows(table, rows, invCislo, rok, params);
    return dm.dbS()->SelectValue(QStringLiteral("SELECT SUM(%1) ").arg(QuoteIdentifier(column)) + from, params).toDouble();
}

int countOf(TdmJ &dm, TFTable &table, const QString &invCislo, int rok)
{
    QVariantList params;
    const QString from = yearRows(table, TRows::Applied, invCislo, rok, params);
    return dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) ") + from, params).toInt();
}

} // namespace

double SumDanOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column)
{
    return sumOf(dm, *dm.taDanOdpisy, TRows::Applied, invCislo, rok, column);
}

double SumPlanDanOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column)
{
    return sumOf(dm, *dm.taDanOdpisy, TRows::Planned, invCislo, rok, column);
}

double SumUcOdpisyVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column)
{
    return sumOf(dm, *dm.taUcOdpisy, TRows::Applied, invCislo, rok, column);
}

double SumTechZhodVRoce(TdmJ &dm, const QString &invCislo, int rok, const QString &column)
{
    return sumOf(dm, *dm.taTechZhod, TRows::IncludedInPrice, invCislo, rok, column);
}

double CalcMajetekDanOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok)
{
    return SumDanOdpisyVRoce(dm, invCislo, rok, QStringLiteral("Castka"));
}

double CalcMajetekPlanDanOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok)
{
    return SumPlanDanOdpisyVRoce(dm, invCislo, rok, QStringLiteral("Castka"));
}

double CalcMajetekUcOdpisyVRoceCastka(TdmJ &dm, const QString &invCislo, int rok)
{
    return SumUcOdpisyVRoce(dm, invCislo, rok, QStringLiteral("Castka"));
}

double CalcMajetekTechZhodVRoceCastka(TdmJ &dm, const QString &invCislo, int rok)
{
    return SumTechZhodVRoce(dm, invCislo, rok, QStringLiteral("Castka"));
}

int CalcMajetekDanOdpisyVRocePocet(TdmJ &dm, const QString &invCislo, int rok)
{
    return countOf(dm, *dm.taDanOdpisy, invCislo, rok);
}

int CalcMajetekUcOdpisyVRocePocet(TdmJ &dm, const QString &invCislo, int rok)
{
    return countOf(dm, *dm.taUcOdpisy, invCislo, rok);
}

int CalcLeasingDanNaklVRocePocet(TdmJ &dm, const QString &invCislo, int rok)
{
    return countOf(dm, *dm.taDanNakl, invCislo, rok);
}

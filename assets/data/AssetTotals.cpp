#include "assets/data/AssetTotals.h"

#include "assets/DataModJ.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

void RecalcMajetekTotals(TdmJ &dm, const QString &invCislo)
{
    const QString polozky = GetSqlTableName(*dm.taPolozkyMaj);
    const QString techZhod = GetSqlTableName(*dm.taTechZhod);
    const QString danOdpisy = GetSqlTableName(*dm.taDanOdpisy);
    const QString ucOdpisy = GetSqlTableName(*dm.taUcOdpisy);
    const QString sql =
        QStringLiteral("UPDATE %1 SET "
                       "PocRecPolozky = (SELECT COUNT(*) FROM %2 WHERE InvCislo = ?), "
                       "PocRecTechZhod = (SELECT COUNT(*) FROM %3 WHERE InvCislo = ?), "
                       "TechZhodnoceni = (SELECT COALESCE(SUM(Castka), 0) FROM %3 WHERE InvCislo = ? AND "
                       "ZahrnoutDoCeny = ?), "
                       "PocRecDanOdpisy = (SELECT COUNT(*) FROM %4 WHERE InvCislo = ?), "
                       "DanoveOdepsano = (SELECT COALESCE(SUM(Castka), 0) FROM %4 WHERE InvCislo = ? AND "
                       "DatumUplatneni IS NOT NULL), "
                       "RokOdepisovani = 1 + (SELECT COUNT(*) FROM %4 WHERE InvCislo = ? AND DatumUplatneni IS NOT NULL), "
                       "PocRecUcOdpisy = (SELECT COUNT(*) FROM %5 WHERE InvCislo = ?), "
                       "UcetneOdepsano = (SELECT COALESCE(SUM(Castka), 0) FROM %5 WHERE InvCislo = ? AND "
                       "DatumUplatneni IS NOT NULL) "
                       "WHERE InvCislo = ?")
            .arg(GetSqlTableName(*dm.taMajetek), polozky, techZhod, danOdpisy, ucOdpisy);
    dm.dbS()->ExecSQL(sql, {invCislo, invCislo, invCislo, true, invCislo, invCislo, invCislo, invCislo, invCislo,
                            invCislo});
}

void RecalcLeasingTotals(TdmJ &dm, const QString &invCislo)
{
    const QString splatKal = GetSqlTableName(*dm.taSplatKal);
    const QString splatka = QStringLiteral("COALESCE(SUM(COALESCE(Castka, 0) + COALESCE(DPH, 0) + "
                                           "COALESCE(CastkaFinCin, 0) + COALESCE(DPHFinCin, 0)), 0)");
    const QString sql =
        QStringLiteral("UPDATE %1 SET "
                       "PocRecSplatKal = (SELECT COUNT(*) FROM %2 WHERE InvCislo = ?), "
                       "SplatkyCelkem = (SELECT %4 FROM %2 WHERE InvCislo = ?), "
                       "ZauctovanoCelkem = (SELECT %4 FROM %2 WHERE InvCislo = ? AND COALESCE(DokladUct, '') <> ''), "
                       "PrenesenoDoPZCelkem = (SELECT %4 FROM %2 WHERE InvCislo = ? AND COALESCE(DokladPZ, '') <> ''), "
                       "PocRecDanNakl = (SELECT COUNT(*) FROM %3 WHERE InvCislo = ?) "
                       "WHERE InvCislo = ?")
            .arg(GetSqlTableName(*dm.taLeasing), splatKal, GetSqlTableName(*dm.taDanNakl), splatka);
    dm.dbS()->ExecSQL(sql, {invCislo, invCislo, invCislo, invCislo, invCislo, invCislo});
}

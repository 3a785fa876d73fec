#include "office/upkeep/OfficeYearEnd.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"
#include "office/consumption/ConsumptionFigures.h"
#include "office/vehicles/VehicleFigures.h"

#include "ledger/DataModL.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

void UzavritKnihuJizd(TdmK &dm, const QDate &closingDate)
{
    TDatabase &db = *dm.taJizdy->Database();
    const QString jizdy = GetSqlTableName(*dm.taJizdy);
    const QString auta = GetSqlTableName(*dm.taAuta);
    TUnitOfWork unit(db);
    TSqlStatement closed(db, QStringLiteral("SELECT Vozidlo, SUM(Vzdalenost), SUM(PHM) FROM %1 WHERE Datum <= ? "
                                            "GROUP BY Vozidlo")
                                 .arg(jizdy));
    closed.bind(1, closingDate);
    struct TClosed
    {
        QString Vozidlo;
        qint64 Km;
        double Phm;
    };
    QList<TClosed> vehicles;
    while (closed.step())
        vehicles << TClosed{closed.column(0).toString(), closed.columnInt64(1), closed.column(2).toDouble()};
    TSqlStatement carry(db, QStringLiteral("UPDATE %1 SET PocStavKm = COALESCE(PocStavKm, 0) + ?, PocStavNadrze = ? "
                                           "WHERE Vozidlo = ?")
                                .arg(auta));
    for (const TClosed &v : vehicles) {
        carry.bindAll({v.Km, v.Phm, v.Vozidlo});
        carry.exec();
    }
    TSqlStatement drop(db, QStringLiteral("DELETE FROM %1 WHERE Datum <= ?").arg(jizdy));
    drop.bind(1, closingDate);
    drop.exec();
    for (const TClosed &v : vehicles)
        RebuildVehicleFigures(dm, v.Vozidlo);
    unit.Commit();
    ShowRunningFigures(*dm.taAuta);
    ShowRunningFigures(*dm.taJizdy);
}

void UzavritSpotreby(TdmK &dm, const QDate &closingDate)
{
    TDatabase &db = *dm.taSpotreby->Database();
    const QString spotreby = GetSqlTableName(*dm.taSpotreby);
    TUnitOfWork unit(db);
    // the last end states of each type up to the closing day
    TSqlStatement last(db, QStringLiteral("SELECT Spotreba, KonStav, KonStavSnizena FROM %1 WHERE Datum <= ? "
                                          "ORDER BY Spotreba, Datum, Klic")
                               .arg(spotreby));
    last.bind(1, closingDate);
    struct TOpening
    {
        QString Spotreba;
        QVariant KonStav, KonStavSnizena;
    };
    QList<TOpening> openings;
    while (last.step()) {
        const QString spotreba = last.column(0).toString();
        if (openings.isEmpty() || openings.back().Spotreba != spotreba)
            openings << TOpening{spotreba, {}, {}};
        openings.back().KonStav = last.column(1);
        openings.back().KonStavSnizena = last.column(2);
    }
    TSqlStatement drop(db, QStringLiteral("DELETE FROM %1 WHERE Datum <= ?").arg(spotreby));
    drop.bind(1, closingDate);
    drop.exec();
    TdmLsys *lsys = dm.Company().Lsys();
    TSqlStatement open(db, QStringLiteral("INSERT INTO %1 (Spotreba, Datum, Klic, PocStav, KonStav, PocStavSnizena, "
                                          "KonStavSnizena, Sazba, SazbaSnizena, Pausal, Zaloha, Poznamka) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)")
                               .arg(spotreby));
    const QString poznamka = QStringLiteral("Počáteční stav k ") + closingDate.toString(QStringLiteral("d.M.yyyy"));
    for (const TOpening &o : openings) {
        const int klic = lsys ? lsys->KeyGenNext(dm.taSpotreby->TableName())
                              : db.SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM %1").arg(spotreby))
                                    .toInt();
        open.bindAll({o.Spotreba, closingDate.addDays(1), klic, o.KonStav, o.KonStav, o.KonStavSnizena,
                      o.KonStavSnizena, poznamka});
        open.exec();
    }
    for (const TOpening &o : openings)
        RebuildConsumptionType(dm, o.Spotreba);
    unit.Commit();
    ShowRunningFigures(*dm.taTypySP);
    ShowRunningFigures(*dm.taSpotreby);
}

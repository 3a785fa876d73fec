#include "office/upkeep/OfficeUpkeep.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"
#include "office/consumption/ConsumptionFigures.h"
#include "office/consumption/ConsumptionRules.h"
#include "office/vehicles/VehicleFigures.h"
#include "office/vehicles/VehicleLogChecks.h"

#include "ledger/DataModL.h"

#include "data/CheckLists.h"
#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "data/maintenance/TCheckPasses.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

namespace {

QStringList codes(TDatabase &db, const QString &column, const QString &table)
{
    QStringList result;
    TSqlStatement select(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
    while (select.step())
        result << select.column(0).toString();
    return result;
}

struct TOfficeUpkeep
{
    TdmK &dm;
    TCheckPasses passes;
    void total(const QString &text, int count) { passes.Total(count, text); }
    void step() { passes.Step(); }
};

void recalcSpotreby(TOfficeUpkeep &u)
{
    TDatabase &db = *u.dm.taTypySP->Database();
    const QStringList types = codes(db, QStringLiteral("Spotreba"), GetSqlTableName(*u.dm.taTypySP));
    u.total(QStringLiteral("TypySP"), static_cast<int>(types.size()));
    TUnitOfWork unit(db);
    for (const QString &spotreba : types) {
        RebuildConsumptionType(u.dm, spotreba);
        u.step();
    }
    unit.Commit();
}

// Walks the module's table record by record with the master link off, for the record checks that read
// its current record; the link and the position come back afterwards.
void walkRecords(TFTable &t, const std::function<void()> &each)
{
    TDataSource *master = t.MasterSource();
    t.DisableControls();
    t.SetMasterSource(nullptr);
    try {
        for (t.First(); !t.Eof(); t.Next())
            each();
    } catch (...) {
        t.SetMasterSource(master);
        t.EnableControls();
        throw;
    }
    t.SetMasterSource(master);
    t.EnableControls();
}

QString dateText(const TFTable &t)
{
    return t.FieldByName(QStringLiteral("Datum"))->AsDateTime().date().toString(QStringLiteral("d.M.yyyy"));
}

void checkSpotreby(TOfficeUpkeep &u, TCheckPassLists &lists)
{
    TFTable &t = *u.dm.taSpotreby;
    u.total(QString(), SqlRecordCount(t));
    walkRecords(t, [&] {
        TCheckList errors;
        CheckSpotrebyErrors(u.dm, errors, nullptr);
        const QString prefix =
            t.FieldByName(QStringLiteral("Spotreba"))->AsString() + u' ' + dateText(t) + QStringLiteral(":");
        for (const TCheckEntry &e : errors)
            lists.Errors << prefix + e.Text;
        u.step();
    });
}

void checkJizdy(TOfficeUpkeep &u, TCheckPassLists &lists)
{
    TFTable &t = *u.dm.taJizdy;
    u.total(QString(), SqlRecordCount(t));
    walkRecords(t, [&] {
        TCheckList errors, warnings;
        if (!CheckJizdyErrors(u.dm, errors, nullptr))
            CheckJizdyWarnings(u.dm, u.dm.Ledger(), warnings, nullptr);
        const QString prefix = QStringLiteral("Jízda vozidla: ") + t.FieldByName(QStringLiteral("Vozidlo"))->AsString() +
                               QStringLiteral(" ze dne: ") + dateText(t) + QStringLiteral(": ");
        for (const TCheckEntry &e : errors)
            lists.Errors << prefix + e.Text;
        for (const TCheckEntry &w : warnings)
            lists.Warnings << prefix + w.Text;
        u.step();
    });
}

void checkTskpNotes(TOfficeUpkeep &u)
{
    TFTable &t = *u.dm.taTskp;
    TdmLsys *lsys = u.dm.Company().Lsys();
    u.total(QString(), SqlRecordCount(t));
    if (!lsys)
        return;
    walkRecords(t, [&] {
        t.Edit();
        lsys->CheckMemoKey(*t.FieldByName(QStringLiteral("PoznKlic")), true);
        lsys->CheckMemoKey(*t.FieldByName(QStringLiteral("PoznamkaKlic")), true);
        t.Post();
        u.step();
    });
}

} // namespace

void RecalcKnihaJizd(TdmK &dm)
{
    TDatabase &db = *dm.taJizdy->Database();
    const QString jizdy = GetSqlTableName(*dm.taJizdy);
    TdmLsys *lsys = dm.Company().Lsys();
    TUnitOfWork unit(db);
    TSqlStatement trips(db, QStringLiteral("SELECT t.Vozidlo, t.Klic, t.Vzdalenost, COALESCE(a.PocStavKm, 0) FROM %1 t "
                                           "JOIN %2 a ON a.Vozidlo = t.Vozidlo "
                                           "ORDER BY t.Vozidlo, t.Datum, t.CasOdjezdu, t.Klic")
                                .arg(jizdy, GetSqlTableName(*dm.taAuta)));
    struct TTrip
    {
        QString Vozidlo;
        qint64 Klic, Vzdalenost, Start;
    };
    QList<TTrip> chain;
    while (trips.step())
        chain << TTrip{trips.column(0).toString(), trips.columnInt64(1), trips.columnInt64(2), trips.columnInt64(3)};
    TSqlStatement write(db, QStringLiteral("UPDATE %1 SET PocStavTachometru = ?, KonStavTachometru = ?, Klic = ? "
                                           "WHERE Vozidlo = ? AND Klic = ?")
                                .arg(jizdy));
    QString vozidlo;
    qint64 odometer = 0;
    QStringList vehicles;
    for (const TTrip &trip : chain) {
        if (trip.Vozidlo != vozidlo) {
            vozidlo = trip.Vozidlo;
            odometer = trip.Start;
            vehicles << vozidlo;
        }
        const qint64 arrival = odometer + trip.Vzdalenost;
        // new keys come after every key in use, so the renumbering never meets a key still to be moved
        const qint64 klic = lsys ? lsys->KeyGenNext(dm.taJizdy->TableName()) : trip.Klic;
        write.bindAll({odometer, arrival, klic, trip.Vozidlo, trip.Klic});
        write.exec();
        odometer = arrival;
    }
    const QStringList all = codes(db, QStringLiteral("Vozidlo"), GetSqlTableName(*dm.taAuta));
    for (const QString &v : all)
        RebuildVehicleFigures(dm, v);
    unit.Commit();
    ShowRunningFigures(*dm.taAuta);
    ShowRunningFigures(*dm.taJizdy);
}

void RunOfficeUpkeep(TdmK &dm, TUdrzbaItem &item, bool checkRecords)
{
    TOfficeUpkeep u{dm, TCheckPasses(item)};
    const auto run = [&] {
        if (!u.passes.Pass(QStringLiteral("Inicializace údržby kanceláře"), [&](TCheckPassLists &) {
                u.total(QString(), 1);
                u.step();
            }))
            return;
        // the rebuilds below replace the figures in one unit each, so nothing is emptied beforehand
        if (!u.passes.Pass(QStringLiteral("Inicializace tabulek knihy spotřeby"), [&](TCheckPassLists &) {
                u.total(QStringLiteral("TypySP"), 1);
                u.step();
            }))
            return;
        if (!u.passes.Pass(QStringLiteral("Inicializace tabulek knihy jízd"), [&](TCheckPassLists &) {
                u.total(QStringLiteral("Auta"), 1);
                u.step();
            }))
            return;
        if (!u.passes.Pass(QStringLiteral("Přepočet spotřeb"), [&](TCheckPassLists &) { recalcSpotreby(u); }))
            return;
        if (checkRecords &&
            !u.passes.Pass(QStringLiteral("Kontrola spotřeb"), [&](TCheckPassLists &lists) { checkSpotreby(u, lists); }))
            return;
        if (!u.passes.Pass(QStringLiteral("Přepočet knihy jízd"), [&](TCheckPassLists &) {
                u.total(QStringLiteral("Auta"), 1);
                RecalcKnihaJizd(dm);
                u.step();
            }))
            return;
        if (checkRecords &&
            !u.passes.Pass(QStringLiteral("Kontrola knihy jízd"), [&](TCheckPassLists &lists) { checkJizdy(u, lists); }))
            return;
        u.passes.Pass(QStringLiteral("Tiskopisy"), [&](TCheckPassLists &) { checkTskpNotes(u); });
    };
    run();
    u.passes.Pass(QStringLiteral("Ukončení údržby kanceláře"), [&](TCheckPassLists &) {
        u.total(QString(), 1);
        u.step();
    });
}

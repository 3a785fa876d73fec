/*
 * Runs the program with the asset module for tests, both in the test process and in child
 * processes. The fixture registers assets on top of what the stock program sets up; the free
 * helpers write an asset through the module's table but read results back by SQL. Two functions
 * are bodies of child tests: one repeats a piece of work between start and end marks until it is
 * killed, the other holds one row in edit until its parent sends a command.
 */
#include "tests/support/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/RegisterAssets.h"

#include "assets/forms/AssetsModule.h"
#include "payroll/RegisterPayroll.h"
#include "stock/RegisterStock.h"

#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedMessages.h"

#include <cstdio>

// Assets come last here and go first in unregisterModules, which undoes the calls in reverse; a
// module added to one list needs its mirrored place in the other.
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
    // Only the table's name is used, so the count leaves the dataset's cursor and edit state
    // alone. The name goes into the SQL text, while the asset's number is bound as a parameter.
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
    // The tax method follows the type: D gets N, while the default H, like other types, gets R.
    f(t, "ZpusobDanOdepisovani").SetAsString(typ == u"D" ? QStringLiteral("N") : QStringLiteral("R"));
    f(t, "DatumPorizeni").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime()));
    f(t, "DatumZarazeni").SetAsDateTime(QDateTime(QDate(2024, 3, 15), QTime()));
    f(t, "DanovaVstupniCena").SetAsFloat(30000);
    f(t, "UcetniVstupniCena").SetAsFloat(30000);
    t.Post();
}

void RunAssetPassesUntilKilled(const QString &root, int firma, const std::function<std::function<void()>(TdmJ &)> &prepare)
{
    // on a server, the data root's data are where the parent put them
    if (const QString server = TDatabase::ServerOf(root); !server.isEmpty())
        TDatabase::SetServer(root, server);
    ScriptedMessages scripted;
    // the station killed before this one left its crash mark: start without the data check
    scripted.Answer(IDNO);
    AssetsProgram::registerModules();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        QString error;
        TdmJ *dm = TryOpenFirmaById(firma, error, false) ? AssetsModule() : nullptr;
        if (!dm) {
            std::printf("failed %s\n", error.toUtf8().constData());
            std::fflush(stdout);
            return false;
        }
        dm->SetConfirmUsr(false, false);
        const std::function<void()> pass = prepare(*dm);
        // Flushed at once, as a killed process loses what its output buffer still holds. The line
        // has no child prefix, so the parent must look for the bare word.
        std::printf("running\n");
        std::fflush(stdout);
        for (;;) {
            ChildProcess::passStarts();
            pass();
            ChildProcess::passEnds();
        }
        return false;
    };
    RunProgram(root, {QStringLiteral("tovrel"), root}, true, hooks);
}

void ServeAssetEditingStation(const QString &root, const QString &folder, const QString &table, const QString &invCislo,
                              const QString &user)
{
    if (const QString server = TDatabase::ServerOf(root); !server.isEmpty())
        TDatabase::SetServer(root, server);
    TDatabase db(folder, TDatabase::OpenMode::Existing);
    db.SetUserName(user);
    TTable rows(&db);
    rows.SetTableName(table);
    rows.Open();
    rows.Locate(QStringLiteral("InvCislo"), invCislo);
    // The edit begins before serve announces READY, so a parent that has seen READY finds the row
    // already being edited.
    rows.Edit();
    ChildProcess::serve([&](const QStringList &) {
        rows.Cancel();
        ChildProcess::reply("released");
    });
}

#include "tests/assets/data/AssetsProgram.h"

#include "assets/DataModJ.h"
#include "assets/RegisterAssets.h"

#include "payroll/RegisterPayroll.h"

#include "ledger/RegisterLedger.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "platform/sys/Exception.h"
#include "tests/support/CompanyImage.h"
#include "tests/support/ScriptedMessages.h"

namespace {

int makeCompany(const char *typ)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(QStringLiteral("Majetek"), QStringLiteral("Majetek s.r.o."), true,
                                    QStringLiteral("MAJETEK"), QString::fromLatin1(typ), QDate(2026, 1, 1), false,
                                    false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}

} // namespace

void AssetsProgram::registerModules()
{
    RegisterLedger();
    RegisterPayroll();
    RegisterAssets();
}

void AssetsProgram::unregisterModules()
{
    UnregisterAssets();
    UnregisterPayroll();
    UnregisterLedger();
}

TdmJ &AssetsProgram::dmJ()
{
    TdmJ *dm = AssetsModule();
    if (!dm)
        throw Exception(QStringLiteral("the asset module is not there"));
    return *dm;
}

void AssetsProgram::reopenCompany()
{
    CloseFirma();
    QString error;
    ASSERT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
}

void AssetsProgram::inCompany(const char *typ, const std::function<void()> &body)
{
    const CompanyImage &image =
        CompanyImage::Of(QStringLiteral("assets ") + QLatin1String(typ), [typ](const QString &imageRoot) {
            ScriptedMessages quiet;
            registerModules();
            int id = 0;
            TStartUpHooks hooks;
            hooks.BeforeMessageLoop = [&] {
                id = makeCompany(typ);
                return false;
            };
            EXPECT_EQ(RunProgram(imageRoot, {QStringLiteral("tovrel"), imageRoot}, true, hooks), 0);
            unregisterModules();
            return id;
        });
    image.CopyInto(programRoot, root.path());
    ScriptedMessages scripted;
    messages = &scripted;
    registerModules();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        firmaId = image.FirmaId();
        QString error;
        EXPECT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
        try {
            body();
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        CloseFirma();
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    unregisterModules();
    messages = nullptr;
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

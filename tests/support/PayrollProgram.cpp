#include "tests/support/PayrollProgram.h"

#include "payroll/DataModM.h"
#include "payroll/RegisterPayroll.h"

#include "ledger/RegisterLedger.h"
#include "payroll/forms/PayrollModule.h"
#include "stock/RegisterStock.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CompanyImage.h"
#include "tests/support/ScriptedMessages.h"

#include <cstdio>

namespace {

void registerPayrollModules()
{
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
}

void unregisterPayrollModules()
{
    UnregisterPayroll();
    UnregisterStock();
    UnregisterLedger();
}

int makePayrollCompany(const char *typ)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(QStringLiteral("Mzdárna"), QStringLiteral("Mzdárna s.r.o."), true,
                                    QStringLiteral("MZDARNA"), QString::fromLatin1(typ), QDate(2026, 1, 1), false,
                                    false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}

} // namespace

void PayrollProgram::registerModules()
{
    registerPayrollModules();
}

void PayrollProgram::unregisterModules()
{
    unregisterPayrollModules();
}

TdmM &PayrollProgram::dmM()
{
    TdmM *dm = PayrollModule();
    if (!dm)
        throw Exception(QStringLiteral("the payroll module is not there"));
    return *dm;
}

void PayrollProgram::reopenCompany()
{
    CloseFirma();
    QString error;
    ASSERT_TRUE(TryOpenFirmaById(firmaId, error, true)) << error.toStdString();
}

void PayrollProgram::inCompany(const char *typ, const std::function<void()> &body)
{
    const CompanyImage &image =
        CompanyImage::Of(QStringLiteral("payroll ") + QLatin1String(typ), [typ](const QString &imageRoot) {
            ScriptedMessages quiet;
            registerPayrollModules();
            int id = 0;
            TStartUpHooks hooks;
            hooks.BeforeMessageLoop = [&] {
                id = CompanyImage::OpenedOnce(makePayrollCompany(typ));
                return false;
            };
            EXPECT_EQ(RunProgram(imageRoot, {QStringLiteral("tovrel"), imageRoot}, true, hooks), 0);
            unregisterPayrollModules();
            return id;
        });
    image.CopyInto(programRoot, root.path());
    ScriptedMessages scripted;
    messages = &scripted;
    registerPayrollModules();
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
    unregisterPayrollModules();
    messages = nullptr;
}

void PayrollProgram::insert(TdmM &dm, TFTable &table, const QString &columns, const QVariantList &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    dm.dbS()->ExecSQL(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(GetSqlTableName(table), columns, marks.join(u',')),
        values);
}

void RunPayrollPassesUntilKilled(const QString &root, int firma,
                                 const std::function<std::function<void()>(TdmM &)> &prepare)
{
    ScriptedMessages scripted;
    // the station killed before this one left its crash mark: start without the data check
    scripted.Answer(IDNO);
    registerPayrollModules();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        QString error;
        TdmM *dm = TryOpenFirmaById(firma, error, false) ? PayrollModule() : nullptr;
        if (!dm) {
            std::printf("failed %s\n", error.toUtf8().constData());
            std::fflush(stdout);
            return false;
        }
        const std::function<void()> pass = prepare(*dm);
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

#include "tests/support/StockProgram.h"

#include "ledger/DataModL.h"
#include "ledger/RegisterLedger.h"
#include "stock/DataModS.h"
#include "payroll/RegisterPayroll.h"
#include "stock/RegisterStock.h"

#include "app/FirmaSwitch.h"
#include "app/StartUp.h"
#include "app/company/FirmaPruvServices.h"
#include "data/DataModG.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirmy.h"
#include "data/company/TypOrganizace.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "stock/forms/StockModule.h"
#include "tests/support/CompanyImage.h"
#include "tests/support/ScriptedMessages.h"

int StockProgram::newCompany(const QString &name, const char *typ)
{
    // An unknown kind would make the company from the household's templates, without VAT types or accounts.
    const QString kind = QString::fromLatin1(typ);
    EXPECT_TRUE(IsTypPU(kind) || IsTypJU(kind) || kind == u"H") << "unknown kind of books " << typ;
    TBoFirmy list(&DbFirmy(), &DbFirma());
    QString error;
    const int id = list.CreateFirma(name, name + QStringLiteral(" s.r.o."), true, name.toUpper().left(8),
                                    kind, QDate(2026, 1, 1), false, false, error);
    EXPECT_GT(id, 0) << error.toStdString();
    return id;
}

void StockProgram::openCompany(int id)
{
    QString error;
    ASSERT_TRUE(TryOpenFirmaById(id, error, true)) << error.toStdString();
}

TdmS &StockProgram::dmS()
{
    TdmS *dm = StockModule();
    if (!dm)
        throw Exception(QStringLiteral("the stock module is not there"));
    return *dm;
}

TdmL &StockProgram::dmL()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dm)
        throw Exception(QStringLiteral("the ledger module is not there"));
    return *dm;
}

void StockProgram::withoutPostingKinds()
{
    QStringList columns;
    for (const char *set : {"VFDruh", "PFDruh"})
        for (const char *typ : {"Z", "M", "V", "P", "O", "L", "S", "N", "X", "Zaokr"})
            columns << QStringLiteral("%1%2 = NULL").arg(QLatin1String(set), QLatin1String(typ));
    dmS().dbS()->ExecSQL(QStringLiteral("UPDATE SPARAMSKL SET %1").arg(columns.join(QStringLiteral(", "))));
    dmS().taSklPar->Refresh();
}

void StockProgram::inCompany(const char *typ, const std::function<void()> &body)
{
    // The first company of a root is a copy of one made once per program; another in the same root is
    // made as the wizard makes it.
    int copied = 0;
    if (!programRun) {
        const CompanyImage &image =
            CompanyImage::Of(QStringLiteral("stock ") + QLatin1String(typ), [this, typ](const QString &imageRoot) {
                ScriptedMessages quiet;
                // the modules of the cases' program, whose first opening makes their generators
                RegisterLedger();
                RegisterStock();
                RegisterPayroll();
                int id = 0;
                TStartUpHooks hooks;
                hooks.BeforeMessageLoop = [&] {
                    id = CompanyImage::OpenedOnce(newCompany(QStringLiteral("Pekárna"), typ));
                    return false;
                };
                EXPECT_EQ(RunProgram(imageRoot, {QStringLiteral("tovrel"), imageRoot}, true, hooks), 0);
                UnregisterPayroll();
                UnregisterStock();
                UnregisterLedger();
                return id;
            });
        image.CopyInto(programRoot, root.path());
        copied = image.FirmaId();
    }
    programRun = true;
    ScriptedMessages scripted;
    messages = &scripted;
    // as in the program: payroll answers for its codes when a ledger list deletes one
    RegisterLedger();
    RegisterStock();
    RegisterPayroll();
    TStartUpHooks hooks;
    hooks.BeforeMessageLoop = [&] {
        firmaId = copied ? copied : newCompany(QStringLiteral("Pekárna"), typ);
        openCompany(firmaId);
        TFirmaPruvServices::SetNovaFirmaDefaults();
        try {
            body();
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        CloseFirma();
        return false;
    };
    EXPECT_EQ(RunProgram(root.path(), {QStringLiteral("tovrel"), root.path()}, true, hooks), 0);
    UnregisterPayroll();
    UnregisterStock();
    UnregisterLedger();
    messages = nullptr;
}

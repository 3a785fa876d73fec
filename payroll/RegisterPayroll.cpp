#include "payroll/RegisterPayroll.h"

#include "payroll/DataModM.h"
#include "payroll/WhereUsedInPayroll.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/forms/PayrollModule.h"
#include "payroll/settings/TfmMFirmaUctMz.h"
#include "payroll/settings/TfmMFirmaZprMz.h"

#include "ledger/WhereUsed.h"
#include "ledger/settings/FirmaPages.h"

#include "app/DataModuleFactories.h"
#include "platform/sys/Exception.h"

namespace {

template <class Page>
void registerPage(const char *className)
{
    FirmaPageFactories().Register(QString::fromLatin1(className),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<Page>()); });
}

const char *const Pages[] = {"TfmMFirmaZprMz", "TfmMFirmaUctMzZa", "TfmMFirmaUctMzSp", "TfmMFirmaUctPZ"};

TdmM &payrollModule()
{
    TdmM *dm = PayrollModule();
    if (!dm || !dm->dbS())
        throw Exception(QStringLiteral("Vnitřní chyba programu: mzdový datový modul není připojen k datům firmy."));
    return *dm;
}

// The ledger's where-used slots of payroll: the lists over the open company's payroll module.
void registerWhereUsed()
{
    RegisterWhereUsedLookup(QStringLiteral("CollectUcetUseM"), [](const QString &code, QStringList &list) {
        return GetUcetPouzitiMzdy(payrollModule(), code, list);
    });
    RegisterWhereUsedLookup(QStringLiteral("CollectDruhUseM"), [](const QString &code, QStringList &list) {
        return GetDruhPouzitiMzdy(payrollModule(), code, list);
    });
}

void unregisterWhereUsed()
{
    for (const char *slot : {"CollectUcetUseM", "CollectDruhUseM"})
        UnregisterWhereUsedLookup(QString::fromLatin1(slot));
}

} // namespace

void RegisterPayroll()
{
    SetDataModuleFactory(TCompanyModule::M,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmM>(context); });
    registerPage<TfmMFirmaZprMz>("TfmMFirmaZprMz");
    registerPage<TfmMFirmaUctMzZa>("TfmMFirmaUctMzZa");
    registerPage<TfmMFirmaUctMzSp>("TfmMFirmaUctMzSp");
    registerPage<TfmMFirmaUctPZ>("TfmMFirmaUctPZ");
    registerWhereUsed();
    RegisterPayrollForms();
}

void UnregisterPayroll()
{
    SetDataModuleFactory(TCompanyModule::M, {});
    for (const char *page : Pages)
        FirmaPageFactories().Unregister(QString::fromLatin1(page));
    unregisterWhereUsed();
    UnregisterPayrollForms();
}

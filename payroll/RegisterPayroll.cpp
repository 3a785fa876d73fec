#include "payroll/RegisterPayroll.h"

#include "payroll/DataModM.h"
#include "payroll/WhereUsedInPayroll.h"
#include "payroll/forms/PayrollForms.h"
#include "payroll/settings/TfmMFirmaUctMz.h"
#include "payroll/settings/TfmMFirmaZprMz.h"

#include "ledger/settings/FirmaPages.h"

#include "app/DataModuleFactories.h"

namespace {

template <class Page>
void registerPage(const char *className)
{
    FirmaPageFactories().Register(QString::fromLatin1(className),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<Page>()); });
}

const char *const Pages[] = {"TfmMFirmaZprMz", "TfmMFirmaUctMzZa", "TfmMFirmaUctMzSp", "TfmMFirmaUctPZ"};

} // namespace

void RegisterPayroll()
{
    SetDataModuleFactory(TCompanyModule::M,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmM>(context); });
    registerPage<TfmMFirmaZprMz>("TfmMFirmaZprMz");
    registerPage<TfmMFirmaUctMzZa>("TfmMFirmaUctMzZa");
    registerPage<TfmMFirmaUctMzSp>("TfmMFirmaUctMzSp");
    registerPage<TfmMFirmaUctPZ>("TfmMFirmaUctPZ");
    RegisterWhereUsedInPayroll();
    RegisterPayrollForms();
}

void UnregisterPayroll()
{
    SetDataModuleFactory(TCompanyModule::M, {});
    for (const char *page : Pages)
        FirmaPageFactories().Unregister(QString::fromLatin1(page));
    UnregisterWhereUsedInPayroll();
    UnregisterPayrollForms();
}

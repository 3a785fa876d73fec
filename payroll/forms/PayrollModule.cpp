/*
 * Finds the payroll module of the open company, null while the global data module does not exist.
 */
#include "payroll/forms/PayrollModule.h"

#include "data/DataModG.h"
#include "payroll/DataModM.h"

TdmM *PayrollModule()
{
    return DmGExists() ? dynamic_cast<TdmM *>(dmG().CompanyModule(TCompanyModule::M)) : nullptr;
}

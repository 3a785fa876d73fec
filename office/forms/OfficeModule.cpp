/*
 * Gives the company's K module, or null without the data module.
 */
#include "office/forms/OfficeModule.h"

#include "data/DataModG.h"
#include "office/DataModK.h"

TdmK *OfficeModule()
{
    return DmGExists() ? dynamic_cast<TdmK *>(dmG().CompanyModule(TCompanyModule::K)) : nullptr;
}

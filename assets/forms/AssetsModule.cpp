/*
 * Gives the asset windows the company's J module, or null when dmG does not exist or the module is
 * no TdmJ.
 */
#include "assets/forms/AssetsModule.h"

#include "data/DataModG.h"
#include "assets/DataModJ.h"

TdmJ *AssetsModule()
{
    return DmGExists() ? dynamic_cast<TdmJ *>(dmG().CompanyModule(TCompanyModule::J)) : nullptr;
}

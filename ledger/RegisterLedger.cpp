#include "ledger/RegisterLedger.h"

#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/settings/RegisterFirmaNastaveni.h"

#include "app/DataModuleFactories.h"
#include "app/calculator/FirmaDphSettings.h"
#include "data/DataModG.h"

namespace {

TFirmaDph readFirmaDph()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    return dm ? FirmaDphOf(*dm) : TFirmaDph();
}

} // namespace

void RegisterLedger()
{
    SetDataModuleFactory(TCompanyModule::L,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmL>(context); });
    SetFirmaDphReader(readFirmaDph);
    RegisterFirmaNastaveni();
}

void UnregisterLedger()
{
    SetDataModuleFactory(TCompanyModule::L, {});
    SetFirmaDphReader({});
    UnregisterFirmaNastaveni();
}

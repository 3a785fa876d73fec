#include "ledger/RegisterLedger.h"

#include "ledger/DataModL.h"
#include "ledger/NovaFirmaDefaults.h"
#include "ledger/RecordChecks.h"

#include "app/DataModuleFactories.h"
#include "app/company/FirmaPruvServices.h"
#include "app/calculator/FirmaDphSettings.h"
#include "data/DataModG.h"
#include "platform/sys/Exception.h"

namespace {

TFirmaDph readFirmaDph()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    return dm ? FirmaDphOf(*dm) : TFirmaDph();
}

void setNovaFirmaDefaults()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dm)
        throw Exception(QStringLiteral("Údaje firmy nelze nastavit: účetní data nejsou připojena."));
    SetNovaFirmaDefaults(*dm);
}

} // namespace

void RegisterLedger()
{
    SetDataModuleFactory(TCompanyModule::L,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmL>(context); });
    SetFirmaDphReader(readFirmaDph);
    TFirmaPruvServices::SetNovaFirmaDefaults = setNovaFirmaDefaults;
}

void UnregisterLedger()
{
    SetDataModuleFactory(TCompanyModule::L, {});
    SetFirmaDphReader({});
    TFirmaPruvServices::SetNovaFirmaDefaults.Reset();
}

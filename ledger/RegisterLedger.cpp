/*
 * Connects the ledger to the rest of the program by handing over factories, callbacks and forms.
 * RegisterLedger installs them and UnregisterLedger takes the same set back. The callbacks hold no
 * module: each asks dmG() for the company's current one when it is called, so registration can
 * come before any company is open.
 */
#include "ledger/RegisterLedger.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/RecordChecks.h"
#include "ledger/WhereUsedCollectors.h"
#include "ledger/codelists/FirmaRules.h"
#include "ledger/forms/CodeListForms.h"
#include "ledger/forms/TfmDPHPruv.h"
#include "ledger/forms/LedgerForms.h"
#include "ledger/settings/RegisterFirmaNastaveni.h"

#include "app/DataModuleFactories.h"
#include "app/calculator/FirmaDphSettings.h"
#include "app/company/FirmaPruvServices.h"
#include "data/DataModG.h"
#include "platform/sys/Exception.h"

namespace {

TFirmaDph readFirmaDph()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    // Without a ledger module the reader gives default settings instead of throwing, unlike the
    // other callbacks here.
    return dm ? dm->FirmaDph() : TFirmaDph();
}

void setNovaFirmaDefaults()
{
    auto *dm = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dm)
        throw Exception(QStringLiteral("Údaje firmy nelze nastavit: účetní data nejsou připojena."));
    SetNovaFirmaDefaults(*dm);
}

// The accounting module works on the ledger module of the same company, made before it.
std::unique_ptr<TdmAbs> makeDmC(const TDataModuleContext &context)
{
    // TdmC is built on a reference to this module, so the L module must exist first and outlive
    // it.
    auto *dmL = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dmL)
        throw Exception(QStringLiteral("Vnitřní chyba programu: účetní datový modul potřebuje datový modul "
                                       "číselníků, který nebyl vytvořen."));
    return std::make_unique<TdmC>(context, *dmL);
}

} // namespace

void RegisterLedger()
{
    SetDataModuleFactory(TCompanyModule::L,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmL>(context); });
    SetDataModuleFactory(TCompanyModule::C, makeDmC);
    SetFirmaDphReader(readFirmaDph);
    RegisterCodeListForms();
    RegisterFirmaNastaveni();
    TFirmaPruvServices::SetNovaFirmaDefaults = setNovaFirmaDefaults;
    RegisterWhereUsedCollectors([]() -> TdmC & {
        // Looked up on each call, because a reference kept from registration would not follow a
        // change of company.
        auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
        if (!dm)
            throw Exception(QStringLiteral("Vnitřní chyba programu: účetní datový modul nebyl vytvořen."));
        return *dm;
    });
    RegisterLedgerForms();
    RegisterDPHPruv();
}

void UnregisterLedger()
{
    // An empty function takes the place of each factory, so none of the ledger's code stays
    // reachable through it.
    SetDataModuleFactory(TCompanyModule::L, {});
    SetDataModuleFactory(TCompanyModule::C, {});
    SetFirmaDphReader({});
    UnregisterCodeListForms();
    UnregisterFirmaNastaveni();
    TFirmaPruvServices::SetNovaFirmaDefaults.Reset();
    UnregisterWhereUsedCollectors();
    UnregisterLedgerForms();
    UnregisterDPHPruv();
}

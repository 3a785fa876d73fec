#include "stock/RegisterStock.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/RegisterStockLookups.h"
#include "stock/forms/StockForms.h"
#include "stock/forms/StockModule.h"
#include "stock/inventory/TfmSInvAsk.h"
#include "stock/invoices/forms/InvoiceForms.h"
#include "stock/settings/TfmLFirmaFakturyUct.h"
#include "stock/settings/TfmLFirmaSklady.h"
#include "stock/settings/TfmLFirmaSkladyInv.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/PostingService.h"
#include "ledger/settings/FirmaPages.h"

#include "app/DataModuleFactories.h"
#include "app/MenuStates.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

namespace {

template <class Page>
void registerPage(const char *className)
{
    FirmaPageFactories().Register(QString::fromLatin1(className),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<Page>()); });
}

const char *const Pages[] = {"TfmLFirmaNakupUct", "TfmLFirmaProdejUct", "TfmLFirmaSklady", "TfmLFirmaSkladyInv"};

QVariant readEObchod()
{
    const TdmS *dm = StockModule();
    const TField *field = dm && dm->taSklPar->Active() ? dm->taSklPar->FindField(QStringLiteral("EObchod")) : nullptr;
    return field && field->AsBoolean();
}

// The stock module reads the company and the partners from the ledger module of the same company,
// made before it.
std::unique_ptr<TdmAbs> makeDmS(const TDataModuleContext &context)
{
    auto *dmL = dynamic_cast<TdmL *>(dmG().CompanyModule(TCompanyModule::L));
    if (!dmL)
        throw Exception(QStringLiteral("Vnitřní chyba programu: skladový datový modul potřebuje datový modul "
                                       "číselníků, který nebyl vytvořen."));
    auto dm = std::make_unique<TdmS>(context, *dmL);
    dm->AccountingPosting = []() -> TPostingService * {
        auto *dmC = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
        return dmC ? &dmC->Posting() : nullptr;
    };
    return dm;
}

} // namespace

void RegisterStock()
{
    SetDataModuleFactory(TCompanyModule::S, makeDmS);
    registerPage<TfmLFirmaNakupUct>("TfmLFirmaNakupUct");
    registerPage<TfmLFirmaProdejUct>("TfmLFirmaProdejUct");
    registerPage<TfmLFirmaSklady>("TfmLFirmaSklady");
    registerPage<TfmLFirmaSkladyInv>("TfmLFirmaSkladyInv");
    MenuSettingReaders().Register(QStringLiteral("MetodaSkladu"), [] { return QVariant(GetMetodaSkladu()); });
    MenuSettingReaders().Register(QStringLiteral("EObchod"), readEObchod);
    RegisterStockLookups();
    RegisterInvoiceForms();
    RegisterStockForms();
    RegisterInventoryDialog();
}

void UnregisterStock()
{
    SetDataModuleFactory(TCompanyModule::S, {});
    for (const char *page : Pages)
        FirmaPageFactories().Unregister(QString::fromLatin1(page));
    MenuSettingReaders().Unregister(QStringLiteral("MetodaSkladu"));
    MenuSettingReaders().Unregister(QStringLiteral("EObchod"));
    UnregisterStockLookups();
    UnregisterInvoiceForms();
    UnregisterInventoryDialog();
    UnregisterStockForms();
}

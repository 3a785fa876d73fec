#include "stock/RegisterStock.h"

#include "stock/DataModS.h"
#include "stock/settings/TfmLFirmaFakturyUct.h"
#include "stock/settings/TfmLFirmaSklady.h"
#include "stock/settings/TfmLFirmaSkladyInv.h"

#include "ledger/settings/FirmaPages.h"

#include "app/DataModuleFactories.h"
#include "app/MenuStates.h"
#include "lib/datasets/FDBTable.h"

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

} // namespace

void RegisterStock()
{
    SetDataModuleFactory(TCompanyModule::S,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmS>(context); });
    registerPage<TfmLFirmaNakupUct>("TfmLFirmaNakupUct");
    registerPage<TfmLFirmaProdejUct>("TfmLFirmaProdejUct");
    registerPage<TfmLFirmaSklady>("TfmLFirmaSklady");
    registerPage<TfmLFirmaSkladyInv>("TfmLFirmaSkladyInv");
    MenuSettingReaders().Register(QStringLiteral("MetodaSkladu"), [] { return QVariant(GetMetodaSkladu()); });
    MenuSettingReaders().Register(QStringLiteral("EObchod"), readEObchod);
}

void UnregisterStock()
{
    SetDataModuleFactory(TCompanyModule::S, {});
    for (const char *page : Pages)
        FirmaPageFactories().Unregister(QString::fromLatin1(page));
    MenuSettingReaders().Unregister(QStringLiteral("MetodaSkladu"));
    MenuSettingReaders().Unregister(QStringLiteral("EObchod"));
}

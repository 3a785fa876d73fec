#include "assets/RegisterAssets.h"

#include "assets/DataModJ.h"
#include "assets/forms/AssetForms.h"
#include "assets/settings/TfmJParametry.h"

#include "ledger/settings/FirmaPages.h"

#include "app/DataModuleFactories.h"

void RegisterAssets()
{
    SetDataModuleFactory(TCompanyModule::J,
                         [](const TDataModuleContext &context) { return std::make_unique<TdmJ>(context); });
    FirmaPageFactories().Register(QStringLiteral("TfmJParametry"),
                                  [] { return FormPtr<TfmFirmaAbsPage>(TForm::Create<TfmJParametry>()); });
    RegisterAssetForms();
}

void UnregisterAssets()
{
    UnregisterAssetForms();
    SetDataModuleFactory(TCompanyModule::J, {});
    FirmaPageFactories().Unregister(QStringLiteral("TfmJParametry"));
}

#include "app/DataModuleFactories.h"

#include "platform/sys/Registry.h"

namespace {

TRegistry<TCompanyModule, TDataModuleFactory> &Factories()
{
    static TRegistry<TCompanyModule, TDataModuleFactory> factories("DataModuleFactories");
    return factories;
}

} // namespace

void SetDataModuleFactory(TCompanyModule which, TDataModuleFactory factory)
{
    Factories().Register(which, std::move(factory));
}

bool IsDataModuleRegistered(TCompanyModule which)
{
    return Factories().Contains(which);
}

std::unique_ptr<TdmAbs> MakeDataModule(TCompanyModule which, const TDataModuleContext &context)
{
    return Factories().Get(which)(context);
}

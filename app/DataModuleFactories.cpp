#include "app/DataModuleFactories.h"

#include <array>

namespace {

std::array<TDataModuleFactory, CompanyModuleCount> &Factories()
{
    static std::array<TDataModuleFactory, CompanyModuleCount> factories;
    return factories;
}

} // namespace

void SetDataModuleFactory(TCompanyModule which, TDataModuleFactory factory)
{
    Factories()[static_cast<size_t>(which)] = std::move(factory);
}

const TDataModuleFactory &DataModuleFactory(TCompanyModule which)
{
    return Factories()[static_cast<size_t>(which)];
}

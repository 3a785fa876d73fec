#include "data/maintenance/UdrzbaModules.h"

namespace {

TNamedRegistry<TUdrzbaModule> &registry()
{
    static TNamedRegistry<TUdrzbaModule> modules;
    return modules;
}

} // namespace

TSlot<bool(qint32, QString &)> TUdrzbaModules::OpenFirma("TUdrzbaModules::OpenFirma");

void TUdrzbaModules::Register(const QString &dataModule, TUdrzbaModule module)
{
    registry().Register(dataModule, std::move(module));
}

void TUdrzbaModules::Unregister(const QString &dataModule)
{
    registry().Unregister(dataModule);
}

std::optional<TUdrzbaModule> TUdrzbaModules::Find(const QString &dataModule)
{
    return registry().Find(dataModule);
}

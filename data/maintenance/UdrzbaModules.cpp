/*
 * Keeps the program-wide register from a data module's name to the callbacks the maintenance runs
 * on it, and builds such callbacks for a module that may come and go. TUdrzbaModules passes its
 * calls on to one shared registry. The callbacks from UdrzbaModuleOf ask for the module anew at
 * each call and hold no pointer to it in between.
 */
#include "data/maintenance/UdrzbaModules.h"

#include "data/dmAbs.h"

bool SameRegistryEntry(const TUdrzbaModule &a, const TUdrzbaModule &b)
{
    return SameRegistryEntry(a.CheckData, b.CheckData) && SameRegistryEntry(a.Relations, b.Relations) &&
           SameRegistryEntry(a.CloseAll, b.CloseAll) && SameRegistryEntry(a.ReopenAll, b.ReopenAll);
}

namespace {

TNamedRegistry<TUdrzbaModule> &registry()
{
    // Built on the first call, so a registration during static initialisation finds it ready.
    static TNamedRegistry<TUdrzbaModule> modules("UdrzbaModules");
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

TUdrzbaModule UdrzbaModuleOf(std::function<TdmAbs *()> module)
{
    TUdrzbaModule upkeep;
    upkeep.CheckData = [module](TUdrzbaItem &item) {
        if (TdmAbs *dm = module())
            dm->CheckData(item);
    };
    upkeep.Relations = [module] {
        TdmAbs *dm = module();
        return dm ? dm->MasterDetailRelations() : QList<TMasterDetailRelation>();
    };
    upkeep.CloseAll = [module] {
        if (TdmAbs *dm = module())
            dm->CloseAll();
    };
    upkeep.ReopenAll = [module] {
        TdmAbs *dm = module();
        // Without a module there is nothing to reopen, which counts as success.
        return !dm || dm->ReopenAll();
    };
    return upkeep;
}

#pragma once

#include "data/maintenance/Orphans.h"
#include "platform/sys/Registry.h"

#include <QString>

#include <functional>

class TdmAbs;
class TUdrzbaItem;

// What the maintenance needs of a data module, registered by the module under its global name
// ("dmG", "dmLsys", "dmL", "dmC", "dmK", "dmJ", "dmS", "dmM"); any entry may stay empty.
struct TUdrzbaModule
{
    std::function<void(TUdrzbaItem &)> CheckData; // the module's check passes
    // Its master-detail links, by which rows without a master row are found in its folders.
    std::function<QList<TMasterDetailRelation>()> Relations;
    std::function<void()> CloseAll; // around the repair of its own tables
    std::function<bool()> ReopenAll;
};

// The same entry when the same code answers each of its parts.
bool SameRegistryEntry(const TUdrzbaModule &a, const TUdrzbaModule &b);

// The registry the modules fill when the program registers them.
class TUdrzbaModules
{
public:
    static void Register(const QString &dataModule, TUdrzbaModule module);
    static void Unregister(const QString &dataModule);
    static std::optional<TUdrzbaModule> Find(const QString &dataModule);

    // Opens a company for its checks and makes it the current one; false with the reason in Message.
    static TSlot<bool(qint32 firmaId, QString &message)> OpenFirma;
};

// The maintenance's view of a data module that may not exist while nothing is open: Module answers the
// module at the time of the call, or none, whose checks and links are then empty.
TUdrzbaModule UdrzbaModuleOf(std::function<TdmAbs *()> module);

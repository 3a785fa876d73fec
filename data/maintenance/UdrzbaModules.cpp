#include "data/maintenance/UdrzbaModules.h"

#include <QHash>

namespace {

QHash<QString, TUdrzbaModule> &registry()
{
    static QHash<QString, TUdrzbaModule> modules;
    return modules;
}

} // namespace

std::function<bool(qint32, QString &)> TUdrzbaModules::OpenFirma;

void TUdrzbaModules::Register(const QString &dataModule, TUdrzbaModule module)
{
    registry().insert(dataModule, std::move(module));
}

void TUdrzbaModules::Unregister(const QString &dataModule)
{
    registry().remove(dataModule);
}

const TUdrzbaModule *TUdrzbaModules::Find(const QString &dataModule)
{
    const auto it = registry().constFind(dataModule);
    return it == registry().cend() ? nullptr : &it.value();
}

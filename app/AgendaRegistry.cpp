#include "app/AgendaRegistry.h"

#include "platform/sys/Registry.h"

namespace {

TNamedRegistry<TAgendaOpener> &Openers()
{
    static TNamedRegistry<TAgendaOpener> openers("AgendaRegistry");
    return openers;
}

} // namespace

void RegisterAgenda(const QString &className, TAgendaOpener opener)
{
    Openers().Register(className, std::move(opener));
}

void UnregisterAgenda(const QString &className)
{
    Openers().Unregister(className);
}

bool IsAgendaRegistered(const QString &className)
{
    return Openers().Contains(className);
}

QStringList RegisteredAgendas()
{
    QStringList names;
    for (const auto &[name, opener] : Openers().Entries())
        names << name;
    return names;
}

void OpenAgenda(const QString &className)
{
    Openers().Get(className)();
}

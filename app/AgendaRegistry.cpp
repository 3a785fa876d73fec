#include "app/AgendaRegistry.h"

#include "platform/sys/Registry.h"

#include <algorithm>

namespace {

struct TAgendaEntry
{
    TAgendaOpener Open;
    std::optional<TRestorePlace> Restore;
};

// An agenda is the same entry when the same code opens it.
bool SameRegistryEntry(const TAgendaEntry &a, const TAgendaEntry &b)
{
    return ::SameRegistryEntry(a.Open, b.Open);
}

TNamedRegistry<TAgendaEntry> &Agendas()
{
    static TNamedRegistry<TAgendaEntry> agendas("AgendaRegistry");
    return agendas;
}

} // namespace

void RegisterAgenda(const QString &className, TAgendaOpener opener, std::optional<TRestorePlace> restore)
{
    Agendas().Register(className, {std::move(opener), std::move(restore)});
}

void UnregisterAgenda(const QString &className)
{
    Agendas().Unregister(className);
}

bool IsAgendaRegistered(const QString &className)
{
    return Agendas().Contains(className);
}

QStringList RegisteredAgendas()
{
    QStringList names;
    for (const auto &[name, agenda] : Agendas().Entries())
        names << name;
    return names;
}

void OpenAgenda(const QString &className)
{
    Agendas().Get(className).Open();
}

std::vector<TRestorableAgenda> RestorableAgendas()
{
    std::vector<TRestorableAgenda> restorable;
    for (const auto &[name, agenda] : Agendas().Entries())
        if (agenda.Restore)
            restorable.push_back({name, *agenda.Restore});
    std::stable_sort(restorable.begin(), restorable.end(), [](const TRestorableAgenda &a, const TRestorableAgenda &b) {
        return a.Place.Order < b.Place.Order;
    });
    return restorable;
}

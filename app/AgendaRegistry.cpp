#include "app/AgendaRegistry.h"

#include <map>

namespace {

std::map<QString, TAgendaOpener> &Openers()
{
    static std::map<QString, TAgendaOpener> openers;
    return openers;
}

} // namespace

void RegisterAgenda(const QString &className, TAgendaOpener opener)
{
    Openers()[className] = std::move(opener);
}

void UnregisterAgenda(const QString &className)
{
    Openers().erase(className);
}

bool IsAgendaRegistered(const QString &className)
{
    return Openers().count(className) != 0;
}

bool OpenAgenda(const QString &className)
{
    auto it = Openers().find(className);
    if (it == Openers().end() || !it->second)
        return false;
    // A copy: the opener may re-register agendas while it runs.
    const TAgendaOpener opener = it->second;
    opener();
    return true;
}

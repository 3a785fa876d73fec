#include "app/CommandRegistry.h"

#include <map>

namespace {

std::map<QString, TCommandHandler> &Handlers()
{
    static std::map<QString, TCommandHandler> handlers;
    return handlers;
}

} // namespace

void RegisterCommand(const QString &name, TCommandHandler handler)
{
    Handlers()[name] = std::move(handler);
}

void UnregisterCommand(const QString &name)
{
    Handlers().erase(name);
}

bool IsCommandRegistered(const QString &name)
{
    auto it = Handlers().find(name);
    return it != Handlers().end() && it->second;
}

bool RunCommand(const QString &name, const QString &argument)
{
    auto it = Handlers().find(name);
    if (it == Handlers().end() || !it->second)
        return false;
    // A copy: the command may register or unregister commands while it runs.
    const TCommandHandler handler = it->second;
    handler(argument);
    return true;
}

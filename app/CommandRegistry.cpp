#include "app/CommandRegistry.h"

#include "platform/sys/Registry.h"

namespace {

TNamedRegistry<TCommandHandler> &Handlers()
{
    static TNamedRegistry<TCommandHandler> handlers("CommandRegistry");
    return handlers;
}

} // namespace

void RegisterCommand(const QString &name, TCommandHandler handler)
{
    Handlers().Register(name, std::move(handler));
}

void UnregisterCommand(const QString &name)
{
    Handlers().Unregister(name);
}

bool IsCommandRegistered(const QString &name)
{
    return Handlers().Contains(name);
}

void RunCommand(const QString &name, const QString &argument)
{
    Handlers().Get(name)(argument);
}

#pragma once

#include <QString>

#include <map>
#include <optional>

// Handlers by name, filled by the modules when the program registers them. An empty handler counts
// as not registered.
template <class Handler>
class TNamedRegistry
{
public:
    void Register(const QString &name, Handler handler) { m_handlers[name] = std::move(handler); }
    void Unregister(const QString &name) { m_handlers.erase(name); }
    bool Contains(const QString &name) const
    {
        auto it = m_handlers.find(name);
        return it != m_handlers.end() && it->second;
    }
    // A copy: a handler may change the registry while it runs.
    std::optional<Handler> Find(const QString &name) const
    {
        if (!Contains(name))
            return std::nullopt;
        return m_handlers.at(name);
    }

private:
    std::map<QString, Handler> m_handlers;
};

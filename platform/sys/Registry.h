#pragma once

#include "platform/sys/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Calls from a lower layer up to a higher one. The lower layer declares what it needs and the higher layer
// fills it when main registers the program's parts (main/Registrations.cpp), in one place:
// - TSlot: one handler, declared as a global object with its name ("TNesrovnalostiServices::Window").
//   Calling a slot nobody filled throws EUnfilledSlot naming it; it never quietly does nothing. Every
//   global slot is listed, so a test can run the program's registrations and check that all are filled.
//   An object made per run may hold slots too (the data modules' context, filled where the modules are
//   made); they are listed while they live.
// - TRegistry / TNamedRegistry: handlers by key (a class name, a module, a report number), filled by the
//   modules that are there. Whoever offers an entry asks Contains first (an agenda without its module is
//   offered disabled); Get of a key nobody registered throws EUnfilledSlot naming the registry and the
//   key, as a slot does. Every registry of the program is one of these, so one rule holds for a key
//   registered twice: the same entry (the same function, or the same lambda of the code) may be
//   registered again and replaces itself, since the program's registration runs again in tests; any
//   other entry under a taken key throws EDuplicateRegistration naming the registry and the key, since
//   two parts of the program claiming one key is a programming error that must not hide. To put another
//   entry under a key (a test double), Unregister it first.
// A slot may be swapped for a test double and reset afterwards.

// A slot asked before anything filled it.
class EUnfilledSlot : public Exception
{
public:
    explicit EUnfilledSlot(const QString &slotName);
};

// A key registered a second time under another entry.
class EDuplicateRegistration : public Exception
{
public:
    explicit EDuplicateRegistration(const QString &entryName);
};

// Whether two handlers are one entry of the code: the same function, or the same lambda (each lambda of
// the code is a type of its own, whatever it captures).
template <class R, class... Args>
bool SameRegistryEntry(const std::function<R(Args...)> &a, const std::function<R(Args...)> &b)
{
    if (!a || !b)
        return !a && !b;
    if (a.target_type() != b.target_type())
        return false;
    using Plain = R (*)(Args...);
    if (const Plain *function = a.template target<Plain>())
        return *function == *b.template target<Plain>();
    return true;
}

class TSlotBase
{
public:
    explicit TSlotBase(const char *name);
    virtual ~TSlotBase();
    TSlotBase(const TSlotBase &) = delete;
    TSlotBase &operator=(const TSlotBase &) = delete;

    QString Name() const { return QString::fromLatin1(m_name); }
    virtual bool IsFilled() const = 0;

    // The names of the global slots nobody has filled.
    static QStringList UnfilledSlots();

protected:
    [[noreturn]] void ThrowUnfilled() const;

private:
    const char *m_name;
};

template <class Signature>
class TSlot;

template <class R, class... Args>
class TSlot<R(Args...)> : public TSlotBase
{
public:
    using Handler = std::function<R(Args...)>;

    explicit TSlot(const char *name)
        : TSlotBase(name)
    {}

    TSlot &operator=(Handler handler)
    {
        m_handler = std::move(handler);
        return *this;
    }
    void Reset() { m_handler = nullptr; }
    bool IsFilled() const override { return bool(m_handler); }

    R operator()(Args... args) const
    {
        if (!m_handler)
            ThrowUnfilled();
        return m_handler(std::forward<Args>(args)...);
    }

private:
    Handler m_handler;
};

// Handlers by key. An empty handler counts as not registered.
template <class Key, class Handler>
class TRegistry
{
public:
    // The name an error reports the registry by ("AgendaRegistry").
    explicit TRegistry(const char *name)
        : m_name(name)
    {}
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    // Throws EDuplicateRegistration when the key holds another entry; the same entry replaces itself.
    void Register(const Key &key, Handler handler)
    {
        auto it = m_handlers.find(key);
        if (it != m_handlers.end() && isSet(it->second) && isSet(handler) && !SameRegistryEntry(it->second, handler))
            throw EDuplicateRegistration(entryName(key));
        m_handlers[key] = std::move(handler);
    }
    void Unregister(const Key &key) { m_handlers.erase(key); }
    // Empties the registry, for a test that builds its own set of entries.
    void Clear() { m_handlers.clear(); }
    bool Contains(const Key &key) const
    {
        auto it = m_handlers.find(key);
        return it != m_handlers.end() && isSet(it->second);
    }
    // A copy: a handler may change the registry while it runs.
    std::optional<Handler> Find(const Key &key) const
    {
        if (!Contains(key))
            return std::nullopt;
        return m_handlers.at(key);
    }
    // A copy of the key's handler; throws EUnfilledSlot naming the registry and the key when absent.
    Handler Get(const Key &key) const
    {
        if (!Contains(key))
            throw EUnfilledSlot(entryName(key));
        return m_handlers.at(key);
    }
    // The registered handlers in key order (copies, for the same reason).
    std::vector<std::pair<Key, Handler>> Entries() const
    {
        std::vector<std::pair<Key, Handler>> entries;
        for (const auto &[key, handler] : m_handlers)
            if (isSet(handler))
                entries.emplace_back(key, handler);
        return entries;
    }

private:
    QString entryName(const Key &key) const
    {
        return QStringLiteral("%1[%2]").arg(QString::fromLatin1(m_name), keyText(key));
    }
    static QString keyText(const Key &key)
    {
        if constexpr (std::is_enum_v<Key> || std::is_integral_v<Key>)
            return QString::number(static_cast<long long>(key));
        else
            return QString(key);
    }
    static bool isSet(const Handler &handler)
    {
        if constexpr (std::is_constructible_v<bool, const Handler &>)
            return bool(handler);
        else
            return true;
    }

    const char *m_name;
    std::map<Key, Handler> m_handlers;
};

template <class Handler>
using TNamedRegistry = TRegistry<QString, Handler>;

#pragma once

#include "platform/sys/Registry.h"

// One replaceable service of the user interface (message boxes, standard dialogs): the program installs
// the Qt implementation at start-up, a test installs a scripted stand-in. The installer owns the service
// and keeps the installation alive for as long as the service may be asked. Asking a service nobody
// installed throws EUnfilledSlot naming it (Service::SlotName), as an unfilled slot does.
template <class Service>
class ServiceSlot
{
public:
    static Service &Get()
    {
        if (!s_current)
            throw EUnfilledSlot(QString::fromLatin1(Service::SlotName));
        return *s_current;
    }
    static bool IsInstalled() { return s_current != nullptr; }
    static Service *Exchange(Service *service)
    {
        Service *previous = s_current;
        s_current = service;
        return previous;
    }

private:
    inline static Service *s_current = nullptr;
};

// Installs a service for its own lifetime and puts the previous one back when it ends.
template <class Service>
class InstalledService
{
public:
    explicit InstalledService(Service &service)
        : m_previous(ServiceSlot<Service>::Exchange(&service))
    {}
    ~InstalledService() { ServiceSlot<Service>::Exchange(m_previous); }
    InstalledService(const InstalledService &) = delete;
    InstalledService &operator=(const InstalledService &) = delete;

private:
    Service *m_previous;
};

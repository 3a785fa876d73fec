/*
 * Keeps one list of living slots for the whole process: constructors add to it, destructors
 * remove, and UnfilledSlots reads it.
 */
#include "platform/sys/Registry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const TSlotBase *> &Slots()
{
    // Created on first use, so global slots in other source files can register whatever order
    // their constructors run in.
    static std::vector<const TSlotBase *> slots;
    return slots;
}

} // namespace

EUnfilledSlot::EUnfilledSlot(const QString &slotName)
    : Exception(QStringLiteral("Vnitřní chyba programu: služba %1 není zaregistrována.").arg(slotName))
{}

EDuplicateRegistration::EDuplicateRegistration(const QString &entryName)
    : Exception(QStringLiteral("Vnitřní chyba programu: %1 je zaregistrováno dvakrát, pokaždé jinak.").arg(entryName))
{}

TSlotBase::TSlotBase(const char *name)
    : m_name(name)
{
    Slots().push_back(this);
}

TSlotBase::~TSlotBase()
{
    auto &slots = Slots();
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

QStringList TSlotBase::UnfilledSlots()
{
    QStringList names;
    for (const TSlotBase *slot : Slots())
        if (!slot->IsFilled())
            names << slot->Name();
    // Registration order can vary with static initialisation; sorting keeps the result stable.
    names.sort();
    return names;
}

void TSlotBase::ThrowUnfilled() const
{
    throw EUnfilledSlot(Name());
}

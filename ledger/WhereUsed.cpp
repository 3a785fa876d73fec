/*
 * Answers whether a ledger code is still used, so that a change or deletion can be refused.
 * Modules register lookups under slot names; each Is...Used guard passes its slot list to
 * CollectUse, which asks the lookups in that order and joins the agenda names they give. A
 * non-empty answer is shown to the user as an error and returned as true. The slots a guard asks
 * must be filled before it is called.
 */
#include "ledger/WhereUsed.h"

#include "ledger/DataModL.h"

#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/sys/Registry.h"

namespace {

TNamedRegistry<TWhereUsedLookup> &Lookups()
{
    // Built on the first call, so a registration made while other static objects are still being
    // set up already finds the registry.
    static TNamedRegistry<TWhereUsedLookup> lookups("WhereUsedLookups");
    return lookups;
}

bool guard(const QStringList &slots, const QString &code, const QString &message, const QString &caption)
{
    // An empty string is the only sign of "not used"; an unfilled slot throws out of here and no
    // answer is given.
    const QString names = CollectUse(slots, code);
    if (names.isEmpty())
        return false;
    // Both values go in with one arg call, so a %2 inside the code itself is not taken for a
    // placeholder.
    ShowErrorMsg(caption, message.arg(code, names));
    return true;
}

} // namespace

void RegisterWhereUsedLookup(const QString &slot, TWhereUsedLookup lookup)
{
    Lookups().Register(slot, std::move(lookup));
}

void UnregisterWhereUsedLookup(const QString &slot)
{
    Lookups().Unregister(slot);
}

QStringList RadaUseSlots()
{
    return {QStringLiteral("CollectRadaUseC"), QStringLiteral("CollectRadaUseS")};
}

QStringList DruhUseSlots()
{
    return {QStringLiteral("CollectDruhUseL"), QStringLiteral("CollectDruhUseC"), QStringLiteral("CollectDruhUseS"),
            QStringLiteral("CollectDruhUseM")};
}

QStringList SloupecUseSlots()
{
    return {QStringLiteral("CollectSloupecUseL"), QStringLiteral("CollectSloupecUseC")};
}

QStringList UcetUseSlots()
{
    return {QStringLiteral("CollectUcetUseL"), QStringLiteral("CollectUcetUseC"), QStringLiteral("CollectUcetUseS"),
            QStringLiteral("CollectUcetUseM")};
}

QStringList FirmaUseSlots()
{
    return {QStringLiteral("CollectFirmaUseC"), QStringLiteral("CollectFirmaUseS")};
}

QString CollectUse(const QStringList &slots, const QString &code)
{
    QStringList all;
    for (const QString &slot : slots) {
        const std::optional<TWhereUsedLookup> lookup = Lookups().Find(slot);
        // An unfilled slot must not pass for "not used": the guard would then allow a change while
        // one module was never asked.
        if (!lookup)
            throw Exception(QStringLiteral("Nelze zjistit použití kódu %1: žádný modul nenaplnil %2.").arg(code, slot));
        // Fresh for each slot, and added only when the lookup returns true. Names are not compared
        // between slots, so two slots giving the same name list it twice.
        QStringList names;
        if ((*lookup)(code, names))
            all << names;
    }
    return all.join(QStringLiteral(" ,"));
}

bool IsRadaUsed(TdmL &, const QString &rada)
{
    return guard(RadaUseSlots(), rada,
                 QStringLiteral("Označení dokladové řady nebo typ agendy nelze změnit ani smazat. Dokladová řada (%1) "
                                "je použita v agendě %2."),
                 QStringLiteral("Dokladové řady"));
}

bool IsDruhUsed(TdmL &dm, const QString &druh)
{
    return guard(DruhUseSlots(), druh,
                 QStringLiteral("Označení druhu nelze změnit ani smazat. Druh (%1) je použitý v agendě %2."),
                 dm.TextDruhy);
}

bool IsSloupecUsed(TdmL &dm, const QString &sloupec)
{
    return guard(SloupecUseSlots(), sloupec,
                 QStringLiteral("Označení sloupce nelze změnit ani smazat. Sloupec (%1) je použitý v agendě %2."),
                 dm.TextSloupce);
}

bool IsFirmaUsed(TdmL &, const QString &firma)
{
    // An empty code is answered with false before a slot is asked.
    return !firma.isEmpty() && guard(FirmaUseSlots(), firma,
                                     QStringLiteral("Firmu nelze smazat. Firma (%1) je použita v agendě %2."),
                                     QStringLiteral("Adresář"));
}

bool IsUcetUsed(TdmL &, const QString &ucet)
{
    return guard(UcetUseSlots(), ucet,
                 QStringLiteral("Účet nelze změnit ani smazat. Účet (%1) je použitý v agendě %2."),
                 QStringLiteral("Účtový rozvrh"));
}

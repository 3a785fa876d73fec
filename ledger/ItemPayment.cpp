#include "ledger/ItemPayment.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentTable.h"
#include "ledger/IntDokl.h"

#include "data/Cascade.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

namespace {

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool paysSomething(const TItemUhrada &u)
{
    return !u.DoklSRada.isEmpty() || !u.DoklSCislo.isEmpty();
}

bool sameRecord(const TItemUhrada &a, const TItemUhrada &b)
{
    return a.DoklSRada == b.DoklSRada && a.DoklSCislo == b.DoklSCislo;
}

bool fromItemTable(TdmC &dm, TFTable &items, const QString &caption, bool deleting,
                   const std::optional<QVariantList> &old)
{
    const auto field = [&items](const char *name) { return items.FieldByName(QString::fromLatin1(name)); };
    std::optional<TItemUhrada> before;
    if (old)
        before = ItemUhradaOf([&](const char *name) { return old->value(field(name)->Index()); });
    return UpdatePZFromItem(dm, caption, before, ItemUhradaOf([&](const char *name) { return field(name)->Value(); }),
                            deleting);
}

} // namespace

TItemUhrada ItemUhradaOf(const std::function<QVariant(const char *)> &value)
{
    TItemUhrada u;
    u.DoklSRada = textOf(value("DoklSRada"));
    u.DoklSCislo = textOf(value("DoklSCislo"));
    u.CastkaZn = value("CaCastkaZn").toDouble();
    u.CastkaVlastniZn = value("CaCastkaVlastniZn").toDouble();
    const QVariant datum = value("CaKdyVystaveno");
    u.Datum = datum.isNull() ? QDate() : datum.toDate();
    return u;
}

bool UpdatePZFromItem(TdmC &dm, const QString &caption, const std::optional<TItemUhrada> &old, const TItemUhrada &now,
                      bool deleting)
{
    HourglassScope hourglass;
    TDatabase &db = *dm.dbS();
    // Inside the caller's unit a failure undoes the caller's whole save: the caller asks then.
    const bool joined = db.InTransaction();
    try {
        TUnitOfWork unit(db);
        // A record that does not exist is passed over: the item may pay a document of another program.
        // The payment that left its record takes its date along; one that stays keeps it until the new one.
        if (old && paysSomething(*old)) {
            const bool left = deleting || !sameRecord(*old, now);
            ApplyPZUhradaShare(db,
                               {old->DoklSRada, old->DoklSCislo, -old->CastkaZn, -old->CastkaVlastniZn, QDate(), left});
        }
        if (!deleting && paysSomething(now))
            ApplyPZUhradaShare(db,
                               {now.DoklSRada, now.DoklSCislo, now.CastkaZn, now.CastkaVlastniZn, now.Datum, false});
        unit.Commit();
        if (dm.taPZ->Active() && dm.taPZ->State() == dsBrowse)
            dm.taPZ->Refresh();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        if (joined)
            throw;
        if (dm.taPZ->Active() && dm.taPZ->State() == dsBrowse)
            dm.taPZ->Refresh();
        return ConfirmSaveWithoutUpdate(caption, dm.dmL().TextPZ, e.Message());
    }
    return true;
}

bool UpdatePZFromPokladnaSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old)
{
    return fromItemTable(dm, *dm.taPokladnaSD, QStringLiteral("Položky souhrnného pokladního dokladu"), deleting, old);
}

bool UpdatePZFromIntDoklSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old)
{
    return fromItemTable(dm, *dm.taIntDoklSD, QStringLiteral("Položky interních dokladů"), deleting, old);
}

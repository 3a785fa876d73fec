#include "ledger/ItemPayment.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentTable.h"
#include "ledger/PZRules.h"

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

// A record that does not exist is passed over: the item may pay a document of another program.
void addToPZ(TDatabase &db, const TItemUhrada &record, double castka, double vlastni, const QDate &datum)
{
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + ?, "
                              "UhrazVlastni = COALESCE(UhrazVlastni, 0) + ?, DatumPoslUhrady = ? "
                              "WHERE DoklSRada = ? AND DoklSCislo = ?"),
               {castka, vlastni, datum.isValid() ? QVariant(datum) : QVariant(), record.DoklSRada, record.DoklSCislo});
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
        std::optional<TItemUhrada> moved;
        if (old && paysSomething(*old) && (deleting || !sameRecord(*old, now))) {
            addToPZ(db, *old, -old->CastkaZn, -old->CastkaVlastniZn, QDate());
            moved = old;
        }
        if (!deleting && paysSomething(now)) {
            const bool stillOld = old && !moved;
            addToPZ(db, now, now.CastkaZn - (stillOld ? old->CastkaZn : 0),
                    now.CastkaVlastniZn - (stillOld ? old->CastkaVlastniZn : 0), now.Datum);
        }
        // The record the payment left keeps a true state as well as the one it went to.
        if (moved)
            dm.PZ().RecalcStavUhradPZ(moved->DoklSRada, moved->DoklSCislo);
        if (paysSomething(now))
            dm.PZ().RecalcStavUhradPZ(now.DoklSRada, now.DoklSCislo);
        unit.Commit();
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

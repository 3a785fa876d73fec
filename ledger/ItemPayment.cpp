#include "ledger/ItemPayment.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/FieldValues.h"
#include "ledger/Pokladna.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

namespace {

bool paysSomething(const TItemUhrada &u)
{
    return !u.DoklSRada.isEmpty() || !u.DoklSCislo.isEmpty();
}

bool sameRecord(const TItemUhrada &a, const TItemUhrada &b)
{
    return a.DoklSRada == b.DoklSRada && a.DoklSCislo == b.DoklSCislo;
}

// The payment of the current item of an item table (old: of its values by field index when its edit
// began), dated by the item's posting date, else by its document's. A cash item is in the currency of
// its series; an internal-document item names its own.
bool fromItemTable(TdmC &dm, TFTable &items, TDataSet &header, const QString &caption, bool deleting,
                   const std::optional<QVariantList> &old, bool itemCurrency)
{
    TDatabase &db = *dm.dbS();
    const auto field = [&items](const char *name) { return items.FieldByName(name); };
    const auto uhrada = [&](const std::function<QVariant(const char *)> &value) {
        QDate datum = DateOf(value("KdyUcPripad"));
        if (!datum.isValid())
            datum = DateOf(header.FieldByName(QStringLiteral("KdyUcPripad"))->Value());
        const QString mena = itemCurrency ? value("Mena").toString()
                                          : db.SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"),
                                                           {value("DoklRada")})
                                                .toString();
        return PaymentLineUhrada(db, TextOf(value("DoklSRada")), TextOf(value("DoklSCislo")),
                                 value("SmerPlatby").toString(), mena, value("Castka").toDouble(),
                                 value("CastkaVlastni").toDouble(), datum);
    };
    std::optional<TItemUhrada> before;
    if (old)
        before = uhrada([&](const char *name) { return old->value(field(name)->Index()); });
    return UpdatePZFromItem(dm, caption, before, uhrada([&](const char *name) { return field(name)->Value(); }),
                            deleting);
}

} // namespace

TItemUhrada PaymentLineUhrada(TDatabase &db, const QString &rada, const QString &cislo, const QString &smerPlatby,
                              const QString &mena, double castka, double castkaVlastni, const QDate &datum)
{
    const TPokladnaUhradaZnamenko z = PokladnaUhradaZnamenko(db, rada, cislo, smerPlatby, mena, LoadFirmaMena(db));
    return {rada, cislo, z.Castka * castka, z.Vlastni * castkaVlastni, datum};
}

void ApplyPZUhradaShare(TDatabase &db, const TPZUhradaShare &share)
{
    if (share.Rada.isEmpty() && share.Cislo.isEmpty())
        return;
    db.ExecSQL(
        QStringLiteral("UPDATE CPZ SET Uhrazeno = COALESCE(Uhrazeno, 0) + ?, "
                       "UhrazVlastni = COALESCE(UhrazVlastni, 0) + ?, "
                       "DatumPoslUhrady = CASE WHEN ? = 1 THEN NULL WHEN ? IS NULL THEN DatumPoslUhrady "
                       "ELSE ? END WHERE DoklSRada = ? AND DoklSCislo = ?"),
        {share.Castka, share.Vlastni, share.ClearDate ? 1 : 0, share.Datum, share.Datum, share.Rada, share.Cislo});
    // The payment state reads the receivable's own figures, no company setting.
    TJournalTotals(db, TPostingSettings()).UpdatePZStavUhrad(share.Rada, share.Cislo);
}

bool UpdatePZFromItem(TdmC &dm, const QString &caption, const std::optional<TItemUhrada> &old, const TItemUhrada &now,
                      bool deleting)
{
    HourglassScope hourglass;
    TDatabase &db = *dm.dbS();
    const auto refreshPZ = [&dm] {
        if (dm.taPZ->Active() && dm.taPZ->State() == dsBrowse)
            dm.taPZ->Refresh();
    };
    const auto update = [&](QString &context) {
        context = dm.dmL().TextPZ;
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
    };
    // Inside the caller's unit a failure undoes the caller's whole save: the caller's envelope asks then.
    if (db.InTransaction()) {
        QString context;
        update(context);
        refreshPZ();
        return true;
    }
    const bool updated = RunRelatedUpdates(caption, TUpdateFailure::AskSaveAlone, update, refreshPZ);
    if (updated)
        refreshPZ();
    return true;
}

bool UpdatePZFromPokladnaSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old)
{
    return fromItemTable(dm, *dm.taPokladnaSD, *dm.taPokladna, QStringLiteral("Položky souhrnného pokladního dokladu"),
                         deleting, old, false);
}

bool UpdatePZFromIntDoklSD(TdmC &dm, bool deleting, const std::optional<QVariantList> &old)
{
    return fromItemTable(dm, *dm.taIntDoklSD, *dm.taIntDokl, QStringLiteral("Položky interních dokladů"), deleting, old,
                         true);
}

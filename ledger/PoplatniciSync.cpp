#include "ledger/PoplatniciSync.h"

#include "data/DataModG.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/company/TBoFirmy.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>
#include <QSet>

namespace {

const QString IdField = QStringLiteral("Id");

void postOrCancel(TFTable &t)
{
    if (t.State() != dsEdit && t.State() != dsInsert)
        return;
    try {
        PostWithoutConfirm(t);
    } catch (const Exception &) {
        t.Cancel();
    }
}

void deleteGone(TFTable &t, const QSet<int> &existing)
{
    // The rows go with their companies, which the user has already agreed to delete.
    const bool confirm = t.ConfirmUsrDelete;
    t.ConfirmUsrDelete = false;
    const auto restore = qScopeGuard([&t, confirm] { t.ConfirmUsrDelete = confirm; });
    t.First();
    while (!t.Eof()) {
        if (existing.contains(t.FieldByName(IdField)->AsInteger())) {
            t.Next();
            continue;
        }
        const int before = t.RecordCount();
        try {
            t.Delete();
        } catch (const Exception &) {
        }
        if (t.RecordCount() == before)
            t.Next();
    }
}

void mirror(TFTable &t, const TPoplatnikFirma &firma)
{
    try {
        if (t.Locate(IdField, firma.Id, {})) {
            t.Edit();
        } else {
            t.Append();
            t.FieldByName(IdField)->SetAsInteger(firma.Id);
            t.FieldByName(QStringLiteral("Aktivni"))->SetAsBoolean(true);
        }
        const auto set = [&t](const char *name, const QString &value) {
            t.FieldByName(name)->SetAsString(value);
        };
        set("Oznaceni", firma.Oznaceni);
        set("Nazev", firma.Nazev);
        set("Prijmeni", firma.Prijmeni);
        set("ICO", firma.ICO);
        set("DIC", firma.DIC);
        set("Telefon", firma.Telefon);
        set("Mobil", firma.Mobil);
        set("Email", firma.Email);
        PostWithoutConfirm(t);
    } catch (const Exception &) {
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
    }
}

} // namespace

void SyncPoplatnici(TdmG &dm, const QList<TPoplatnikFirma> &stationFirmy, const QList<int> &allIds)
{
    TFTable &t = *dm.taPoplatnici;
    if (!t.Active())
        dm.OpenTable(t);
    t.DisableControls();
    const bool filtered = t.Filtered();
    QVariant current;
    const auto restore = qScopeGuard([&] {
        dm.AllowPoplatniciChange = false;
        t.SetFiltered(filtered);
        if (!current.isNull())
            t.Locate(IdField, current, {});
        t.EnableControls();
    });
    postOrCancel(t);
    if (!t.IsEmpty())
        current = t.FieldByName(IdField)->Value();
    t.SetFiltered(false);
    dm.AllowPoplatniciChange = true;
    const QSet<int> existing(allIds.begin(), allIds.end());
    deleteGone(t, existing);
    for (const TPoplatnikFirma &firma : stationFirmy)
        if (existing.contains(firma.Id))
            mirror(t, firma);
}

void SyncPoplatnici(TdmG &dm)
{
    TBoFirmy list(&DbFirmy(), &DbFirma());
    list.LoadForStation();
    QList<TPoplatnikFirma> station;
    for (int i = 0; i < list.Count(); ++i) {
        const TBoFirma *firma = list.GetFirma(i);
        if (!firma)
            continue;
        station.append({firma->Id(), firma->Oznaceni, firma->Nazev, firma->Prijmeni, firma->ICO, firma->DIC,
                        firma->Telefon, firma->Mobil, firma->Email});
    }
    SyncPoplatnici(dm, station, DbFirmy().GetAllIds());
}

#include "stock/serials/SerialNumbers.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <optional>

namespace {

struct TPolozka
{
    QString Sklad, PolozkaSkladu;
};

void unlink(TdmS &dm, const QString &rada, const QString &cislo, const std::optional<TPolozka> &polozka)
{
    const QString doklad = rada + cislo;
    const QString table = GetSqlTableName(*dm.taVyrCis);
    QString item;
    QVariantList itemValues;
    if (polozka) {
        item = QStringLiteral(" AND Sklad = ? AND PolozkaSkladu = ?");
        itemValues = {polozka->Sklad, polozka->PolozkaSkladu};
    }
    TDatabase &db = *dm.dbS();
    TUnitOfWork unit(db);
    // a piece received elsewhere is in stock again; one issued elsewhere keeps its issue
    db.ExecSQL(QStringLiteral("UPDATE %1 SET AgendaV = NULL, DokladV = NULL, DoklRadaV = NULL, DoklCisloV = NULL, "
                              "DatumV = NULL WHERE DokladV = ? AND COALESCE(DokladP, '') <> ''%2")
                   .arg(table, item),
               QVariantList{doklad} + itemValues);
    db.ExecSQL(QStringLiteral("UPDATE %1 SET AgendaP = NULL, DokladP = NULL, DoklRadaP = NULL, DoklCisloP = NULL, "
                              "DatumP = NULL WHERE DokladP = ? AND COALESCE(DokladV, '') <> ''%2")
                   .arg(table, item),
               QVariantList{doklad} + itemValues);
    // a piece that only this document knew goes with it
    db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE ((DokladV = ? AND COALESCE(DokladP, '') = '') OR (DokladP = ? AND "
                              "COALESCE(DokladV, '') = ''))%2")
                   .arg(table, item),
               QVariantList{doklad, doklad} + itemValues);
    unit.Commit();
}

} // namespace

void UnlinkVyrCisDokladu(TdmS &dm, const QString &rada, const QString &cislo)
{
    unlink(dm, rada, cislo, std::nullopt);
}

void UnlinkVyrCisPolozky(TdmS &dm, const QString &rada, const QString &cislo, const QString &sklad,
                         const QString &polozkaSkladu)
{
    unlink(dm, rada, cislo, TPolozka{sklad, polozkaSkladu});
}

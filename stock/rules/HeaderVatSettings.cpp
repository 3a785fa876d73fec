/*
 * Fetches three VAT settings of a document header, either from the header table while it is open
 * on that document or by a query on the same table keyed by DoklSRada and DoklSCislo.
 */
#include "stock/rules/HeaderVatSettings.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"

TItemVatSettings HeaderVatSettings(TdmS &dm, TFTable &h, bool itemOfTheOpenHeader, const QString &rada,
                                   const QString &cislo)
{
    TItemVatSettings s;
    // Both key parts must match, because an open header standing on another document would give
    // the item foreign settings.
    if (itemOfTheOpenHeader && h.Active() && h.FieldByName(QStringLiteral("DoklSRada"))->AsString() == rada &&
        h.FieldByName(QStringLiteral("DoklSCislo"))->AsString() == cislo) {
        s.cenySDPH = h.FieldByName(QStringLiteral("CenySDPH"))->AsBoolean();
        s.zaokrDPHUp = h.FieldByName(QStringLiteral("ZaokrDPHUp"))->AsBoolean();
        s.dphZaokMist = h.FieldByName(QStringLiteral("DPHZaokMist"))->AsInteger();
        return s;
    }
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT CenySDPH, ZaokrDPHUp, DPHZaokMist FROM %1 WHERE DoklSRada = :rada AND "
                            "DoklSCislo = :cislo")
                 .arg(GetSqlTableName(h)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.Open();
    // When no stored header has this key, s goes back with its initial values.
    if (!q.Eof()) {
        s.cenySDPH = q.FieldByName(QStringLiteral("CenySDPH"))->AsBoolean();
        s.zaokrDPHUp = q.FieldByName(QStringLiteral("ZaokrDPHUp"))->AsBoolean();
        s.dphZaokMist = q.FieldByName(QStringLiteral("DPHZaokMist"))->AsInteger();
    }
    return s;
}

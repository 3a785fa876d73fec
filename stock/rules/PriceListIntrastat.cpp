/*
 * Keeps the Intrastat fields of a card in step through two chained change handlers: a new goods
 * code sets the supplementary unit, and the change of unit sets its text and resets the
 * coefficient. Both do nothing unless the company reports Intrastat.
 */
#include "stock/rules/PriceListIntrastat.h"

#include "stock/DataModS.h"

#include "ledger/DataModL.h"

#include "data/CodeNames.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

// A closed company, a closed taFirma or a missing Intrastat field counts as not reporting.
bool reportsIntrastat(TdmS &dm)
{
    if (!dm.Company().IsFirmaOpen() || !dm.dmL().taFirma->Active())
        return false;
    const TField *setting = dm.dmL().taFirma->FindField(QStringLiteral("Intrastat"));
    return setting && setting->AsBoolean();
}

} // namespace

void HookPriceListIntrastat(TdmS &dm)
{
    TFTable &t = *dm.taCenik;
    t.FieldByName(QStringLiteral("IntraKod"))->OnChange = [&dm, &t](TField &kod) {
        if (!reportsIntrastat(dm))
            return;
        // the list as stored, whatever the goods-code window shows
        const QString jednotka =
            kod.AsString().isEmpty()
                ? QString()
                : dm.dbS()
                      ->SelectValue(QStringLiteral("SELECT DoplnJedn FROM %1 WHERE KodKN = ?")
                                        .arg(GetSqlTableName(*dm.taKodyKN)),
                                    {kod.AsString()})
                      .toString();
        // This assignment triggers the handler below; an empty or unknown code thus clears the
        // unit and its text.
        t.FieldByName(QStringLiteral("IntraDoplMJ"))->SetAsString(jednotka);
    };
    t.FieldByName(QStringLiteral("IntraDoplMJ"))->OnChange = [&dm, &t](TField &jednotka) {
        if (!reportsIntrastat(dm))
            return;
        TField *nazev = t.FieldByName(QStringLiteral("IntraDopMJText"));
        if (jednotka.AsString().isEmpty())
            nazev->Clear();
        else
            nazev->SetAsString(GetIntrastatJednotkaText(jednotka.AsString()));
        // The old coefficient belonged to the previous unit, so it is zeroed; GetCenikDefaultValue
        // offers 1 for it.
        t.FieldByName(QStringLiteral("IntraKoefMJ"))->SetAsFloat(0);
    };
}

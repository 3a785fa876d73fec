#include "stock/orders/OrderChecks.h"

#include "stock/DataModS.h"
#include "stock/orders/OrderTotals.h"

#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"

namespace {

// A record of an order table, with the look-ups its checks need.
class TOrderCheck : public TRowCheck
{
public:
    TOrderCheck(TdmS &dm, TFTable &table, TCheckList &list, const TField *field)
        : TRowCheck(table, list, field)
        , dm(dm)
    {}

    int rows(const QString &table, const QString &where, const QVariantList &values) const
    {
        return dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
    }
    bool inList(TTable &t, const char *key, const QString &value) const
    {
        return rows(GetSqlTableName(t), QStringLiteral("%1 = ?").arg(QLatin1String(key)), {value}) > 0;
    }
    // The state of the record: its first letter one of C, N, V.
    void stav()
    {
        if (!IsOrderStav(s("Stav")))
            add(QStringLiteral("Stav objednávky může být pouze V, N, C. Změňte stav objednávky."), "Stav");
    }

    TdmS &dm;
};

void orderCodes(TOrderCheck &c)
{
    TdmL &l = c.dm.dmL();
    if (c.forField("Stredisko") && !c.s("Stredisko").isEmpty() && !c.inList(*l.taStred, "Stredisko", c.s("Stredisko")))
        c.add(QStringLiteral("Středisko %1 není v seznamu středisek. Opravte středisko nebo jej doplňte do seznamu.")
                  .arg(c.s("Stredisko")),
              "Stredisko");
    if (c.forField("Vykon") && !c.s("Vykon").isEmpty() && !c.inList(*l.taVykony, "Vykon", c.s("Vykon")))
        c.add(QStringLiteral("Výkon %1 není v seznamu výkonů. Opravte výkon nebo jej doplňte do seznamu.")
                  .arg(c.s("Vykon")),
              "Vykon");
    if (c.forField("Zakazka") && !c.s("Zakazka").isEmpty() && !c.inList(*l.taZakazky, "Zakazka", c.s("Zakazka")))
        c.add(QStringLiteral("Zakázka %1 není v seznamu zakázek. Opravte zakázku nebo ji doplňte do seznamu.")
                  .arg(c.s("Zakazka")),
              "Zakazka");
}

} // namespace

bool CheckObjHErrors(TdmS &dm, TCheckList &errors, const TField *field, const TOrderCheckPlace &place)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = errors.size();
    TOrderCheck c(dm, *dm.taObjH, errors, field);
    if (c.record()) {
        c.required("DokladS");
        c.required("Datum");
    }
    if (c.forField("DokladS") && !c.s("DokladS").isEmpty() && place.WindowOpen)
        CheckDokladRada(dm.dmL(), errors, *c.f("DokladS"), nullptr, place.ByAgenda, QStringLiteral("O"));
    const QString mena = c.s("Mena");
    if (c.forField("Mena") && !mena.isEmpty() && !c.inList(*dm.dmL().taMeny, "Mena", mena))
        c.add(QStringLiteral("Měna %1 není v seznamu měn. Opravte měnu nebo ji doplňte do seznamu měn.").arg(mena),
              "Mena");
    c.digits("VarSym");
    if (c.forField("Stav"))
        c.stav();
    return errors.size() > before;
}

bool CheckObjHWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TOrderCheck c(dm, *dm.taObjH, warnings, field);
    orderCodes(c);
    return warnings.size() > before;
}

bool CheckObjPErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = errors.size();
    TOrderCheck c(dm, *dm.taObjP, errors, field);
    const QString cenik = GetSqlTableName(*dm.taCenik);
    const QString polozka = c.s("PolozkaSkladu");
    if (c.forField("PolozkaSkladu") && !polozka.isEmpty() &&
        c.rows(cenik, QStringLiteral("Sklad = ? AND PolozkaSkladu = ?"), {c.s("Sklad"), polozka}) == 0)
        c.add(QStringLiteral("Položka není v ceníku nebo neexistuje sklad . Opravte položku, sklad nebo zadejte "
                             "položku do ceníku."),
              "PolozkaSkladu");
    const QString carovyKod = c.s("CarovyKod");
    if (c.forField("CarovyKod") && !carovyKod.isEmpty() &&
        c.rows(cenik, QStringLiteral("Sklad = ? AND CarovyKod = ?"), {c.s("Sklad"), carovyKod}) == 0)
        c.add(QStringLiteral("Čárový kód není v ceníku nebo neexistuje sklad. Opravte čárový kód, sklad nebo zadejte "
                             "čárový kód do ceníku."),
              "CarovyKod");
    TFTable &h = *dm.taObjH;
    const TField &sazba = *c.f("SazbaDPH");
    if (c.forField("SazbaDPH") && !h.FieldByName(QStringLiteral("Datum"))->IsNull() && !sazba.IsNull()) {
        const double z = h.FieldByName(QStringLiteral("SazbaDPHz"))->AsFloat();
        const double s = h.FieldByName(QStringLiteral("SazbaDPHs"))->AsFloat();
        const double rate = sazba.AsFloat();
        if (rate != z && rate != s && rate != 0)
            c.add(QStringLiteral("Zkratka sazby DPH není v parametrech pro DPH v nastavení firmy. Pro zadané datum máte "
                                 "nastavené zkratky %1, %2, %3 nebo prázdná")
                      .arg(z, 2, 'f', 0)
                      .arg(s, 2, 'f', 0)
                      .arg(0.0, 2, 'f', 0),
                  "SazbaDPH");
    }
    c.stav();
    return errors.size() > before;
}

bool CheckObjPWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    const auto before = warnings.size();
    TOrderCheck c(dm, *dm.taObjP, warnings, field);
    orderCodes(c);
    return warnings.size() > before;
}

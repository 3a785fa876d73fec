/*
 * Supplies the columns of the stock operation tables that are calculated, not stored. One hook
 * adds the fields before a table opens and another fills them for a record from its stored values,
 * so both must agree on the names. The hooks have to be set before the tables are opened.
 */
#include "stock/operations/SklOperDisplayFields.h"

#include "stock/DataModS.h"

#include "ledger/codelists/CalcFields.h"

#include "data/CodeNames.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TTable.h"

namespace {

QString uctovanoAText(const QString &uctovano)
{
    if (uctovano == u"A")
        return QStringLiteral("Zaúčtováno");
    if (uctovano == u"P")
        return QStringLiteral("Podle položek");
    // Any other mark, an empty one included, reads as not posted.
    return QStringLiteral("Neúčtováno");
}

void addItemFields(TDataSet &ds, bool allItems)
{
    auto &table = static_cast<TTable &>(ds);
    // The designation field exists only with this flag, so calcItem must get the same value for
    // the same table, or it would write to a field never added.
    if (allItems)
        AddCalcFields(table, {{"caCelkem", ftFloat}, {"caInvRozdil", ftFloat}, {"CaDoklad", ftString, 16}});
    else
        AddCalcFields(table, {{"caCelkem", ftFloat}, {"caInvRozdil", ftFloat}});
}

// An item's amount, and in an inventory the shortage (positive) or surplus against the counted quantity.
void calcItem(TDataSet &p, bool allItems)
{
    const auto f = [&p](const char *name) { return p.FieldByName(QString::fromLatin1(name)); };
    f("caCelkem")->SetAsFloat(f("Mnozstvi")->AsFloat() * f("JednCena")->AsFloat());
    // With 10 in PCMnozstvi and 8 in Mnozstvi the result is 2, a shortage; 8 and 10 give -2, a
    // surplus.
    f("caInvRozdil")->SetAsFloat(f("PCMnozstvi")->AsFloat() - f("Mnozstvi")->AsFloat());
    if (allItems)
        f("CaDoklad")->SetAsString(f("DoklSRada")->AsString() + f("DoklSCislo")->AsString());
}

} // namespace

void HookSklOperDisplayFields(TdmS &dm)
{
    dm.taSklOperP->BeforeOpen = [](TDataSet &ds) { addItemFields(ds, false); };
    dm.taSklOperP->OnCalcFields = [](TDataSet &p) { calcItem(p, false); };
    dm.taSOAllP->BeforeOpen = [](TDataSet &ds) { addItemFields(ds, true); };
    dm.taSOAllP->OnCalcFields = [](TDataSet &p) { calcItem(p, true); };
    dm.taSklOperH->BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"caNazevOperace", ftString, 20}, {"CaUctovanoA", ftString, 15}});
    };
    dm.taSklOperH->OnCalcFields = [](TDataSet &h) {
        h.FieldByName(QStringLiteral("caNazevOperace"))
            ->SetAsString(GetTypSklDokladuText(h.FieldByName(QStringLiteral("TypDokladu"))->AsString()));
        h.FieldByName(QStringLiteral("CaUctovanoA"))
            ->SetAsString(uctovanoAText(h.FieldByName(QStringLiteral("Uctovano"))->AsString()));
    };
}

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
    return QStringLiteral("Neúčtováno");
}

} // namespace

void HookSklOperDisplayFields(TdmS &dm)
{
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

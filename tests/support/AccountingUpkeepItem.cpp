/*
 * Runs the accounting upkeep on the open company's module and gathers the three lists reported at
 * the end of a check, in the order given, into one protocol.
 */
#include "tests/support/AccountingUpkeepItem.h"

#include "data/DataModG.h"
#include "ledger/AccountingUpkeepRun.h"
#include "ledger/DataModC.h"

TAccountingUpkeepItem::TAccountingUpkeepItem()
    : TUdrzbaItem(QStringLiteral("Firma"), QString(), QString())
{
    OnCheckEnd = [this](TUdrzbaItem &, const QStringList &w, const QStringList &e, const QStringList &c, qint64) {
        Protocol << w << e << c;
    };
}

void TAccountingUpkeepItem::Run()
{
    SetCheckState(usRunning);
    RunAccountingUpkeep(*dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)), *this);
}

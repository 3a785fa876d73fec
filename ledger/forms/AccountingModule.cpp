/*
 * Fetches the open company's accounting module and throws when it is absent, of another type or
 * not connected, so callers get a usable reference.
 */
#include "ledger/forms/AccountingModule.h"

#include "ledger/DataModC.h"

#include "data/DataModG.h"
#include "platform/sys/Exception.h"

TdmC &ConnectedAccountingModule()
{
    auto *dm = dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C));
    if (!dm || !dm->IsConnected())
        throw Exception(QStringLiteral("Seznam nelze otevřít, není otevřena žádná firma."));
    return *dm;
}

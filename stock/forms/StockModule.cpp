#include "stock/forms/StockModule.h"

#include "data/DataModG.h"
#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

TdmS *StockModule()
{
    return DmGExists() ? dynamic_cast<TdmS *>(dmG().CompanyModule(TCompanyModule::S)) : nullptr;
}

QString GetMetodaSkladu()
{
    const TdmS *dm = StockModule();
    QString metoda;
    if (dm)
        GetMetodaSkladu(*dm, metoda);
    return metoda.isEmpty() ? QStringLiteral("B") : metoda;
}

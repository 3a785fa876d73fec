#include "stock/RegisterStockLookups.h"

#include "ledger/WhereUsed.h"
#include "ledger/vat/VatRecordChecks.h"
#include "platform/sys/Exception.h"
#include "stock/DataModS.h"
#include "stock/WhereUsedInStock.h"
#include "stock/forms/StockModule.h"
#include "stock/invoices/vat/InvoiceVatChecks.h"

namespace {

TdmS &stockModule()
{
    TdmS *dm = StockModule();
    if (!dm)
        throw Exception(QStringLiteral("Vnitřní chyba programu: skladový datový modul nebyl vytvořen."));
    return *dm;
}

const char *const kWhereUsedSlots[] = {"CollectRadaUseS", "CollectDruhUseS", "CollectUcetUseS", "CollectFirmaUseS"};

} // namespace

void RegisterStockLookups()
{
    using Find = bool (*)(TdmS &, const QString &, QStringList &);
    const auto onStock = [](Find find) {
        return [find](const QString &code, QStringList &list) { return find(stockModule(), code, list); };
    };
    RegisterWhereUsedLookup(QStringLiteral("CollectRadaUseS"), onStock(FindRadaInStock));
    RegisterWhereUsedLookup(QStringLiteral("CollectDruhUseS"), onStock(FindDruhInStock));
    RegisterWhereUsedLookup(QStringLiteral("CollectUcetUseS"), onStock(FindUcetInStock));
    RegisterWhereUsedLookup(QStringLiteral("CollectFirmaUseS"), onStock(FindFirmaInStock));
    VatInvoiceCheckAgendas = [] {
        TdmS *dm = StockModule();
        if (!dm)
            throw Exception(QStringLiteral("Skladový datový modul není otevřen."));
        return InvoiceVatCheckAgendas(*dm);
    };
}

void UnregisterStockLookups()
{
    for (const char *slot : kWhereUsedSlots)
        UnregisterWhereUsedLookup(QString::fromLatin1(slot));
    VatInvoiceCheckAgendas.Reset();
}

#include "main/NotAvailableYet.h"

#include "ledger/forms/InvoiceServices.h"
#include "ledger/forms/TfmCPZ.h"
#include "platform/ui/MessageService.h"

void ShowNotAvailableYet(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Info, caption, text, MB_OK | MB_ICONINFORMATION});
}

void RegisterNotAvailableYet()
{
    // The invoices, which the receivables and payables window opens and marks.
    TInvoiceServices::OpenFaktura = [](TfmCPZ &form, const QString &, const QString &) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Fakturace zatím není k dispozici."));
    };
    TInvoiceServices::PrenestOznaceni = [](TfmCPZ &form, const QStringList &) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Fakturace zatím není k dispozici."));
    };
}

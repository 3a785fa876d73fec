#include "main/NotAvailableYet.h"

#include "ledger/forms/InvoiceServices.h"
#include "ledger/forms/TfmCPZ.h"
#include "platform/ui/MessageService.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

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
    // What the invoice windows open in agendas still to come.
    TInvoiceFormLinks::OpenSklOper = [](TfmSFaktury &form, const QString &) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Skladové operace zatím nejsou k dispozici."));
    };
    TInvoiceFormLinks::OpenObjednavka = [](TfmSFaktury &form, const QString &) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Objednávky zatím nejsou k dispozici."));
    };
    TInvoiceFormLinks::FindIntrastat = [](TfmSFaktury &form) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Intrastat zatím není k dispozici."));
    };
    TInvoiceFormLinks::CreateIntrastat = [](TfmSFaktury &form) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Intrastat zatím není k dispozici."));
    };
}

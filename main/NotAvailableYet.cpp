#include "main/NotAvailableYet.h"

#include "stock/forms/StockForms.h"

#include "platform/ui/MessageService.h"
#include "stock/invoices/forms/InvoiceStockCommands.h"
#include "stock/invoices/forms/TfmSFaktury.h"

void ShowNotAvailableYet(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Info, caption, text, MB_OK | MB_ICONINFORMATION});
}

void RegisterNotAvailableYet()
{
    // The stock agendas still to come.
    TStockFormServices::EObchodSeznam = [](const QString &, bool open, bool &activated) -> TForm * {
        activated = false;
        if (open)
            ShowNotAvailableYet(QStringLiteral("Elektronický obchod"),
                                QStringLiteral("Seznamy elektronického obchodu zatím nejsou k dispozici."));
        return nullptr;
    };
    TStockFormServices::AktualizaceDleFaktur = [](TForm &) {
        ShowNotAvailableYet(QStringLiteral("Skladové operace"),
                            QStringLiteral("Aktualizace pohybů podle faktur zatím není k dispozici."));
    };
    TStockFormServices::IntrastatZaznamy = [](TForm &, bool) {
        ShowNotAvailableYet(QStringLiteral("Intrastat"), QStringLiteral("Záznamy Intrastatu zatím nejsou k dispozici."));
    };
    // What the invoice windows open in agendas still to come.
    TInvoiceFormLinks::FindIntrastat = [](TfmSFaktury &form) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Intrastat zatím není k dispozici."));
    };
    TInvoiceFormLinks::CreateIntrastat = [](TfmSFaktury &form) {
        ShowNotAvailableYet(form.Caption(), QStringLiteral("Intrastat zatím není k dispozici."));
    };
}

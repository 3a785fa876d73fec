#include "main/NotAvailableYet.h"

#include "stock/forms/StockForms.h"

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
    // The stock agendas still to come.
    TStockFormServices::Objednavky = [](bool open, bool &activated) -> TForm * {
        activated = false;
        if (open)
            ShowNotAvailableYet(QStringLiteral("Objednávky"), QStringLiteral("Objednávky zatím nejsou k dispozici."));
        return nullptr;
    };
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
    TStockFormServices::VytvoreniInventury = [](TForm &) {
        ShowNotAvailableYet(QStringLiteral("Skladové operace"),
                            QStringLiteral("Vytvoření inventury zatím není k dispozici."));
    };
    TStockFormServices::IntrastatZaznamy = [](TForm &, bool) {
        ShowNotAvailableYet(QStringLiteral("Intrastat"), QStringLiteral("Záznamy Intrastatu zatím nejsou k dispozici."));
    };
}

#include "main/NotAvailableYet.h"

#include "stock/forms/StockForms.h"

#include "platform/ui/MessageService.h"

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
}

#include "main/NotAvailableYet.h"

#include "app/dataforms/DbFormCommands.h"
#include "app/dataforms/QFAbsDb.h"
#include "ledger/forms/ExchangeServices.h"
#include "platform/ui/MessageService.h"

void ShowNotAvailableYet(const QString &caption, const QString &text)
{
    Messages().Show({MessageKind::Info, caption, text, MB_OK | MB_ICONINFORMATION});
}

void RegisterNotAvailableYet()
{
    // The exchange formats: homebanking, postal orders and the CSV wizards.
    TExchangeServices::ImportHB = [](TfmCBanka &) {
        ShowNotAvailableYet(QStringLiteral("Bankovní výpisy"),
                            QStringLiteral("Import výpisu z homebankingu zatím není k dispozici."));
    };
    TExchangeServices::ImportAV = [](TfmCBanka &) {
        ShowNotAvailableYet(QStringLiteral("Bankovní výpisy"),
                            QStringLiteral("Import poštovních poukázek zatím není k dispozici."));
    };
    RegisterDbFormCommand(DbFormCommand::RunExportCSVPruv, [](TfmAbsDb &form, const QString &) {
        ShowNotAvailableYet(form.windowTitle(), QStringLiteral("Export do souboru CSV zatím není k dispozici."));
    });
    RegisterDbFormCommand(DbFormCommand::RunImportCSVPruv, [](TfmAbsDb &form, const QString &) {
        ShowNotAvailableYet(form.windowTitle(), QStringLiteral("Import ze souboru CSV zatím není k dispozici."));
    });
}

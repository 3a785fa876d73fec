#include "exchange/xml/InvoicePackCommands.h"

#include "exchange/xml/InvoicePackImport.h"
#include "exchange/xml/InvoicePackSend.h"

#include "stock/invoices/forms/InvoiceExchangeServices.h"
#include "stock/invoices/forms/TfmSFaktury.h"

#include "data/PostingRoutines.h"
#include "ledger/DataSetStates.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"

namespace {

// Every document of a supplier's pack becomes a received invoice in the selected series; the documents
// that could not be imported are listed.
void importPack(TfmSFaktury &form)
{
    if (IsEditing(form.Header()) && !TryPostDataSet(form.Header()))
        return;
    const QString file = Dialogs().OpenFileName(
        {QStringLiteral("Vyberte XML soubor pro import"), QString(), QString(), QStringLiteral("XML soubor (*.xml)")});
    if (file.isEmpty())
        return;
    QStringList failed;
    try {
        failed = ImportInvoicePack(form.dmS(), file, form.RememberedDruh(), form.DefaultSklad());
    } catch (const Exception &e) {
        ShowErrorMsg(form.BaseCaption(), e.Message());
        return;
    }
    form.Header().Refresh();
    if (failed.isEmpty())
        ShowInfoMsg(QStringLiteral("Přijaté faktury"), QStringLiteral("Import faktur proběhl bez chyb."));
    else
        ShowWarningMsg(QStringLiteral("Chyby v importu faktur"), failed.join(u'\n'));
}

} // namespace

void RegisterInvoicePackCommands()
{
    TInvoiceExchangeServices::SendPack = [](TfmSFaktury &form) {
        SendInvoicePack(form.dmS(), form.MarkedOrCurrent(), form.BaseCaption());
    };
    TInvoiceExchangeServices::ImportPack = [](TfmSFaktury &form) { importPack(form); };
}
